#include "screens/library/browser_actions.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

#include "bank/name_text.h"
#include "interchange/bank_file_lock.h"
#include "interchange/bank_io.h"
#include "midi/audition.h"
#include "midi/bank_transfer.h"
#include "screens/common/messages.h"
#include "screens/common/screen_frame.h"
#include "screens/library/browser_help.h"
#include "screens/library/browser_prompts.h"
#include "screens/library/send_check.h"
#include "ui/attributes.h"
#include "ui/kit.h"

namespace {

constexpr int kFileNameLength = 60;

std::string Plural(size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "5 Sounds", or "5 Sounds, 2 Not Listed" in a box's title when some are not in the list.
std::string TitleCount(size_t count, int unlisted) {
  std::string text = Plural(count, "Sound", "Sounds");
  if (unlisted > 0) text += ", " + std::to_string(unlisted) + " Not Listed";
  return text;
}

// "5 sounds", or "5 sounds (2 not listed)" on the status line.
std::string LineCount(size_t count, int unlisted) {
  std::string text = Plural(count, "sound", "sounds");
  if (unlisted > 0) text += " (" + std::to_string(unlisted) + " not listed)";
  return text;
}

// The number of a program field of digits (blanks around them allowed); -1 for anything else.
int ProgramNumber(const std::string& field) {
  const size_t begin = field.find_first_not_of(' ');
  const size_t end = field.find_last_not_of(' ');
  if (begin == std::string::npos) return -1;
  int number = 0;
  for (size_t at = begin; at <= end; ++at) {
    if (field[at] < '0' || field[at] > '9') return -1;
    number = number * 10 + (field[at] - '0');
  }
  return number;
}

std::string ProgramsText(int first, int last) {
  return first == last ? "Program " + std::to_string(first)
                       : "Programs " + std::to_string(first) + "-" + std::to_string(last);
}

// The sounds' ids, for a change of all of them at once (one transaction: all or none).
std::vector<library::SoundId> IdsOf(const std::vector<library::SoundRow>& sounds) {
  std::vector<library::SoundId> ids;
  for (const library::SoundRow& sound : sounds) ids.push_back(sound.id);
  return ids;
}

}  // namespace

void AuditionSound(const library::SoundRow& sound) {
  if (!StartAudition(sound.record).Succeeded()) {
    ShowMessage(MessageCode::kNotSysEx);
    return;
  }
  OpenProgressBox("[ Audition ]", sound.name);
  ui::PrintAt(1, 6, ui::kAttrBlinking, " Hit Any Key... ");
  ui::WaitKey();
  ui::CloseWindow();
  StopAudition();
}

bool ParseTagChange(const std::string& text, std::vector<std::string>& add,
                    std::vector<std::string>& remove, std::string& error) {
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    bool removing = word[0] == '-';
    std::string tag = word[0] == '+' || word[0] == '-' ? word.substr(1) : word;
    if (tag.empty()) {
      error = "\"" + word + "\" names no tag";
      return false;
    }
    (removing ? remove : add).push_back(tag);
  }
  return true;
}

std::string ChangeTags(library::Library& library, const std::vector<library::SoundRow>& sounds,
                       int unlisted) {
  if (sounds.empty()) return "No sound to tag";
  int category = ui::HelpCategory();
  ui::SetHelpCategory(kHelpTagPrompt);
  std::optional<std::string> line =
      AskLine("Tags Of " + TitleCount(sounds.size(), unlisted), "+tag -tag:", 40);
  ui::SetHelpCategory(category);
  if (!line) return "";
  std::vector<std::string> add, remove;
  std::string error;
  if (!ParseTagChange(*line, add, remove, error)) return error;
  if (add.empty() && remove.empty()) return "";
  if (std::string problem = library.Tag(IdsOf(sounds), add, remove); !problem.empty())
    return problem;
  return "Tags changed on " + LineCount(sounds.size(), unlisted);
}

std::string ToggleFavourite(library::Library& library,
                            const std::vector<library::SoundRow>& sounds, int unlisted) {
  if (sounds.empty()) return "";
  bool favourite = !sounds[0].favourite;
  if (std::string problem = library.SetFavourite(IdsOf(sounds), favourite); !problem.empty())
    return problem;
  return LineCount(sounds.size(), unlisted) + (favourite ? " made favourite" : " no longer favourite");
}

std::string ToggleHidden(library::Library& library, const std::vector<library::SoundRow>& sounds,
                         int unlisted) {
  if (sounds.empty()) return "";
  bool hidden = !sounds[0].hidden;
  if (std::string problem = library.SetHidden(IdsOf(sounds), hidden); !problem.empty())
    return problem;
  return LineCount(sounds.size(), unlisted) + (hidden ? " hidden" : " shown again");
}

