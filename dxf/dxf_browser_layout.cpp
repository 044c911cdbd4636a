/*
 * Keeps the browser's tree width and list height in a BrowserLayout and turns them into the five
 * pane rectangles. On each Resize the two sizes are scaled by the ratio of the new client size to
 * the previous one. After a splitter drag they are taken from the bar position instead. Start must
 * run first: it clears the previous size, so the first Resize keeps the start sizes. The free
 * functions give the drag limits, centre a window in an area, and load and store the sizes and the
 * view path in the browser's settings section.
 */
#include "dxf_browser_layout.h"

#include <climits>
#include <cstdint>

#include "bxrbase/strings.h"
#include "dxf_presets.h"
#include "bxrlayer/settings.h"
#include "bxrbase/geometry_records.h"

namespace krdxf {
namespace {

constexpr int kGap = 5;      // between a pane and a bar's middle on a size change
constexpr int kBarHalf = 4;  // half a bar's thickness on a size change

// value x now / before, in integer division, held within the int range.
int scaled(int value, int now, int before) {
  // The product is taken in 64 bits so large sizes cannot overflow; for example, tree 300 with
  // width going from 800 to 1200 gives 1200*300/800 = 450, and the truncating division can drift a
  // pixel over repeated resizes.
  const int64_t v = static_cast<int64_t>(now) * value / before;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace

void BrowserLayout::Start(int stored_tree, int stored_list, int width, int height) {
  // A stored width of 0 with a 900-wide client gives a tree of 300.
  tree_ = stored_tree < 1 ? width / 3 : stored_tree;
  list_ = stored_list < 1 ? height / 4 : stored_list;
  // A zero previous size makes the next Resize skip scaling.
  last_width_ = last_height_ = 0;
}

BrowserPanes BrowserLayout::Resize(int width, int height) {
  // Scaling is skipped while the previous size is 0, which also keeps `scaled` from dividing by
  // zero.
  if (last_width_ != 0) tree_ = scaled(tree_, width, last_width_);
  if (last_height_ != 0) list_ = scaled(list_, height, last_height_);
  last_width_ = width;
  last_height_ = height;
  const int t = tree_, l = list_, w = width, h = height;
  BrowserPanes p;
  // Example: t=300, l=200, w=1200, h=800 give tree {0,0,295,800}, list {305,0,890,195} and preview
  // {305,205,890,595}.
  p.tree = {0, 0, t - kGap, h};
  p.list = {t + kGap, 0, w - t - kGap, l - kGap};
  p.preview = {t + kGap, l + kGap, w - t - kGap, h - l - kGap};
  p.bar_v = {t - kBarHalf, 0, 2 * kBarHalf, h};
  p.bar_h = {t + kBarHalf, l - kBarHalf, w - t - kBarHalf, 2 * kBarHalf};
  return p;
}

BrowserPanes BrowserLayout::AfterDrag(int bar_left, int bar_top, int width, int height,
                                      int frame_x, int frame_y) {
  tree_ = bar_left;
  list_ = bar_top;
  // A frame size of 4 gives a 6-pixel bar; here the tree ends exactly at the bar, with no kGap.
  const int cx = bxrdoubletoint(frame_x * 1.5), cy = bxrdoubletoint(frame_y * 1.5);
  const int t = tree_, l = list_, w = width, h = height;
  BrowserPanes p;
  p.tree = {0, 0, t, h};
  p.list = {t + cx, 0, w - cx - t, l};
  p.preview = {t + cx, l + cy, w - cx - t, h - cy - l};
  p.bar_v = {t, 0, cx, h};
  p.bar_h = {t, l, w - cx - t, cy};
  return p;
}

BrowserEdges BrowserDragLimit(int width, int height) {
  // An 800x600 client gives {30,30,740,485}.
  return {30, 30, width - 60, height - 115};
}

BrowserPlace CentredInArea(const BrowserEdges& area, int width, int height) {
  // The difference is taken in 64 bits; a window larger than the area gets a negative offset, so
  // it starts before the area's left or top edge.
  const int64_t x = area.left + (static_cast<int64_t>(area.right) - area.left - width) / 2;
  const int64_t y = area.top + (static_cast<int64_t>(area.bottom) - area.top - height) / 2;
  return {static_cast<int>(x), static_cast<int>(y), width, height};
}

BrowserSettings LoadBrowserSettings() {
  BrowserSettings s;
  char path[kViewPathSize] = {};
  // The path is copied only on a positive read length; otherwise view_path stays empty.
  if (bxrReadSettingofStr(kBrowserSection, "VIEWPATH", path, sizeof path - 1) > 0)
    bxr_strncpy(s.view_path, path, sizeof s.view_path);
  ReadDxfWord(kBrowserSection, "TREEVIEW_WIDTH", &s.tree_width);
  ReadDxfWord(kBrowserSection, "FILEVIEW_HEIGHT", &s.list_height);
  return s;
}

void StoreBrowserSettings(const char* view_path, int tree_width, int list_height) {
  if (!bxrIsStrNullSpace(view_path)) bxrWriteSettingofStr(kBrowserSection, "VIEWPATH", view_path);
  WriteDxfWord(kBrowserSection, "TREEVIEW_WIDTH", tree_width);
  WriteDxfWord(kBrowserSection, "FILEVIEW_HEIGHT", list_height);
}

}  // namespace krdxf
