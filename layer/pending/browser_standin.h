// A small stand-in for the catalog browser's windows that are not built yet,
// with the contract the rest of the browser and the application services
// rely on. Tests set a catalog path to show selected and read back what was
// asked of those windows.
#pragma once

#include <string>
#include <vector>

namespace krbrowser::standin {

// One catalog item of a selected path.
struct CatalogRecord {
  int id = 0;
  std::string title;
  int flags = 0;    // ATTR bits besides live and displayed; 0x40: a maker
  std::string url;  // a catalog page exists (LSUM 1) when not empty
};

struct Selection {
  // Shown selected, outermost first, in the tree of a hidden catalog dialog
  // of the stand-in's own (the catalog dialog holder names it).
  std::vector<CatalogRecord> path;
  bool part = true;  // kept for callers: the selection is a data item
};

struct Calls {
  int product_type = 0x20;
  int saved_online_status = 0;
  // The main command window's calls into the browser's other windows.
  int parts_sent = 0;           // bxrSendCurPartToWindow
};

void SetSelection(const Selection& selection);
Calls& Record();
void Reset();

}  // namespace krbrowser::standin