std::string UndoLastChange(library::Library& library, bool redo) {
  library::JournalStepResult result = redo ? library.Redo(1) : library.Undo(1);
  if (!result.ok()) {
    result.error[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(result.error[0])));
    return result.error;
  }
  return (redo ? "Redone: " : "Undone: ") + result.whats.at(0);
}

PatchBankData BankOfSounds(const std::vector<library::SoundRow>& sounds) {
  PatchBankData bank{};
  for (size_t n = 0; n < sounds.size() && n < static_cast<size_t>(kPatchCount); ++n) {
    bank.records[n] = sounds[n].record;
    bank.names[n] = NameSlotOf(sounds[n].name);
  }
  return bank;
}

std::string ExportSounds(const std::vector<library::SoundRow>& sounds, int unlisted) {
  if (sounds.empty()) return "No sound to export";
  if (sounds.size() > static_cast<size_t>(kPatchCount)) {
    ui::ShowErrorBox("A Bank Holds At Most 100 Sounds!");
    return "";
  }
  int category = ui::HelpCategory();
  ui::SetHelpCategory(kHelpExportPrompt);
  std::optional<std::string> path =
      AskLine("Export " + TitleCount(sounds.size(), unlisted), "File:", kFileNameLength);
  std::string result;
  struct stat status {};
  if (path && !path->empty() && stat(path->c_str(), &status) == 0 &&
      AskQuestion("Export", "File Exists! Overwrite It? [y,N]:", 'N') != 'Y')
    path.reset();
  ui::SetHelpCategory(category);
  if (!path || path->empty()) return "";
  interchange::PatchSet programs;
  for (size_t n = 0; n < sounds.size(); ++n) programs.set(n);
  // Under the bank file's lock, as every writer of a bank.
  interchange::BankFileLock lock;
  std::string problem = lock.Acquire(*path);
  if (problem.empty()) problem = interchange::WriteBankFile(*path, BankOfSounds(sounds), programs);
  if (!problem.empty()) {
    ui::ShowErrorBox(problem.substr(0, 70));
    return "";
  }
  return LineCount(sounds.size(), unlisted) + " exported to " + *path;
}

std::string UploadSounds(library::Library& library, const std::vector<library::SoundRow>& sounds,
                         int unlisted) {
  if (sounds.empty()) return "No sound to send";
  int count = static_cast<int>(sounds.size());
  if (count > kPatchCount) {
    ui::ShowErrorBox("The Instrument Holds At Most 100 Programs!");
    return "";
  }
  int category = ui::HelpCategory();
  ui::SetHelpCategory(kHelpUploadPrompt);
  std::optional<std::string> answer =
      AskLine("Send " + TitleCount(sounds.size(), unlisted), "From Program (0-99):", 2);
  int first = -1;
  if (answer && !ui::FieldIsBlank(answer->c_str())) {
    first = ProgramNumber(*answer);
    if (first < 0) {
      ui::ShowErrorBox("\"" + *answer + "\"? A Program Is A Number From 0 To 99!");
    } else if (first + count > kPatchCount) {
      ui::ShowErrorBox(ProgramsText(first, first + count - 1) + "? The Instrument Has 0-99!");
      first = -1;
    }
  }
  if (first >= 0 &&
      !ConfirmOverwrite(library, first, count,
                        ProgramsText(first, first + count - 1) +
                            " Will Be Overwritten! Are You Sure? [y,N]:"))
    first = -1;
  ui::SetHelpCategory(category);
  if (first < 0) return "";

  std::vector<ProgramSlot> slots;
  for (int n = 0; n < count; ++n) slots.push_back({n, first + n});
  OpenProgressBox("[ Send ]", "Sending Programs...");
  PatchBankData bank = BankOfSounds(sounds);
  TransferResult result = UploadPrograms(bank, slots, [](int program) {
    char text[32];
    std::snprintf(text, sizeof text, "Program %d", program);
    ui::PrintCentred(1, ui::kAttrText, text);
    ui::Refresh();
  });
  ui::CloseWindow();
  if (!result.Succeeded()) {
    ui::ShowErrorBox(DescribeTransferFailure(result).substr(0, 70));
    return "";
  }
  ReadBackResult checked = CheckSentPrograms(bank, slots);
  if (!checked.Verified()) ui::ShowErrorBox(DescribeReadBack(checked).substr(0, 70));
  return LineCount(sounds.size(), unlisted) + " sent: " + ProgramsText(first, first + count - 1) +
         ", " + DescribeReadBack(checked);
}
