/*
 * Plots two envelopes from the form's edit texts on a graphics screen, then returns to text mode.
 * The video mode is switched first, since without it nothing can be drawn and the text window is
 * still there for the error box. After that come the title, the scale, the frame and the two
 * lines, and a key ends the picture.
 */
#include "screens/editor/envelope_graph.h"

#include <cstdio>

#include "bank/parameter_table.h"
#include "ui/graphics_screen.h"
#include "ui/kit.h"

namespace {

// Indexes into palette 1, which EnvelopeGraph selects before drawing; under another palette the
// same numbers would give other colours.
constexpr int kCyan = 1, kMagenta = 2, kLightGrey = 3;
constexpr int kBaseLine = 144;
// The attack of each envelope; decay, sustain and release follow it.
constexpr int kFirstVcfParameter = 31, kFirstVcaParameter = 35;

constexpr const char* kAxisLabels[5] = {" Att ", " Dec ", " Sus ", " Rel ", " End "};

// Reads four consecutive parameters from their texts and plots them all as heights, 40 pixels
// apart and 8 pixels per unit. Parameter 31 is entry 30, so the first envelope uses entries 30 to
// 33. A value of 15 gives y = 144 - 120 = 24, and 0 stays on the base line at 144.
void DrawEnvelope(int first_parameter, int colour) {
  int level[4];
  for (int i = 0; i < 4; ++i)
    level[i] = ui::NumberFromField(EditFields.parameters[first_parameter - 1 + i].data());
  const int a = level[0], d = level[1], s = level[2], r = level[3];
  ui::MovePen(32, kBaseLine);
  ui::SetDrawingColour(colour);
  ui::DrawLineTo(72, kBaseLine - 8 * a);
  ui::DrawLineTo(112, kBaseLine - 8 * d);
  ui::DrawLineTo(152, kBaseLine - 8 * s);
  ui::DrawLineTo(192, kBaseLine - 8 * r);
  ui::MovePen(192, kBaseLine - 8 * r);
  ui::DrawLineTo(232, kBaseLine);
}

void PrintAtText(int row, int column, int colour, const char* text) {
  ui::SetGraphicsTextPosition(row, column);
  ui::SetGraphicsTextColour(colour);
  ui::PrintGraphicsText(text);
}

}  // namespace

void EnvelopeGraph() {
  if (!ui::SetVideoMode(ui::kVideoMode320x200x4)) {
    ui::MoveCursor(9, 21);
    ui::ShowErrorBox("  You Do Not Have A Color Monitor!  ");
    return;
  }
  ui::ClearGraphics();
  ui::SelectPalette(1);
  ui::SetGraphicsTextColour(kCyan);
  ui::PrintGraphicsText("  <*> VCF / VCA Envelope Generators <*>");

  ui::SetGraphicsTextColour(kLightGrey);
  char number[8];
  // One text row per unit matches the 8 pixels per unit of the lines: 15 lands on row 3 and 1 on
  // row 17, with 0 below on row 18.
  for (int v = 15; v >= 1; --v) {
    std::snprintf(number, sizeof number, "%3d", v);
    ui::SetGraphicsTextPosition(18 - v, 1);
    ui::PrintGraphicsText(number);
  }
  std::snprintf(number, sizeof number, "%3d", 0);
  ui::SetGraphicsTextPosition(18, 1);
  ui::PrintGraphicsText(number);
  ui::SetGraphicsTextPosition(20, 6);
  for (const char* label : kAxisLabels) ui::PrintGraphicsText(label);

  ui::SetDrawingColour(kLightGrey);
  ui::MovePen(4, 8);
  ui::DrawLineTo(316, 8);
  ui::MovePen(316, 8);
  ui::DrawLineTo(316, 182);
  ui::MovePen(316, 182);
  ui::DrawLineTo(4, 182);
  ui::MovePen(4, 182);
  ui::DrawLineTo(4, 8);

  DrawEnvelope(kFirstVcfParameter, kCyan);
  DrawEnvelope(kFirstVcaParameter, kMagenta);

  PrintAtText(22, 15, kCyan, "VCF");
  PrintAtText(22, 23, kMagenta, "VCA");
  PrintAtText(24, 1, kLightGrey, "        [ Hit Any Key To Exit ]");

  ui::WaitGraphicsKey();
  ui::RestoreVideoMode();
  ui::ClearWindow(ui::TextAttribute());
}
