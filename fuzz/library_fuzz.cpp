// A library made from the input (a bank of its patches imported from a file named by it, the
// same bank received as a snapshot, a tag), then dupes at a distance the input gives, a search
// for the input's text, like: the first sound found, and show (as text and --json) of every
// sound found, through tulvex-library's own commands: none may fault, and each answers with
// status 0, 1 or 2.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "interchange/bank_io.h"
#include "library/library.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

const std::string& Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/tulvex-library-fuzz-XXXXXX";
    Check(mkdtemp(pattern) != nullptr);
    return std::string(pattern);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int patches = data[0] % kPatchCount + 1;
  const double within = (data[1] % 33) / 4.0;
  size_t at = 2;
  PatchBankData bank{};
  for (int n = 0; n < patches && at < size; ++n) {
    for (int i = 0; i < kNameLength && at < size; ++i) bank.names[static_cast<size_t>(n)][static_cast<size_t>(i)] = static_cast<char>(data[at++]);
    for (int i = 0; i < kRecordSize && at < size; ++i) bank.records[static_cast<size_t>(n)][static_cast<size_t>(i)] = data[at++];
  }
  std::string text(reinterpret_cast<const char*>(data + at), size - at);
  // The bank file's name: the first bytes of the text that can stand in a file name.
  std::string name;
  for (size_t i = 0; i < text.size() && name.size() < 24; ++i)
    if (text[i] != '/' && text[i] != '\0') name += text[i];
  std::error_code ignored;
  std::filesystem::remove_all(Folder(), ignored);
  std::filesystem::create_directories(Folder() + "/" + (name.empty() || name == "." || name == ".." ? "x" : name), ignored);
  const std::string library_path = Folder() + "/library.sqlite";
  const std::string bank_path = Folder() + "/" + (name.empty() || name == "." || name == ".." ? "x" : name) + "/bank.TVX";
  {
    std::string error;
    auto library = library::Library::Open(library_path, library::OpenMode::kCreate, error);
    Check(library != nullptr);
    if (interchange::WriteBankFile(bank_path, bank).empty()) library->Import({bank_path});
    library->AddSnapshot(bank, 1, error);
    library::SearchResult all = library->Search("", 1);
    if (!all.rows.empty()) library->Tag(all.rows[0].id, {text.substr(0, 16)}, {});
  }
  auto status_ok = [](int status) { return status >= 0 && status <= 2; };
  std::ostringstream out, err;
  Check(status_ok(library_tool::RunDupes(library_path, within, out, err)));
  std::ostringstream found;
  Check(status_ok(library_tool::RunSearch(library_path, {text}, 20, true, found, err)));
  std::ostringstream listed;
  Check(status_ok(library_tool::RunSearch(library_path, {text}, 20, false, listed, err)));
  std::vector<std::string> ids;
  std::istringstream lines(listed.str());
  for (std::string line; std::getline(lines, line);)
    if (line.size() >= 8) ids.push_back(line.substr(0, line.find(' ')));
  if (!ids.empty()) Check(status_ok(library_tool::RunSearch(library_path, {"like:" + ids[0], text}, 20, false, out, err)));
  for (const std::string& id : ids) {
    Check(status_ok(library_tool::RunShow(library_path, id, false, out, err)));
    Check(status_ok(library_tool::RunShow(library_path, id, true, out, err)));
  }
  // What the commands print reaches a terminal: no escape character ever does.
  Check(out.str().find('\x1b') == std::string::npos && err.str().find('\x1b') == std::string::npos &&
        listed.str().find('\x1b') == std::string::npos);
  return 0;
}
