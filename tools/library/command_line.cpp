#include "command_line.h"

#include <CLI/CLI.hpp>
#include <map>
#include <set>
#include <sstream>

#include "bank/patch_bank.h"
#include "browser_command.h"
#include "commands.h"
#include "interchange/bank_format.h"
#include "library/parameter_groups.h"
#include "library_tool.h"
#include "midi/backends/backend_table.h"
#include "midi/pacing_delay.h"

namespace library_tool {

namespace {

// --delay's value, read as every program reads it.
CLI::Validator PacingDelayCheck() {
  return CLI::Validator(
      [](std::string& text) {
        int delay = 0;
        return ReadPacingDelayOption(text, delay);
      },
      "MICROSECONDS");
}

constexpr const char* kDescription =
    "The collection librarian of tulvex: every Prophet 600 patch you own in one library,\n"
    "deduplicated, searchable by name, tag, parameter and likeness, with the instrument's\n"
    "history. The library: --library PATH, else $TULVEX_LIBRARY, else\n"
    "$XDG_DATA_HOME/tulvex/library.sqlite (~/.local/share/tulvex/library.sqlite).";

constexpr const char* kQueryHelp =
    "words match names (one typo forgiven); KEY:V, KEY:L..H, KEY:L.., KEY:..H match a "
    "parameter by its .json key; tag:TAG, source:TEXT, fav:1, hidden:1, like:ID, list:NAME, "
    "author:TEXT, comment:TEXT, child:ID, parent:ID, bred:1; -TERM "
    "negates; a comma joins alternatives";

// The options of the subcommands whose other words may start with "-", and whether each takes
// a value.
const std::map<std::string, std::map<std::string, bool>>& QueryCommandOptions() {
  static const std::map<std::string, std::map<std::string, bool>> options = {
      {"search", {{"--limit", true}, {"--json", false}}},
      {"export", {{"--limit", true}, {"--into", true}, {"--at", true}}},
      {"tag", {}},
      {"note", {{"--author", true}, {"--comment", true}, {"--query", false}}},
      {"list save", {}},
  };
  return options;
}

}  // namespace

std::vector<std::string> ArrangeQueryArguments(const std::vector<std::string>& arguments) {
  std::vector<std::string> arranged, words;
  const std::map<std::string, bool>* options = nullptr;
  bool after_dashes = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (options == nullptr) {
      // A subcommand of list is looked up with its parent's name: "list save".
      const bool under_list = !arranged.empty() && arranged.back() == "list";
      arranged.push_back(word);
      auto found = QueryCommandOptions().find(under_list ? "list " + word : word);
      if (found != QueryCommandOptions().end()) options = &found->second;
      // The global option's value is no subcommand name.
      if (word == "--library" && i + 1 < arguments.size()) arranged.push_back(arguments[++i]);
      continue;
    }
    if (after_dashes) {
      words.push_back(word);
      continue;
    }
    if (word == "--") {
      after_dashes = true;
      continue;
    }
    std::string name = word.substr(0, word.find('='));
    auto option = options->find(name);
    bool common = name == "--library" || name == "--help" || name == "-h";
    if (option != options->end() || common) {
      arranged.push_back(word);
      bool takes_value = common ? name == "--library" : option->second;
      if (takes_value && name == word && i + 1 < arguments.size()) arranged.push_back(arguments[++i]);
      continue;
    }
    words.push_back(word);
  }
  if (!words.empty()) {
    arranged.push_back("--");
    arranged.insert(arranged.end(), words.begin(), words.end());
  }
  return arranged;
}

