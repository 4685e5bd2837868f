// tag, rename, favourite, unfavourite, hide, unhide.
#include "commands.h"
#include "library_tool.h"

#include <functional>

namespace library_tool {

namespace {

// The sounds the prefixes name, changed together by `change` ("" or the reason): one
// transaction, so that all of them change or none does. Every prefix that names no sound is
// reported, and then nothing changes. The exit status.
int ChangeAll(library::Library& library, const std::vector<std::string>& prefixes,
              const std::function<std::string(const std::vector<library::SoundId>&)>& change,
              std::ostream& err) {
  std::vector<library::SoundId> ids;
  bool all_found = true;
  for (const std::string& prefix : prefixes) {
    std::optional<library::SoundId> id = ResolveSound(library, prefix, err);
    if (id) ids.push_back(*id);
    all_found = all_found && id;
  }
  if (!all_found) return kExitFailed;
  if (std::string problem = change(ids); !problem.empty()) return Report(err, problem);
  return kExitSuccess;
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
  return ChangeAll(
      *library, ids,
      [&](const std::vector<library::SoundId>& sounds) { return library->Tag(sounds, add, remove); },
      err);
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
  return ChangeAll(
      *library, ids,
      [&](const std::vector<library::SoundId>& sounds) {
        return favourite_flag ? library->SetFavourite(sounds, value) : library->SetHidden(sounds, value);
      },
      err);
}

}  // namespace library_tool
