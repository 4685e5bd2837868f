/*
 * Lets the user walk the directory tree in a window and choose a file. PickFile turns a failed
 * allocation into a status and leaves the rest to Pick, which reads the current directory before
 * it opens the window and then runs a Picker. Its loop draws, reads a key, and either moves the
 * bar or reads another directory. Listings go through Read, which calls the replaceable lister and
 * sorts the result. A new listing takes the place of the old one only after it has been read
 * successfully, so a failed move leaves the user where they were.
 */
#include "ui/file_picker.h"

#include <dirent.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <new>

#include "ui/key_codes.h"
#include "ui/list_movement.h"

namespace ui {

namespace {

DirectoryLister lister = ListDirectory;

constexpr const char* kParentName = "..";

std::string Join(const std::string& directory, const std::string& name) {
  // The root already ends in a slash: "/" and "a" give "/a", while "/usr" and "a" give "/usr/a".
  return directory == "/" ? "/" + name : directory + "/" + name;
}

std::string Parent(const std::string& directory) {
  size_t slash = directory.rfind('/');
  // "/usr/lib" has its last slash at 4 and gives "/usr"; "/usr" has it at 0, where cutting would
  // leave an empty path, so the root is returned instead.
  return slash == 0 || slash == std::string::npos ? "/" : directory.substr(0, slash);
}

bool ComesBefore(const DirectoryEntry& a, const DirectoryEntry& b) {
  if (a.is_directory != b.is_directory) return a.is_directory;
  int folded = strcasecmp(a.name.c_str(), b.name.c_str());
  // Names equal but for case fall back to the exact comparison, so "README" comes before "Readme"
  // whatever order the lister delivered them in.
  return folded != 0 ? folded < 0 : a.name < b.name;
}

// The listing of one directory as the picker shows it.
struct Listing {
  std::string directory;
  std::vector<DirectoryEntry> entries;  // "../" first unless at the root
};

// `listing` is written only on success; on a failure the caller's copy is untouched.
int Read(const std::string& directory, std::string_view wildcard, Listing& listing) {
  std::vector<DirectoryEntry> entries;
  int status = lister(directory, wildcard, entries);
  if (status != kPickChosen) return status;
  std::sort(entries.begin(), entries.end(), ComesBefore);
  // Inserted after the sort, because a directory such as "#old" would otherwise come before "..".
  if (directory != "/") entries.insert(entries.begin(), DirectoryEntry{kParentName, true});
  listing.directory = directory;
  listing.entries = std::move(entries);
  return kPickChosen;
}

// The listing is never empty here: Pick and Enter both refuse an empty one. That keeps selected_ a
// valid index, which the Enter key uses unchecked.
class Picker {
 public:
  Picker(const PickerBox& box, std::string_view wildcard, Listing listing)
      : box_(box), wildcard_(wildcard), listing_(std::move(listing)) {}

  int Run(std::string& chosen) {
    for (;;) {
      Draw();
      int page = WindowRows();
      switch (int code = ReadKey()) {
        case key::kEsc: return kPickEscape;
        case key::kUp:
        case key::kDown:
        case key::kHome:
        case key::kEnd:
          Select(MoveInList(selected_, static_cast<int>(listing_.entries.size()), code,
                            ListEnds::kStop));
          break;
        // Paging may overshoot either end of the list; Select clamps the result.
        case key::kPgUp: Select(selected_ - page); break;
        case key::kPgDn: Select(selected_ + page); break;
        case key::kBackspace:
          // Only a shortage of memory ends the picker. After any other failure Enter has beeped
          // and the old listing stays in use.
          if (Enter(kParentName) == kPickNoMemory) return kPickNoMemory;
          break;
        case key::kEnter: {
          const DirectoryEntry& entry = listing_.entries[selected_];
          if (!entry.is_directory) {
            chosen = Join(listing_.directory, entry.name);
            return kPickChosen;
          }
          if (Enter(entry.name) == kPickNoMemory) return kPickNoMemory;
          break;
        }
        default:
          if (key::IsPrintable(code)) JumpTo(static_cast<char>(key::CharacterOf(code)));
      }
    }
  }

 private:
  // Lists a subdirectory or, for "..", the parent with the bar on the directory just left.
  int Enter(const std::string& name) {
    // `name` may refer to an entry of listing_, which is replaced below, so all that depends on it
    // is worked out first.
    bool up = name == kParentName;
    // Going up from the root does nothing and counts as success, so there is no beep.
    if (up && listing_.directory == "/") return kPickChosen;
    std::string left_behind = listing_.directory.substr(listing_.directory.rfind('/') + 1);
    std::string directory = up ? Parent(listing_.directory) : Join(listing_.directory, name);
    Listing next;
    int status = Read(directory, wildcard_, next);
    if (status == kPickChosen && next.entries.empty()) status = kPickFailed;  // the root, bare
    if (status != kPickChosen) {
      Beep();
      return status;
    }
    listing_ = std::move(next);
    selected_ = first_shown_ = 0;
    // If the parent's listing lacks the directory just left, as with a name starting with a dot,
    // the bar stays on the first entry.
    if (up)
      for (int i = 0; i < static_cast<int>(listing_.entries.size()); ++i)
        if (listing_.entries[i].is_directory && listing_.entries[i].name == left_behind) Select(i);
    return kPickChosen;
  }

