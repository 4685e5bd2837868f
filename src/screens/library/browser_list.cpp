#include "screens/library/browser_list.h"

#include <algorithm>
#include <unordered_set>

#include "library/query.h"
#include "ui/key_codes.h"
#include "ui/list_movement.h"

BrowserList::BrowserList(library::Library& library, int visible_rows)
    : library_(library), visible_rows_(std::max(1, visible_rows)) {
  library_sounds_ = library_.SoundCount();
  Run(FirstFetch());
}

void BrowserList::SetVisibleRows(int visible_rows) {
  visible_rows_ = std::max(1, visible_rows);
  if (offset_ == 0 && fetched_ < FirstFetch() && more_) Run(FirstFetch());
  FetchMoreWhenNeeded();
  KeepBarInView();
}

void BrowserList::SetQuery(std::string query, bool keep_bar) {
  library::SoundId kept = keep_bar && Current() ? Current()->id : 0;
  query_ = std::move(query);
  within_ = -1;
  fetched_ = FirstFetch();
  bar_ = top_ = 0;
  Run(fetched_);
  if (kept != 0) PutBarOn(kept);
}

void BrowserList::SetWithin(double by_parameters, double by_sound) {
  within_ = by_parameters;
  within_by_sound_ = by_sound;
  bar_ = top_ = 0;
  Run(fetched_);
}

void BrowserList::Refresh() {
  library::SoundId kept = Current() ? Current()->id : 0;
  int old_bar = bar_;
  library_sounds_ = library_.SoundCount();
  if (offset_ > 0) RunFromEnd(static_cast<int>(rows_.size()));
  else Run(std::max(fetched_, bar_ + 1));
  if (!PutBarOn(kept)) bar_ = std::min(old_bar, std::max(0, Count() - 1));
  // A marked sound keeps its mark with its new tags and flags.
  for (library::SoundRow& mark : marked_)
    if (std::optional<library::SoundRow> row = library_.Row(mark.id)) mark = *row;
  FetchMoreWhenNeeded();
  KeepBarInView();
}

bool BrowserList::PutBarOn(library::SoundId id) {
  auto at = std::find_if(rows_.begin(), rows_.end(),
                         [&](const library::SoundRow& row) { return row.id == id; });
  if (at == rows_.end()) return false;
  bar_ = offset_ + static_cast<int>(at - rows_.begin());
  KeepBarInView();
  return true;
}

void BrowserList::ClearMarks() {
  marked_.clear();
  marked_off_list_ = 0;
}

void BrowserList::CountMarkedOffList() {
  marked_off_list_ = 0;
  if (marked_.empty()) return;
  std::unordered_set<library::SoundId> listed;
  for (const library::SoundRow& row : rows_) listed.insert(row.id);
  for (const library::SoundRow& mark : marked_)
    if (!listed.contains(mark.id)) ++marked_off_list_;
}

bool BrowserList::Take(library::SearchResult result, int limit, bool from_end) {
  if (!result.ok()) {
    error_ = result.error;
    return false;  // the last good list stays
  }
  error_.clear();
  notice_ = std::move(result.notice);
  by_likeness_ = library::ParseQuery(query_).query.Like() != nullptr;
  total_ = result.total;
  by_sound_ = std::min(result.by_sound, result.rows.size());
  if (within_ >= 0) {
    // Near duplicates are those within the distance: how many there are shows as they are read.
    more_ = static_cast<int>(result.rows.size()) > limit;
    if (more_) result.rows.resize(static_cast<size_t>(limit));
    by_sound_ = std::min(by_sound_, result.rows.size());
    std::vector<library::SoundRow> near;
    size_t near_by_sound = 0;
    bool last_near = false;
    for (size_t i = 0; i < result.rows.size(); ++i) {
      last_near = result.rows[i].distance <= (i < by_sound_ ? within_by_sound_ : within_);
      if (!last_near) continue;
      if (i < by_sound_) ++near_by_sound;
      near.push_back(std::move(result.rows[i]));
    }
    // The last one fetched still near: there may be more.
    more_ = more_ && last_near;
    by_sound_ = near_by_sound;
    result.rows = std::move(near);
    total_ = static_cast<int64_t>(result.rows.size());
  }
  rows_ = std::move(result.rows);
  offset_ = from_end ? static_cast<int>(total_) - static_cast<int>(rows_.size()) : 0;
  if (from_end) {
    more_ = false;  // nothing follows the last ones
  } else {
    fetched_ = limit;
    if (within_ < 0) more_ = static_cast<int64_t>(rows_.size()) < total_;
  }
  CountMarkedOffList();
  bar_ = std::min(bar_, std::max(0, Count() - 1));
  KeepBarInView();
  return true;
}

