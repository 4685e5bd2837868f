#include "screens/library/library_browser.h"

#include <optional>
#include <string>

#include "screens/library/browser_actions.h"
#include "screens/library/browser_help.h"
#include "screens/library/browser_list.h"
#include "screens/library/browser_prompts.h"
#include "screens/library/browser_view.h"
#include "ui/key_codes.h"
#include "ui/kit.h"

namespace {

// The near duplicates F6 lists: the distance within which the librarian's dupes groups sounds.
constexpr double kNearDuplicate = 1.0;

class Browser {
 public:
  Browser(library::Library& library, const BrowserLayout& layout)
      : library_(library), layout_(layout), list_(library, layout.list_rows) {}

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
    DrawBrowser(layout_, list_, detail_, notice_);
    notice_.clear();
  }

  void Edit(std::string query) {
    list_.SetQuery(std::move(query));
  }

  void AfterChange(std::string notice) {
    notice_ = std::move(notice);
    list_.Refresh();
    stale_ = true;
  }

  // False when the browser ends.
  bool Handle(int code) {
    if (list_.MoveBar(code)) return true;
    const library::SoundRow* current = list_.Current();
    switch (code) {
      case key::kF10: return false;
      case key::kEsc:
        if (!list_.query().empty()) {
          Edit("");
          return true;
        }
        return !AskToQuit();
      case key::kBackspace:
      case key::kCtrlBackspace:
        if (!list_.query().empty()) Edit(list_.query().substr(0, list_.query().size() - 1));
        return true;
      case key::kCtrlU: Edit(""); return true;
      case key::kEnter:
      case key::kF9:
        if (current) AuditionSound(*current);
        return true;
      case key::kTab: list_.ToggleMark(); return true;
      case key::kF2: AfterChange(ChangeTags(library_, list_.Targets())); return true;
      case key::kF3: AfterChange(ToggleFavourite(library_, list_.Targets())); return true;
      case key::kF4: AfterChange(ToggleHidden(library_, list_.Targets())); return true;
      case key::kF5:
        if (current) Edit("like:" + current->short_id);
        return true;
      case key::kF6:
        if (current) {
          std::string id = current->short_id;
          Edit("like:" + id);
          list_.SetWithin(kNearDuplicate);
          notice_ = "Near duplicates of " + id + " (within 1)";
        }
        return true;
      case key::kF7: notice_ = ExportSounds(list_.Targets()); return true;
      case key::kF8: notice_ = UploadSounds(list_.Targets()); return true;
      case key::kCtrlZ: AfterChange(UndoLastChange(library_, false)); return true;
      case key::kCtrlY: AfterChange(UndoLastChange(library_, true)); return true;
      default: break;
    }
    if (key::IsPrintable(code))
      Edit(list_.query() + static_cast<char>(key::CharacterOf(code)));
    return true;
  }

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
  std::optional<library::SoundDetail> detail_;
  bool stale_ = false;
  std::string notice_;
};

}  // namespace

void RunLibraryBrowser(library::Library& library) {
  ui::AllowEscape(true);
  ui::SetHelpCategory(kHelpSearchLine);
  // Unlike tulvex's screens, the browser uses the whole display.
  ui::FollowDisplaySize();
  Browser(library, OpenBrowserWindow()).Run();
  ui::CloseWindow();
  ui::AllowEscape(false);
}
