// Library::Search: a parsed query turned into one SQL statement over the sounds.
#include <algorithm>
#include <variant>

#include "library/likeness.h"

#include "library/library.h"
#include "library/name_match.h"
#include "library/query.h"
#include "library/sound_like_search.h"
#include "library/store.h"

namespace library {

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

namespace {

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

void BindAll(Statement& statement, const SqlQuery& sql) {
  for (size_t i = 0; i < sql.bindings.size(); ++i) {
    int index = static_cast<int>(i + 1);
    if (auto* number = std::get_if<int64_t>(&sql.bindings[i])) statement.Bind(index, *number);
    else if (auto* words = std::get_if<std::string>(&sql.bindings[i])) statement.Bind(index, *words);
    else statement.BindBlob(index, std::get<PatchRecord>(sql.bindings[i]));
  }
}

}  // namespace

// like: the matches' records read once, their distances taken here and the nearest kept, then
// only those rows filled in.
SearchResult Library::LikeSearch(const SqlQuery& sql, const SoundRow& like, int limit, bool by_sound) {
  SearchResult result;
  try {
    ReadTransaction reading(store_->db);
    std::optional<std::future<SoundDistances>> heard;
    if (by_sound) {
      heard = MeasureSoundDistances(*store_, like);
      if (!heard) result.notice = NoFingerprintNotice(like);
    }
    // By sound the records are not needed: the few without a fingerprint are read on their own.
    Statement statement = store_->Prepare(std::string("SELECT s.id") + (heard ? "" : ", s.record") +
                                          " FROM sounds s WHERE " + sql.where + " ORDER BY s.id");
    BindAll(statement, sql);
    ParameterSet target = ValuesOf(like.record);
    std::vector<std::pair<double, int64_t>> found;
    while (statement.Next())
      found.emplace_back(heard ? 0 : Distance(target, ValuesOf(statement.Blob(1))), statement.Int(0));
    size_t keep = limit > 0 ? std::min(found.size(), static_cast<size_t>(limit)) : found.size();
    if (heard) {
      Statement record_of = store_->Prepare("SELECT record FROM sounds WHERE id = ?");
      auto by_parameters = [&](int64_t key) {
        record_of.Bind(1, key);
        double distance = record_of.Next() ? Distance(target, ValuesOf(record_of.Blob(0))) : 0;
        record_of.Reset();
        return distance;
      };
      SoundOrder order = OrderBySound(heard->get(), found, by_parameters, keep);
      result.notice = std::move(order.notice);
      result.by_sound = order.by_sound;
    } else {
      std::partial_sort(found.begin(), found.begin() + static_cast<long>(keep), found.end());
    }
    Statement read = store_->Prepare(
        "SELECT record, name, favourite, hidden, sightings FROM sounds WHERE id = ?");
    for (size_t i = 0; i < keep; ++i) {
      read.Bind(1, found[i].second);
      if (read.Next()) {
        SoundRow row = store_->ReadRow(found[i].second, read.Blob(0), read.Text(1), read.Int(2) != 0,
                                       read.Int(3) != 0, static_cast<int>(read.Int(4)));
        row.distance = found[i].first;
        result.rows.push_back(std::move(row));
      }
      read.Reset();
    }
    store_->FillShortIds(result.rows);
  } catch (const StoreFailure& failure) {
    result.rows.clear();
    result.error = failure.what();
    result.failed = true;
  }
  return result;
}

SearchResult Library::Search(std::string_view text, int limit) {
  SearchResult result;
  ParsedQuery parsed = ParseQuery(text);
  if (!parsed.ok()) {
    result.error = parsed.error;
    return result;
  }
  std::optional<SoundRow> like;
  // like:ID orders by sound where there are fingerprints, like:ID/params by the parameters.
  std::string like_id = parsed.query.like;
  constexpr std::string_view kByParameters = "/params";
  bool by_sound = !like_id.ends_with(kByParameters);
  if (!by_sound) like_id.resize(like_id.size() - kByParameters.size());
  if (!parsed.query.like.empty()) {
    std::string problem, failure;
    std::optional<SoundId> id;
    try {
      id = store_->Resolve(like_id, problem);
    } catch (const StoreFailure& refused) {
      failure = refused.what();
    }
    if (id) like = Row(*id, failure);
    if (!failure.empty()) {
      result.error = failure;
      result.failed = true;
      return result;
    }
    if (!like) {
      result.error = "like:" + parsed.query.like + ": " + (problem.empty() ? "no such sound" : problem);
      return result;
    }
  }
  SqlQuery sql = Compile(parsed.query);
  if (like) return LikeSearch(sql, *like, limit, by_sound);
  std::string order;
  std::string distance = "-1";
  if (!sql.score.empty()) {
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
    BindAll(statement, sql);
    while (statement.Next())
      result.rows.push_back(store_->ReadRow(statement.Int(0), statement.Blob(1), statement.Text(2),
                                            statement.Int(3) != 0, statement.Int(4) != 0,
                                            static_cast<int>(statement.Int(6))));
    store_->FillShortIds(result.rows);
  } catch (const StoreFailure& failure) {
    result.rows.clear();
    result.error = failure.what();
    result.failed = true;
  }
  return result;
}

}  // namespace library
