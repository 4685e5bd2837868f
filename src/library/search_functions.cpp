#include "library/search_functions.h"

#include <memory>

#include "library/likeness.h"
#include "library/name_match.h"

namespace library {

namespace {

std::span<const uint8_t> BlobArgument(sqlite3_value* value) {
  const void* data = sqlite3_value_blob(value);
  int size = sqlite3_value_bytes(value);
  if (data == nullptr) return {};
  return {static_cast<const uint8_t*>(data), static_cast<size_t>(size)};
}

std::string_view TextArgument(sqlite3_value* value) {
  const unsigned char* text = sqlite3_value_text(value);
  int size = sqlite3_value_bytes(value);
  if (text == nullptr) return {};
  return {reinterpret_cast<const char*>(text), static_cast<size_t>(size)};
}

void Parameter(sqlite3_context* context, int, sqlite3_value** arguments) {
  int index = sqlite3_value_int(arguments[1]);
  if (index < 0 || index >= kParameterCount) {
    sqlite3_result_null(context);
    return;
  }
  sqlite3_result_int(context, ParameterOf(BlobArgument(arguments[0]), index));
}

// The matcher of argument 0 is built once a statement and kept by SQLite beside it.
void Word(sqlite3_context* context, int, sqlite3_value** arguments) {
  auto* matcher = static_cast<WordMatcher*>(sqlite3_get_auxdata(context, 0));
  if (matcher == nullptr) {
    matcher = new WordMatcher(TextArgument(arguments[0]));
    sqlite3_set_auxdata(context, 0, matcher, [](void* p) { delete static_cast<WordMatcher*>(p); });
    matcher = static_cast<WordMatcher*>(sqlite3_get_auxdata(context, 0));
    if (matcher == nullptr) {
      sqlite3_result_error_nomem(context);
      return;
    }
  }
  sqlite3_result_int(context, matcher->Cost(TextArgument(arguments[1])));
}

void Likeness(sqlite3_context* context, int, sqlite3_value** arguments) {
  auto* values = static_cast<ParameterSet*>(sqlite3_get_auxdata(context, 0));
  if (values == nullptr) {
    values = new ParameterSet(ValuesOf(BlobArgument(arguments[0])));
    sqlite3_set_auxdata(context, 0, values, [](void* p) { delete static_cast<ParameterSet*>(p); });
    values = static_cast<ParameterSet*>(sqlite3_get_auxdata(context, 0));
    if (values == nullptr) {
      sqlite3_result_error_nomem(context);
      return;
    }
  }
  sqlite3_result_double(context, Distance(*values, ValuesOf(BlobArgument(arguments[1]))));
}

}  // namespace

int RegisterSearchFunctions(Database& db) {
  constexpr int kFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  int code = sqlite3_create_function(db.handle(), "tv_param", 2, kFlags, nullptr, Parameter, nullptr, nullptr);
  if (code == SQLITE_OK)
    code = sqlite3_create_function(db.handle(), "tv_word", 2, kFlags, nullptr, Word, nullptr, nullptr);
  if (code == SQLITE_OK)
    code = sqlite3_create_function(db.handle(), "tv_distance", 2, kFlags, nullptr, Likeness, nullptr,
                                   nullptr);
  return code;
}

}  // namespace library
