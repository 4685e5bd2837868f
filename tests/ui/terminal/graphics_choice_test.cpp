// The choice of graphics on a pseudo-terminal that answers as different terminals do: the cell
// size from the window size's pixel fields, else from "CSI 16 t", else from "CSI 14 t" shared
// out among the rows and columns, else no sixel at all.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "ui/terminal/graphics_choice.h"

namespace {

// Queries go to the terminal side of the pseudo-terminal, as the program writes them.
class PtyCanvas : public ui::TextCanvas {
 public:
  explicit PtyCanvas(int fd) : fd_(fd) {}
  void HoldText() override {}
  void ReleaseText() override {}
  void ClearDisplay() override {}
  void DrawGlyph(int, int, char32_t, uint8_t) override {}
  void Flush() override {}
  void WriteRaw(std::string_view bytes) override {
    (void)!write(fd_, bytes.data(), bytes.size());
  }
  int OriginRow() const override { return 0; }
  int OriginColumn() const override { return 0; }

 private:
  int fd_;
};

struct Terminal {
  const char* name;
  unsigned short pixel_width, pixel_height;  // the window size's pixel fields (0: not set)
  const char* cell_reply;                    // to CSI 16 t, or nullptr
  const char* area_reply;                    // to CSI 14 t, or nullptr
  const char* attributes_reply;              // to CSI c
  ui::GraphicsKind kind;
  ui::CellSize cell;
  bool asks_size;  // whether the program should ask the terminal for its cell size
};

// Plays the terminal: reads the program's queries and answers those it knows, in order.
std::string Answer(int master, const Terminal& t) {
  std::string asked;
  while (asked.find("\x1b[c") == std::string::npos) {
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, 2000) <= 0) return asked;
    char buffer[64];
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) return asked;
    asked.append(buffer, static_cast<size_t>(n));
  }
  std::string reply;
  if (asked.find("\x1b[16t") != std::string::npos && t.cell_reply) reply += t.cell_reply;
  if (asked.find("\x1b[14t") != std::string::npos && t.area_reply) reply += t.area_reply;
  reply += t.attributes_reply;
  (void)!write(master, reply.data(), reply.size());
  return asked;
}

TEST(GraphicsChoice, CellSizeFromTheTerminalItselfAndSixelOnlyWithIt) {
  using ui::GraphicsKind;
  const Terminal terminals[] = {
      {"pixel fields set", 800, 500, "\x1b[6;99;99t", nullptr, "\x1b[?62;4;22c",
       GraphicsKind::kSixel, {10, 20}, false},
      {"cell size reply", 0, 0, "\x1b[6;16;8t", "\x1b[4;325;480t", "\x1b[?62;4;22c",
       GraphicsKind::kSixel, {8, 16}, true},
      {"text area reply only", 0, 0, nullptr, "\x1b[4;325;480t", "\x1b[?63;1;4c",
       GraphicsKind::kSixel, {6, 13}, true},
      {"no size at all", 0, 0, nullptr, nullptr, "\x1b[?62;4;22c", GraphicsKind::kBraille, {}, true},
      {"size but no sixel", 720, 450, nullptr, nullptr, "\x1b[?62;22c", GraphicsKind::kBraille,
       {9, 18}, false},
  };
  const char* graphics = std::getenv("TULVEX_GRAPHICS");
  const char* term = std::getenv("TERM");
  const std::string saved_graphics = graphics ? graphics : "", saved_term = term ? term : "";
  unsetenv("TULVEX_GRAPHICS");
  setenv("TERM", "xterm-256color", 1);
  for (const Terminal& t : terminals) {
    SCOPED_TRACE(t.name);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    size.ws_xpixel = t.pixel_width;
    size.ws_ypixel = t.pixel_height;
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
    termios modes{};
    tcgetattr(slave, &modes);
    cfmakeraw(&modes);
    tcsetattr(slave, TCSANOW, &modes);
    std::string asked;
    std::thread terminal([&] { asked = Answer(master, t); });
    PtyCanvas canvas(slave);
    ui::CellSize cell;
    const GraphicsKind kind = ui::ChooseGraphicsKind(canvas, slave, cell);
    terminal.join();
    EXPECT_EQ(kind, t.kind);
    if (t.kind == GraphicsKind::kSixel || t.cell.Known()) {
      EXPECT_EQ(cell.width, t.cell.width);
      EXPECT_EQ(cell.height, t.cell.height);
    }
    EXPECT_EQ(asked.find("\x1b[16t") != std::string::npos, t.asks_size) << asked.substr(1);
    close(slave);
    close(master);
  }
  if (graphics) setenv("TULVEX_GRAPHICS", saved_graphics.c_str(), 1);
  if (term) setenv("TERM", saved_term.c_str(), 1);
}

}  // namespace
