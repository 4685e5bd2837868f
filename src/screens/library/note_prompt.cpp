#include "screens/library/note_prompt.h"

#include "screens/library/browser_help.h"
#include "screens/library/browser_prompts.h"
#include "ui/kit.h"

namespace {

constexpr int kAuthorLength = 40, kCommentLength = 60, kShownLength = 30;

std::string Count(size_t sounds, int unlisted) {
  std::string text = std::to_string(sounds) + (sounds == 1 ? " sound" : " sounds");
  if (unlisted > 0) text += " (" + std::to_string(unlisted) + " not listed)";
  return text;
}

// "Author Of 3 Sounds", or "Author (Now: Jo Bloggs)" for the one sound that has one.
std::string Title(const char* what, size_t sounds, const std::string& now) {
  if (sounds == 1 && !now.empty())
    return std::string(what) + " (Now: " + (now.size() > kShownLength ? now.substr(0, kShownLength) + "..." : now) + ")";
  return std::string(what) + " Of " + std::to_string(sounds) + (sounds == 1 ? " Sound" : " Sounds");
}

}  // namespace

std::optional<std::string> NoteChange(const std::string& answer) {
  if (answer.empty()) return std::nullopt;
  if (answer == "-") return std::string();
  return answer;
}

std::string EditNote(library::Library& library, const std::vector<library::SoundRow>& sounds,
                     int unlisted, const library::SoundNote& current) {
  if (sounds.empty()) return "No sound to note";
  int category = ui::HelpCategory();
  ui::SetHelpCategory(kHelpNotePrompt);
  std::optional<std::string> author =
      AskLine(Title("Author", sounds.size(), current.author), "Author:", kAuthorLength);
  std::optional<std::string> comment;
  if (author) comment = AskLine(Title("Comment", sounds.size(), current.comment), "Comment:", kCommentLength);
  ui::SetHelpCategory(category);
  if (!author || !comment) return "";
  std::optional<std::string> new_author = NoteChange(*author), new_comment = NoteChange(*comment);
  if (!new_author && !new_comment) return "";
  std::vector<library::SoundId> ids;
  for (const library::SoundRow& sound : sounds) ids.push_back(sound.id);
  if (std::string problem = library.SetNote(ids, new_author, new_comment); !problem.empty()) return problem;
  return "Note changed on " + Count(sounds.size(), unlisted);
}
