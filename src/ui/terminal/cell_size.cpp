/*
 * Works out a character cell's pixel size from the window size or the terminal's replies; a zero
 * in the result means unknown.
 */
#include "ui/terminal/cell_size.h"

#include <sys/ioctl.h>

#include <cstdio>

namespace ui {

namespace {

// The two numbers of the reply "CSI kind ; a ; b t", false when there is none.
bool FindReply(const std::string& replies, int kind, int& a, int& b) {
  const std::string start = "\x1b[" + std::to_string(kind) + ";";
  for (size_t at = replies.find(start); at != std::string::npos;
       at = replies.find(start, at + 1)) {
    // Only a closing t proves a whole reply; a failed match may still leave a and b changed.
    char final = 0;
    if (std::sscanf(replies.c_str() + at + start.size(), "%d;%d%c", &a, &b, &final) == 3 &&
        final == 't' && a > 0 && b > 0)
      return true;
  }
  return false;
}

}  // namespace

CellSize CellSizeFromWindowSize(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return {};
  // Whole division: 805 pixels over 80 columns give 10, and pixel fields of 0 give 0, which Known
  // rejects.
  return {size.ws_xpixel / size.ws_col, size.ws_ypixel / size.ws_row};
}

CellSize CellSizeFromReplies(const std::string& replies, int rows, int columns) {
  int height = 0, width = 0;
  if (FindReply(replies, 6, height, width)) return {width, height};
  if (rows > 0 && columns > 0 && FindReply(replies, 4, height, width))
    return {width / columns, height / rows};
  return {};
}

}  // namespace ui
