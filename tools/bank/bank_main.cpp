// tulvex-bank: the command-line companion of tulvex, for scripts and backups: receive and upload
// banks, list, show, compare, convert, merge and change them, print their charts.
#include <CLI/CLI.hpp>
#include <iostream>

#include "bank_tool.h"
#include "commands.h"
#include "interchange/bank_format.h"
#include "midi/backends/backend_table.h"
#include "midi/pacing_delay.h"
#include "system/signal_exit.h"
#include "system/standard_output.h"

namespace {

using namespace bank_tool;

// "Bank files: .TVX (tulvex's own), .syx (raw SysEx), ...; the format follows the extension".
std::string Description() {
  std::string formats;
  for (const interchange::BankFormatRow& row : interchange::BankFormats())
    formats += std::string(formats.empty() ? "" : ", ") + row.extensions.front() + " (" +
               row.what + ")";
  return "Command-line companion of tulvex, the Prophet 600 editor and librarian.\n"
         "Bank files: " + formats + "; the format follows the extension, in any case.";
}

// --delay's value, read as every program reads it.
CLI::Validator PacingDelayCheck() {
  return CLI::Validator(
      [](std::string& text) {
        int delay = 0;
        return ReadPacingDelayOption(text, delay);
      },
      "MICROSECONDS");
}

void AddMidiOptions(CLI::App* command, MidiOptions& midi) {
  command->add_option("--midi", midi.device, MidiOptionHelp());
  command->add_option("--delay", midi.delay, PacingDelayHelp())->check(PacingDelayCheck());
}

CLI::Option* AddPatch(CLI::App* command, const char* name, int& value, const char* what) {
  return command->add_option(name, value, what)->check(CLI::Range(0, kPatchCount - 1));
}

// --format for the subcommands whose files may be "-".
void AddStreamFormat(CLI::App* command, std::string& format) {
  std::vector<std::string> words;
  for (const interchange::BankFormatRow& row : interchange::BankFormats())
    words.push_back(row.word);
  command->add_option("--format", format,
                      "the format of - (standard input or output): " +
                          interchange::FormatWordList())
      ->check(CLI::IsMember(words, CLI::ignore_case));
}

int RunBankTool(int argc, char** argv) {
  sys::RemoveTemporaryFileOnSignals();
  CLI::App app{Description(), "tulvex-bank"};
  app.set_version_flag("-V,--version", "tulvex-bank 1.0");
  app.require_subcommand(1);
  app.fallthrough(false);

  MidiOptions midi;
  std::string in, out, names_from, programs, printer, second, name, format;
  std::vector<std::string> assignments;
  int patch = 0, to = -1, from_patch = 0, to_patch = kPatchCount - 1, count = 1;
  bool json = false, dry_run = false, verify = false, ignore_names = false;
  app.add_flag("-q,--quiet", Settings().quiet, "no progress, warnings or notices");

  CLI::App* receive = app.add_subcommand("receive", "receive the 100 programs into OUT");
  AddMidiOptions(receive, midi);
  receive->add_option("--names-from", names_from,
                      "name each program after the patch in BANK with the same record");
  receive->add_option("OUT", out, "the bank file to write")->required();

  CLI::App* upload =
      app.add_subcommand("upload", "send the bank, or some patches, to the instrument");
  AddMidiOptions(upload, midi);
  upload->add_option("IN", in, "the bank file to send")->required();
  upload->add_option("--programs", programs, "the patches to send: 5, 0-9, 3,7,12-15");
  AddPatch(upload, "--to", to, "the program a single patch goes into");
  upload->add_flag("--dry-run", dry_run, "print the messages in hex instead of sending them");
  upload->add_flag("--verify", verify,
                   "receive the programs again after sending and compare them byte for byte "
                   "(exit 1 when one differs)")
      ->excludes("--dry-run");

  CLI::App* list = app.add_subcommand("list", "number and name of each patch that holds data");
  list->add_option("IN", in, "the bank file")->required();
  list->add_flag("--json", json, "as JSON");

  CLI::App* show = app.add_subcommand("show", "one patch's 38 parameters, as on the form");
  show->add_option("IN", in, "the bank file")->required();
  AddPatch(show, "N", patch, "the patch, 0 to 99")->required();
  show->add_flag("--json", json, "as JSON, as in a .json bank");

  CLI::App* diff = app.add_subcommand(
      "diff", "the names and parameters in which two banks differ (exit 1 when they differ)");
  diff->add_option("A", in, "the first bank file")->required();
  diff->add_option("B", second, "the second bank file")->required();
  diff->add_flag("--ignore-names", ignore_names, "compare the parameters and records only");

  CLI::App* convert = app.add_subcommand("convert", "write IN's bank in OUT's format");
  convert->add_option("IN", in, "the bank file to read")->required();
  convert->add_option("OUT", out, "the bank file to write")->required();

  CLI::App* copy = app.add_subcommand(
      "copy", "put patches N to M of SRC into DST from patch K on (DST is made when missing)");
  copy->add_option("SRC", in, "SRC, SRC:N or SRC:N-M (all patches SRC holds without N)")
      ->required();
  copy->add_option("DST", out, "DST or DST:K (each patch into its own number without K)")
      ->required();

  CLI::App* set = app.add_subcommand("set", "change one patch with the form's rules");
  set->add_option("FILE", in, "the bank file to change")->required();
  AddPatch(set, "N", patch, "the patch, 0 to 99")->required();
  CLI::Option* name_option =
      set->add_option("--name", name, "the new name: up to 10 letters, digits and blanks");
  set->add_option("PARAM=VALUE", assignments,
                  "new values by parameter key, such as vcf_envelope.attack=9 or cutoff=60");

  CLI::App* print = app.add_subcommand("print", "print the charts of patches FROM to TO");
  print->add_option("IN", in, "the bank file")->required();
  CLI::Option* from_option = AddPatch(print, "FROM", from_patch, "the first patch (default 0)");
  CLI::Option* to_option =
      AddPatch(print, "TO", to_patch, "the last patch (default FROM, or 99 without FROM)");
  print->add_option("--printer", printer,
                    "lp, a file path or - for standard output (default: lp when installed, else TULVEX.PRN)");

  CLI::App* charts = app.add_subcommand("charts", "print COUNT blank patch charts");
  charts->add_option("COUNT", count, "how many, 1 to 99")->required()->check(CLI::Range(1, 99));
  charts->add_option("--printer", printer,
                     "lp, a file path or - for standard output (default: lp when installed, else TULVEX.PRN)");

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
      "render", "patch N on the software voice (an approximation) as a WAV file");
  render->add_option("FILE", in, "the bank file")->required();
  AddPatch(render, "N", patch, "the patch, 0 to 99")->required();
  render->add_option("OUT", out, "the WAV file to write (mono, 48 kHz, 24-bit)")->required();
  add_listening(render);
  CLI::App* play = app.add_subcommand(
      "play", "play patch N on the software voice (an approximation) through the sound output");
  play->add_option("FILE", in, "the bank file")->required();
  AddPatch(play, "N", patch, "the patch, 0 to 99")->required();
  add_listening(play);

