// convert, copy and set: bank files changed or rewritten, always through the safe replacement.
#include <sys/stat.h>

#include <cerrno>

#include "bank/field_conversion.h"
#include "bank_tool.h"
#include "commands.h"
#include "interchange/bank_format.h"
#include "interchange/parameter_keys.h"
#include "patch_numbers.h"

namespace bank_tool {

namespace {

// Parameters 29 and 30, Keyboard Full and Keyboard 1/2: one of them must be 0.
constexpr int kKeyboardFull = 29 - 1;
constexpr int kKeyboardHalf = 30 - 1;

bool Exists(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 || errno != ENOENT;
}

// The programs a rewritten file holds: .syx and .mid keep the ones they held.
interchange::PatchSet HeldAfter(const interchange::PatchSet& held, int first, int last) {
  interchange::PatchSet result = held;
  for (int n = first; n <= last; ++n) result.set(n);
  return result;
}

}  // namespace

int RunConvert(const std::string& in, const std::string& out, std::ostream& err) {
  if (int status = CheckExtension(err, in)) return status;
  if (int status = CheckExtension(err, out)) return status;
  PatchBankData bank;
  interchange::PatchSet held;
  if (!LoadBank(err, in, bank, &held)) return kExitFailed;
  if (held.none()) return Report(err, in + ": no patch holds data; nothing written");
  interchange::BankFileLock lock;
  if (!LockBank(err, out, lock)) return kExitFailed;
  return SaveBank(err, out, bank, held) ? kExitSuccess : kExitFailed;
}

int RunCopy(const std::string& source, const std::string& destination, std::ostream& err) {
  std::optional<BankAndRange> from = ParseBankAndRange(source, true);
  std::optional<BankAndRange> to = ParseBankAndRange(destination, false);
  if (!from)
    return Report(err, source + ": not SRC, SRC:N or SRC:N-M (N, M from 0 to 99)", kExitUsage);
  if (!to) return Report(err, destination + ": not DST or DST:K (K from 0 to 99)", kExitUsage);
  if (int status = CheckExtension(err, from->path)) return status;
  if (int status = CheckExtension(err, to->path)) return status;
  if (int status = CheckChangedInPlace(err, to->path)) return status;

  PatchBankData source_bank, target_bank;
  interchange::PatchSet source_held, target_held;
  if (!LoadBank(err, from->path, source_bank, &source_held)) return kExitFailed;
  // The destination is read, changed and written under its lock: a second writer waits.
  interchange::BankFileLock lock;
  if (!LockBank(err, to->path, lock)) return kExitFailed;
  bool target_exists = Exists(to->path);
  if (target_exists && !LoadBank(err, to->path, target_bank, &target_held)) return kExitFailed;

  std::vector<int> patches;
  if (from->first < 0) {
    if (source_held.none())
      return Report(err, from->path + ": no patch holds data; nothing copied");
    for (int n = 0; n < kPatchCount; ++n)
      if (source_held[n]) patches.push_back(n);
  } else {
    for (int n = from->first; n <= from->last; ++n) patches.push_back(n);
    // An empty patch copied would wipe the one it lands on.
    std::string empty = EmptyPatchesText(source_bank, patches);
    if (!empty.empty())
      return Report(err, from->path + ": " + empty + "; nothing copied");
  }
  if (to->first >= 0 && to->first + static_cast<int>(patches.size()) > kPatchCount)
    return Report(err,
                  destination + ": " + std::to_string(patches.size()) + " patches from patch " +
                      std::to_string(to->first) + " on run past patch 99",
                  kExitUsage);
  for (size_t i = 0; i < patches.size(); ++i) {
    int n = patches[i];
    int k = to->first >= 0 ? to->first + static_cast<int>(i) : n;
    target_bank.records[k] = source_bank.records[n];
    target_bank.names[k] = source_bank.names[n];
    target_held.set(k);
  }
  return SaveBank(err, to->path, target_bank, target_held) ? kExitSuccess : kExitFailed;
}

int RunSet(const std::string& file, int n, const std::string* name,
           const std::vector<std::string>& assignments, std::ostream& err) {
  if (int status = CheckChangedInPlace(err, file)) return status;
  if (int status = CheckExtension(err, file)) return status;
  // The assignments first: a malformed one is a usage error, whatever the file holds.
  std::vector<std::pair<int, std::string>> changes;
  for (const std::string& assignment : assignments) {
    size_t equals = assignment.find('=');
    // The keys a library query takes: whole, or the part after the dot, in any case.
    std::string problem;
    int index = equals == std::string::npos
                    ? -1
                    : interchange::ParameterIndexOfShortKey(assignment.substr(0, equals), problem);
    if (index < 0 && problem.find("ambiguous") != std::string::npos)
      return Report(err, "'" + assignment + "': " + problem, kExitUsage);
    if (index < 0)
      return Report(err,
                    "'" + assignment +
                        "' is not PARAM=VALUE with a parameter key such as "
                        "vcf_envelope.attack or cutoff (tulvex-bank show lists them)",
                    kExitUsage);
    changes.emplace_back(index, assignment.substr(equals + 1));
  }

  // Read, changed and written under the file's lock: a second writer waits for this one.
  interchange::BankFileLock lock;
  if (!LockBank(err, file, lock)) return kExitFailed;
  PatchBankData bank;
  interchange::PatchSet held;
  if (!LoadBank(err, file, bank, &held)) return kExitFailed;
  std::string where = file + ": patch " + std::to_string(n) + ": ";
  std::optional<interchange::BankFormat> format = FormatOf(file);
  bool names_kept = interchange::FormatCarriesNames(*format);
  if (!PatchHoldsData(bank, n) && name == nullptr && names_kept)
    return Report(err, where + "the patch is empty; give it a name with --name");
  ParameterSet values = UnpackRecord(bank.records[n]);
  for (const auto& [index, text] : changes) {
    // As the form's field: digits only, the value within the parameter's range.
    bool digits = !text.empty() && text.size() <= 3;
    for (char ch : text) digits = digits && ch >= '0' && ch <= '9';
    int maximum = ParameterTable[index].maximum;
    if (!digits || std::stoi(text) > maximum)
      return Report(err, where + interchange::ParameterKeys()[index] + "=" + text +
                             ": Field Must Be 0 - " + std::to_string(maximum) + " Only!");
    values[index] = static_cast<uint8_t>(std::stoi(text));
  }
  if (values[kKeyboardFull] != 0 && values[kKeyboardHalf] != 0)
    return Report(err, where + "One Filter Keyboard Field Must Be 0! (" +
                           interchange::ParameterKeys()[kKeyboardFull] + " and " +
                           interchange::ParameterKeys()[kKeyboardHalf] + ")");
  PatchName new_name = bank.names[n];
  if (name != nullptr) {
    if (!names_kept)
      return Report(
          err, file + ": a " + interchange::FormatExtension(*format) + " file carries no names");
    // As the form's name field takes it, stored padded with blanks.
    if (std::string refusal = TypedNameRefusal(*name); !refusal.empty())
      return Report(err, where + refusal);
    new_name = TypedName(*name);
  }
  // Only the bits the parameters own change; bits 4 to 7 of each record byte stay as they were.
  PatchRecord packed = PackRecord(values);
  for (int i = 0; i < kRecordSize; ++i)
    bank.records[n][i] = static_cast<uint8_t>((bank.records[n][i] & 0xF0) | packed[i]);
  bank.names[n] = new_name;
  if (!PatchHoldsData(bank, n)) SetGeneratedName(bank, n);  // a new program of a .syx or .mid
  return SaveBank(err, file, bank, HeldAfter(held, n, n)) ? kExitSuccess : kExitFailed;
}

}  // namespace bank_tool
