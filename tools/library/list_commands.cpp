// list save, list add, list show, list delete: searches and lists kept by name.
#include "commands.h"
#include "library_tool.h"
#include "system/shown_text.h"

namespace library_tool {

namespace {

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

}  // namespace

int RunListSave(const std::string& library_option, const std::string& name,
                const std::vector<std::string>& query, std::ostream& err) {
  if (query.empty()) return Report(err, "list save: no query given (list save NAME QUERY...)", kExitUsage);
  auto library = OpenLibrary(library_option, library::OpenMode::kExisting, err);
  if (!library) return kExitFailed;
  if (std::string problem = library->SaveSearch(name, Joined(query)); !problem.empty())
    return Report(err, problem);
  return kExitSuccess;
}

int RunListAdd(const std::string& library_option, const std::string& name,
               const std::vector<std::string>& prefixes, std::ostream& err) {
  auto library = OpenLibrary(library_option, library::OpenMode::kExisting, err);
  if (!library) return kExitFailed;
  std::vector<library::SoundId> ids;
  bool all_found = true;
  for (const std::string& prefix : prefixes) {
    std::optional<library::SoundId> id = ResolveSound(*library, prefix, err);
    if (id) ids.push_back(*id);
    all_found = all_found && id;
  }
  if (!all_found) return kExitFailed;
  if (std::string problem = library->AddToList(name, ids); !problem.empty()) return Report(err, problem);
  return kExitSuccess;
}

int RunListShow(const std::string& library_option, const std::string& name, bool json,
                std::ostream& out, std::ostream& err) {
  if (!name.empty()) return RunSearch(library_option, {"list:" + name}, 0, json, out, err);
  auto library = OpenLibrary(library_option, library::OpenMode::kExisting, err);
  if (!library) return kExitFailed;
  std::string problem;
  std::vector<library::SoundList> lists = library->Lists(problem);
  if (!problem.empty()) return Report(err, problem);
  std::string text;
  for (const library::SoundList& list : lists) {
    std::string name_cell = list.name;
    if (name_cell.size() < 16) name_cell.resize(16, ' ');
    text += name_cell + "  ";
    if (list.query) text += "search: " + sys::ShownText(*list.query) + "\n";
    else text += std::to_string(list.sounds) + (list.sounds == 1 ? " sound\n" : " sounds\n");
  }
  out << text;
  return kExitSuccess;
}

int RunListDelete(const std::string& library_option, const std::string& name, std::ostream& err) {
  auto library = OpenLibrary(library_option, library::OpenMode::kExisting, err);
  if (!library) return kExitFailed;
  if (std::string problem = library->DeleteList(name); !problem.empty()) return Report(err, problem);
  return kExitSuccess;
}

}  // namespace library_tool
