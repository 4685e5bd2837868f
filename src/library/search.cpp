// Library::Search: a parsed query tested against every sound in one pass. The terms a sound's
// own row answers (words, parameters, flags, added:) are tested here; each term over the other
// tables (tag:, source:, seen:) is one SQL statement, run once a search, giving the sounds it
// holds. The cost grows with the sounds times the terms, never with the terms squared, and no
// query meets SQLite's limits on the size of one statement.
#include <algorithm>
#include <optional>
#include <queue>
#include <unordered_set>

#include "bank/field_conversion.h"
#include "library/library.h"
#include "library/likeness.h"
#include "library/lists.h"
#include "library/name_match.h"
#include "library/query.h"
#include "library/query_keys.h"
#include "library/search_functions.h"
#include "library/sound_like_search.h"
#include "library/sound_row.h"
#include "library/store.h"

namespace library {

namespace {

// A term ready to test: its matcher for a word or phrase, its sounds for a term over other
// tables.
struct ReadyTerm {
  const Term* term;
  std::optional<WordMatcher> matcher;
  std::unordered_set<int64_t> sounds;
};

struct Match {
  SoundRow row;
  int score;               // the word costs of the best alternative it matched
  std::string order_name;  // lower case, for the order by name
  int64_t sort_value;      // what sort: orders by, but the name
  std::string names;       // its names (name_match.h), kept when the query has words
};

// A term answered by the set of sounds it holds: one over the library's other tables, or list:.
bool BySounds(const Term& term) { return term.key->sql != nullptr || term.kind == TermKind::kList; }

std::vector<std::vector<ReadyTerm>> Prepare(const Query& query, Library::Store& store,
                                            std::vector<std::string>& open) {
  std::vector<std::vector<ReadyTerm>> ready;
  for (const std::vector<Term>& terms : query.alternatives) {
    std::vector<ReadyTerm>& alternative = ready.emplace_back();
    for (const Term& term : terms) {
      ReadyTerm& one = alternative.emplace_back(ReadyTerm{&term, std::nullopt, {}});
      if (term.kind == TermKind::kWord || term.kind == TermKind::kPhrase) {
        one.matcher.emplace(term.text, term.kind == TermKind::kWord && !term.negated);
      } else if (term.kind == TermKind::kList) {
        one.sounds = ListSounds(store, term.text, open);
      } else if (term.key->sql != nullptr) {
        Statement select = store.Prepare(term.key->sql);
        if (term.key->binds_range) select.Bind(1, term.low).Bind(2, term.high);
        else select.Bind(1, term.text);
        while (select.Next()) one.sounds.insert(select.Int(0));
      }
    }
  }
  return ready;
}

// The cost of the best alternative the sound matches, or none.
std::optional<int> Score(const std::vector<std::vector<ReadyTerm>>& query, const SoundFacts& sound,
                         std::string_view names) {
  if (query.empty()) return 0;  // the empty query matches every sound
  std::optional<int> best;
  const int64_t key = sound.key;
  for (const std::vector<ReadyTerm>& alternative : query) {
    int score = 0;
    bool holds = true;
    for (const ReadyTerm& ready : alternative) {
      const Term& term = *ready.term;
      bool found;
      if (ready.matcher) {
        MatchCost cost = ready.matcher->Cost(names);
        found = cost < kNoMatch;
        if (found && !term.negated) score += cost;
      } else if (BySounds(term)) {
        found = ready.sounds.count(key) != 0;
      } else if (term.key->holds != nullptr) {
        found = term.key->holds(term, sound);
      } else {
        found = true;  // like: orders, and filters nothing
      }
      if (found == term.negated) {
        holds = false;
        break;
      }
    }
    if (holds && (!best || score < *best)) best = score;
  }
  return best;
}

int64_t SortValue(const Query& query, const SoundRow& row, const ParameterSet& values) {
  if (!query.sort) return 0;
  switch (query.sort->by) {
    case SortBy::kName: return 0;
    case SortBy::kSightings: return row.sightings;
    case SortBy::kAdded: return row.added;
    case SortBy::kParameter: return values[static_cast<size_t>(query.sort->parameter)];
  }
  return 0;
}

SoundFacts FactsOf(const SoundColumns& columns, bool unpack) {
  SoundFacts facts;
  facts.key = columns.key;
  facts.favourite = columns.favourite;
  facts.hidden = columns.hidden;
  facts.added = columns.added;
  if (unpack) {
    PatchRecord record{};
    std::copy_n(columns.record.begin(), std::min<size_t>(columns.record.size(), kRecordSize), record.begin());
    facts.values = UnpackRecord(record);
  }
  return facts;
}

// tv_match over the columns the query reads, NULL for the others: each column SQLite need not
// read for every sound makes the search quicker. like: by sound reads the key.
std::string MatchCall(const Query& query, bool unpack, bool key) {
  bool flags = false, added = false, names = false;
  for (const auto& terms : query.alternatives)
    for (const Term& term : terms) {
      key = key || BySounds(term);
      flags = flags || term.kind == TermKind::kFavourite || term.kind == TermKind::kHidden;
      added = added || term.kind == TermKind::kAdded;
      names = names || term.kind == TermKind::kWord || term.kind == TermKind::kPhrase;
    }
  return std::string("tv_match(") + (key ? "s.id" : "NULL") + ", " +
         (flags ? "s.favourite, s.hidden" : "NULL, NULL") + ", " + (added ? "s.added" : "NULL") +
         ", " + (unpack ? "s.record" : "NULL") + ", " + (names ? "s.names" : "NULL") + ")";
}

// Takes tv_match's test away again when a search ends, however it ends.
class InstalledTest {
 public:
  InstalledTest(Library::Store& store, const SoundTest& test) : store_(store) {
    if (std::string problem = InstallSoundTest(store.db, &test); !problem.empty()) throw StoreFailure(problem);
  }
  ~InstalledTest() { InstallSoundTest(store_.db, nullptr); }
  InstalledTest(const InstalledTest&) = delete;
  InstalledTest& operator=(const InstalledTest&) = delete;

