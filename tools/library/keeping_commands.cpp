// tag, rename, favourite, unfavourite, hide, unhide.
#include "commands.h"
#include "library_tool.h"

#include <functional>

namespace library_tool {

namespace {

// Each sound a prefix names, changed by `change` ("" or the reason); a prefix that names none,
// or a change that fails, is reported and the rest are still done. The exit status.
int ChangeEach(library::Library& library, const std::vector<std::string>& prefixes,
               const std::function<std::string(library::SoundId)>& change, std::ostream& err) {
  int status = kExitSuccess;
  for (const std::string& prefix : prefixes) {
    std::optional<library::SoundId> id = ResolveSound(library, prefix, err);
    if (!id) {
      status = kExitFailed;
      continue;
    }
    if (std::string problem = change(*id); !problem.empty()) status = Report(err, problem);
  }
  return status;
}

}  // namespace

int RunTag(const std::string& library_option, const std::vector<std::string>& words,
           std::ostream& err) {
  std::vector<std::string> ids, add, remove;
  for (const std::string& word : words) {
    if (!word.empty() && word[0] == '+') add.push_back(word.substr(1));
    else if (!word.empty() && word[0] == '-') remove.push_back(word.substr(1));
    else ids.push_back(word);
  }
  if (ids.empty()) return Report(err, "tag: no sound given (tag ID... +TAG -TAG)", kExitUsage);
  if (add.empty() && remove.empty())
    return Report(err, "tag: no change given (+TAG adds, -TAG removes)", kExitUsage);
  auto library = OpenLibrary(library_option, library::OpenMode::kExisting, err);
  if (!library) return kExitFailed;
  return ChangeEach(
      *library, ids, [&](library::SoundId id) { return library->Tag(id, add, remove); }, err);
}

int RunRename(const std::string& library_option, const std::string& prefix,
              const std::string& name, std::ostream& err) {
  auto library = OpenLibrary(library_option, library::OpenMode::kExisting, err);
  if (!library) return kExitFailed;
  std::optional<library::SoundId> id = ResolveSound(*library, prefix, err);
  if (!id) return kExitFailed;
  if (std::string problem = library->Rename(*id, name); !problem.empty())
    return Report(err, problem);
  return kExitSuccess;
}

int RunFlag(const std::string& library_option, const std::vector<std::string>& ids,
            bool favourite_flag, bool value, std::ostream& err) {
  auto library = OpenLibrary(library_option, library::OpenMode::kExisting, err);
  if (!library) return kExitFailed;
  return ChangeEach(
      *library, ids,
      [&](library::SoundId id) {
        return favourite_flag ? library->SetFavourite(id, value) : library->SetHidden(id, value);
      },
      err);
}

}  // namespace library_tool
