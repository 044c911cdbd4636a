// A small stand-in for the catalog browser's windows that are not built yet,
// with the contract the rest of the browser and the application services
// rely on. Tests set what those windows would show (the variable grid's
// values, the model name, the option texts) and read back what was asked of
// them.
#pragma once

#include <string>
#include <vector>

namespace krbrowser::standin {

// One editable value of the variable grid.
struct VarValue {
  int id = 0;
  std::string value;
};

struct Selection {
  std::vector<VarValue> values;      // editable values of the variable grid
  std::string model_name;
  std::vector<std::string> options;  // "title=value" of the visible variables
};

struct Calls {
  int product_type = 0x20;
  int saved_online_status = 0;
  int parts_search_sum = -1, parts_search_page = -1;
  int local_searches = 0;
  int grid_rebuilds = 0;
  std::vector<std::string> dxf_in_paths;  // files handed to the DXF link
  int dxf_in_result = 0;                  // what the DXF link answers
  int link3d_frees = 0;
  // The main command window's calls into the browser's other windows.
  int menu_setups = 0;          // bxrInitMainMenu
  int user_menu_frees = 0;      // bxrFreeUserMenuCmdTable
  int user_menu_commands = 0;   // bxrDoUserMenuCmd
  int hotkey_fills = 0;         // bxrFillHotKeyCombo
  int parts_sent = 0;           // bxrSendCurPartToWindow
  int library_frees = 0;        // BxrEditLink_Free and BxrDxfLink_Free
  int documents = 0;            // bxrOpenSiryou
};

void SetSelection(const Selection& selection);
Calls& Record();
void Reset();

}  // namespace krbrowser::standin
