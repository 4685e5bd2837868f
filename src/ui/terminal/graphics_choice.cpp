#include "ui/terminal/graphics_choice.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ui/terminal/cell_presenter.h"
#include "ui/terminal/sixel_encoding.h"
#include "ui/terminal/sixel_presenter.h"

namespace ui {

namespace {

constexpr int kReplyTimeoutMs = 1000;  // slow links; the wait ends with the reply
constexpr int kDefaultCellWidth = 10, kDefaultCellHeight = 20;

// Reads the terminal's answers up to the end of the device attributes reply.
std::string ReadReplies() {
  std::string reply;
  for (;;) {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    if (poll(&fd, 1, kReplyTimeoutMs) <= 0) break;
    char buffer[128];
    ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) break;
    reply.append(buffer, static_cast<size_t>(n));
    size_t da = reply.find("\x1b[?");
    if (da != std::string::npos && reply.find('c', da) != std::string::npos) break;
    if (reply.size() > 512) break;
  }
  return reply;
}

void ParseCellSize(const std::string& reply, int& width, int& height) {
  size_t at = reply.find("\x1b[6;");
  if (at == std::string::npos) return;
  int h = 0, w = 0;
  if (std::sscanf(reply.c_str() + at, "\x1b[6;%d;%dt", &h, &w) == 2 && h > 0 && w > 0) {
    height = h;
    width = w;
  }
}

}  // namespace

GraphicsKind ChooseGraphicsKind(TextCanvas& canvas, int& cell_width, int& cell_height) {
  cell_width = kDefaultCellWidth;
  cell_height = kDefaultCellHeight;
  const char* choice = std::getenv("TULVEX_GRAPHICS");
  const std::string wanted = choice != nullptr ? choice : "";
  if (wanted == "none") return GraphicsKind::kNone;
  if (wanted == "braille") return GraphicsKind::kBraille;
  if (wanted == "blocks") return GraphicsKind::kBlocks;
  const char* term = std::getenv("TERM");
  if (wanted.empty() && term != nullptr && std::strncmp(term, "linux", 5) == 0)
    return GraphicsKind::kBlocks;
  // The cell size in pixels first, then the device attributes, which every terminal answers.
  canvas.WriteRaw("\x1b[16t\x1b[c");
  const std::string reply = ReadReplies();
  ParseCellSize(reply, cell_width, cell_height);
  if (wanted == "sixel" || ReplySaysSixel(reply)) return GraphicsKind::kSixel;
  return GraphicsKind::kBraille;
}

std::unique_ptr<GraphicsPresenter> MakeTerminalGraphics(TextCanvas& canvas) {
  int cell_width = 0, cell_height = 0;
  switch (ChooseGraphicsKind(canvas, cell_width, cell_height)) {
    case GraphicsKind::kNone: return nullptr;
    case GraphicsKind::kSixel:
      return MakeSixelPresenter(canvas, cell_width, cell_height);
    case GraphicsKind::kBlocks:
      return MakeHalfBlockPresenter(canvas);
    case GraphicsKind::kBraille: break;
  }
  return MakeBraillePresenter(canvas);
}

}  // namespace ui
