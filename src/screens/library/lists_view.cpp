#include "screens/library/lists_view.h"

#include <algorithm>
#include <cctype>

#include "screens/common/screen_frame.h"
#include "screens/library/browser_help.h"
#include "screens/library/browser_prompts.h"
#include "ui/attributes.h"
#include "ui/key_codes.h"
#include "ui/kit.h"

namespace {

constexpr int kInside = 60;
constexpr int kNameLength = 30;
constexpr const char* kKeys = "Enter Open  + Add  n New  s Save Search  Esc";

std::string Fit(std::string text, size_t width) {
  if (text.size() > width) text.resize(width);
  text.resize(width, ' ');
  return text;
}

std::string ListLine(const library::SoundList& list) {
  std::string what = list.query ? "search: " + *list.query
                                : std::to_string(list.sounds) + (list.sounds == 1 ? " sound" : " sounds");
  return " " + Fit(list.name, 16) + " " + what;
}

std::string Count(size_t sounds, int unlisted) {
  std::string text = std::to_string(sounds) + (sounds == 1 ? " sound" : " sounds");
  if (unlisted > 0) text += " (" + std::to_string(unlisted) + " not listed)";
  return text;
}

std::vector<library::SoundId> IdsOf(const std::vector<library::SoundRow>& sounds) {
  std::vector<library::SoundId> ids;
  for (const library::SoundRow& sound : sounds) ids.push_back(sound.id);
  return ids;
}

class ListsBox {
 public:
  ListsBox(library::Library& library, const std::vector<library::SoundRow>& sounds, int unlisted,
           const std::string& search_line)
      : library_(library), sounds_(sounds), unlisted_(unlisted), search_line_(search_line) {}

  ListsAnswer Run() {
    Read();
    visible_ = std::max(3, ui::ScreenRows() - 12);
    const int top = 4, left = (ui::ScreenColumns() - (kInside + 2)) / 2;
    ui::OpenWindow(top, left, top + visible_ + 3, left + kInside + 1, ui::kBorderSingle, ui::kAttrTitle,
                   ui::kAttrEntry);
    ShadowOnOpen();
    ui::TitleWindow("[ Lists ]", ui::kTitleCentre, ui::kAttrTitle);
    const int category = ui::HelpCategory();
    ui::SetHelpCategory(kHelpListsBox);
    for (;;) {
      Draw();
      const int code = ui::ReadKey();
      if (code == key::kEsc || code == key::kResize) break;
      const int letter = key::CharacterOf(code);
      if (code == key::kUp) bar_ = std::max(0, bar_ - 1);
      else if (code == key::kDown) bar_ = std::min(static_cast<int>(lists_.size()) - 1, bar_ + 1);
      else if (code == key::kEnter && !lists_.empty()) {
        answer_.open = lists_[static_cast<size_t>(bar_)].name;
        break;
      } else if ((code == key::kIns || letter == '+') && !lists_.empty()) {
        Add(lists_[static_cast<size_t>(bar_)].name);
      } else if (letter == 'n' || letter == 'N') {
        if (std::optional<std::string> name = AskLine("New List", "Name:", kNameLength); name && !name->empty())
          Add(*name);
      } else if (letter == 's' || letter == 'S') {
        SaveSearch();
      }
    }
    ui::SetHelpCategory(category);
    ui::CloseWindow();
    return answer_;
  }

 private:
  void Read() {
    std::string problem;
    lists_ = library_.Lists(problem);
    if (!problem.empty()) answer_.notice = problem;
    bar_ = std::clamp(bar_, 0, std::max(0, static_cast<int>(lists_.size()) - 1));
  }

  void Draw() {
    first_ = std::clamp(first_, std::max(0, bar_ - visible_ + 1), bar_);
    for (int line = 0; line < visible_; ++line) {
      const size_t index = static_cast<size_t>(first_ + line);
      std::string text;
      if (index < lists_.size()) text = ListLine(lists_[index]);
      else if (lists_.empty() && line == 0) text = " No lists yet: n makes one of the marked sounds";
      const bool bar = index < lists_.size() && static_cast<int>(index) == bar_;
      ui::PrintAt(line, 0, bar ? ui::kAttrBar : ui::kAttrEntry, Fit(text, kInside));
    }
    ui::PrintAt(visible_, 0, ui::kAttrEntry, Fit(message_, kInside));
    ui::PrintAt(visible_ + 1, 0, ui::kAttrTitle, Fit(std::string(" ") + kKeys, kInside));
    message_.clear();
    ui::HideCursor();
  }

  void Add(const std::string& name) {
    if (sounds_.empty()) {
      message_ = " No sound to add";
      return;
    }
    // One change for all of them.
    if (std::string problem = library_.AddToList(name, IdsOf(sounds_)); !problem.empty()) {
      message_ = " " + problem;
      return;
    }
    std::string kept = name;
    for (char& ch : kept) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    answer_.changed = true;
    answer_.notice = Count(sounds_.size(), unlisted_) + " added to list " + kept;
    Read();
    for (size_t i = 0; i < lists_.size(); ++i)
      if (lists_[i].name == kept) bar_ = static_cast<int>(i);
    message_ = " " + answer_.notice;
  }

  void SaveSearch() {
    if (search_line_.empty()) {
      message_ = " The search line is empty: nothing to save";
      return;
    }
    std::optional<std::string> name = AskLine("Save Search", "Name:", kNameLength);
    if (!name || name->empty()) return;
    if (std::string problem = library_.SaveSearch(*name, search_line_); !problem.empty()) {
      message_ = " " + problem;
      return;
    }
    answer_.changed = true;
    answer_.notice = "Search saved as list " + *name;
    message_ = " " + answer_.notice;
    Read();
  }

  library::Library& library_;
  const std::vector<library::SoundRow>& sounds_;
  int unlisted_;
  const std::string& search_line_;
  std::vector<library::SoundList> lists_;
  int bar_ = 0, first_ = 0, visible_ = 3;
  std::string message_;
  ListsAnswer answer_;
};

}  // namespace

ListsAnswer RunListsView(library::Library& library, const std::vector<library::SoundRow>& sounds,
                         int unlisted, const std::string& search_line) {
  return ListsBox(library, sounds, unlisted, search_line).Run();
}
