#pragma once
// The interface for a whole run: the backend named by --midi, installed in the port, and the
// start and stop that tulvex, tulvex-bank and tulvex-library share.
#include <string>

// Opens the backend named by `midi` ("" for the default choice) and installs it in the port for
// the rest of the run. "" on success, else the reason ("cannot open MIDI device /dev/x: not
// found"), which the program words as its own message.
std::string ConnectMidiInterface(const std::string& midi);
// True when the default choice found no device that opens and took `none`, which answers nothing:
// a transfer's failure then says so rather than blame the interface.
bool NoMidiDeviceFound();

// Start-up: throws away what is waiting, sets the pacing delay and puts the interface into UART
// mode (whether or not it answers).
void StartMidiInterface(int pacing_delay);
// Both at once, as the command-line programs start a transfer: "" or the reason the backend
// did not open (then nothing is started).
std::string ConnectAndStartMidiInterface(const std::string& midi, int pacing_delay);
// Quit: throws away what is waiting and resets the interface, which leaves UART mode.
void StopMidiInterface();
