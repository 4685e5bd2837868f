#pragma once
// The bar keys of every list the kit shows: Up and Down move one entry, Home and End jump to the
// first and the last. Lists differ only at their ends: a menu wraps round, a picker stops.
namespace ui {

enum class ListEnds { kWrap, kStop };

// The entry that `key_code` moves the bar to from `index` in a list of `count` entries; `index`
// itself for any other key (and for an empty list).
int MoveInList(int index, int count, int key_code, ListEnds ends);

}  // namespace ui