  void JumpTo(char letter) {
    int count = static_cast<int>(listing_.entries.size());
    for (int step = 1; step <= count; ++step) {
      // The search starts just after the bar and wraps round, so repeating a letter cycles through
      // its names. With 5 entries and the bar on 3 it tries 4, 0, 1, 2 and then 3 again.
      int i = (selected_ + step) % count;
      const std::string& name = listing_.entries[i].name;
      if (!name.empty() && std::tolower(static_cast<unsigned char>(name[0])) ==
                               std::tolower(static_cast<unsigned char>(letter))) {
        Select(i);
        return;
      }
    }
  }

  void Select(int index) {
    int count = static_cast<int>(listing_.entries.size());
    selected_ = std::clamp(index, 0, count - 1);
    int rows = WindowRows();
    // Scrolls no further than needed to show the bar: with 10 rows and entry 0 on top, selecting
    // entry 12 makes entry 3 the top row.
    if (selected_ < first_shown_) first_shown_ = selected_;
    if (selected_ >= first_shown_ + rows) first_shown_ = selected_ - rows + 1;
  }

  void Draw() {
    std::string title = " " + Join(listing_.directory, std::string(wildcard_)) + " ";
    int room = box_.right - box_.left - 3;
    // A long title loses its beginning, so the innermost directory and the wildcard stay visible.
    // With a room of 37, " ..." is followed by the last 33 characters.
    if (static_cast<int>(title.size()) > room) title = " ..." + title.substr(title.size() - (room - 4));
    TitleWindow(title, kTitleCentre, box_.border_attribute);
    int rows = WindowRows(), columns = WindowColumns();
    for (int row = 0; row < rows; ++row) {
      int i = first_shown_ + row;
      std::string line(static_cast<size_t>(columns), ' ');
      if (i < static_cast<int>(listing_.entries.size())) {
        const DirectoryEntry& entry = listing_.entries[i];
        std::string shown = entry.name + (entry.is_directory ? "/" : "");
        // Column 0 stays blank, so a window of 20 columns shows at most 19 characters of a name.
        size_t room = std::min(shown.size(), line.size() - 1);
        line.replace(1, room, shown, 0, room);
      }
      // Each row is written at full width, which stretches the bar across the window and wipes
      // what an earlier listing left there.
      PrintAt(row, 0, i == selected_ ? box_.bar_attribute : box_.text_attribute, line);
    }
    MoveCursor(selected_ - first_shown_, 0);
  }

  PickerBox box_;
  // Only a view: the caller's wildcard text must outlive the picker.
  std::string_view wildcard_;
  Listing listing_;
  int selected_ = 0;
  int first_shown_ = 0;
};

int Pick(const PickerBox& box, std::string_view wildcard, WindowOpenCallback on_open,
         std::string& chosen) {
  char here[PATH_MAX];
  if (getcwd(here, sizeof here) == nullptr) return kPickFailed;
  Listing listing;
  if (int status = Read(here, wildcard, listing); status != kPickChosen) return status;
  // Below the root the way up is a directory to go to like any other, so only a bare root
  // leaves the user nothing to do.
  if (listing.entries.empty()) return kPickFailed;
  if (!OpenWindow(box.top, box.left, box.bottom, box.right, box.border_type, box.border_attribute,
                  box.text_attribute))
    return kPickNoMemory;
  if (on_open != nullptr) on_open();
  // The window goes whichever way the picker is left, a key script running out in a test included.
  struct Closer {
    ~Closer() { CloseWindow(); }
  } closer;
  Picker picker(box, wildcard, std::move(listing));
  return picker.Run(chosen);
}

}  // namespace

int PickFile(const PickerBox& box, std::string_view wildcard, WindowOpenCallback on_open,
             std::string& chosen) {
  try {
    return Pick(box, wildcard, on_open, chosen);
  } catch (const std::bad_alloc&) {
    // By now unwinding has closed the window, if it was open.
    return kPickNoMemory;
  }
}

int ListDirectory(const std::string& directory, std::string_view wildcard,
                  std::vector<DirectoryEntry>& entries) {
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return errno == ENOMEM ? kPickNoMemory : kPickFailed;
  // fnmatch needs a NUL-terminated string, which a string_view does not promise.
  std::string pattern(wildcard);
  int status = kPickChosen;
  try {
    while (dirent* found = readdir(dir)) {
      std::string name = found->d_name;
      // This also drops "." and ".."; Read adds the way up itself.
      if (name.empty() || name[0] == '.') continue;
      struct stat info{};
      if (stat(Join(directory, name).c_str(), &info) != 0) continue;  // a dangling link
      // stat follows links, so a link to a directory is listed as a directory. The wildcard is
      // applied to regular files only.
      if (S_ISDIR(info.st_mode)) {
        entries.push_back({name, true});
      } else if (S_ISREG(info.st_mode) &&
                 fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD | FNM_PERIOD) == 0) {
        entries.push_back({name, false});
      }
    }
  } catch (const std::bad_alloc&) {
    // `entries` may be partly filled at this point; Read discards it on any status but
    // kPickChosen.
    status = kPickNoMemory;
  }
  closedir(dir);
  return status;
}

void SetDirectoryLister(DirectoryLister replacement) {
  lister = replacement != nullptr ? replacement : ListDirectory;
}

}  // namespace ui
