// Rules of the catalog browser's selection, without the platform: the 3D
// check box of a chosen item, the colours of tree items, whether catalogs may
// be edited, and the names taken from the path of the selected item.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace krbrowser {

// Whether the 3D check box is enabled for a data item with ATTR `attr`: a
// parametric item with product bit 0x1000; a ready-made item with bit 0x8000
// when the part has 3D data; never otherwise.
bool Enable3DCheckBox(uint32_t attr, int product, bool has_3d_data);

// System colours of a tree item.
enum class SysColour { kWindow, kWindowText, kHighlight, kHighlightText, kGrayText };
struct ItemColours {
  SysColour text;
  SysColour background;
  bool operator==(const ItemColours&) const = default;
};
// A tree item's colours: `shown` when its record and every ancestor's are
// shown, `marked` when it is selected or focused, `data` when its data exists.
ItemColours TreeItemColours(bool shown, bool marked, bool data);

// Whether catalog editing is allowed: never with edit right bit 0x1; always
// in application type 1; otherwise only on a user catalog database.
bool CatEditAllowed(int edit_right, int app_type, bool user_database);

// One item of the path from the selection up to the top level.
struct PathItem {
  bool has_record = true;
  std::string title;
  bool maker = false;  // ATTR 0x40
  int id = 0;
};

// The maker item: the first item from the selection (path[0]) upwards that
// is a maker; -1 when none.
int MakerIndex(const std::vector<PathItem>& path);

// The titles joined from the top down, starting at the selection (path[0])
// or its parent, stopping at an item without record, at the maker (before it
// when `exclude_maker`, else after it) and before a title that would make
// the text reach `size` bytes. The separator is "," when null or empty.
// Empty when nothing was written.
std::string JoinPathTitles(const std::vector<PathItem>& path, const char* separator,
                           bool exclude_maker, bool from_parent, int size);

// The class name: the title of the item directly above the maker item, the
// selection's own title when the path has no maker. False (and an empty
// text) when the maker is top-level or an item on the path has no record.
bool ClassTitle(const std::vector<PathItem>& path, std::string* title);

}  // namespace krbrowser
