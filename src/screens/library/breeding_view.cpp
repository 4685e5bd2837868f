#include "screens/library/breeding_view.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "bank/field_conversion.h"
#include "library/child_names.h"
#include "screens/library/breeding_session.h"
#include "screens/library/browser_help.h"
#include "screens/library/browser_prompts.h"
#include "screens/library/envelope_sketch.h"
#include "ui/attributes.h"
#include "ui/key_codes.h"
#include "ui/kit.h"

namespace {

constexpr const char* kTitle = "<<< Breeding >>>";
constexpr const char* kKeyLine = "Enter=Hear Space=Keep x=Less g=Next m=Amount u=Back s=Save Esc=Leave";
constexpr char kKeptSign = '\xFE';  // a small square, as the browser's marks
constexpr char kAvoidedSign = 'x';
constexpr int kFilterAttack = 30, kAmplifierAttack = 34;

std::string Fit(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

class BreedingView {
 public:
  BreedingView(library::Library& library, std::vector<library::SoundRow> parents, const BreedingSound& sound,
               uint64_t seed)
      : library_(library), sound_(sound), grid_(Open()),
        session_(std::move(parents), grid_.count, seed, static_cast<int64_t>(std::time(nullptr))) {}

  std::string Run(std::vector<library::SoundId>& saved) {
    for (;;) {
      Draw();
      int code = ui::ReadKeyOrNewSize();
      // Any other key ends the software voice's sound; the next one to hear replaces it.
      if (code != key::kEnter && code != key::kAltP && sound_.stop) sound_.stop();
      switch (code) {
        case key::kResize:
          // The screen is blank at the new size (every window gone, the browser's too, which
          // opens again when the view ends). The generation keeps its size; the grid shows what
          // fits.
          grid_ = Open();
          break;
        case key::kEsc: ui::CloseWindow(); return "Left the breeding view; nothing saved";
        case key::kLeft: Move(-1); break;
        case key::kRight: Move(1); break;
        case key::kUp: Move(-grid_.across); break;
        case key::kDown: Move(grid_.across); break;
        case key::kEnter:
        case key::kAltP:
          if (const BreedingChild* child = Current())
            notice_ = sound_.hear(RowOfChild(child->sound), code == key::kAltP);
          break;
        default: {
          const int ch = key::IsPrintable(code) ? key::CharacterOf(code) : 0;
          if (ch == ' ' && Current()) session_.ToggleKept(cursor_);
          else if (ch == 'x' && Current()) session_.ToggleAvoided(cursor_);
          else if (ch == 'g') session_.NextGeneration();
          else if (ch == 'm') session_.NextAmount();
          else if (ch == 'u' && !session_.Back()) notice_ = "The first generation: nothing before it";
          else if (ch == 's') {
            std::optional<std::string> done = Save(saved);
            if (done) {
              ui::CloseWindow();
              return *done;
            }
          }
          break;
        }
      }
    }
  }

 private:
  BreedingGrid Open() {
    ui::OpenWindow(0, 0, ui::ScreenRows() - 1, ui::ScreenColumns() - 1, ui::kBorderDoubleSides,
                   ui::kAttrFrameBorder, ui::kAttrText);
    ui::TitleWindow(kTitle, ui::kTitleCentre, ui::kAttrTitle);
    ui::PrintOnBorder(kKeyLine, ui::kBorderBottom, 2, ui::kAttrTitle);
    ui::HideCursor();
    return LayOutBreedingGrid(ui::WindowRows(), ui::WindowColumns());
  }

  const BreedingChild* Current() const {
    const auto& children = session_.current().children;
    return cursor_ < static_cast<int>(children.size()) ? &children[static_cast<size_t>(cursor_)] : nullptr;
  }

  void Move(int by) {
    const int shown = std::min(grid_.across * grid_.down, static_cast<int>(session_.current().children.size()));
    const int to = cursor_ + by;
    if (to >= 0 && to < shown) cursor_ = to;
  }

  // The line for the browser once saved, or none to stay (the name refused, Esc in the prompt).
  std::optional<std::string> Save(std::vector<library::SoundId>& saved) {
    std::vector<library::NewSound> sounds = session_.ChosenWithAncestors(cursor_);
    int chosen = 0;
    for (const library::NewSound& sound : sounds) chosen += !sound.hidden;
    if (chosen == 0) return std::nullopt;
    std::optional<std::string> name = AskLine("Save", "Name (Enter keeps the parents' names):", kNameLength);
    if (!name) return std::nullopt;
    std::string typed = *name;
    while (!typed.empty() && typed.back() == ' ') typed.pop_back();
    if (!typed.empty()) {
      if (std::string refusal = TypedNameRefusal(typed); !refusal.empty()) {
        notice_ = "Not saved: " + refusal;
        return std::nullopt;
      }
      int number = 0;
      for (library::NewSound& sound : sounds)
        if (!sound.hidden) sound.name = library::ChildName({typed}, chosen > 1 ? ++number : 0);
    }
    library::AddedSounds added = library_.AddSounds(sounds);
    if (!added.ok()) {
      notice_ = "Not saved: " + added.error;
      return std::nullopt;
    }
    for (size_t i = 0; i < sounds.size(); ++i)
      if (!sounds[i].hidden) saved.push_back(added.ids[i]);
    std::string line = "Saved " + std::to_string(chosen) + (chosen == 1 ? " sound" : " sounds") +
                       " from generation " + std::to_string(session_.current().number);
    if (sounds.size() > static_cast<size_t>(chosen))
      line += " (and " + std::to_string(sounds.size() - static_cast<size_t>(chosen)) + " ancestors, hidden)";
    return line;
  }

  void DrawCell(int index, const BreedingChild& child) {
    const int top = 1 + (index / grid_.across) * grid_.cell_height;
    const int left = (index % grid_.across) * grid_.cell_width;
    const int width = grid_.cell_width - 1;
    std::string label;
    label += child.kept ? kKeptSign : child.avoided ? kAvoidedSign : ' ';
    label += ' ';
    label += child.sound.name;
    ui::PrintAt(top, left, index == cursor_ ? ui::kAttrBar : ui::kAttrText, Fit(label, static_cast<size_t>(width)));
    ParameterSet values = UnpackRecord(child.sound.record);
    const int sketch_width = (width - 1) / 2;
    auto sketch = [&](int first) {
      return SketchEnvelope(values[static_cast<size_t>(first)], values[static_cast<size_t>(first + 1)],
                            values[static_cast<size_t>(first + 2)], values[static_cast<size_t>(first + 3)],
                            sketch_width, grid_.sketch_rows);
    };
    std::vector<std::string> filter = sketch(kFilterAttack), amplifier = sketch(kAmplifierAttack);
    for (int row = 0; row < grid_.sketch_rows; ++row)
      ui::PrintAt(top + 1 + row, left, ui::kAttrText,
                  Fit(filter[static_cast<size_t>(row)] + " " + amplifier[static_cast<size_t>(row)],
                      static_cast<size_t>(width)));
  }

  void Draw() {
    ui::ClearWindow(ui::kAttrText);
    const Generation& generation = session_.current();
    int kept = 0, avoided = 0;
    for (const BreedingChild& child : generation.children) {
      kept += child.kept;
      avoided += child.avoided;
    }
    char header[160];
    std::snprintf(header, sizeof header,
                  " Generation %d  from %zu %s, away from %zu  mutation %g %%  kept %d  less like %d",
                  generation.number, generation.parents.size(),
                  generation.parents.size() == 1 ? "sound" : "sounds", generation.avoided.size(),
                  session_.amount(), kept, avoided);
    ui::PrintAt(0, 0, ui::kAttrTitle, Fit(header, static_cast<size_t>(ui::WindowColumns())));
    const int shown = std::min(grid_.across * grid_.down, static_cast<int>(generation.children.size()));
    cursor_ = std::min(cursor_, std::max(0, shown - 1));
    for (int i = 0; i < shown; ++i) DrawCell(i, generation.children[static_cast<size_t>(i)]);
    const BreedingChild* current = Current();
    std::string status = notice_;
    if (status.empty() && current) {
      const library::SoundRow row = RowOfChild(current->sound);
      status = " " + row.short_id + "  " + row.name;
    }
    ui::PrintAt(ui::WindowRows() - 1, 0, ui::kAttrEntry, Fit(status, static_cast<size_t>(ui::WindowColumns())));
    notice_.clear();
  }

  library::Library& library_;
  const BreedingSound& sound_;
  BreedingGrid grid_;
  BreedingSession session_;
  int cursor_ = 0;
  std::string notice_;
};

}  // namespace

BreedingGrid LayOutBreedingGrid(int rows, int columns) {
  BreedingGrid grid{};
  // 80 columns show 8 children in two rows of wide cells; a wider screen 16 in four rows.
  grid.count = columns > 78 ? 16 : 8;
  grid.across = 4;
  grid.down = grid.count / grid.across;
  grid.cell_width = columns / grid.across;
  // The header above, the status line below.
  grid.cell_height = std::clamp((rows - 2) / grid.down, 2, 10);
  grid.sketch_rows = std::max(1, grid.cell_height - 2);
  // A screen too short for every row of cells shows the rows that fit.
  grid.down = std::min(grid.down, std::max(1, (rows - 2) / grid.cell_height));
  return grid;
}

std::string RunBreedingView(library::Library& library, std::vector<library::SoundRow> parents,
                            const BreedingSound& sound, uint64_t seed, std::vector<library::SoundId>& saved) {
  if (parents.empty()) return "Mark the sounds to breed from (Tab), or put the bar on one";
  const int category = ui::HelpCategory();
  ui::SetHelpCategory(kHelpBreeding);
  std::string line = BreedingView(library, std::move(parents), sound, seed).Run(saved);
  ui::SetHelpCategory(category);
  return line;
}
