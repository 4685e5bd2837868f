#pragma once
// The byte driver: single bytes, interface commands, draining, and the pacing wait.
#include <cstdint>

#include "midi/midi_registers.h"

// Installs the interface the driver talks to (not owned); nullptr means no interface.
void SetMidiRegisters(MidiRegisters* registers);
MidiRegisters& ActiveMidiRegisters();

// The value sent, or -1 when the interface did not take it within the poll limit.
int SendByte(int value);
// The byte received (0-255), or -1 when none was waiting within the poll limit.
int ReceiveByte();
// 0xFE when the command was acknowledged (0xFF is never read back), -1 after 16 attempts.
int SendCommand(int command);
// Reads and throws away every byte the interface holds.
void DrainInput();
void SetPacingDelay(int16_t count);
int16_t PacingDelay();
// Waits `count` microseconds; 0 or less returns at once.
void BusyWait(int count);

// Status reads allowed for one wait on a status bit.
constexpr int kPollLimit = 16;
// Command attempts before SendCommand gives up.
constexpr int kCommandAttempts = 16;
// Bytes one DrainInput throws away at most.
constexpr int kDrainLimit = 4096;
