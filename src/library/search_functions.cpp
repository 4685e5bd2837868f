#include "library/search_functions.h"

namespace library {

namespace {

void Match(sqlite3_context* context, int, sqlite3_value** arguments) {
  const auto* test = static_cast<const SoundTest*>(sqlite3_user_data(context));
  if (test == nullptr) {
    sqlite3_result_int(context, 0);
    return;
  }
  SoundColumns columns;
  columns.key = sqlite3_value_int64(arguments[0]);
  columns.favourite = sqlite3_value_int(arguments[1]) != 0;
  columns.hidden = sqlite3_value_int(arguments[2]) != 0;
  columns.added = sqlite3_value_int64(arguments[3]);
  if (const void* record = sqlite3_value_blob(arguments[4]))
    columns.record = {static_cast<const uint8_t*>(record), static_cast<size_t>(sqlite3_value_bytes(arguments[4]))};
  if (const unsigned char* names = sqlite3_value_text(arguments[5]))
    columns.names = {reinterpret_cast<const char*>(names), static_cast<size_t>(sqlite3_value_bytes(arguments[5]))};
  sqlite3_result_int(context, (*test)(columns) ? 1 : 0);
}

}  // namespace

std::string InstallSoundTest(Database& db, const SoundTest* test) {
  int code = sqlite3_create_function(db.handle(), "tv_match", 6, SQLITE_UTF8 | SQLITE_INNOCUOUS,
                                     const_cast<SoundTest*>(test), Match, nullptr, nullptr);
  return code == SQLITE_OK ? "" : db.Message();
}

}  // namespace library
