#include "screens/library/library_browser.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "screens/library/browser_actions.h"
#include "screens/library/browser_help.h"
#include "screens/library/browser_list.h"
#include "screens/library/browser_prompts.h"
#include "screens/library/browser_view.h"
#include "screens/library/breeding_view.h"
#include "screens/library/compare_view.h"
#include "screens/library/first_use.h"
#include "screens/library/lists_view.h"
#include "screens/library/note_prompt.h"
#include "system/random_bits.h"
#include "screens/library/search_line.h"
#include "screens/library/sightings_list.h"
#include "screens/library/sort_cycle.h"
#include "ui/key_codes.h"
#include "ui/kit.h"

namespace {

// The near duplicates F6 lists: the distances within which the librarian's dupes groups sounds,
// by parameters and (dupes --by-sound) by sound.
constexpr double kNearDuplicate = 1.0;
constexpr double kNearDuplicateBySound = 2.0;

class Browser {
 public:
  Browser(library::Library& library, const BrowserLayout& layout, const BrowserSound& sound)
      : library_(library), layout_(layout), list_(library, layout.list_rows), sound_(sound) {}

  void Run() {
    for (;;) {
      Draw();
      ui::ShowCursor();
      int code = ui::ReadKeyOrNewSize();
      if (code == key::kResize) {
        // The screen is blank at the display's new size: the window again, laid out anew.
        layout_ = OpenBrowserWindow();
        list_.SetVisibleRows(layout_.list_rows);
        continue;
      }
      if (!Handle(code)) return;
    }
  }

 private:
  void Draw() {
    const library::SoundRow* current = list_.Current();
    // The detail is read again only when the bar is on another sound or the sound changed.
    if (current == nullptr) {
      detail_.reset();
    } else if (!detail_ || detail_->sound.id != current->id || stale_) {
      std::string problem;
      detail_ = library_.Show(current->id, problem);
      if (!problem.empty()) notice_ = problem;
    }
    stale_ = false;
    DrawBrowser(layout_, list_, line_, detail_, notice_);
    if (list_.library_sounds() == 0 && list_.query().empty()) {
      DrawFirstUse(layout_);
      ui::MoveCursor(kSearchRow, kSearchColumn);
    }
    notice_.clear();
  }

  // A search set by a key (F5, F6, Esc, the order key): the line left is kept in the history.
  void Edit(std::string query) {
    line_.Remember();
    line_.Set(std::move(query));
    list_.SetQuery(line_.text());
  }

  // After the line changed by editing or the history: the bar stays on its sound where it can.
  void Search() {
    if (line_.text() != list_.query()) list_.SetQuery(line_.text(), true);
  }

  void AfterChange(std::string notice) {
    notice_ = std::move(notice);
    list_.Refresh();
    stale_ = true;
  }

  // Enter, F9 and Alt-P: the sound on the instrument or on the model, said on the status line.
  // True when it has ended as this returns (the instrument's audition waits for a key), false
  // while the model plays on.
  bool Hear(const library::SoundRow& sound, bool on_model) {
    last_heard_ = sound;
    std::string name = sound.name.substr(0, sound.name.find_last_not_of(' ') + 1);
    if (on_model && sound_.model != nullptr) {
      const std::string error = sound_.model->Play(sound.record);
      notice_ = error.empty() ? "Playing " + name + " on the model (an approximation)"
                              : "Not heard: " + error;
      return !error.empty();
    }
    AuditionSound(sound);
    notice_ = "Played " + name + " on the instrument";
    return true;
  }

  // Alt-C: the two marked sounds, or the last one heard and the one under the bar.
  void Compare() {
    const std::vector<library::SoundRow>& marked = list_.marked();
    const library::SoundRow* current = list_.Current();
    // In the view as Enter hears: on the instrument when one is connected, else on the model.
    const HearSound hear = [this](const library::SoundRow& sound) { return Hear(sound, !sound_.instrument); };
    if (marked.size() == 2) {
      RunCompareView(library_, marked[0], marked[1], hear);
      EndCompare();
    } else if (marked.empty() && last_heard_ && current && current->id != last_heard_->id) {
      const library::SoundRow a = *last_heard_, b = *current;
      RunCompareView(library_, a, b, hear);
      EndCompare();
    } else if (marked.size() > 2) {
      notice_ = "Compare takes two marked sounds; " + std::to_string(marked.size()) + " are marked";
    } else {
      notice_ = "Mark two sounds (or hear one, then move the bar to another) to compare them";
    }
  }

