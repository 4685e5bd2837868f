// Chooses how the terminal can show a graphics image and draws it that way. The kind comes from an
// environment variable, the terminal type or the terminal's own replies, and decides which
// presenter is built. One presenter places glyphs through curses; the other writes sixel data and
// escape sequences straight to standard output. Both hold the text screen before drawing and
// release it in Hide, which has the terminal object repaint the text in full.
#define _XOPEN_SOURCE_EXTENDED 1
#include "ui/curses_graphics.h"

#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ui/curses_terminal.h"
#include "ui/graphics_cells.h"

namespace ui {

namespace {

constexpr int kReplyTimeoutMs = 1000;  // slow links; the wait ends with the reply
constexpr int kDefaultCellWidth = 10, kDefaultCellHeight = 20;
constexpr int kMaximumImageWidth = 2400, kMaximumImageHeight = 1500;

void WriteAll(const std::string& bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  // Flushed at once: a query left in the buffer would get no answer before the wait times out.
  std::fflush(stdout);
}

// Reads the terminal's answers up to the end of the device attributes reply.
std::string ReadReplies() {
  std::string reply;
  for (;;) {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    // The timeout starts anew for each piece; when it runs out, whatever has come so far is
    // returned, perhaps nothing.
    if (poll(&fd, 1, kReplyTimeoutMs) <= 0) break;
    char buffer[128];
    ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) break;
    reply.append(buffer, static_cast<size_t>(n));
    // A reply may arrive in pieces, so the whole text is searched after each read. The attributes
    // query is sent last, so its closing 'c' ends the wait.
    size_t da = reply.find("\x1b[?");
    if (da != std::string::npos && reply.find('c', da) != std::string::npos) break;
    // Other input that never forms the reply cannot keep the loop going.
    if (reply.size() > 512) break;
  }
  return reply;
}

// Without a usable reply the caller's defaults stay. The height comes first: "ESC [ 6 ; 20 ; 10 t"
// sets height 20 and width 10.
void ParseCellSize(const std::string& reply, int& width, int& height) {
  size_t at = reply.find("\x1b[6;");
  if (at == std::string::npos) return;
  int h = 0, w = 0;
  if (std::sscanf(reply.c_str() + at, "\x1b[6;%d;%dt", &h, &w) == 2 && h > 0 && w > 0) {
    height = h;
    width = w;
  }
}

// Takes code points up to U+FFFF, in at most three bytes: U+2588 becomes E2 96 88.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Coloured braille patterns or half blocks drawn through curses.
class CellPresenter : public GraphicsPresenter {
 public:
  using LayOut = GraphicsCells (*)(const GraphicsImage&);
  CellPresenter(CursesTerminal& terminal, LayOut lay_out)
      : terminal_(terminal), lay_out_(lay_out) {}
  void Show(const GraphicsImage& image) override {
    // While the text is held, Present only remembers the newest screen, so it cannot draw over the
    // picture.
    terminal_.HoldText();
    const GraphicsCells cells = lay_out_(image);
    for (int r = 0; r < kScreenRows; ++r)
      for (int c = 0; c < kScreenColumns; ++c)
        terminal_.DrawGlyph(r, c, cells[r][c].glyph, cells[r][c].attribute);
    curs_set(0);
    refresh();
  }
  void Hide() override { terminal_.ReleaseText(); }

 private:
  CursesTerminal& terminal_;
  LayOut lay_out_;
};

// The pixels as one sixel image over the whole 80 x 25 cells, the texts as characters on it.
class SixelPresenter : public GraphicsPresenter {
 public:
  SixelPresenter(CursesTerminal& terminal, int cell_width, int cell_height)
      : terminal_(terminal), cell_width_(cell_width), cell_height_(cell_height) {}
  void Show(const GraphicsImage& image) override {
    terminal_.HoldText();
    // Curses must send its blank screen before the image goes out, since it knows nothing of the
    // bytes written directly below.
    erase();
    curs_set(0);
    refresh();
    // The pixels of the first 24 text rows (the 25th holds none) over the first 24 terminal
    // rows: an image reaching the last row would make the terminal scroll after it.
    constexpr int kImageRows = kScreenRows - 1;
    int width = kScreenColumns * cell_width_, height = kImageRows * cell_height_;
    // Cells of 10 x 20 give 800 x 480 pixels. Very large cells meet these limits, and the image
    // then covers only part of the 24 rows.
    if (width > kMaximumImageWidth) width = kMaximumImageWidth;
    if (height > kMaximumImageHeight) height = kMaximumImageHeight;
    // The cursor goes home first because the image starts where the cursor stands.
    std::string out =
        "\x1b[H" + EncodeSixel(image, width, height, kImageRows * kGraphicsCell);
    // ANSI colour numbers of the PC colours 0 to 7.
    static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    // The texts follow the image in the output, so that they land on top of it.
    const GraphicsCells text = LayOutGraphicsText(image);
    for (int r = 0; r < kScreenRows; ++r) {
      for (int c = 0; c < kScreenColumns; ++c) {
        const GraphicsCell& cell = text[r][c];
        if (!cell.text) continue;
        char move[40];
        // Terminal positions count from 1. PC red, 4, maps to ANSI 1 and so to code 31; the
        // brightness bit is dropped.
        std::snprintf(move, sizeof move, "\x1b[%d;%dH\x1b[0;%d;40m", r + 1, c + 1,
                      30 + kAnsi[cell.attribute & 7]);
        out += move;
        AppendUtf8(out, cell.glyph);
      }
    }
    out += "\x1b[0m";
    WriteAll(out);
  }
  void Hide() override { terminal_.ReleaseText(); }

 private:
  CursesTerminal& terminal_;
  int cell_width_, cell_height_;
};

}  // namespace

