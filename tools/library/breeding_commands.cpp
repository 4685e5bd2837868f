// mutate, blend, cross, breed, init and copy-group: new sounds from the library's own, added to
// it with their lineage; their ids printed one a line, and with --into placed into a bank.
#include <ctime>

#include "bank_placement.h"
#include "commands.h"
#include "library/breeding.h"
#include "library/parameter_groups.h"
#include "library_tool.h"
#include "system/random_bits.h"

namespace library_tool {

int RunOperation(const std::string& library_option, const OperationOptions& options,
                 std::ostream& out, std::ostream& err) {
  if (!options.into.empty())
    if (int status = CheckBankName(options.into, err)) return status;
  library::OperationRequest request;
  request.kind = options.kind;
  request.amount = options.amount;
  request.at = options.at;
  request.count = options.count;
  request.seed = options.seed ? *options.seed : sys::RandomBits();
  std::string problem;
  if (!library::ParseGroupWords(options.keep, request.keep, problem))
    return Report(err, "--keep: " + problem, kExitUsage);
  if (request.kind == library::OperationKind::kCopyGroup) {
    request.group = library::GroupIndexOfWord(options.group);
    request.onto = options.onto.empty() ? request.group : library::GroupIndexOfWord(options.onto);
    for (const std::string& word : {options.group, options.onto.empty() ? options.group : options.onto})
      if (library::GroupIndexOfWord(word) < 0)
        return Report(err, "\"" + word + "\" is not a group (" + library::GroupWordList() + ")", kExitUsage);
    if (!library::GroupsAlike(request.group, request.onto))
      return Report(err, options.group + " cannot go onto " + options.onto +
                             ": their parameters differ in number or range", kExitUsage);
  }

  auto library = OpenLibrary(library_option, library::OpenMode::kExisting, err);
  if (!library) return kExitFailed;
  for (bool avoided : {false, true}) {
    for (const std::string& prefix : avoided ? options.avoid : options.parents) {
      std::optional<library::SoundId> id = ResolveSound(*library, prefix, err);
      if (!id) return kExitFailed;
      std::optional<library::SoundRow> row = library->Row(*id, problem);
      if (!row) return Report(err, problem.empty() ? "no sound " + prefix : problem);
      (avoided ? request.avoided : request.parents).push_back(*row);
    }
  }
  std::vector<library::NewSound> children =
      library::MakeChildren(request, static_cast<int64_t>(std::time(nullptr)));
  if (!options.into.empty() && options.place + static_cast<int>(children.size()) > kPatchCount)
    return Report(err, std::to_string(children.size()) + " sounds do not fit into " + options.into +
                           " from patch " + std::to_string(options.place) + "; nothing made",
                  kExitUsage);
  library::AddedSounds added = library->AddSounds(children);
  if (!added.ok()) return Report(err, added.error);

  std::string lines;
  for (library::SoundId id : added.ids) {
    std::optional<library::SoundRow> row = library->Row(id, problem);
    lines += (row ? row->short_id : library::SoundIdHex(id)) + "\n";
  }
  out << lines;
  if (options.into.empty()) return kExitSuccess;
  std::vector<PlacedSound> sounds;
  for (const library::NewSound& child : children) sounds.push_back({child.record, child.name});
  int last = options.place + static_cast<int>(sounds.size()) - 1;
  const std::string done = "placed " + std::to_string(sounds.size()) + (sounds.size() == 1 ? " sound" : " sounds") +
                           " into patches " + std::to_string(options.place) + "-" + std::to_string(last) +
                           " of " + options.into;
  if (std::string failure = PlaceIntoBank(*library, options.into, options.place, sounds, done); !failure.empty())
    return Report(err, failure + " (the sounds are in the library)");
  return Report(err, done, kExitSuccess);
}

}  // namespace library_tool