  // Leaving the compare view silences the model; what the view heard was said there.
  void EndCompare() {
    if (sound_.model != nullptr) sound_.model->Stop();
    notice_.clear();
  }

  // Alt-L: the lists; one opened shows its sounds through the search line.
  void Lists() {
    ListsAnswer answer = RunListsView(library_, list_.Targets(), Unlisted(), list_.query());
    // An opened list says what it holds on the status line, as any search does.
    if (!answer.open.empty()) Edit("list:" + answer.open);
    else if (answer.changed) AfterChange(answer.notice);
    else notice_ = answer.notice;
  }

  // Alt-N: the note of the marked sounds, or the one under the bar.
  void Note() {
    std::vector<library::SoundRow> targets = list_.Targets();
    library::SoundNote current;
    if (targets.size() == 1 && detail_ && detail_->sound.id == targets[0].id) current = detail_->note;
    AfterChange(EditNote(library_, targets, Unlisted(), current));
  }

  // False when the browser ends.
  bool Handle(int code) {
    // Any other key ends the model's sound; the next one to hear replaces it.
    const bool hearing = code == key::kEnter || code == key::kF9 || code == key::kAltP;
    if (!hearing && sound_.model != nullptr) sound_.model->Stop();
    // F4 again at once, with nothing marked, shows again what the last F4 hid.
    std::vector<library::SoundRow> hidden_last = std::move(hidden_last_);
    hidden_last_.clear();
    if (code == key::kF4 && !hidden_last.empty() && list_.marked().empty()) {
      AfterChange(ToggleHidden(library_, hidden_last));
      list_.PutBarOn(hidden_last.front().id);
      return true;
    }
    // The history: Ctrl-P and Ctrl-N, or Up on the first sound and Down while in the history.
    if (code == key::kCtrlP || (code == key::kUp && list_.bar() == 0)) {
      if (line_.Older()) Search();
      return true;
    }
    if (code == key::kCtrlN || (code == key::kDown && line_.walking())) {
      if (line_.Newer()) Search();
      return true;
    }
    if (list_.MoveBar(code)) {
      line_.Remember();
      return true;
    }
    if (line_.Edit(code)) {
      Search();
      return true;
    }
    const library::SoundRow* current = list_.Current();
    switch (code) {
      case key::kF10: return false;
      case key::kEsc:
        if (!line_.text().empty()) {
          Edit("");
          return true;
        }
        return !AskToQuit();
      case key::kCtrlL: ui::RedrawDisplay(); return true;
      case key::kCtrlS:
        if (list_.by_likeness()) notice_ = "like: orders by likeness; take it away to sort";
        else Edit(NextSort(line_.text()));
        return true;
      case key::kCtrlO:
        if (detail_) ShowSightings(*detail_);
        return true;
      case key::kEnter:
      case key::kF9:
        if (current) Hear(*current, !sound_.instrument);
        return true;
      case key::kAltP:
        if (current) Hear(*current, true);
        return true;
      case key::kAltC: Compare(); return true;
      case key::kAltL: Lists(); return true;
      case key::kAltN: Note(); return true;
      case key::kTab: list_.ToggleMark(); return true;
      case key::kCtrlR: AfterChange(ReceiveIntoLibrary(library_, layout_)); return true;
      case key::kShiftTab:
        if (!list_.marked().empty()) {
          notice_ = "Marks taken off " + std::to_string(list_.marked().size()) +
                    (list_.marked().size() == 1 ? " sound" : " sounds");
          list_.ClearMarks();
        }
        return true;
      case key::kF2: AfterChange(ChangeTags(library_, list_.Targets(), Unlisted())); return true;
      case key::kF3: AfterChange(ToggleFavourite(library_, list_.Targets(), Unlisted())); return true;
      case key::kF4: {
        std::vector<library::SoundRow> targets = list_.Targets();
        const bool hiding = !targets.empty() && !targets.front().hidden;
        AfterChange(ToggleHidden(library_, targets, Unlisted()));
        if (hiding && list_.marked().empty()) {
          for (library::SoundRow& sound : targets) sound.hidden = true;
          hidden_last_ = std::move(targets);
        }
        return true;
      }
      case key::kF5:
        if (current) {
          Edit("like:" + current->short_id);
          notice_ = list_.notice();
        }
        return true;
      case key::kF6:
        if (current) {
          std::string id = current->short_id;
          Edit("like:" + id);
          list_.SetWithin(kNearDuplicate, kNearDuplicateBySound);
          notice_ = list_.by_sound() > 0 || list_.notice().empty()
                        ? "Near duplicates of " + id + " (within 2 by sound)"
                        : "Near duplicates of " + id + " (within 1 by parameters)";
          if (list_.by_sound() > 0 && static_cast<int64_t>(list_.by_sound()) < list_.listed())
            notice_ += ", then within 1 by parameters";
        }
        return true;
      case key::kF7: notice_ = ExportSounds(list_.Targets(), Unlisted()); return true;
      case key::kF8: AfterChange(UploadSounds(library_, list_.Targets(), Unlisted())); return true;
      case key::kCtrlZ: AfterChange(UndoLastChange(library_, false)); return true;
      case key::kCtrlY: AfterChange(UndoLastChange(library_, true)); return true;
      case key::kAltB: Breed(); return true;
      default: break;
    }
    return true;
  }

