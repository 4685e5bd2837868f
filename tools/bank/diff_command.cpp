// diff: patch by patch, the names and parameters in which two banks differ.
#include <cstdio>

#include "bank/field_conversion.h"
#include "bank_tool.h"
#include "commands.h"
#include "interchange/parameter_keys.h"

namespace bank_tool {

// Gives kExitSuccess only when no difference was printed. A difference and a bank that can't be
// read both give kExitFailed; the failure is told by its line on err.
int RunDiff(const std::string& a, const std::string& b, bool ignore_names, std::ostream& out,
            std::ostream& err) {
  if (int status = CheckExtension(err, a)) return status;
  if (int status = CheckExtension(err, b)) return status;
  // Standard input can be read through only once, so the second bank would find nothing left.
  if (a == kStandardStream && b == kStandardStream)
    return UsageError(err, "diff: standard input can be only one of the two banks");
  PatchBankData first, second;
  if (!LoadBank(err, a, first) || !LoadBank(err, b, second)) return kExitFailed;
  bool differ = false;
  for (int n = 0; n < kPatchCount; ++n) {
    if (!ignore_names && !std::equal(first.names[n].begin(), first.names[n].begin() + kNameLength,
                    second.names[n].begin())) {
      out << n << " Name " << QuotedName(first.names[n]) << " -> " << QuotedName(second.names[n])
          << "\n";
      differ = true;
    }
    // Comparing unpacked values lets each difference be named by its parameter instead of by a raw
    // byte.
    ParameterSet one = UnpackRecord(first.records[n]);
    ParameterSet two = UnpackRecord(second.records[n]);
    for (int k = 0; k < kParameterCount; ++k) {
      if (one[k] == two[k]) continue;
      std::string group = ParameterTable[k].group;
      out << n << " " << (group.empty() ? "" : group + " ") << interchange::ParameterLabel(k) << " "
          << int(one[k]) << " -> " << int(two[k]) << "\n";
      differ = true;
    }
    // Bits 4 to 7 of a record byte belong to no parameter.
    for (int i = 0; i < kRecordSize; ++i) {
      uint8_t x = first.records[n][i], y = second.records[n][i];
      // 0x13 and 0x25 differ by 0x36, whose upper half is 0x30, so the byte is printed. 0x13 and
      // 0x14 differ only in the lower half, which the parameter loop covers.
      if (((x ^ y) & 0xF0) == 0) continue;
      char line[64];
      std::snprintf(line, sizeof line, "%d Record byte %d 0x%02X -> 0x%02X\n", n, i, x, y);
      out << line;
      differ = true;
    }
  }
  return differ ? kExitFailed : kExitSuccess;
}

}  // namespace bank_tool
