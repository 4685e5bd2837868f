#pragma once
// The subcommands of tulvex-library, each given its parsed arguments; each returns the exit
// status. `library` is the --library value ("" for the default place).
#include <ostream>
#include <string>
#include <vector>

#include "library_tool.h"
#include "voice/listening.h"

namespace library_tool {

int RunImport(const std::string& library, const std::vector<std::string>& paths, bool terminal,
              std::ostream& err);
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
int RunDupes(const std::string& library, double within, std::ostream& out, std::ostream& err);
int RunExport(const std::string& library, const std::vector<std::string>& words,
              const std::string& into, int at, int limit, std::ostream& err);
int RunStats(const std::string& library, std::ostream& out, std::ostream& err);
int RunReceive(const std::string& library, const MidiOptions& midi, bool terminal,
               std::ostream& err);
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

}  // namespace library_tool
