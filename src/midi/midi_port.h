#pragma once
// The byte driver: single bytes, interface commands, draining, and the pacing wait.
#include <cstdint>

#include "midi/devices/midi_registers.h"

// The value sent, or -1 when the interface did not take it within the poll limit (or the
// device failed to take it).
int SendByte(int value);
// The byte received (0-255), or -1 when none was waiting within the poll limit.
int ReceiveByte();
// 0xFE when the command was acknowledged (0xFF is never read back), -1 after 16 attempts.
int SendCommand(int command);
// Throws away what the interface holds now and what arrives while it reads; ends as soon as
// nothing is waiting, without waiting for more, and within kDrainLimit bytes and
// kDrainTimeLimitMicroseconds whatever arrives.
void DrainInput();
// Waits, at most `timeout_us`, until every byte sent has left for the instrument; true once it
// has, false when the device could not send it in time.
bool WaitUntilSent(int timeout_us);
void SetPacingDelay(int16_t count);
int16_t PacingDelay();
// Waits `count` microseconds on the program's clock; 0 or less returns at once. It sleeps for
// all but the last kPacingSpinMicroseconds, which it spins, so the wait ends on time.
void BusyWait(int count);

// Command attempts before SendCommand gives up.
constexpr int kCommandAttempts = 16;
// Bytes one DrainInput throws away at most.
constexpr int kDrainLimit = 4096;
// How long one DrainInput goes on at most while bytes keep arriving.
constexpr int kDrainTimeLimitMicroseconds = 24000;
// The part of a pacing wait that is spun rather than slept: about what a timer wake-up can be late.
constexpr int kPacingSpinMicroseconds = 60;