 private:
  Library::Store& store_;
};

bool ByName(const Match& a, const Match& b) {
  return a.order_name != b.order_name ? a.order_name < b.order_name : a.row.id < b.row.id;
}

// The order the query asks for: likeness, a sort: key, or the words' costs and then the name.
std::function<bool(const Match&, const Match&)> Order(const Query& query) {
  if (query.Like() != nullptr)
    return [](const Match& a, const Match& b) {
      return a.row.distance != b.row.distance ? a.row.distance < b.row.distance : ByName(a, b);
    };
  if (!query.sort)
    return [](const Match& a, const Match& b) { return a.score != b.score ? a.score < b.score : ByName(a, b); };
  SortOrder sort = *query.sort;
  return [sort](const Match& a, const Match& b) {
    int64_t x = a.sort_value, y = b.sort_value;
    if (x != y) return sort.descending ? x > y : x < y;
    if (sort.by == SortBy::kName && a.order_name != b.order_name)
      return sort.descending ? a.order_name > b.order_name : a.order_name < b.order_name;
    return ByName(a, b);
  };
}

// The words and phrases that find sounds (not the negated ones), for the name they were seen as.
std::vector<const WordMatcher*> FindingWords(const std::vector<std::vector<ReadyTerm>>& query) {
  std::vector<const WordMatcher*> words;
  for (const std::vector<ReadyTerm>& alternative : query)
    for (const ReadyTerm& ready : alternative)
      if (ready.matcher && !ready.term->negated) words.push_back(&*ready.matcher);
  return words;
}

std::string_view Line(std::string_view names, int index) {
  if (index < 0) return {};
  size_t start = 0;
  for (int n = 0; n < index && start <= names.size(); ++n) start = std::min(names.find('\n', start), names.size()) + 1;
  if (start > names.size()) return {};
  return names.substr(start, std::min(names.find('\n', start), names.size()) - start);
}

std::string Trimmed(std::string name) {
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// Where the words matched another name than the library's, the row says which (as it was
// written where the sound was seen).
void FillSeenAs(std::vector<Match>& matches, size_t keep, const std::vector<const WordMatcher*>& words,
                Library::Store& store) {
  if (words.empty()) return;
  std::optional<Statement> sightings;
  for (size_t i = 0; i < keep; ++i) {
    Match& match = matches[i];
    const std::string best = Trimmed(std::string(Line(match.names, BestName(words, match.names))));
    if (best.empty() || best == Trimmed(LowerCase(match.row.name))) continue;
    if (!sightings) sightings = store.Prepare("SELECT name FROM sightings WHERE sound = ?");
    sightings->Bind(1, RowKeyOf(match.row.id));
    while (sightings->Next()) {
      std::string name = Trimmed(sightings->Text(0));
      if (LowerCase(name) == best) {
        match.row.seen_as = name;
        break;
      }
    }
    sightings->Reset();
  }
}

// The most rows a search reads in two steps (its order's columns of every match, then the rows
// kept whole): a screen's worth or a bank's, not every match.
constexpr int kLightLimit = 5000;

// A row of the light columns: only those asked for are read (each read costs, 100,000 times).
SoundRow ReadLightRow(const Statement& statement, bool record, bool flags, bool sightings, bool added) {
  SoundRow row;
  row.id = SoundIdOfRowKey(statement.Int(0));
  if (record) {
    std::span<const uint8_t> bytes = statement.Blob(1);
    std::copy_n(bytes.begin(), std::min<size_t>(bytes.size(), kRecordSize), row.record.begin());
  }
  row.name = statement.Text(2);
  if (flags) {
    row.favourite = statement.Int(3) != 0;
    row.hidden = statement.Int(4) != 0;
  }
  if (sightings) row.sightings = static_cast<int>(statement.Int(5));
  if (added) row.added = statement.Int(6);
  return row;
}

// The kept rows read whole, keeping what the search made of them.
void ReadWhole(std::vector<Match>& matches, size_t keep, Library::Store& store) {
  Statement whole = store.Prepare(std::string("SELECT ") + kSoundColumns + " FROM sounds s WHERE s.id = ?");
  for (size_t i = 0; i < keep; ++i) {
    SoundRow& row = matches[i].row;
    whole.Bind(1, RowKeyOf(row.id));
    if (whole.Next()) {
      double distance = row.distance;
      row = ReadSoundRow(whole);
      row.distance = distance;
    }
    whole.Reset();
  }
}

// The search itself, inside the read transaction of its caller: the rows in order (from the
// last when `from_end`), their tags and short ids filled in when `fill`. Throws StoreFailure,
// and QueryRefusal for a query that cannot be answered.
SearchResult SearchStore(Library::Store& store, std::string_view text, int limit,
                         std::vector<std::string>& open, bool fill, bool from_end = false) {
  SearchResult result;
  ParsedQuery parsed = ParseQuery(text);
  if (!parsed.ok()) throw QueryRefusal(parsed.error);
  const Query& query = parsed.query;
  std::optional<ParameterSet> like;
  std::optional<SoundDistances> heard;  // like: by sound
  if (const Term* term = query.Like()) {
    std::string problem;
    bool by_sound = false;
    std::string like_id(LikeId(term->text, by_sound));
    std::optional<SoundId> id = store.Resolve(like_id, problem);
    if (!id) throw QueryRefusal("like:" + term->text + ": " + problem);
    Statement read = store.Prepare(std::string("SELECT ") + kSoundColumns + " FROM sounds s WHERE s.id = ?");
    read.Bind(1, RowKeyOf(*id));
    if (!read.Next()) throw QueryRefusal("like:" + term->text + ": no such sound");
    like = UnpackRecord(ReadSoundRow(read).record);
    if (by_sound) heard = SoundDistances::Measure(store, *id);
    if (by_sound && !heard) result.notice = NoFingerprintNotice(like_id);
  }
  // By sound where the match has a fingerprint, else by parameters after all those (the
  // record unpacked then only: `record` is empty inside SQLite, where such a match counts as
  // nearer than all the ones after the sounds heard).
  auto like_distance = [&](const SoundFacts& facts, std::span<const uint8_t> record) {
    if (!heard) return Distance(*like, facts.values);
    if (std::optional<double> by_sound = heard->To(facts.key)) return *by_sound;
    if (record.empty()) return kUnheard;
    PatchRecord held{};
    std::copy_n(record.begin(), std::min(record.size(), held.size()), held.begin());
    return kUnheard + Distance(*like, UnpackRecord(held));
  };
  std::vector<std::vector<ReadyTerm>> ready = Prepare(query, store, open);
  // The values are unpacked only for a query that reads them.
  bool unpack = (like && !heard) || (query.sort && query.sort->by == SortBy::kParameter);
  for (const auto& terms : query.alternatives)
    for (const Term& term : terms) unpack = unpack || term.kind == TermKind::kParameter;
  // The sounds are tested inside SQLite, so that only the matches leave it as rows; each is
  // scored again here, where its order is made.
  // Under like: with a limit, a sound farther than the limit's nearest so far is passed over
  // there already.
  std::priority_queue<double> nearest;
  int64_t total = 0;
  SoundTest test = [&](const SoundColumns& columns) {
    SoundFacts facts = FactsOf(columns, unpack);
    if (!Score(ready, facts, columns.names)) return false;
    ++total;
    if (!like || limit <= 0 || from_end) return true;
    double distance = like_distance(facts, {});
    if (nearest.size() == static_cast<size_t>(limit) && distance > nearest.top()) return false;
    nearest.push(distance);
    if (nearest.size() > static_cast<size_t>(limit)) nearest.pop();
    return true;
  };
  InstalledTest installed(store, test);
  // A query of no terms but sort: tests nothing: every shown sound matches, counted as it is
  // read.
  bool tested = false;
  for (const auto& terms : query.alternatives)
    for (const Term& term : terms) tested = tested || term.kind != TermKind::kSort;
  // With a small limit only what the order and the terms read leaves SQLite for every match
  // (the other columns as NULL, for ReadSoundRow), and the rows kept are read whole after. Under
  // like: by sound every record is read, for the matches without a fingerprint.
  const bool light = limit > 0 && limit <= kLightLimit && !heard;
  const std::string call = MatchCall(query, unpack, heard.has_value());
  const bool flags = call.find("s.favourite") != std::string::npos;
  const bool sightings = query.sort && query.sort->by == SortBy::kSightings;
  const bool added = call.find("s.added") != std::string::npos || (query.sort && query.sort->by == SortBy::kAdded);
  const bool names = call.find("s.names") != std::string::npos;
  std::string columns = kSoundColumns;
  if (light)
    columns = std::string("s.id, ") + (unpack ? "s.record" : "NULL") + ", s.name, " +
              (flags ? "s.favourite, s.hidden" : "NULL, NULL") + ", " + (sightings ? "s.sightings" : "NULL") +
              ", " + (added ? "s.added" : "NULL") + ", " + (names ? "s.names" : "NULL");
  std::string where = query.names_hidden ? "" : "s.hidden = 0";
  if (tested) where += (where.empty() ? "" : " AND ") + call;
  Statement all = store.Prepare("SELECT " + columns + " FROM sounds s" + (where.empty() ? "" : " WHERE " + where));
  // With a limit, only the best matches so far are kept: the list is cut back to the limit
  // whenever it has grown to twice it.
  std::vector<Match> matches;
  const auto forward = Order(query);
  const auto order = [&](const Match& a, const Match& b) { return from_end ? forward(b, a) : forward(a, b); };
  const std::vector<const WordMatcher*> words = FindingWords(ready);
  const size_t bound = limit > 0 ? 2 * static_cast<size_t>(limit) + 64 : SIZE_MAX;
  // The last of those kept at the last cut: a match after it cannot be among the limit's.
  std::optional<Match> cut;
  while (all.Next()) {
    SoundRow row = light ? ReadLightRow(all, unpack, flags, sightings, added) : ReadSoundRow(all);
    std::optional<int> score = 0;
    SoundFacts facts;
    if (tested) {
      facts = FactsOf(SoundColumns{RowKeyOf(row.id), row.favourite, row.hidden, row.added,
                                   row.record, SoundNames(all)}, unpack);
      score = Score(ready, facts, SoundNames(all));
    } else {
      ++total;
      facts.key = RowKeyOf(row.id);
      if (unpack) facts.values = UnpackRecord(row.record);
    }
    if (!score) continue;
    if (like) row.distance = like_distance(facts, row.record);
    std::string order_name = LowerCase(row.name);
    int64_t sort_value = SortValue(query, row, facts.values);
    Match match{std::move(row), *score, std::move(order_name), sort_value, {}};
    if (cut && !order(match, *cut)) continue;
    if (!words.empty()) match.names = SoundNames(all);
    matches.push_back(std::move(match));
    if (matches.size() >= bound) {
      std::nth_element(matches.begin(), matches.begin() + limit, matches.end(), order);
      matches.resize(static_cast<size_t>(limit));
      cut = *std::max_element(matches.begin(), matches.end(), order);
    }
  }
  size_t keep = limit > 0 ? std::min(matches.size(), static_cast<size_t>(limit)) : matches.size();
  std::partial_sort(matches.begin(), matches.begin() + static_cast<long>(keep), matches.end(), order);
  if (light) ReadWhole(matches, keep, store);
  FillSeenAs(matches, keep, words, store);
  if (from_end) std::reverse(matches.begin(), matches.begin() + static_cast<long>(keep));
  for (size_t i = 0; i < keep; ++i) result.rows.push_back(std::move(matches[i].row));
  result.total = total;
  if (heard) FinishSoundOrder(result);
  if (fill) {
    store.FillTags(result.rows);
    store.FillShortIds(result.rows);
  }
  return result;
}

}  // namespace

std::vector<int64_t> MatchingKeys(Library::Store& store, std::string_view query,
                                  std::vector<std::string>& open) {
  std::vector<int64_t> keys;
  for (const SoundRow& row : SearchStore(store, query, 0, open, false).rows) keys.push_back(RowKeyOf(row.id));
  return keys;
}

SearchResult Library::Search(std::string_view text, int limit, bool from_end) {
  SearchResult result;
  try {
    ReadTransaction reading(store_->db);
    std::vector<std::string> open;
    result = SearchStore(*store_, text, limit, open, true, from_end);
  } catch (const QueryRefusal& refusal) {
    result.error = refusal.reason();
  } catch (const StoreFailure& failure) {
    result.rows.clear();
    result.error = failure.what();
    result.failed = true;
  }
  return result;
}

}  // namespace library