void BrowserList::Run(int limit) {
  // Under F6 one more than asked tells whether more may follow.
  Take(library_.Search(query_, within_ >= 0 ? limit + 1 : limit), limit, false);
}

void BrowserList::RunFromEnd(int limit) {
  Take(library_.Search(query_, limit, true), limit, true);
}

const library::SoundRow* BrowserList::RowAt(int index) const {
  if (index < offset_ || index >= WindowEnd()) return nullptr;
  return &rows_[static_cast<size_t>(index - offset_)];
}

const library::SoundRow* BrowserList::Current() const { return RowAt(bar_); }

bool BrowserList::MoveBar(int key_code) {
  int count = Count();
  int moved = bar_;
  switch (key_code) {
    case key::kPgUp: moved = std::max(0, bar_ - visible_rows_); break;
    case key::kPgDn: moved = std::min(count - 1, bar_ + visible_rows_); break;
    case key::kUp: case key::kDown: case key::kHome:
      moved = ui::MoveInList(bar_, count, key_code, ui::ListEnds::kStop);
      break;
    case key::kEnd:
      // End reaches the last match, not only the last one read: the last ones are read.
      if (within_ >= 0 && more_) {
        Run(kEveryMatch);
        count = Count();
      } else if (WindowEnd() < count) {
        RunFromEnd(FirstFetch());
      }
      moved = std::max(0, count - 1);
      break;
    default: return false;
  }
  bar_ = std::max(0, moved);
  FetchMoreWhenNeeded();
  KeepBarInView();
  return true;
}

void BrowserList::FetchMoreWhenNeeded() {
  const int bar = bar_;
  if (offset_ > 0 && bar_ - visible_rows_ < offset_) {
    // Above the last ones read: the first ones again near the top, else twice as many last ones.
    if (bar_ < FirstFetch()) {
      fetched_ = FirstFetch();
      Run(std::max(fetched_, bar_ + visible_rows_ + 1));
    } else {
      int wanted = std::max(2 * static_cast<int>(rows_.size()), WindowEnd() - bar_ + 2 * visible_rows_);
      RunFromEnd(std::min(wanted, Count()));
    }
  } else if (offset_ == 0 && more_ && bar_ + visible_rows_ >= WindowEnd()) {
    Run(std::max(fetched_ * 2, bar_ + 2 * visible_rows_));
  }
  bar_ = std::min(bar, std::max(0, Count() - 1));
}

void BrowserList::KeepBarInView() {
  if (bar_ < top_) top_ = bar_;
  if (bar_ >= top_ + visible_rows_) top_ = bar_ - visible_rows_ + 1;
  top_ = std::max(0, std::min(top_, std::max(0, Count() - visible_rows_)));
}

void BrowserList::ToggleMark() {
  const library::SoundRow* current = Current();
  if (current == nullptr) return;
  auto at = std::find_if(marked_.begin(), marked_.end(),
                         [&](const library::SoundRow& row) { return row.id == current->id; });
  if (at != marked_.end()) marked_.erase(at);
  else marked_.push_back(*current);
  CountMarkedOffList();
  MoveBar(key::kDown);
}

bool BrowserList::IsMarked(library::SoundId id) const {
  return std::any_of(marked_.begin(), marked_.end(),
                     [&](const library::SoundRow& row) { return row.id == id; });
}

std::vector<library::SoundRow> BrowserList::Targets() const {
  if (!marked_.empty()) return marked_;
  if (const library::SoundRow* current = Current()) return {*current};
  return {};
}
