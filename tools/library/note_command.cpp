// note: the author and comment of sounds, by id or of a whole query's matches.
#include "commands.h"
#include "library_tool.h"

namespace library_tool {

int RunNote(const std::string& library_option, const std::vector<std::string>& words, bool by_query,
            const std::optional<std::string>& author, const std::optional<std::string>& comment,
            std::ostream& out, std::ostream& err) {
  if (words.empty())
    return Report(err, by_query ? "note: no query given" : "note: no sound given (note ID... --author TEXT)",
                  kExitUsage);
  if (!author && !comment) return Report(err, "note: no change given (--author TEXT, --comment TEXT)", kExitUsage);
  auto library = OpenLibrary(library_option, library::OpenMode::kExisting, err);
  if (!library) return kExitFailed;
  std::vector<library::SoundId> ids;
  if (by_query) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    library::SearchResult result = library->Search(text, 0);
    if (result.failed) return Report(err, result.error);
    if (!result.ok()) return Report(err, "query: " + result.error, kExitUsage);
    if (result.rows.empty()) return Report(err, "note: the query matches no sound");
    for (const library::SoundRow& row : result.rows) ids.push_back(row.id);
  } else {
    bool all_found = true;
    for (const std::string& prefix : words) {
      std::optional<library::SoundId> id = ResolveSound(*library, prefix, err);
      if (id) ids.push_back(*id);
      all_found = all_found && id;
    }
    if (!all_found) return kExitFailed;
  }
  if (std::string problem = library->SetNote(ids, author, comment); !problem.empty())
    return Report(err, problem);
  if (by_query) out << "Noted " << ids.size() << (ids.size() == 1 ? " sound\n" : " sounds\n");
  return kExitSuccess;
}

}  // namespace library_tool
