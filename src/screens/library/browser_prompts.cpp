#include "screens/library/browser_prompts.h"

#include <algorithm>
#include <vector>

#include "screens/common/screen_frame.h"
#include "ui/attributes.h"
#include "ui/kit.h"

namespace {

// A box of one line, `width` inside, centred on the screen (a little above its middle); its
// title framed by brackets.
void OpenBox(std::string_view title, int width) {
  // Wide enough for its title and a blank each side of it.
  width = std::max(width, static_cast<int>(title.size()) + 6);
  width = std::min(width, ui::ScreenColumns() - 6);
  const int top = (ui::ScreenRows() - 7) / 2;
  const int left = (ui::ScreenColumns() - (width + 2)) / 2;
  ui::OpenWindow(top, left, top + 2, left + width + 1, ui::kBorderSingle, ui::kAttrTitle,
                 ui::kAttrEntry);
  ShadowOnOpen();
  ui::TitleWindow("[ " + std::string(title) + " ]", ui::kTitleCentre, ui::kAttrTitle);
}

}  // namespace

std::optional<std::string> AskLine(std::string_view title, std::string_view prompt, int length) {
  int width = static_cast<int>(prompt.size()) + length + 3;
  OpenBox(title, width);
  ui::PrintAt(0, 1, ui::kAttrTitle, prompt);
  ui::SetTextAttribute(ui::kAttrEntry);
  ui::MoveCursor(0, 2 + static_cast<int>(prompt.size()));
  ui::ShowCursor();
  std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
  int ended = ui::ReadString(buffer.data(), length);
  ui::CloseWindow();
  if (ended == 1) return std::nullopt;
  return std::string(buffer.data());
}

int AskQuestion(std::string_view title, std::string_view question, int default_answer) {
  OpenBox(title, static_cast<int>(question.size()) + 7);
  ui::PrintAt(0, 1, ui::kAttrTitle, question);
  ui::SetTextAttribute(ui::kAttrEntry);
  ui::MoveCursor(0, 2 + static_cast<int>(question.size()));
  ui::ShowCursor();
  int answer = ui::AskYesNo(default_answer);
  ui::CloseWindow();
  return answer == 'Y' ? 'Y' : 'N';
}

void ShowNotice(std::string_view title, std::string_view text) {
  OpenBox(title, static_cast<int>(text.size()) + 2);
  ui::PrintAt(0, 1, ui::kAttrEntry, text);
  ui::HideCursor();
  ui::WaitKey();
  ui::CloseWindow();
}

void OpenProgressBox(std::string_view title, std::string_view text) {
  const int top = (ui::ScreenRows() - 7) / 2, left = (ui::ScreenColumns() - 30) / 2;
  ui::OpenWindow(top, left, top + 3, left + 29, ui::kBorderSingle, ui::kAttrTitle, ui::kAttrText);
  ShadowOnOpen();
  ui::TitleWindow(title, ui::kTitleCentre, ui::kAttrTitle);
  ui::PrintCentred(0, ui::kAttrText, text);
  ui::HideCursor();
}
