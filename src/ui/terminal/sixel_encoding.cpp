#include "ui/terminal/sixel_encoding.h"

#include <cstdio>

namespace ui {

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
    if (item == "4") return true;
    if (semicolon == std::string::npos) break;
    start = semicolon + 1;
  }
  return false;
}

std::string EncodeSixel(const GraphicsImage& image, int width, int height, int source_height) {
  // Palette 1 and palette 0 of the mode, in percent of full intensity.
  static constexpr int kRgb[2][4][3] = {
      {{0, 0, 0}, {0, 67, 0}, {67, 0, 0}, {67, 33, 0}},
      {{0, 0, 0}, {0, 67, 67}, {67, 0, 67}, {67, 67, 67}},
  };
  // Pixels left out stay as they are (every pixel of the image is given a colour), so the last
  // band of six does not paint the rows below the image's height.
  std::string out = "\x1bP0;1;0q";
  char text[64];
  std::snprintf(text, sizeof text, "\"1;1;%d;%d", width, height);
  out += text;
  for (int c = 0; c < 4; ++c) {
    const int* rgb = kRgb[image.palette & 1][c];
    std::snprintf(text, sizeof text, "#%d;2;%d;%d;%d", c, rgb[0], rgb[1], rgb[2]);
    out += text;
  }
  auto colour_at = [&](int x, int y) {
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
        if (run > 3) {
          std::snprintf(text, sizeof text, "!%d%c", run, static_cast<char>(run_char));
          line += text;
        } else {
          line.append(static_cast<size_t>(run), static_cast<char>(run_char));
        }
      };
      for (int x = 0; x < width; ++x) {
        int bits = 0;
        for (int dy = 0; dy < 6 && band + dy < height; ++dy)
          if (colour_at(x, band + dy) == c) bits |= 1 << dy;
        if (bits != 0) any = true;
        int ch = 63 + bits;
        if (ch == run_char) {
          ++run;
        } else {
          flush();
          run_char = ch;
          run = 1;
        }
      }
      if (!any) continue;
      flush();
      if (!first) out += "$";
      std::snprintf(text, sizeof text, "#%d", c);
      out += text;
      out += line;
      first = false;
    }
    if (band + 6 < height) out += "-";
  }
  out += "\x1b\\";
  return out;
}

}  // namespace ui
