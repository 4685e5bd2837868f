#pragma once
// The subcommands of tulvex-library, each given its parsed arguments; each returns the exit
// status. `library` is the --library value ("" for the default place).
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "library/breeding.h"
#include "library_tool.h"
#include "voice/listening.h"

namespace library_tool {

// import and receive take the fingerprints of their new sounds unless told not to (`analyse`).
int RunImport(const std::string& library, const std::vector<std::string>& paths, bool terminal,
              bool analyse, std::ostream& err);
int RunSearch(const std::string& library, const std::vector<std::string>& query, int limit,
              bool json, std::ostream& out, std::ostream& err);
int RunShow(const std::string& library, const std::string& id, bool json, std::ostream& out,
            std::ostream& err);
// tag ID... +TAG -TAG: the words that start with + or - are the changes, the others the sounds.
int RunTag(const std::string& library, const std::vector<std::string>& words, std::ostream& err);
int RunRename(const std::string& library, const std::string& id, const std::string& name,
              std::ostream& err);
// favourite, unfavourite, hide, unhide.
int RunFlag(const std::string& library, const std::vector<std::string>& ids, bool favourite_flag,
            bool value, std::ostream& err);
int RunDupes(const std::string& library, double within, bool by_sound, std::ostream& out,
             std::ostream& err);
int RunExport(const std::string& library, const std::vector<std::string>& words,
              const std::string& into, int at, int limit, std::ostream& err);
// compare ID ID: the parameters that differ first, then the others.
int RunCompare(const std::string& library, const std::string& first, const std::string& second,
               std::ostream& out, std::ostream& err);
// list save NAME QUERY..., list add NAME ID..., list show [NAME], list delete NAME.
int RunListSave(const std::string& library, const std::string& name,
                const std::vector<std::string>& query, std::ostream& err);
int RunListAdd(const std::string& library, const std::string& name,
               const std::vector<std::string>& ids, std::ostream& err);
// Without a name, every list; with one, its sounds as search lists them.
int RunListShow(const std::string& library, const std::string& name, bool json, std::ostream& out,
                std::ostream& err);
int RunListDelete(const std::string& library, const std::string& name, std::ostream& err);
// note ID... (or, `by_query`, QUERY...) --author TEXT --comment TEXT.
int RunNote(const std::string& library, const std::vector<std::string>& words, bool by_query,
            const std::optional<std::string>& author, const std::optional<std::string>& comment,
            std::ostream& out, std::ostream& err);
int RunStats(const std::string& library, std::ostream& out, std::ostream& err);
int RunReceive(const std::string& library, const MidiOptions& midi, bool terminal, bool analyse,
               std::ostream& err);
// analyse: the fingerprints missing or stale, on `jobs` threads (0: every core).
int RunAnalyse(const std::string& library, int jobs, bool terminal, std::ostream& err);
// The fingerprints of the sounds an import or a receive added from `since` (Unix time) on, with
// the progress meter on a terminal and no summary; false after the failure line.
bool AnalyseNewSounds(library::Library& library, int64_t since, bool terminal, std::ostream& err);
int RunHistory(const std::string& library, int program, std::ostream& out, std::ostream& err);
int RunSnapshots(const std::string& library, std::ostream& out, std::ostream& err);
int RunBackup(const std::string& library, const std::string& out_path, std::ostream& err);
// One line on standard output; status 1 when anything is wrong.
int RunCheck(const std::string& library, std::ostream& out, std::ostream& err);
// log: the journal, newest first. undo, redo: the last `count` changes (redo: with `redo`).
int RunLog(const std::string& library, int limit, std::ostream& out, std::ostream& err);
int RunUndo(const std::string& library, int count, bool redo, std::ostream& err);
int RunRestore(const std::string& library, int snapshot, const std::string& out_path,
               std::ostream& err);
// A sound on the software voice: written to OUT as a WAV file, or the sounds played in turn.
int RunRender(const std::string& library, const std::string& id, const std::string& out,
              const voice::Listening& listening, std::ostream& err);
int RunPlay(const std::string& library, const std::vector<std::string>& ids,
            const voice::Listening& listening, std::ostream& err);

// The options of the operations on sounds, as the command line gave them.
struct OperationOptions {
  library::OperationKind kind = library::OperationKind::kMutate;
  std::vector<std::string> parents, avoid;  // sound ids
  double amount = 25;
  std::string keep;            // group words
  double at = 0.5;             // blend
  int count = 1;
  std::optional<uint64_t> seed;  // none: a random one, kept in the lineage
  std::string group, onto;     // copy-group
  std::string into;            // the bank to place the children into, "" for none
  int place = 0;               // from this patch on
};
// mutate, blend, cross, breed, init, copy-group.
int RunOperation(const std::string& library, const OperationOptions& options, std::ostream& out,
                 std::ostream& err);

}  // namespace library_tool
