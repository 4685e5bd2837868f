/*
 * Draws three rows of 16 cells, as wide as the audition's note box, so that either box fully
 * covers the other.
 */
#include "screens/editor/prophet_box.h"

#include "ui/kit.h"

void DrawProphetBox() {
  ui::PrintAt(kProphetBoxRow, kProphetBoxColumn, kProphetBoxAttribute,
              "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB");
  ui::PrintAt(kProphetBoxRow + 1, kProphetBoxColumn, kProphetBoxAttribute,
              "\xBA Prophet  600 \xBA");
  ui::PrintAt(kProphetBoxRow + 2, kProphetBoxColumn, kProphetBoxAttribute,
              "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC");
}
