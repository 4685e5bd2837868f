// tag, rename, favourite, unfavourite, hide, unhide.
#include "commands.h"
#include "library_tool.h"

namespace library_tool {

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
  int status = kExitSuccess;
  for (const std::string& prefix : ids) {
    std::optional<library::SoundId> id = ResolveSound(*library, prefix, err);
    if (!id) {
      status = kExitFailed;
      continue;
    }
    if (std::string problem = library->Tag(*id, add, remove); !problem.empty())
      status = Report(err, problem);
  }
  return status;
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
  int status = kExitSuccess;
  for (const std::string& prefix : ids) {
    std::optional<library::SoundId> id = ResolveSound(*library, prefix, err);
    if (!id) {
      status = kExitFailed;
      continue;
    }
    std::string problem =
        favourite_flag ? library->SetFavourite(*id, value) : library->SetHidden(*id, value);
    if (!problem.empty()) status = Report(err, problem);
  }
  return status;
}

}  // namespace library_tool
