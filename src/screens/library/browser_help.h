#pragma once
// The help categories of the library browser's help file (LIBRARY.HLP, from
// data/library-help.txt), by where the user is.
constexpr const char* kBrowserHelpFile = "LIBRARY.HLP";
constexpr int kHelpSearchLine = 1;   // typing in the search line, moving in the list
constexpr int kHelpTagPrompt = 9;    // F2's prompt
constexpr int kHelpExportPrompt = 14;
constexpr int kHelpUploadPrompt = 16;
constexpr int kHelpQuitQuestion = 18;
constexpr int kHelpCompareView = 40;  // Alt-C
constexpr int kHelpListsBox = 41;     // Alt-L
constexpr int kHelpNotePrompt = 42;   // Alt-N
constexpr int kHelpBreeding = 21;  // the breeding view (Alt-B)
constexpr int kHelpDetailPane = 19;  // the pane, and Ctrl-O's sightings
