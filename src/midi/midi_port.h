#pragma once
// The port: the MPU-401 operations (single bytes, interface commands, draining, the pacing wait)
// carried out once, over whichever backend is installed (backends/midi_backend.h). The backend
// moves bytes; the status waits, the readiness window, the acknowledgement of UART mode, the
// reset and the dropping of real-time bytes all happen here.
#include <cstdint>

#include "midi/backends/device_error.h"
#include "midi/backends/midi_backend.h"

// The interface commands and their answer.
constexpr int kCommandUartMode = 0x3F;
constexpr int kCommandReset = 0xFF;
constexpr int kAcknowledge = 0xFE;
// Looks allowed for one status wait (the status reads of an MPU-401).
constexpr int kPollLimit = 16;
// The first MIDI real-time status byte; it and every byte above stand alone and are dropped.
constexpr int kFirstRealTimeByte = 0xF8;

#ifndef TULVEX_READINESS_WINDOW_US
#define TULVEX_READINESS_WINDOW_US 40000
#endif

// How long one status wait lasts at most. A backend has no status port that answers at once, so
// the 16 looks of a wait are spread over this window: the first takes what is there, each further
// one waits at most a fifteenth of the window. A byte that is already there, or arrives within
// the window, counts; anything later is a timeout.
//
// 40 ms, chosen by measurement through a pseudo-terminal against tulvex-p600sim answering at the
// MIDI rate (scripts/bench-midi.sh). A pseudo-terminal here delivers a byte within about 3 ms at
// the 99th percentile, but with every core busy the kernel's delivery has taken longer than 12 ms
// now and then (12 ms failed 1 receive in 10 at DELAY 1 under that load, 40 ms none); USB MIDI
// delivers in 1 ms frames. The window is spent only where a byte is expected and late (a drain
// looks once and waits for nothing), so a wide one costs nothing while bytes flow: it only sets
// how soon a silent instrument is reported (one window after the request).
constexpr int kReadinessWindowMicroseconds = TULVEX_READINESS_WINDOW_US;
constexpr int kLookWaitMicroseconds = kReadinessWindowMicroseconds / (kPollLimit - 1);

// Installs the backend the port talks to (not owned); nullptr means none (never ready).
void SetMidiBackend(MidiBackend* backend);
MidiBackend& ActiveMidiBackend();

// The value sent, or -1 when the backend did not take it within the readiness window (or failed
// to take it).
int SendByte(int value);
// The byte received (0-255), or -1 when none came within the readiness window.
int ReceiveByte();
// 0xFE when the command was acknowledged (0xFF is never read back), -1 after 16 attempts. UART
// mode is acknowledged behind any byte already waiting, which is read and lost; a reset throws
// away what has been received.
int SendCommand(int command);
// Throws away what has arrived and what arrives while it reads; ends as soon as nothing is
// waiting, without waiting for more, and within kDrainLimit bytes and
// kDrainTimeLimitMicroseconds whatever arrives.
void DrainInput();
// Waits, at most `timeout_us`, until every byte sent has left for the instrument; true once it
// has, false when the backend could not send it in time.
bool WaitUntilSent(int timeout_us);
void SetPacingDelay(int16_t count);
int16_t PacingDelay();
// Waits `count` microseconds on the program's clock; 0 or less returns at once. It sleeps for
// all but the last kPacingSpinMicroseconds, which it spins, so the wait ends on time.
void BusyWait(int count);

// The last failure a backend reported (gone, refused, a write error, not sent); a timeout is
// not one. A later failure replaces an earlier one.
DeviceError LastDeviceError();
void ClearDeviceError();

// Command attempts before SendCommand gives up.
constexpr int kCommandAttempts = 16;
// Bytes one DrainInput throws away at most.
constexpr int kDrainLimit = 4096;
// How long one DrainInput goes on at most while bytes keep arriving.
constexpr int kDrainTimeLimitMicroseconds = 24000;
// The part of a pacing wait that is spun rather than slept: about what a timer wake-up can be late.
constexpr int kPacingSpinMicroseconds = 60;