  for (CLI::App* command : {receive, upload, list, show, diff, convert, copy, set, print, render,
                            play})
    AddStreamFormat(command, format);
  for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; }))
    command->add_flag("-q,--quiet", Settings().quiet, "no progress, warnings or notices");

  // A first word that is no option and no subcommand is named, as git names it.
  bool known = false;
  for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; }))
    known = known || (argc > 1 && command->check_name(argv[1]));
  if (argc > 1 && argv[1][0] != '-' && !known)
    return UsageError(std::cerr, std::string("'") + argv[1] + "' is not a tulvex-bank command");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e, std::cout, std::cerr);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e, std::cout, std::cerr);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e, std::cout, std::cerr);
  } catch (const CLI::ParseError& e) {
    return UsageError(std::cerr, e.what());
  }
  if (!format.empty()) Settings().stream_format = interchange::FormatOfWord(format);

  if (*receive) return RunReceive(midi, out, names_from, std::cerr);
  if (*upload) return RunUpload(midi, in, programs, to, dry_run, verify, std::cout, std::cerr);
  if (*list) return RunList(in, json, std::cout, std::cerr);
  if (*show) return RunShow(in, patch, json, std::cout, std::cerr);
  if (*diff) return RunDiff(in, second, ignore_names, std::cout, std::cerr);
  if (*convert) return RunConvert(in, out, std::cerr);
  if (*copy) return RunCopy(in, out, std::cerr);
  if (*set)
    return RunSet(in, patch, name_option->count() ? &name : nullptr, assignments, std::cerr);
  if (*print) {
    if (from_option->count() && !to_option->count()) to_patch = from_patch;
    return RunPrint(in, from_patch, to_patch, printer, std::cerr);
  }
  if (*charts) return RunCharts(count, printer, std::cerr);
  if (*render) return RunRender(in, patch, out, listening, std::cerr);
  if (*play) return RunPlay(in, patch, listening, std::cerr);
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  return sys::FinishStandardOutput("tulvex-bank", RunBankTool(argc, argv), std::cerr);
}
