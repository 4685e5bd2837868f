#include "screens/library/sightings_list.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "screens/common/screen_frame.h"
#include "screens/library/browser_help.h"
#include "screens/library/fitted_text.h"
#include "system/shown_text.h"
#include "ui/attributes.h"
#include "ui/key_codes.h"
#include "ui/kit.h"

namespace {

constexpr const char* kHeader = "Name        Prog  Seen              Where";

std::string Date(int64_t seen) {
  std::time_t time = static_cast<std::time_t>(seen);
  std::tm local{};
  char text[32] = "";
  if (localtime_r(&time, &local) != nullptr) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

}  // namespace

std::string SightingLine(const library::Sighting& sighting) {
  std::string name = sighting.name;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  char program[8];
  std::snprintf(program, sizeof program, "%4d", sighting.program);
  std::string where = sighting.kind == library::SourceKind::kInstrument
                          ? "the instrument, snapshot " + std::to_string(sighting.snapshot)
                          : sys::ShownText(sighting.source);
  return Fitted(name, 10) + "  " + program + "  " + Fitted(Date(sighting.seen), 16) + "  " + where;
}

void ShowSightings(const library::SoundDetail& detail) {
  const int category = ui::HelpCategory();
  ui::SetHelpCategory(kHelpDetailPane);
  const int rows = ui::ScreenRows() - 6, columns = ui::ScreenColumns() - 6;
  ui::OpenWindow(2, 3, 2 + rows + 1, 3 + columns + 1, ui::kBorderSingle, ui::kAttrTitle, ui::kAttrEntry);
  ShadowOnOpen();
  std::string name = detail.sound.name;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  ui::TitleWindow("[ Seen " + std::to_string(detail.sightings.size()) + (detail.sightings.size() == 1 ? " Time: " : " Times: ") +
                      name + " ]",
                  ui::kTitleCentre, ui::kAttrTitle);
  ui::PrintOnBorder(" Up/Down/PgUp/PgDn Scroll  Esc Close ", ui::kBorderBottom, 2, ui::kAttrTitle);
  ui::HideCursor();
  std::vector<std::string> lines;
  for (const library::Sighting& sighting : detail.sightings) lines.push_back(SightingLine(sighting));
  const int shown = rows - 1;
  const int count = static_cast<int>(lines.size());
  int top = 0;
  for (;;) {
    ui::PrintAt(0, 0, ui::kAttrTitle, Fitted(kHeader, static_cast<size_t>(columns)));
    for (int line = 0; line < shown; ++line) {
      const int index = top + line;
      ui::PrintAt(1 + line, 0, ui::kAttrEntry,
                  Fitted(index < count ? lines[static_cast<size_t>(index)] : "", static_cast<size_t>(columns)));
    }
    int code = ui::ReadKey();
    const int last_top = std::max(0, count - shown);
    if (code == key::kUp) top = std::max(0, top - 1);
    else if (code == key::kDown) top = std::min(last_top, top + 1);
    else if (code == key::kPgUp) top = std::max(0, top - shown);
    else if (code == key::kPgDn) top = std::min(last_top, top + shown);
    else if (code == key::kHome) top = 0;
    else if (code == key::kEnd) top = last_top;
    else if (code == key::kEsc || code == key::kEnter || code == key::kResize || code == key::kCtrlO)
      break;
  }
  ui::CloseWindow();
  ui::SetHelpCategory(category);
}
