// list and show: the bank's names, one patch's parameters as the form gives them.
#include <cstdio>

#include "bank/field_conversion.h"
#include "bank_tool.h"
#include "commands.h"
#include "interchange/json_format.h"
#include "interchange/parameter_keys.h"
#include "system/shown_text.h"

namespace bank_tool {

int RunList(const std::string& in, bool json, std::ostream& out, std::ostream& err) {
  if (int status = CheckExtension(err, in)) return status;
  PatchBankData bank;
  if (!LoadBank(err, in, bank)) return kExitFailed;
  interchange::Json list = interchange::Json::array();
  for (int n = 0; n < kPatchCount; ++n) {
    if (!PatchHoldsData(bank, n)) continue;
    if (json) {
      list.push_back({{"number", n}, {"name", interchange::NameToJsonText(bank.names[n])}});
    } else {
      char number[8];
      std::snprintf(number, sizeof number, "%2d  ", n);
      out << number << sys::ShownText(NameCells(bank.names[n]).data()) << "\n";
    }
  }
  if (json) out << interchange::DumpJson(list);
  return kExitSuccess;
}

int RunShow(const std::string& in, int n, bool json, std::ostream& out, std::ostream& err) {
  if (int status = CheckExtension(err, in)) return status;
  PatchBankData bank;
  if (!LoadBank(err, in, bank)) return kExitFailed;
  if (json) {
    out << interchange::DumpJson(interchange::PatchToJson(bank, n));
    return kExitSuccess;
  }
  out << "Patch " << n << "  " << QuotedName(bank.names[n]) << "\n";
  char line[160];
  std::snprintf(line, sizeof line, "%-16s %-14s %-6s %5s  %s\n", "Group", "Parameter", "Range",
                "Value", "Key");
  out << line;
  ParameterSet values = UnpackRecord(bank.records[n]);
  for (int k = 0; k < kParameterCount; ++k) {
    std::snprintf(line, sizeof line, "%-16s %-14s %-6s %5d  %s\n", ParameterTable[k].group,
                  interchange::ParameterLabel(k).c_str(), interchange::ParameterRange(k).c_str(),
                  values[k], interchange::ParameterKeys()[k].c_str());
    out << line;
  }
  return kExitSuccess;
}

}  // namespace bank_tool
