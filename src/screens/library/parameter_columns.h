#pragma once
// The browser's two columns of the 38 parameters, by table index: Poly Mod, LFO, Oscillator A,
// Mixer and Glide on the left; Oscillator B, the filter and both envelopes on the right. 19 each.
// The sound's pane and the compare view show them so.
#include <array>

constexpr std::array<int, 19> kLeftParameterColumn = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9,
                                                      10, 11, 12, 13, 14, 15, 16, 23, 24};
constexpr std::array<int, 19> kRightParameterColumn = {17, 18, 19, 20, 21, 22, 25, 26, 27, 28,
                                                       29, 30, 31, 32, 33, 34, 35, 36, 37};