int RunLibraryTool(const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& err, bool terminal, bool interactive) {
  CLI::App app{kDescription, "tulvex-library"};
  app.set_version_flag("-V,--version", "tulvex-library 1.0");
  // Without a subcommand, on a terminal, the full-screen browser.
  app.require_subcommand(0, 1);
  app.fallthrough(true);

  std::string library, id, name, into, out_path;
  std::vector<std::string> words, ids;
  MidiOptions midi;
  int limit = 0, export_limit = kPatchCount, at = 0, program = 0, snapshot = 0, steps = 1;
  double within = -1;  // the default of the distance asked
  int jobs = 0;
  bool json = false, by_sound = false, no_analyse = false;
  app.add_option("--library", library, "the library's database file");
  MidiOptions browser_midi;
  app.add_option("--midi", browser_midi.device, "the browser's " + MidiOptionHelp());
  app.add_option("--delay", browser_midi.delay, "the browser's " + PacingDelayHelp())
      ->check(PacingDelayCheck());
  bool ascii = false;
  app.add_flag("--ascii", ascii,
               "the browser's marks, hearts, blocks and lines in ASCII (also where the locale "
               "has no UTF-8)");

  CLI::App* import = app.add_subcommand(
      "import", "bank files, folders (recursively) and .zip, .tar, .tar.gz archives");
  import->add_option("PATH", words, "what to import")->required();
  import->add_flag("--no-analyse", no_analyse, "leave the new sounds' fingerprints to analyse");

  CLI::App* search = app.add_subcommand("search", "the sounds a query matches, best first");
  search->add_option("QUERY", words, kQueryHelp);
  search->add_option("--limit", limit, "at most N sounds (default: all)")
      ->check(CLI::Range(0, 1000000000));
  search->add_flag("--json", json, "as JSON");

  CLI::App* show = app.add_subcommand(
      "show", "a sound's 38 parameters, every name and source it was seen under, its tags and "
              "snapshots");
  show->add_option("ID", id, "the sound: 4 or more digits of its id")->required();
  show->add_flag("--json", json, "as JSON");

  CLI::App* tag = app.add_subcommand("tag", "add (+TAG) and remove (-TAG) tags of sounds");
  tag->add_option("WORDS", words, "ID... +TAG... -TAG...")->required();

  CLI::App* rename = app.add_subcommand("rename", "the library's name for a sound");
  rename->add_option("ID", id, "the sound")->required();
  rename->add_option("NAME", name, "up to 10 letters, digits and blanks")->required();

  struct FlagCommand {
    const char* name;
    const char* what;
    bool favourite;
    bool value;
    CLI::App* command = nullptr;
  };
  FlagCommand flags[] = {{"favourite", "mark sounds as favourites", true, true},
                         {"unfavourite", "take the favourite mark off sounds", true, false},
                         {"hide", "leave sounds out of searches (unless hidden:1)", false, true},
                         {"unhide", "show hidden sounds again", false, false}};
  for (FlagCommand& flag : flags) {
    flag.command = app.add_subcommand(flag.name, flag.what);
    flag.command->add_option("ID", ids, "the sounds")->required();
  }

  CLI::App* dupes = app.add_subcommand("dupes", "groups of near duplicates");
  dupes->add_option("--within", within,
                    "the greatest distance in a group (default 1; by sound 0 to 30, default 2)")
      ->check(CLI::Range(0.0, 30.0));
  dupes->add_flag("--by-sound", by_sound,
                  "sounds that sound alike by their fingerprints, whatever their numbers");

  CLI::App* export_command = app.add_subcommand(
      "export", "up to 100 sounds a query matches into a bank file, in search order");
  export_command->add_option("WORDS", words, "QUERY... OUT (with --into: QUERY...)");
  export_command->add_option("--into", into, "place them into this existing bank instead");
  export_command->add_option("--at", at, "from this patch on (with --into; default 0)")
      ->check(CLI::Range(0, kPatchCount - 1));
  export_command->add_option("--limit", export_limit, "at most N sounds (default 100)")
      ->check(CLI::Range(1, kPatchCount));

  std::string second_id;
  CLI::App* compare = app.add_subcommand(
      "compare", "two sounds side by side: the parameters that differ first, and how alike they are");
  compare->add_option("ID", id, "the first sound (A)")->required();
  compare->add_option("OTHER", second_id, "the second sound (B)")->required();

  CLI::App* list = app.add_subcommand("list", "searches and lists kept by name (list:NAME in a query)");
  list->require_subcommand(1);
  CLI::App* list_save = list->add_subcommand("save", "keep a search by name, evaluated whenever it is used");
  list_save->add_option("NAME", name, "the list's name (letters, digits, - and _)")->required();
  list_save->add_option("QUERY", words, kQueryHelp)->required();
  CLI::App* list_add = list->add_subcommand("add", "add sounds to a fixed list (made when new)");
  list_add->add_option("NAME", name, "the list's name")->required();
  list_add->add_option("ID", ids, "the sounds")->required();
  CLI::App* list_show = list->add_subcommand("show", "every list, or the sounds of one");
  list_show->add_option("NAME", name, "the list");
  list_show->add_flag("--json", json, "its sounds as JSON");
  CLI::App* list_delete = list->add_subcommand("delete", "forget a list (its sounds stay)");
  list_delete->add_option("NAME", name, "the list")->required();

  std::optional<std::string> author, comment;
  bool note_query = false;
  CLI::App* note = app.add_subcommand("note", "the author and comment of sounds");
  note->add_option("WORDS", words, "ID... (with --query: QUERY...)")->required();
  note->add_option("--author", author, "who made the sound (\"\" takes it away)");
  note->add_option("--comment", comment, "what you say of it (\"\" takes it away)");
  note->add_flag("--query", note_query, "the words are a query: every sound it matches");

  CLI::App* stats = app.add_subcommand(
      "stats", "sounds, sightings, sources, snapshots, tags and the database's size");

  CLI::App* receive =
      app.add_subcommand("receive", "receive the 100 programs as a snapshot of the instrument");
  receive->add_option("--midi", midi.device, MidiOptionHelp());
  receive->add_option("--delay", midi.delay, PacingDelayHelp())->check(PacingDelayCheck());
  receive->add_flag("--no-analyse", no_analyse, "leave the new sounds' fingerprints to analyse");

  CLI::App* analyse = app.add_subcommand(
      "analyse", "take the fingerprints (how each sound sounds) that are missing or stale");
  analyse->add_option("--jobs", jobs, "threads to use (default: every core)")
      ->check(CLI::Range(0, 1024));

  CLI::App* history = app.add_subcommand("history", "what a program held in each snapshot");
  history->add_option("PROGRAM", program, "the program, 0 to 99")
      ->required()
      ->check(CLI::Range(0, kPatchCount - 1));

  CLI::App* snapshots = app.add_subcommand("snapshots", "the snapshots received");

  CLI::App* restore = app.add_subcommand("restore", "write a snapshot as a bank file");
  restore->add_option("SNAPSHOT", snapshot, "the snapshot's number")->required();
  restore->add_option("OUT", out_path,
                      "the bank file to write (" + interchange::FormatExtensionList() + ")")
      ->required();

  CLI::App* backup = app.add_subcommand(
      "backup", "a consistent copy of the library, made while other commands go on using it");
  backup->add_option("OUT", out_path, "the copy's file (replaced whole once it is complete)")
      ->required();

  CLI::App* check = app.add_subcommand(
      "check", "SQLite's integrity check and the library's own checks, in one line");

  voice::Listening listening;
  const auto add_listening = [&](CLI::App* command) {
    command->add_option("--note", listening.note,
                        "the key played: a MIDI note number or a name such as C4 (default C4 = 60)");
    command->add_option("--notes", listening.notes, "a chord instead: N1,N2,...");
    command->add_option("--hold", listening.hold,
                        "how long the key is held, in seconds (default 1); the release follows");
    command->add_flag("--phrase", listening.phrase,
                      "a short phrase that shows glide, envelopes and LFO instead");
  };
  CLI::App* render = app.add_subcommand(
      "render", "a sound on the software voice (an approximation) as a WAV file");
  render->add_option("ID", id, "the sound")->required();
  render->add_option("OUT", out_path, "the WAV file to write (mono, 48 kHz, 24-bit)")->required();
  add_listening(render);
  CLI::App* play = app.add_subcommand(
      "play", "play sounds on the software voice (an approximation) through the sound output");
  play->add_option("ID", ids, "the sounds, played in turn")->required();
  add_listening(play);

  CLI::App* log = app.add_subcommand(
      "log", "every change of the library, newest first: when, how many sounds, what");
  log->add_option("--limit", limit, "at most N changes (default: all)")
      ->check(CLI::Range(0, 1000000000));
  CLI::App* undo = app.add_subcommand("undo", "undo the last changes, newest first");
  undo->add_option("N", steps, "how many (default 1)")->check(CLI::Range(1, 1000000000));
  CLI::App* redo = app.add_subcommand("redo", "redo the last undone changes");
  redo->add_option("N", steps, "how many (default 1)")->check(CLI::Range(1, 1000000000));

  // The operations on sounds: each child a new sound in the library, with its lineage.
  OperationOptions operation;
  uint64_t seed = 0;
  struct OperationCommand {
    library::OperationKind kind;
    const char* what;
    CLI::App* command = nullptr;
  };
  OperationCommand operations[] = {
      {library::OperationKind::kMutate, "children of a sound, each parameter moved by chance"},
      {library::OperationKind::kBlend, "a sound between two, each parameter at --at between them"},
      {library::OperationKind::kCross, "children taking whole groups from one sound or the other"},
      {library::OperationKind::kBreed, "children near the sounds given and away from --avoid"},
      {library::OperationKind::kInit, "the plain starting sound"},
      {library::OperationKind::kCopyGroup, "TO with the GROUP of FROM (onto --onto GROUP)"},
  };
  const std::string groups_help = "groups: " + library::GroupWordList();
  // A number within [low, high]; NaN is in no range (CLI11's Range lets it through).
  auto number_within = [](double low, double high) {
    return CLI::Validator(
        [low, high](std::string& text) {
          double value = 0;
          try {
            size_t used = 0;
            value = std::stod(text, &used);
            if (used != text.size()) return "not a number: " + text;
          } catch (const std::exception&) {
            return "not a number: " + text;
          }
          if (!(value >= low && value <= high))
            return "Value " + text + " not in range " + CLI::detail::to_string(low) + " to " +
                   CLI::detail::to_string(high);
          return std::string();
        },
        "NUMBER");
  };
  for (OperationCommand& entry : operations) {
    using library::OperationKind;
    CLI::App* command = entry.command = app.add_subcommand(library::OperationWord(entry.kind), entry.what);
    switch (entry.kind) {
      case OperationKind::kMutate:
        command->add_option("ID", operation.parents, "the sound")->required()->expected(1);
        command->add_option("--amount", operation.amount, "how much moves, 0-100 %")
            ->required()->check(number_within(0, 100));
        command->add_option("--keep", operation.keep, "groups left as they are (" + groups_help + ")");
        break;
      case OperationKind::kBlend:
        command->add_option("A B", operation.parents, "the two sounds")->required()->expected(2);
        command->add_option("--at", operation.at, "where between them, 0 (A) to 1 (B); default 0.5")
            ->check(number_within(0, 1));
        break;
      case OperationKind::kCross:
        command->add_option("A B", operation.parents, "the two sounds")->required()->expected(2);
        break;
      case OperationKind::kBreed:
        command->add_option("ID", operation.parents, "the sounds to breed from")->required();
        command->add_option("--avoid", operation.avoid, "sounds the children should be less like");
        command->add_option("--amount", operation.amount, "how much each child mutates, 0-100 % (default 25)")
            ->check(number_within(0, 100));
        break;
      case OperationKind::kInit: break;
      case OperationKind::kCopyGroup:
        command->add_option("FROM TO GROUP", operation.parents, "two sounds and a group (" + groups_help + ")")
            ->required()->expected(3);
        command->add_option("--onto", operation.onto, "the group of TO that takes it (default GROUP)");
        break;
    }
    if (entry.kind == OperationKind::kMutate || entry.kind == OperationKind::kCross ||
        entry.kind == OperationKind::kBreed) {
      command->add_option("--count", operation.count, "how many children (default 1)")
          ->check(CLI::Range(1, kPatchCount));
      command->add_option("--seed", seed, "the same seed gives the same children (default: a new one)");
    }
    command->add_option("--into", operation.into, "place the children into this bank file too");
    // blend's --at is where between its sounds, so its place in the bank is --patch.
    const bool blend = entry.kind == OperationKind::kBlend;
    command->add_option(blend ? "--patch" : "--at", operation.place,
                        "from this patch on (with --into; default 0)")
        ->check(CLI::Range(0, kPatchCount - 1));
  }

  std::vector<std::string> arranged = ArrangeQueryArguments(arguments);
  // The first plain word names the subcommand; the parser would only say one is required.
  for (size_t i = 0; i < arranged.size(); ++i) {
    const std::string& word = arranged[i];
    if (word == "--library") {
      ++i;
      continue;
    }
    if (word.rfind("--library=", 0) == 0) continue;
    if (word.empty() || word[0] == '-') break;
    bool known = false;
    for (const CLI::App* command : app.get_subcommands({})) known = known || command->get_name() == word;
    if (!known)
      return Report(err, word + ": not a subcommand (tulvex-library --help lists them)",
                    kExitUsage);
    break;
  }
  std::vector<std::string> reversed(arranged.rbegin(), arranged.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e, out, err);  // --help, --version
    return Report(err, e.what(), kExitUsage);
  }

  if (*import) return RunImport(library, words, terminal, !no_analyse, err);
  if (*search) return RunSearch(library, words, limit, json, out, err);
  if (*show) return RunShow(library, id, json, out, err);
  if (*tag) return RunTag(library, words, err);
  if (*rename) return RunRename(library, id, name, err);
  for (const FlagCommand& flag : flags)
    if (*flag.command) return RunFlag(library, ids, flag.favourite, flag.value, err);
  if (*dupes) {
    if (!by_sound && within > 8)
      return Report(err, "--within: " + std::to_string(static_cast<int>(within)) +
                             " is beyond the parameters' widest, 8 (by sound: --by-sound)", kExitUsage);
    if (within < 0) within = by_sound ? 2.0 : 1.0;
    return RunDupes(library, within, by_sound, out, err);
  }
  if (*analyse) return RunAnalyse(library, jobs, terminal, err);
  if (*export_command) {
    if (at != 0 && into.empty()) return Report(err, "--at needs --into BANK", kExitUsage);
    return RunExport(library, words, into, at, export_limit, err);
  }
  if (*compare) return RunCompare(library, id, second_id, out, err);
  if (*list_save) return RunListSave(library, name, words, err);
  if (*list_add) return RunListAdd(library, name, ids, err);
  if (*list_show) return RunListShow(library, name, json, out, err);
  if (*list_delete) return RunListDelete(library, name, err);
  if (*note) return RunNote(library, words, note_query, author, comment, out, err);
  if (*stats) return RunStats(library, out, err);
  if (*receive) return RunReceive(library, midi, terminal, !no_analyse, err);
  if (*history) return RunHistory(library, program, out, err);
  if (*snapshots) return RunSnapshots(library, out, err);
  if (*restore) return RunRestore(library, snapshot, out_path, err);
  if (*backup) return RunBackup(library, out_path, err);
  if (*check) return RunCheck(library, out, err);
  if (*render) return RunRender(library, id, out_path, listening, err);
  if (*play) return RunPlay(library, ids, listening, err);
  if (*log) return RunLog(library, limit, out, err);
  if (*undo) return RunUndo(library, steps, false, err);
  if (*redo) return RunUndo(library, steps, true, err);
  for (const OperationCommand& entry : operations) {
    if (!*entry.command) continue;
    operation.kind = entry.kind;
    if (const CLI::Option* given = entry.command->get_option_no_throw("--seed"); given && given->count() > 0)
      operation.seed = seed;
    if (entry.kind == library::OperationKind::kCopyGroup) {
      operation.group = operation.parents.back();
      operation.parents.pop_back();
    }
    bool placed = entry.command->count(entry.kind == library::OperationKind::kBlend ? "--patch" : "--at") > 0;
    if (placed && operation.into.empty())
      return Report(err, std::string(entry.kind == library::OperationKind::kBlend ? "--patch" : "--at") +
                             " needs --into BANK", kExitUsage);
    return RunOperation(library, operation, out, err);
  }
  if (!interactive) {
    return Report(err,
                  "A subcommand is required; without one the browser starts, on a terminal "
                  "(tulvex-library --help lists them)",
                  kExitUsage);
  }
  return RunBrowser(library, browser_midi, ascii, err);
}

}  // namespace library_tool
