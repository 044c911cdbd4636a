// A small stand-in for the catalog browser and online client functions that
// the application services call, with the contract the services rely on,
// until the browser and the online client are built. Tests set the browser's
// selection and read back what was asked of it.
#pragma once

#include <string>
#include <vector>

namespace krbrowser::standin {

struct CatalogRecord {
  int id = 0;
  std::string title;
  int flags = 0;  // 0x40: a maker
  std::string url;
};

struct Selection {
  std::vector<CatalogRecord> path;  // outermost first; the last one is selected
  bool part = false;                // a catalog item with its data loaded
  int dbs = 0, ols = 0, dtid = 0, viewid = 0;
  int view3dss = -1;                // -1: no 3D view
  std::vector<std::string> values;  // "VAR<id>=<value>" items
  std::vector<std::string> options;  // "title=value" of the visible variables
  std::string data_file;             // data file name of the selected item
};

struct Calls {
  int show_cat_item = 0;
  int product_type = 0x20;
  int saved_online_status = 0;
  int parts_search_sum = -1, parts_search_page = -1;
  int local_searches = 0;
  int grid_rebuilds = 0;
  std::vector<std::string> dxf_in_paths;  // files handed to the DXF link
  int dxf_in_result = 0;                  // what the DXF link answers
  int link3d_frees = 0;
  // The main command window's calls into the browser's other windows.
  int set_parts = 0;            // KRSetPartsToCtl and its database-status form
  std::string set_parts_id;     // the parts ID of the last of them
  int menu_setups = 0;          // bxrInitMainMenu
  int user_menu_frees = 0;      // bxrFreeUserMenuCmdTable
  int user_menu_commands = 0;   // bxrDoUserMenuCmd
  int reselects = 0;            // bxrReselectCurParts
  int hotkey_fills = 0;         // bxrFillHotKeyCombo
  int parts_sent = 0;           // bxrSendCurPartToWindow
  int library_frees = 0;        // BxrEditLink_Free and BxrDxfLink_Free
  int documents = 0;            // bxrOpenSiryou
};

void SetSelection(const Selection& selection);
Calls& Record();
void Reset();

}  // namespace krbrowser::standin
