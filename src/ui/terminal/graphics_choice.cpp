#include "ui/terminal/graphics_choice.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "ui/terminal/cell_presenter.h"
#include "ui/terminal/sixel_encoding.h"
#include "ui/terminal/sixel_presenter.h"

namespace ui {

namespace {

constexpr int kReplyTimeoutMs = 1000;  // slow links; the wait ends with the reply
// A cell size forced sixel uses when the terminal tells none.
constexpr CellSize kAssumedCell{10, 20};

// Reads the terminal's answers up to the end of the device attributes reply.
std::string ReadReplies(int fd) {
  std::string reply;
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, kReplyTimeoutMs) <= 0) break;
    char buffer[128];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    reply.append(buffer, static_cast<size_t>(n));
    size_t da = reply.find("\x1b[?");
    if (da != std::string::npos && reply.find('c', da) != std::string::npos) break;
    if (reply.size() > 512) break;
  }
  return reply;
}

}  // namespace

GraphicsKind ChooseGraphicsKind(TextCanvas& canvas, int terminal_fd, CellSize& cell) {
  cell = {};
  const char* choice = std::getenv("TULVEX_GRAPHICS");
  const std::string wanted = choice != nullptr ? choice : "";
  if (wanted == "none") return GraphicsKind::kNone;
  if (wanted == "braille") return GraphicsKind::kBraille;
  if (wanted == "blocks") return GraphicsKind::kBlocks;
  const char* term = std::getenv("TERM");
  if (wanted.empty() && term != nullptr && std::strncmp(term, "linux", 5) == 0)
    return GraphicsKind::kBlocks;
  cell = CellSizeFromWindowSize(terminal_fd);
  // The cell size first, then the device attributes, which every terminal answers: their reply
  // ends the wait.
  canvas.WriteRaw(cell.Known() ? "\x1b[c" : "\x1b[16t\x1b[14t\x1b[c");
  const std::string reply = ReadReplies(terminal_fd);
  if (!cell.Known()) {
    winsize size{};
    ioctl(terminal_fd, TIOCGWINSZ, &size);
    cell = CellSizeFromReplies(reply, size.ws_row, size.ws_col);
  }
  if (wanted == "sixel") {
    if (!cell.Known()) cell = kAssumedCell;
    return GraphicsKind::kSixel;
  }
  if (ReplySaysSixel(reply) && cell.Known() && SixelImageFits(cell)) return GraphicsKind::kSixel;
  return GraphicsKind::kBraille;
}

std::unique_ptr<GraphicsPresenter> MakeTerminalGraphics(TextCanvas& canvas) {
  CellSize cell;
  switch (ChooseGraphicsKind(canvas, STDIN_FILENO, cell)) {
    case GraphicsKind::kNone: return nullptr;
    case GraphicsKind::kSixel:
      return MakeSixelPresenter(canvas, cell, [] { return CellSizeFromWindowSize(STDIN_FILENO); });
    case GraphicsKind::kBlocks:
      return MakeHalfBlockPresenter(canvas);
    case GraphicsKind::kBraille: break;
  }
  return MakeBraillePresenter(canvas);
}

}  // namespace ui
