/*
 * Lays out the 60-line patch chart and sends it to the printer. BlankChartLine builds one line in
 * memory from the line-to-parameter table; the blank page prints these lines as they are, while
 * the filled page swaps the name line and puts a number into each value box. Both pages go through
 * the printer functions, which remember a failure, so only the result of the closing form feed is
 * returned.
 */
#include "print/patch_chart.h"

#include <array>
#include <cstring>

#include "bank/field_conversion.h"
#include "bank/parameter_table.h"
#include "bank/patch_bank.h"
#include "print/printer_output.h"

namespace {

// Columns on the 80-character line.
constexpr int kFrameLeft = 8, kFrameRight = 79;
constexpr int kLabelColumn = 21, kValueColumn = 60;

// The parameter shown on each line, 0 where the line is not a value line; the groups stand
// apart by one empty line each.
constexpr std::array<int, kChartLines + 1> kLineParameter = {
    0,                                        // (lines count from 1)
    0,  0,  0,  0,  0,  0,  0,                // 1-7: frame, name, headings
    1,  2,  3,  4,  0,                        // 8-12: poly mod
    5,  0,                                    // 13-14: unison
    6,  7,  8,  9,  10, 11, 0,                // 15-21: LFO
    12, 13, 14, 15, 16, 17, 0,                // 22-28: oscillator A
    18, 19, 20, 21, 22, 23, 0,                // 29-35: oscillator B
    24, 25, 0,                                // 36-38: mixer, glide
    26, 27, 28, 29, 30, 0,                    // 39-44: filter
    31, 32, 33, 34, 0,                        // 45-49: filter envelope
    35, 36, 37, 38, 0,                        // 50-54: amplifier envelope
    0,  0,  0,  0,  0,  0,                    // 55-60: comments, frame
};

// Copies the text without its NUL, so the blanks after it and the line's own terminator stay. The
// caller must make sure that column plus text length stays within kChartWidth.
void Place(char* line_text, int column, const char* text) {
  std::memcpy(line_text + column, text, std::strlen(text));
}

// The name line up to the name, and from after the name to the line end.
constexpr const char* kNameLineStart = "        |                       Patch Name: ";
// Ends with its own line feed, so the name line is printed without a separate PrintCharacter.
constexpr const char* kNameLineEnd = "                         |\n";

}  // namespace

int ChartLineParameter(int line) {
  return line >= 1 && line <= kChartLines ? kLineParameter[line] : 0;
}

// Blanks and terminates the whole line first, since everything placed later overwrites single
// columns only.
void BlankChartLine(int line, char* line_text) {
  std::memset(line_text, ' ', kChartWidth);
  line_text[kChartWidth] = '\0';
  if (line == 1) {
    Place(line_text, 0,
          "        *---------------------> Prophet 600 Patch Chart <----------------------*");
    return;
  }
  if (line == kChartLines) {
    line_text[kFrameLeft] = '*';
    // Fills the 70 columns 9 to 78 (79 - 8 - 1), leaving both corner stars in place.
    std::memset(line_text + kFrameLeft + 1, '-', kFrameRight - kFrameLeft - 1);
    line_text[kFrameRight] = '*';
    return;
  }
  line_text[kFrameLeft] = '|';
  line_text[kFrameRight] = '|';
  if (int p = ChartLineParameter(line); p != 0) {
    Place(line_text, kLabelColumn, ParameterTable[p - 1].chart_label);
    Place(line_text, kValueColumn, "[   ]");
    return;
  }
  switch (line) {
    case 3:
      Place(line_text, 32, "Patch Name:");
      break;
    case 5:
      Place(line_text, kLabelColumn, "Parameter");
      break;
    case 6:
      Place(line_text, kLabelColumn, "Description");
      Place(line_text, kValueColumn, "Value");
      break;
    case 55:
      Place(line_text, 39, "Comments:");
      break;
    case 56:
    case 57:
    case 58:
      // Writing rules in columns 14 to 73, clear of the frame on both sides.
      std::memset(line_text + 14, '_', 60);
      break;
    default:
      break;
  }
}

int PrintBlankChart() {
  printer::PrintCharacter('\n');
  char line_text[kChartWidth + 1];
  for (int line = 1; line <= kChartLines; ++line) {
    BlankChartLine(line, line_text);
    printer::PrintString(line_text);
    printer::PrintCharacter('\n');
  }
  return printer::PrintCharacter('\f');
}

// Value lines are turned into a printf format at run time, so the labels and frame come from the
// same BlankChartLine as on the blank chart.
int PrintFilledChart(const PatchName& name, const ParameterSet& values) {
  printer::PrintCharacter('\n');
  char line_text[kChartWidth + 1];
  for (int line = 1; line <= kChartLines; ++line) {
    int p = ChartLineParameter(line);
    if (line == 3) {
      printer::PrintFormatted("%s", kNameLineStart);
      printer::PrintCount(name.data(), kNameLength);
      printer::PrintFormatted("%s", kNameLineEnd);
    } else if (p != 0) {
      // The blank line with its box opened up into a three-digit field: " %3d ".
      BlankChartLine(line, line_text);
      // The worst case is 80 percent signs, each doubled to 160 characters, plus the line feed and
      // the NUL: 162.
      char format[2 * kChartWidth + 2];
      int length = 0;
      for (int column = 0; column < kChartWidth; ++column) {
        if (column == kValueColumn) {
          for (char ch : {' ', '%', '3', 'd', ' '}) format[length++] = ch;
          // With the loop's own increment this skips the five box columns 60 to 64. The field "
          // %3d " also prints five characters for values up to 999, so the right frame stays in
          // column 79.
          column += 4;
        } else {
          // A percent sign in a label is doubled, or PrintFormatted would read it as a conversion
          // and take a wrong argument.
          if (line_text[column] == '%') format[length++] = '%';
          format[length++] = line_text[column];
        }
      }
      format[length++] = '\n';
      format[length] = '\0';
      printer::PrintFormatted(format, values[p - 1]);
    } else {
      BlankChartLine(line, line_text);
      printer::PrintString(line_text);
      printer::PrintCharacter('\n');
    }
  }
  // The form feed sends on whatever is still collected; after an earlier failure it returns -1, so
  // this one result covers the whole page.
  return printer::PrintCharacter('\f');
}

int PrintPatchChart(const PatchBankData& bank, int n) {
  return PrintFilledChart(bank.names[n], UnpackRecord(bank.records[n]));
}
