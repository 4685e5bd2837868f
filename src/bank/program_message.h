#pragma once
// The instrument's program message on the wire: F0 01 02 pp, the 32 record bytes, F7. What a
// program write sends, what a program dump answers, and what a .syx or .mid file holds.
#include <array>
#include <cstdint>
#include <span>

constexpr int kSysExStart = 0xF0;
constexpr int kSysExEnd = 0xF7;
constexpr int kManufacturerId = 0x01;
constexpr int kTypeDumpRequest = 0x00;
constexpr int kTypeProgramData = 0x02;

// The 37 bytes of a program write of `record` into program pp.
constexpr int kProgramWriteLength = 4 + 32 + 1;
std::array<uint8_t, kProgramWriteLength> ProgramWriteMessage(int program,
                                                             std::span<const uint8_t, 32> record);
