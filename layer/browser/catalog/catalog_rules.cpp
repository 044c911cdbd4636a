// Rules of the catalog browser's selection.
#include "catalog_rules.h"

#include "catalog_fill.h"

namespace krbrowser {

// Bit 0x04 is tested first, so an item with both 0x04 and 0x08 follows only the parametric rule.
bool Enable3DCheckBox(uint32_t attr, int product, bool has_3d_data) {
  if (attr & 0x04) return (product & kProduct3DPara) != 0;
  if (attr & 0x08) return (product & kProduct3DNoPara) != 0 && has_3d_data;
  return false;
}

// A selected or focused item gets the highlight background, with highlight text only when shown
// with data, else grey; an unselected one shown without data uses the highlight colour as its
// text.
ItemColours TreeItemColours(bool shown, bool marked, bool data) {
  if (marked)
    return {shown && data ? SysColour::kHighlightText : SysColour::kGrayText,
            SysColour::kHighlight};
  return {shown && data ? SysColour::kWindowText : SysColour::kHighlight, SysColour::kWindow};
}

bool CatEditAllowed(int edit_right, int app_type, bool user_database) {
  // Bit 0x1 blocks editing even in application type 1.
  if (edit_right & 0x1) return false;
  return app_type == 1 || user_database;
}

int MakerIndex(const std::vector<PathItem>& path) {
  for (size_t i = 0; i < path.size(); ++i)
    if (path[i].has_record && path[i].maker) return static_cast<int>(i);
  return -1;
}

std::string JoinPathTitles(const std::vector<PathItem>& path, const char* separator,
                           bool exclude_maker, bool from_parent, int size) {
  const std::string sep = separator && *separator ? separator : ",";
  const int maker = MakerIndex(path);
  std::string text;
  // Titles are prepended, so a selection "Bolt" under "M6" gives "M6,Bolt".
  for (size_t i = from_parent ? 1 : 0; i < path.size(); ++i) {
    const PathItem& item = path[i];
    if (!item.has_record) break;
    const bool is_maker = static_cast<int>(i) == maker;
    if (is_maker && exclude_maker) break;
    std::string next = text.empty() ? item.title : item.title + sep + text;
    // A size of 0 or less always breaks here, so the result is empty.
    if (next.size() >= static_cast<size_t>(size > 0 ? size : 0)) break;
    text = std::move(next);
    // The maker's own title is kept, then the join stops.
    if (is_maker) break;
  }
  return text;
}

bool ClassTitle(const std::vector<PathItem>& path, std::string* title) {
  title->clear();
  if (path.empty()) return false;
  const int maker = MakerIndex(path);
  // Records must exist up to the item above the maker; with no maker only path[0] is checked.
  const size_t end = maker < 0 ? 0 : static_cast<size_t>(maker) + 1;
  for (size_t i = 0; i <= end && i < path.size(); ++i)
    if (!path[i].has_record) return false;
  if (maker < 0) {
    *title = path[0].title;
    return true;
  }
  // The maker is the last path item, so nothing stands above it.
  if (end >= path.size()) return false;  // the maker is top-level
  *title = path[end].title;
  return true;
}

}  // namespace krbrowser
