#pragma once
// The subcommands of tulvex-bank, each given its parsed arguments; each returns the exit status.
#include <ostream>
#include <string>
#include <vector>

#include "midi/pacing_delay.h"
#include "voice/listening.h"

namespace bank_tool {

struct MidiOptions {
  std::string device;  // "" for the default choice, as tulvex's --midi
  int delay = kDefaultPacingDelay;  // the pacing wait after each byte, in microseconds
};

int RunReceive(const MidiOptions& midi, const std::string& out, const std::string& names_from,
               std::ostream& err);
// With `verify`, the programs sent are received again and compared byte for byte.
int RunUpload(const MidiOptions& midi, const std::string& in, const std::string& programs, int to,
              bool dry_run, bool verify, std::ostream& out, std::ostream& err);
int RunList(const std::string& in, bool json, std::ostream& out, std::ostream& err);
int RunShow(const std::string& in, int n, bool json, std::ostream& out, std::ostream& err);
int RunDiff(const std::string& a, const std::string& b, bool ignore_names, std::ostream& out,
            std::ostream& err);
int RunConvert(const std::string& in, const std::string& out, std::ostream& err);
int RunCopy(const std::string& source, const std::string& destination, std::ostream& err);
int RunSet(const std::string& file, int n, const std::string* name,
           const std::vector<std::string>& assignments, std::ostream& err);
int RunPrint(const std::string& in, int from, int to, const std::string& printer,
             std::ostream& err);
int RunCharts(int count, const std::string& printer, std::ostream& err);
// Patch N of IN on the software voice: written to OUT as a WAV file, or played.
int RunRender(const std::string& in, int n, const std::string& out,
              const voice::Listening& listening, std::ostream& err);
int RunPlay(const std::string& in, int n, const voice::Listening& listening, std::ostream& err);

}  // namespace bank_tool
