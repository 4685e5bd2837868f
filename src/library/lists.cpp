// Lists the user keeps: saved searches and fixed lists, and the sounds of list:NAME.
#include "library/lists.h"

#include <algorithm>
#include <cctype>

#include "library/journal.h"
#include "library/library.h"
#include "library/name_match.h"
#include "library/query.h"
#include "library/sound_id.h"

namespace library {

namespace {

// A list's name is one word of letters, digits, "-" and "_", as a tag is.
std::string CheckListName(std::string_view name) {
  if (name.empty()) return "a list needs a name";
  for (char ch : name) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (!std::isalnum(c) && ch != '-' && ch != '_')
      return "list \"" + std::string(name) + "\": a name of letters, digits, - and _ only";
  }
  return "";
}

// The list's saved search, none for a fixed list; false when there is no such list.
bool ReadList(Library::Store& store, const std::string& name, std::optional<std::string>& query) {
  Statement read = store.Prepare("SELECT query FROM lists WHERE name = ?");
  read.Bind(1, name);
  if (!read.Next()) return false;
  query.reset();
  if (!read.IsNull(0)) query = read.Text(0);
  return true;
}

// The lists a query's list: terms name, in any alternative.
std::vector<std::string> NamedLists(std::string_view text) {
  std::vector<std::string> names;
  ParsedQuery parsed = ParseQuery(text);
  for (const auto& terms : parsed.query.alternatives)
    for (const Term& term : terms)
      if (term.kind == TermKind::kList) names.push_back(term.text);
  return names;
}

}  // namespace

std::unordered_set<int64_t> ListSounds(Library::Store& store, const std::string& name,
                                       std::vector<std::string>& open) {
  if (std::find(open.begin(), open.end(), name) != open.end()) {
    std::string path;
    for (auto at = std::find(open.begin(), open.end(), name); at != open.end(); ++at) path += *at + " > ";
    throw QueryRefusal("list:" + name + ": the list names itself (" + path + name + ")");
  }
  std::optional<std::string> query;
  if (!ReadList(store, name, query)) throw QueryRefusal("list:" + name + ": no such list");
  std::unordered_set<int64_t> sounds;
  if (!query) {
    Statement members = store.Prepare("SELECT sound FROM list_sounds WHERE list = ?");
    members.Bind(1, name);
    while (members.Next()) sounds.insert(members.Int(0));
    return sounds;
  }
  open.push_back(name);
  try {
    for (int64_t key : MatchingKeys(store, *query, open)) sounds.insert(key);
  } catch (const QueryRefusal& refusal) {
    open.pop_back();
    std::string why = refusal.reason();
    // The innermost list at fault says so; the lists around it do not repeat it.
    if (why.rfind("list:", 0) == 0) throw;
    throw QueryRefusal("list:" + name + ": its search " + why);
  }
  open.pop_back();
  return sounds;
}

std::string Library::SaveSearch(std::string_view typed, std::string_view query) {
  std::string name = LowerCase(typed);
  if (std::string problem = CheckListName(name); !problem.empty()) return problem;
  ParsedQuery parsed = ParseQuery(query);
  if (!parsed.ok()) return "query: " + parsed.error;
  if (parsed.query.alternatives.empty()) return "a saved search needs a query (every sound is no list)";
  // One change: the search is kept only when it can be evaluated as it now stands.
  return JournalChange(*store_, "list save", [&](JournalNote& note) -> std::string {
    note.what = "saved list " + name + ": " + std::string(query);
    std::optional<std::string> existing;
    if (ReadList(*store_, name, existing) && !existing)
      return "list " + name + " is a fixed list; delete it first to keep a search under its name";
    Statement put = store_->Prepare("INSERT OR REPLACE INTO lists(name, query) VALUES (?, ?)");
    put.Bind(1, name).Bind(2, query);
    store_->Check(put.Run());
    try {
      std::vector<std::string> open;
      ListSounds(*store_, name, open);
    } catch (const QueryRefusal& refusal) {
      return refusal.reason();
    }
    return "";
  });
}

std::string Library::AddToList(std::string_view typed, const std::vector<SoundId>& ids) {
  std::string name = LowerCase(typed);
  if (std::string problem = CheckListName(name); !problem.empty()) return problem;
  // One change for the list and all its new sounds.
  return JournalChange(*store_, "list add", [&](JournalNote& note) -> std::string {
    note.what = "added " + std::to_string(ids.size()) + (ids.size() == 1 ? " sound" : " sounds") +
                " to list " + name;
    note.sounds = static_cast<int>(ids.size());
    std::optional<std::string> query;
    if (ReadList(*store_, name, query) && query)
      return "list " + name + " is a saved search; its sounds are what it matches";
    Statement make = store_->Prepare("INSERT OR IGNORE INTO lists(name, query) VALUES (?, NULL)");
    make.Bind(1, name);
    store_->Check(make.Run());
    Statement exists = store_->Prepare("SELECT 1 FROM sounds WHERE id = ?");
    Statement put = store_->Prepare(
        "INSERT OR IGNORE INTO list_sounds(list, sound, position) "
        "VALUES (?1, ?2, (SELECT coalesce(max(position), 0) + 1 FROM list_sounds WHERE list = ?1))");
    for (SoundId id : ids) {
      exists.Bind(1, RowKeyOf(id));
      bool found = exists.Next();
      exists.Reset();
      if (!found) return "no sound " + SoundIdHex(id);
      put.Bind(1, name).Bind(2, RowKeyOf(id));
      store_->Check(put.Run());
    }
    return "";
  });
}

std::string Library::DeleteList(std::string_view typed) {
  std::string name = LowerCase(typed);
  return JournalChange(*store_, "list delete", [&](JournalNote& note) -> std::string {
    note.what = "deleted list " + name;
    std::optional<std::string> query;
    if (!ReadList(*store_, name, query)) return "no list " + name;
    Statement searches = store_->Prepare("SELECT name, query FROM lists WHERE query IS NOT NULL");
    while (searches.Next()) {
      std::vector<std::string> named = NamedLists(searches.Text(1));
      if (searches.Text(0) != name && std::find(named.begin(), named.end(), name) != named.end())
        return "list " + name + " is named by list " + searches.Text(0) + "; change or delete that first";
    }
    Statement members = store_->Prepare("DELETE FROM list_sounds WHERE list = ?");
    members.Bind(1, name);
    store_->Check(members.Run());
    Statement list = store_->Prepare("DELETE FROM lists WHERE name = ?");
    list.Bind(1, name);
    store_->Check(list.Run());
    return "";
  });
}

std::vector<SoundList> Library::Lists(std::string& error) {
  std::vector<SoundList> lists;
  try {
    Statement all = store_->Prepare(
        "SELECT l.name, l.query, (SELECT count(*) FROM list_sounds m WHERE m.list = l.name) "
        "FROM lists l ORDER BY l.name");
    while (all.Next()) {
      SoundList list;
      list.name = all.Text(0);
      if (!all.IsNull(1)) list.query = all.Text(1);
      list.sounds = static_cast<int>(all.Int(2));
      lists.push_back(std::move(list));
    }
  } catch (const StoreFailure& failure) {
    error = failure.what();
    lists.clear();
  }
  return lists;
}

}  // namespace library
