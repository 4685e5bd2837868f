#pragma once
// The bank file named on tulvex's command line, read into the bank before the screen starts.
#include <ostream>
#include <string>

// Reads `path` (any bank format, by its extension) into the bank as the Load screen would fill
// it. When the file cannot be read or holds no patch, writes one line "tulvex: PATH: reason" to
// `err`, leaves the bank as it was and returns false. What the reader warns about goes to `err`
// too, one line each, and the bank is still taken.
bool OpenBankAtStart(const std::string& path, std::ostream& err);
