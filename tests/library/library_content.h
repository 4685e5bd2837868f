#pragma once
// Everything a library file holds, as one text: every row of every table (the journal's too, or
// not), in key order. Two states of a library are the same when their texts are; read with
// SQLite alone, so that it stands apart from the code it checks.
#include <sqlite3.h>

#include <string>
#include <vector>

namespace library_test {

inline std::string LibraryContent(const std::string& path, bool with_journal) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "(cannot be opened)";
  }
  auto rows = [&](const std::string& sql) {
    std::vector<std::string> texts;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      texts.push_back(std::string("(") + sqlite3_errmsg(db) + ")");
      return texts;
    }
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
      std::string text;
      for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        const unsigned char* value = sqlite3_column_text(statement, c);
        text += (c ? "|" : "") + std::string(value ? reinterpret_cast<const char*>(value) : "NULL");
      }
      texts.push_back(text);
    }
    if (code != SQLITE_DONE) texts.push_back(std::string("(") + sqlite3_errmsg(db) + ")");
    sqlite3_finalize(statement);
    return texts;
  };
  std::string content;
  for (const std::string& table :
       rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
    if (!with_journal && table.rfind("journal", 0) == 0) continue;
    // Each column quoted (blobs as hex), the rows in the order of all their columns.
    std::vector<std::string> columns = rows("SELECT name FROM pragma_table_info('" + table + "')");
    std::string select, order;
    for (size_t i = 0; i < columns.size(); ++i) {
      select += (i ? ", " : "") + std::string("quote(") + columns[i] + ")";
      order += (i ? ", " : "") + std::to_string(i + 1);
    }
    content += "[" + table + "]\n";
    for (const std::string& row : rows("SELECT " + select + " FROM " + table + " ORDER BY " + order))
      content += row + "\n";
  }
  sqlite3_close(db);
  return content;
}

}  // namespace library_test
