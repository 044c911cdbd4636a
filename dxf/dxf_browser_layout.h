// The DXF browser window without the platform: where the folder tree, the
// file list, the preview panel and the two splitter bars go on a size change
// and after a splitter drag, the limits of a drag, the centred place of the
// window, and the sizes and start folder kept in the settings store.
#pragma once

#include <cstdint>

namespace krdxf {

// A window's place: origin and size as given to a move.
struct BrowserPlace {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const BrowserPlace&) const = default;
};

struct BrowserPanes {
  BrowserPlace tree;     // folder tree
  BrowserPlace list;     // file list
  BrowserPlace preview;  // import preview panel
  BrowserPlace bar_v;    // splitter between the tree and the right side
  BrowserPlace bar_h;    // splitter between the file list and the preview
  bool operator==(const BrowserPanes&) const = default;
};

// Edges as in a window rectangle.
struct BrowserEdges {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const BrowserEdges&) const = default;
};

// The tree width and list height of a browser between size changes.
class BrowserLayout {
 public:
  // At creation: the stored sizes, a tree width below 1 replaced by a third
  // of the client width and a list height below 1 by a quarter of the client
  // height; no client size is known yet.
  void Start(int stored_tree, int stored_list, int width, int height);

  // A size change to a client area of width x height: the tree and the list
  // follow the client area from the previous size (when one is known and
  // not 0), which the new size then becomes.
  BrowserPanes Resize(int width, int height);

  // After a splitter drag: the tree ends at the vertical bar's left edge and
  // the list at the horizontal bar's top edge; the bars are the system's
  // window frame sizes x 1.5 thick. The previous client size stays.
  BrowserPanes AfterDrag(int bar_left, int bar_top, int width, int height, int frame_x,
                         int frame_y);

  int tree_width() const { return tree_; }
  int list_height() const { return list_; }

 private:
  int tree_ = 0, list_ = 0;
  int last_width_ = 0, last_height_ = 0;
};

// The limits of a splitter drag: the client area less 30 pixels at the top,
// 115 at the bottom, 30 on the left and 60 on the right.
BrowserEdges BrowserDragLimit(int width, int height);

// The origin that centres a window of width x height in `area` (the
// parent's client area, or the desktop work area).
BrowserPlace CentredInArea(const BrowserEdges& area, int width, int height);

// Section and keys of the browser's settings.
constexpr const char* kBrowserSection = "DXFSET";
constexpr int kViewPathSize = 256;  // at most 255 characters

struct BrowserSettings {
  char view_path[kViewPathSize] = {};
  int32_t tree_width = 0;   // below 1: a third of the client width
  int32_t list_height = 0;  // below 1: a quarter of the client height
};

// What the store holds ("VIEWPATH", "TREEVIEW_WIDTH", "FILEVIEW_HEIGHT");
// missing values stay empty and 0.
BrowserSettings LoadBrowserSettings();
// Stores the sizes, and the start folder when it is not blank (a browser
// that previewed nothing keeps the stored one).
void StoreBrowserSettings(const char* view_path, int tree_width, int list_height);

}  // namespace krdxf
