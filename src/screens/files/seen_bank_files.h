#pragma once
// The bank files this run of the program has loaded or saved, and how each stood then, so that
// a save over one that another program (tulvex-bank, tulvex-library) changed since is asked
// about first rather than undoing that change unseen.
#include <optional>
#include <string>

#include "system/file_stamp.h"

// Notes how `path` stands now, after the bank was loaded from it or saved to it; `stamp` is the
// one taken on the open file when the caller has it.
void NoteBankFileSeen(const std::string& path,
                      const std::optional<sys::FileStamp>& stamp = std::nullopt);
// True when `path` is a file noted before and it no longer stands as it did then.
bool BankFileChangedSinceSeen(const std::string& path);
// Forgets every file noted (for tests).
void ForgetSeenBankFiles();
