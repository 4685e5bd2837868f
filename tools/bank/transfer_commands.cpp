// receive and upload: placeholder until the transfers are in.
#include "commands.h"
#include "bank_tool.h"
namespace bank_tool {
int RunReceive(const MidiOptions&, const std::string&, const std::string&, std::ostream& err) {
  return Report(err, "receive: not built yet");
}
int RunUpload(const MidiOptions&, const std::string&, const std::string&, int, bool, std::ostream&,
              std::ostream& err) {
  return Report(err, "upload: not built yet");
}
}  // namespace bank_tool
