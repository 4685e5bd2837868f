// Library::Search: a parsed query turned into one SQL statement over the sounds.
#include <variant>

#include "library/library.h"
#include "library/name_match.h"
#include "library/query.h"
#include "library/store.h"

namespace library {

namespace {

using Binding = std::variant<int64_t, std::string, PatchRecord>;

struct SqlQuery {
  std::string where;
  std::string score;  // the sum of the plain words' costs, "" without words
  std::vector<Binding> bindings;

  std::string Next(Binding value) {
    bindings.push_back(std::move(value));
    return "?" + std::to_string(bindings.size());
  }
};

std::string LikePattern(std::string_view text) {
  std::string pattern = "%";
  for (char ch : text) {
    if (ch == '%' || ch == '_' || ch == '\\') pattern += '\\';
    pattern += ch;
  }
  return pattern + "%";
}

std::string Condition(const Term& term, SqlQuery& sql) {
  switch (term.kind) {
    case TermKind::kWord: {
      std::string word = sql.Next(LowerCase(term.text));
      if (!term.negated) {
        if (!sql.score.empty()) sql.score += " + ";
        sql.score += "tv_word(" + word + ", s.names)";
      }
      return "tv_word(" + word + ", s.names) < " + std::to_string(kNoMatch);
    }
    case TermKind::kParameter:
      return "tv_param(s.record, " + std::to_string(term.parameter) + ") BETWEEN " +
             std::to_string(term.low) + " AND " + std::to_string(term.high);
    case TermKind::kTag:
      return "EXISTS (SELECT 1 FROM tags t WHERE t.sound = s.id AND t.tag = " +
             sql.Next(LowerCase(term.text)) + " AND t.state < 2)";
    case TermKind::kSource:
      return "EXISTS (SELECT 1 FROM sightings g JOIN sources o ON o.id = g.source "
             "WHERE g.sound = s.id AND o.path LIKE " +
             sql.Next(LikePattern(term.text)) + " ESCAPE '\\')";
    case TermKind::kFavourite:
      return std::string("s.favourite = ") + (term.low ? "1" : "0");
    case TermKind::kHidden:
      return std::string("s.hidden = ") + (term.low ? "1" : "0");
  }
  return "1";
}

SqlQuery Compile(const Query& query) {
  SqlQuery sql;
  std::string any;
  for (const std::vector<Term>& terms : query.alternatives) {
    std::string all;
    for (const Term& term : terms) {
      std::string condition = Condition(term, sql);
      if (term.negated) condition = "NOT (" + condition + ")";
      all += (all.empty() ? "" : " AND ") + condition;
    }
    if (all.empty()) all = "1";
    any += (any.empty() ? "(" : " OR (") + all + ")";
  }
  sql.where = any.empty() ? "1" : any;
  if (!query.names_hidden) sql.where = "(" + sql.where + ") AND s.hidden = 0";
  return sql;
}

}  // namespace

SearchResult Library::Search(std::string_view text, int limit) {
  SearchResult result;
  ParsedQuery parsed = ParseQuery(text);
  if (!parsed.ok()) {
    result.error = parsed.error;
    return result;
  }
  std::optional<SoundRow> like;
  if (!parsed.query.like.empty()) {
    std::string problem;
    std::optional<SoundId> id = Resolve(parsed.query.like, problem);
    if (id) like = Row(*id);
    if (!like) {
      result.error = "like:" + parsed.query.like + ": " + (problem.empty() ? "no such sound" : problem);
      return result;
    }
  }
  SqlQuery sql = Compile(parsed.query);
  std::string order;
  std::string distance = "-1";
  if (like) {
    distance = "tv_distance(" + sql.Next(like->record) + ", s.record)";
    order = "6, s.id";
  } else if (!sql.score.empty()) {
    order = "(" + sql.score + "), s.name COLLATE NOCASE, s.id";
  } else {
    order = "s.name COLLATE NOCASE, s.id";
  }
  std::string statement_text = "SELECT s.id, s.record, s.name, s.favourite, s.hidden, " + distance + ", s.sightings" +
                               " FROM sounds s WHERE " + sql.where + " ORDER BY " + order;
  if (limit > 0) statement_text += " LIMIT " + std::to_string(limit);
  try {
    ReadTransaction reading(store_->db);
    Statement statement = store_->Prepare(statement_text);
    for (size_t i = 0; i < sql.bindings.size(); ++i) {
      int index = static_cast<int>(i + 1);
      if (auto* number = std::get_if<int64_t>(&sql.bindings[i])) statement.Bind(index, *number);
      else if (auto* words = std::get_if<std::string>(&sql.bindings[i])) statement.Bind(index, *words);
      else statement.BindBlob(index, std::get<PatchRecord>(sql.bindings[i]));
    }
    int code;
    while ((code = statement.Step()) == SQLITE_ROW) {
      SoundRow row = store_->ReadRow(statement.Int(0), statement.Blob(1), statement.Text(2),
                                     statement.Int(3) != 0, statement.Int(4) != 0,
                                     static_cast<int>(statement.Int(6)));
      if (like) row.distance = statement.Real(5);
      result.rows.push_back(std::move(row));
    }
    store_->Check(code);
    store_->FillShortIds(result.rows);
  } catch (const StoreFailure& failure) {
    result.rows.clear();
    result.error = failure.what();
  }
  return result;
}

}  // namespace library
