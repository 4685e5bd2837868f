#pragma once
// What the library browser shows, apart from the screen: the search line, the matching sounds
// (the last good list when a query has an error), the bar and the first row in view, and the
// marked sounds, which stay marked while the search changes. Of the matches only a window is
// read: the first ones, or after End the last ones; the bar and the rows count in the whole list.
#include <algorithm>
#include <string>
#include <vector>

#include "library/library.h"

class BrowserList {
 public:
  // Sounds fetched per search: two screens' worth (of the standard screen's 13 lines, more on a
  // taller list), so that a typed letter costs little; the fetch doubles whenever the bar nears
  // the end of those fetched. End fetches as many of the last ones, and doubles them as the bar
  // goes up.
  static constexpr int kFirstFetch = 28;
  // Near duplicates (F6) are read whole: the library holds at most this many sounds in practice.
  static constexpr int kEveryMatch = 10'000'000;

  BrowserList(library::Library& library, int visible_rows);

  // The search line; setting it runs the search at once. `keep_bar`: the bar stays on its sound
  // where the new search lists it among the first read (else it goes to the first).
  const std::string& query() const { return query_; }
  void SetQuery(std::string query, bool keep_bar = false);
  // Runs the search line again (after a tag, favourite or hide), keeping the bar on the same
  // sound where it is still listed.
  void Refresh();
  // The one-line reason the search line's query was refused; "" when it ran.
  const std::string& error() const { return error_; }
  // Near duplicates: only sounds within `by_parameters` of the like: sound are listed, or
  // within `by_sound` where like: ordered them by sound (a negative value lists every match);
  // the next SetQuery ends it.
  void SetWithin(double by_parameters, double by_sound);
  double within() const { return within_; }
  // What the search said beside its rows (like: ordered some by parameters), or "".
  const std::string& notice() const { return notice_; }
  // The first rows, which like: ordered by sound.
  size_t by_sound() const { return by_sound_; }

  // The row at `index` of the whole list; null outside the window read.
  const library::SoundRow* RowAt(int index) const;
  // The sounds listed: every match (the near duplicates read so far, under F6).
  int64_t listed() const { return total_; }
  // True when more match than have been read (under F6 more near duplicates may follow, and
  // listed() counts only those read).
  bool more() const { return more_; }
  // True when the list orders by likeness (each row has its distance).
  bool by_likeness() const { return by_likeness_; }
  int bar() const { return bar_; }
  int top() const { return top_; }
  int visible_rows() const { return visible_rows_; }
  // A list of another height (the display's size changed): the bar stays on its sound, in view.
  void SetVisibleRows(int visible_rows);
  const library::SoundRow* Current() const;
  // Moves the bar by an arrow, page, Home or End key; false for any other key.
  bool MoveBar(int key_code);

  // Tab: marks or unmarks the sound under the bar and moves down.
  void ToggleMark();
  bool IsMarked(library::SoundId id) const;
  // In the order they were marked.
  const std::vector<library::SoundRow>& marked() const { return marked_; }
  // The marked sounds that are not among the rows read for the search line (earlier searches,
  // hidden since): the actions still reach them.
  int marked_off_list() const { return marked_off_list_; }
  void ClearMarks();
  // Puts the bar on the sound when it is listed; false when it is not.
  bool PutBarOn(library::SoundId id);
  // The marked sounds, or the one under the bar when none is marked (none in an empty list).
  std::vector<library::SoundRow> Targets() const;

  int64_t library_sounds() const { return library_sounds_; }

 private:
  // The first `limit` matches (Run) or the last (RunFromEnd) into the window.
  void Run(int limit);
  void RunFromEnd(int limit);
  bool Take(library::SearchResult result, int limit, bool from_end);
  int Count() const { return static_cast<int>(total_); }
  int WindowEnd() const { return offset_ + static_cast<int>(rows_.size()); }
  void KeepBarInView();
  void FetchMoreWhenNeeded();
  void CountMarkedOffList();
  int FirstFetch() const { return std::max(kFirstFetch, 2 * visible_rows_ + 2); }

  library::Library& library_;
  int visible_rows_;
  std::string query_;
  std::string error_;
  double within_ = -1, within_by_sound_ = -1;
  std::string notice_;
  size_t by_sound_ = 0;
  std::vector<library::SoundRow> rows_;
  int offset_ = 0;  // the index of rows_[0] in the whole list
  int64_t total_ = 0;
  bool more_ = false;
  bool by_likeness_ = false;
  int fetched_ = kFirstFetch;
  int bar_ = 0, top_ = 0;
  std::vector<library::SoundRow> marked_;
  int marked_off_list_ = 0;
  int64_t library_sounds_ = 0;
};
