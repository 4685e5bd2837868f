#include "ui/list_movement.h"

#include "ui/key_codes.h"

namespace ui {

int MoveInList(int index, int count, int key_code, ListEnds ends) {
  if (count <= 0) return index;
  const int last = count - 1;
  const bool wrap = ends == ListEnds::kWrap;
  switch (key_code) {
    case key::kUp: return index > 0 ? index - 1 : (wrap ? last : 0);
    case key::kDown: return index < last ? index + 1 : (wrap ? 0 : last);
    case key::kHome: return 0;
    case key::kEnd: return last;
    default: return index;
  }
}

}  // namespace ui
