#pragma once
// The lists of bank formats as the programs must word them, typed out once for every test that
// expects a message naming them (the format table's own test holds the table to these), so that
// a new format is one change here. Macros, so that a table of cases can join them to its text.
#define TULVEX_BANK_EXTENSIONS ".TVX, .syx, .mid or .json"
#define TULVEX_BANK_WORDS "tvx, syx, mid or json"
#define TULVEX_UNKNOWN_EXTENSION "unknown extension: a bank file ends in " TULVEX_BANK_EXTENSIONS
