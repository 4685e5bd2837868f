#include "command_line.h"

#include <CLI/CLI.hpp>
#include <map>
#include <set>
#include <sstream>

#include "bank/patch_bank.h"
#include "browser_command.h"
#include "commands.h"
#include "interchange/bank_format.h"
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
    "parameter by its .json key; tag:TAG, source:TEXT, fav:1, hidden:1, like:ID; -TERM "
    "negates; a comma joins alternatives";

// The options of the subcommands whose other words may start with "-", and whether each takes
// a value.
const std::map<std::string, std::map<std::string, bool>>& QueryCommandOptions() {
  static const std::map<std::string, std::map<std::string, bool>> options = {
      {"search", {{"--limit", true}, {"--json", false}}},
      {"export", {{"--limit", true}, {"--into", true}, {"--at", true}}},
      {"tag", {}},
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
      arranged.push_back(word);
      auto found = QueryCommandOptions().find(word);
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
  double within = 1.0;
  bool json = false;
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
  dupes->add_option("--within", within, "the greatest distance in a group (default 1)")
      ->check(CLI::Range(0.0, 8.0));

  CLI::App* export_command = app.add_subcommand(
      "export", "up to 100 sounds a query matches into a bank file, in search order");
  export_command->add_option("WORDS", words, "QUERY... OUT (with --into: QUERY...)");
  export_command->add_option("--into", into, "place them into this existing bank instead");
  export_command->add_option("--at", at, "from this patch on (with --into; default 0)")
      ->check(CLI::Range(0, kPatchCount - 1));
  export_command->add_option("--limit", export_limit, "at most N sounds (default 100)")
      ->check(CLI::Range(1, kPatchCount));

  CLI::App* stats = app.add_subcommand(
      "stats", "sounds, sightings, sources, snapshots, tags and the database's size");

  CLI::App* receive =
      app.add_subcommand("receive", "receive the 100 programs as a snapshot of the instrument");
  receive->add_option("--midi", midi.device, MidiOptionHelp());
  receive->add_option("--delay", midi.delay, PacingDelayHelp())->check(PacingDelayCheck());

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

  if (*import) return RunImport(library, words, terminal, err);
  if (*search) return RunSearch(library, words, limit, json, out, err);
  if (*show) return RunShow(library, id, json, out, err);
  if (*tag) return RunTag(library, words, err);
  if (*rename) return RunRename(library, id, name, err);
  for (const FlagCommand& flag : flags)
    if (*flag.command) return RunFlag(library, ids, flag.favourite, flag.value, err);
  if (*dupes) return RunDupes(library, within, out, err);
  if (*export_command) {
    if (at != 0 && into.empty()) return Report(err, "--at needs --into BANK", kExitUsage);
    return RunExport(library, words, into, at, export_limit, err);
  }
  if (*stats) return RunStats(library, out, err);
  if (*receive) return RunReceive(library, midi, terminal, err);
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
  if (!interactive) {
    return Report(err,
                  "A subcommand is required; without one the browser starts, on a terminal "
                  "(tulvex-library --help lists them)",
                  kExitUsage);
  }
  return RunBrowser(library, browser_midi, ascii, err);
}

}  // namespace library_tool