bool ReplySaysSixel(const std::string& reply) {
  size_t at = reply.find("\x1b[?");
  if (at == std::string::npos) return false;
  size_t end = reply.find('c', at);
  if (end == std::string::npos) return false;
  std::string parameters = reply.substr(at + 3, end - at - 3);
  size_t start = 0;
  while (start <= parameters.size()) {
    size_t semicolon = parameters.find(';', start);
    std::string item = parameters.substr(start, semicolon == std::string::npos ? std::string::npos
                                                                               : semicolon - start);
    // Whole items are compared: "62;4;22" matches at its second item, while "62;14;42" does not
    // match at all.
    if (item == "4") return true;
    if (semicolon == std::string::npos) break;
    start = semicolon + 1;
  }
  return false;
}

GraphicsKind ChooseGraphicsKind(int& cell_width, int& cell_height) {
  // Set before any return, so the caller has a usable cell size whichever way the choice falls.
  cell_width = kDefaultCellWidth;
  cell_height = kDefaultCellHeight;
  const char* choice = std::getenv("TULVEX_GRAPHICS");
  const std::string wanted = choice != nullptr ? choice : "";
  if (wanted == "none") return GraphicsKind::kNone;
  if (wanted == "braille") return GraphicsKind::kBraille;
  if (wanted == "blocks") return GraphicsKind::kBlocks;
  const char* term = std::getenv("TERM");
  // Only an unset or empty variable gets here by terminal type; an unknown value goes on to the
  // query.
  if (wanted.empty() && term != nullptr && std::strncmp(term, "linux", 5) == 0)
    return GraphicsKind::kBlocks;
  // The cell size in pixels first, then the device attributes, which every terminal answers.
  WriteAll("\x1b[16t\x1b[c");
  // Even a forced sixel choice asks, as the image needs the cell size. The answers come in on
  // standard input and must be taken off it before keys are read.
  const std::string reply = ReadReplies();
  ParseCellSize(reply, cell_width, cell_height);
  if (wanted == "sixel" || ReplySaysSixel(reply)) return GraphicsKind::kSixel;
  return GraphicsKind::kBraille;
}

// The presenter keeps a reference to `terminal`, which must outlive it.
std::unique_ptr<GraphicsPresenter> MakeCursesGraphics(CursesTerminal& terminal) {
  int cell_width = 0, cell_height = 0;
  switch (ChooseGraphicsKind(cell_width, cell_height)) {
    case GraphicsKind::kNone: return nullptr;
    case GraphicsKind::kSixel:
      return std::make_unique<SixelPresenter>(terminal, cell_width, cell_height);
    case GraphicsKind::kBlocks:
      return std::make_unique<CellPresenter>(terminal, LayOutGraphicsBlocks);
    case GraphicsKind::kBraille: break;
  }
  return std::make_unique<CellPresenter>(terminal, LayOutGraphicsCells);
}

// Works in bands of six pixel rows. Each band gets one pass per colour that occurs in it, and each
// character of a pass marks which of six stacked pixels have that colour.
std::string EncodeSixel(const GraphicsImage& image, int width, int height, int source_height) {
  // Palette 1 and palette 0 of the mode, in percent of full intensity.
  static constexpr int kRgb[2][4][3] = {
      {{0, 0, 0}, {0, 67, 0}, {67, 0, 0}, {67, 33, 0}},
      {{0, 0, 0}, {0, 67, 67}, {67, 0, 67}, {67, 67, 67}},
  };
  std::string out = "\x1bP0;0;0q";
  char text[64];
  std::snprintf(text, sizeof text, "\"1;1;%d;%d", width, height);
  out += text;
  for (int c = 0; c < 4; ++c) {
    const int* rgb = kRgb[image.palette & 1][c];
    std::snprintf(text, sizeof text, "#%d;2;%d;%d;%d", c, rgb[0], rgb[1], rgb[2]);
    out += text;
  }
  auto colour_at = [&](int x, int y) {
    // Multiplying before dividing keeps the fraction that an integer ratio would lose; the result
    // rounds down to a source pixel.
    return image.pixels[y * source_height / height][x * kGraphicsWidth / width];
  };
  for (int band = 0; band < height; band += 6) {
    bool first = true;
    for (int c = 0; c < 4; ++c) {
      std::string line;
      bool any = false;
      int run_char = -1, run = 0;
      auto flush = [&] {
        if (run == 0) return;
        // A repeat is shorter only from four on: "!4~" saves one character, "!3~" none.
        if (run > 3) {
          std::snprintf(text, sizeof text, "!%d%c", run, static_cast<char>(run_char));
          line += text;
        } else {
          line.append(static_cast<size_t>(run), static_cast<char>(run_char));
        }
      };
      for (int x = 0; x < width; ++x) {
        int bits = 0;
        // The last band may have fewer than six rows when the height is no multiple of six.
        for (int dy = 0; dy < 6 && band + dy < height; ++dy)
          if (colour_at(x, band + dy) == c) bits |= 1 << dy;
        if (bits != 0) any = true;
        // 63 is '?', a column without this colour. Rows 0 and 2 of the band give bits 5 and so 68,
        // 'D'.
        int ch = 63 + bits;
        if (ch == run_char) {
          ++run;
        } else {
          flush();
          run_char = ch;
          run = 1;
        }
      }
      // An absent colour costs no output; its pending run is dropped with the line.
      if (!any) continue;
      flush();
      // "$" goes back to the left edge of the same band, so the next colour fills in beside the
      // earlier ones.
      if (!first) out += "$";
      std::snprintf(text, sizeof text, "#%d", c);
      out += text;
      out += line;
      first = false;
    }
    // Moves down to the next band, even after one with a single colour.
    out += "-";
  }
  out += "\x1b\\";
  return out;
}

}  // namespace ui
