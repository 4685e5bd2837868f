/*
 * Defines the parameter table and the state shared while a patch is edited: the values, the field
 * texts and the patch number. A row's index is also the index of its value in a ParameterSet, so
 * reordering rows moves the values too. The widths cover stream bits 0 to 127 once each; a gap
 * would leave bits with parameter 0, the default owner, and an overlap would give them to the
 * later row. Each maximum is 2^width - 1. OSC B Frequency, 6 bits from 27, ends at 32, just before
 * OSC A Frequency at 33, and so spans record bytes 6 to 8.
 */
#include "bank/parameter_table.h"

// clang-format off
const std::array<Parameter, kParameterCount> ParameterTable = {{
  {"Poly Mod",     "Fil Env Amt   0-15",  15, 4,   7,  7,  3,  7, 22, "Poly Mod Filter Envelope Amount"},
  {"Poly Mod",     "OSC B Amount 0-127", 127, 7,  15,  8,  3,  8, 22, "Poly Mod OSC B Amount"},
  {"Poly Mod",     "Frequency A    0-1",   1, 1, 125,  9,  3,  9, 22, "Poly Mod Frequency A"},
  {"Poly Mod",     "Filter         0-1",   1, 1, 126, 10,  3, 10, 22, "Poly Mod Filter"},
  {"Poly Mod",     "Unison Mode    0-1",   1, 1, 127, 11,  3, 11, 22, "Unison"},
  {"LFO",          "Frequency     0-15",  15, 4,  11, 14,  3, 14, 22, "LFO Frequency"},
  {"LFO",          "Shape          0-1",   1, 1, 116, 15,  3, 15, 22, "LFO Shape"},
  {"LFO",          "Amount        0-31",  31, 5,  22, 16,  3, 16, 22, "LFO Amount"},
  {"LFO",          "Frequency AB   0-1",   1, 1, 117, 17,  3, 17, 22, "LFO Frequency AB"},
  {"LFO",          "Pulse Wave AB  0-1",   1, 1, 118, 18,  3, 18, 22, "LFO Pulse Wave AB"},
  {"LFO",          "Filter         0-1",   1, 1, 119, 19,  3, 19, 22, "LFO Filter"},
  {"Oscillator A", "Frequency     0-63",  63, 6,  33,  2, 28,  2, 47, "OSC A Frequency"},
  {"Oscillator A", "Sync           0-1",   1, 1, 122,  3, 28,  3, 47, "OSC A Sync"},
  {"Oscillator A", "Saw Tooth      0-1",   1, 1, 120,  4, 28,  4, 47, "OSC A Saw Tooth"},
  {"Oscillator A", "Triangle       0-1",   1, 1, 121,  5, 28,  5, 47, "OSC A Triangle"},
  {"Oscillator A", "Pulse Wave     0-1",   1, 1, 112,  6, 28,  6, 47, "OSC A Pulse Wave"},
  {"Oscillator A", "Pulse Width  0-127", 127, 7,   0,  7, 28,  7, 47, "OSC A Pulse Width"},
  {"Oscillator B", "Frequency     0-63",  63, 6,  27, 14, 28, 14, 47, "OSC B Frequency"},
  {"Oscillator B", "Fine Tune    0-127", 127, 7,  39, 15, 28, 15, 47, "OSC B Fine Tune"},
  {"Oscillator B", "Saw Tooth      0-1",   1, 1, 123, 16, 28, 16, 47, "OSC B Saw Tooth"},
  {"Oscillator B", "Triangle       0-1",   1, 1, 124, 17, 28, 17, 47, "OSC B Triangle"},
  {"Oscillator B", "Pulse Wave     0-1",   1, 1, 113, 18, 28, 18, 47, "OSC B Pulse Wave"},
  {"Oscillator B", "Pulse Width  0-127", 127, 7, 105, 19, 28, 19, 47, "OSC B Pulse Width"},
  {"",             "Mixer         0-63",  63, 6,  46, 21, 28, 21, 47, "Mixer"},
  {"",             "Glide         0-15",  15, 4, 101,  1, 53,  1, 72, "Glide"},
  {"VCF Information", "Cutoff       0-127", 127, 7, 52,  3, 53,  3, 72, "Filter Cutoff"},
  {"VCF Information", "Resonance     0-63",  63, 6, 59,  4, 53,  4, 72, "Resonance"},
  {"VCF Information", "Envelope Amt  0-15",  15, 4, 65,  5, 53,  5, 72, "Filter Envelope Amount"},
  {"VCF Information", "Keyboard Full  0-1",   1, 1, 114, 6, 53,  6, 72, "Filter Keyboard Full"},
  {"VCF Information", "Keyboard 1/2   0-1",   1, 1, 115, 7, 53,  7, 72, "Filter Keyboard 1/2"},
  {"VCF Envelope", "Attack        0-15",  15, 4,  81, 10, 53, 10, 72, "Filter EG Attack"},
  {"VCF Envelope", "Decay         0-15",  15, 4,  77, 11, 53, 11, 72, "Filter EG Decay"},
  {"VCF Envelope", "Sustain       0-15",  15, 4,  73, 12, 53, 12, 72, "Filter EG Sustain"},
  {"VCF Envelope", "Release       0-15",  15, 4,  69, 13, 53, 13, 72, "Filter EG Release"},
  {"VCA Envelope", "Attack        0-15",  15, 4,  97, 16, 53, 16, 72, "Amplitude EG Attack"},
  {"VCA Envelope", "Decay         0-15",  15, 4,  93, 17, 53, 17, 72, "Amplitude EG Decay"},
  {"VCA Envelope", "Sustain       0-15",  15, 4,  89, 18, 53, 18, 72, "Amplitude EG Sustain"},
  {"VCA Envelope", "Release       0-15",  15, 4,  85, 19, 53, 19, 72, "Amplitude EG Release"},
}};
// clang-format on

std::array<uint8_t, kParameterCount> ParameterValues{};
// UnpackPatch copies the bank's name into the name member and PackPatch copies it back, so the
// text here and the name in the slot can differ between those two calls.
EditFieldTexts EditFields;
// Starts at 0, which is the first slot, as patches are counted from 0 to 99.
int CurrentPatch = 0;