  // Alt-B: the breeding view on the marked sounds (or the one under the bar); the saved
  // children are listed afterwards, the bar on the first.
  void Breed() {
    std::vector<library::SoundId> saved;
    HearChild hear = [this](const library::SoundRow& sound, bool on_model) {
      Hear(sound, on_model || !sound_.instrument);
      return std::exchange(notice_, std::string());
    };
    StopSound stop = [this] {
      if (sound_.model != nullptr) sound_.model->Stop();
    };
    notice_ = RunBreedingView(library_, list_.Targets(), {hear, stop}, sys::RandomBits(), saved);
    // A new size while the view was open took the browser's window with it.
    if (ui::WindowCount() == 0) {
      layout_ = OpenBrowserWindow();
      list_.SetVisibleRows(layout_.list_rows);
    }
    if (saved.empty()) return;
    list_.Refresh();
    stale_ = true;
    list_.PutBarOn(saved.front());
  }

  // The marked sounds the actions reach that the list does not show.
  int Unlisted() const { return list_.marked().empty() ? 0 : list_.marked_off_list(); }

  bool AskToQuit() {
    int category = ui::HelpCategory();
    ui::SetHelpCategory(kHelpQuitQuestion);
    int answer = AskQuestion("Quit", "Leave The Library? [Y,n]:", 'Y');
    ui::SetHelpCategory(category);
    return answer == 'Y';
  }

  library::Library& library_;
  BrowserLayout layout_;
  BrowserList list_;
  SearchLine line_;
  BrowserSound sound_;
  std::optional<library::SoundDetail> detail_;
  bool stale_ = false;
  std::string notice_;
  // What the last key hid with F4, nothing marked; empty after any other key.
  std::vector<library::SoundRow> hidden_last_;
  // The sound heard last, for a compare with the one under the bar.
  std::optional<library::SoundRow> last_heard_;
};

}  // namespace

void RunLibraryBrowser(library::Library& library, const BrowserSound& sound) {
  ui::AllowEscape(true);
  ui::SetHelpCategory(kHelpSearchLine);
  // Unlike tulvex's screens, the browser uses the whole display.
  ui::FollowDisplaySize();
  Browser(library, OpenBrowserWindow(), sound).Run();
  ui::CloseWindow();
  ui::AllowEscape(false);
}
