// The host menu's trimming and item states, over a small menu interface: the
// Windows menu bar implements it for the browser, the in-memory model below
// for the tests. Items are named by command id; the rules decide which items
// go and which state each gets from an input record the browser fills.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace krbrowser::menu {

// Item states: enabled, grayed, checked, checked and grayed.
constexpr int kEnabled = 0;
constexpr int kGrayed = 3;
constexpr int kChecked = 8;
constexpr int kCheckedGrayed = 11;

// Command ids of the host menu that the rules name.
enum Command : int {
  kRecentDb1 = 24833,  // the current database folder entry
  kRecentDb2 = 24834,
  kRecentDb5 = 24837,
  kOpenDb = 40020,
  kVersion = 40024,
  kOnline = 40025,
  kOnlineProperty = 40026,
  kDataEdit = 40027,
  kDrawEdit = 40028,
  kDxfOut = 40029,
  kManual = 40030,
  kDocuments = 40031,
  kCatCopy = 40032,
  kCatCut = 40033,
  kCatPaste = 40034,
  kCatDelete = 40035,
  kLtColor = 40036,
  kDrawManage = 40037,
  kCatNewChild = 40039,
  kCatRename = 40040,
  kCatNewAfter = 40042,
  kCatClearData = 40043,
  kCatImport = 40044,
  kCatExport = 40045,
  kDxfIn = 40046,
  kDbSwitch = 40047,
  kCatUp = 40048,
  kCatDown = 40049,
  kSingleExpand = 40054,
  kDraw3dEdit = 40055,
  kInfo = 40057,
  kIgesOut = 40063,
  kStepOut = 40064,
};

// What the rules do to a menu bar. Positions count top-level menus from 0;
// an index counts the items of one top-level menu.
class MenuBar {
 public:
  virtual ~MenuBar() = default;
  virtual int TopCount() const = 0;
  // Position of the top-level menu that holds the command, -1 when none.
  virtual int TopOf(int id) const = 0;
  // Deletes the first item with the command; false when there is none.
  virtual bool Remove(int id) = 0;
  // Deletes the top-level menu at the position with its submenu.
  virtual void RemoveTop(int pos) = 0;
  virtual int ItemCount(int pos) const = 0;
  virtual bool IsSeparator(int pos, int index) const = 0;
  virtual void RemoveAt(int pos, int index) = 0;
  // The item's text; false when the command is not in the menu.
  virtual bool Text(int id, std::string* text) const = 0;
  // Inserts a text item in front of the item `before`; false when that is
  // missing.
  virtual bool InsertBefore(int before, int id, const std::string& text) = 0;
  // Inserts an empty top-level menu at the position.
  virtual void InsertTop(int pos, int id, unsigned type, const std::string& title) = 0;
  // Inserts a grayed text item at `index` of the top-level menu at `pos`;
  // false when there is no submenu at that position.
  virtual bool InsertItem(int pos, int index, int id, unsigned type, const std::string& title) = 0;
  // Replaces the item's whole state; a missing item is left alone.
  virtual void SetState(int id, int state) = 0;
};

// The menu model: top-level menus of items; a separator has id 0.
struct Item {
  int id = 0;
  std::string text;
  bool separator = false;
  int state = kEnabled;
  unsigned type = 0;
};
struct Top {
  int id = 0;  // a popup's own id (user menus), 0 for the browser's
  std::string title;
  std::vector<Item> items;
};

class MenuModel : public MenuBar {
 public:
  std::vector<Top> tops;

  int TopCount() const override;
  int TopOf(int id) const override;
  bool Remove(int id) override;
  void RemoveTop(int pos) override;
  int ItemCount(int pos) const override;
  bool IsSeparator(int pos, int index) const override;
  void RemoveAt(int pos, int index) override;
  bool Text(int id, std::string* text) const override;
  bool InsertBefore(int before, int id, const std::string& text) override;
  void InsertTop(int pos, int id, unsigned type, const std::string& title) override;
  bool InsertItem(int pos, int index, int id, unsigned type, const std::string& title) override;
  void SetState(int id, int state) override;
  // The item with the command, null when missing.
  const Item* Find(int id) const;
};

// What the trimming depends on, read once per attachment.
struct TrimInput {
  bool dxf_import = false;       // FUNC/DXF_IM
  bool dxf_export = false;       // FUNC/DXF_EX with edit-right flag 2 clear
  bool catalog_import = false;   // FUNC/KESTREL_IM
  bool catalog_export = false;   // FUNC/KESTREL_EX
  bool editing = false;          // FUNC/EDIT with edit-right flag 1 clear
  bool lib3d_present = false;    // SET/DLL_3D names a file of the application folder
  bool view3d_allowed = false;   // FUNC/VIEW3D and the edition's 3D bit
  bool view3d_switch = false;    // FUNC/VIEW3D non-zero
  bool iges_export = false;      // FUNC/IGES_EX
  bool step_export = false;      // FUNC/STEP_EX
  bool online_switch = false;    // FUNC/ONLINE
  bool internet_bound = false;   // the internet library is loaded
  int product_type = 0;          // product type flags
  int app_type = 0;
  int app_code = 0;
  int product_code = 0;          // server product type online, application code offline
  bool excmd3d_named = false;    // an external 3D command library is named
};

// Steps 2 to 11 of the trimming (the user menu commands are inserted before
// by the caller). Returns true when editing is off: the caller then updates
// the user-database button and calls the user-database menu rule.
bool TrimMainMenu(MenuBar& bar, const TrimInput& in);

// In the top-level menu at `pos`, deletes every separator that follows
// another separator.
void DeleteDoubleSeparators(MenuBar& bar, int pos);

// The captions of the manual and documents items while they are out of the
// menu.
struct HelpCaptions {
  std::string manual;
  std::string documents;
};
// Takes both help items out and puts back those that can be opened, in front
// of the version item.
void SetHelpItems(MenuBar& bar, HelpCaptions* keep, bool manual, bool documents);

// What the item states depend on, read each time a menu opens.
struct StateInput {
  int status = 0;                // online status: 1 online, 0 offline, other: only 40054
  bool single_expand = false;
  int app_code = 0;
  int app_type = 0;
  int product_type = 0;
  int db_status = 0;             // 1: user database
  bool online_edit_right = false;
  bool online_new_right = false;
  bool catalog_exists = false;
  bool catalog_edit = false;     // catalog editing allowed
  bool selected = false;         // a catalog entry is selected
  bool selected_data = false;    // ... and it is a data item
  bool data_file_exists = false; // ... and its data file can be opened
  bool pasteable = false;        // the catalog clipboard can be pasted
  bool has_rows = false;         // the current parts data has parts rows
  bool prev_sibling = false;
  bool next_sibling = false;
};

struct StateResult {
  std::vector<std::pair<int, int>> states;  // (command, state) in order
  int user_state = -1;      // state for the user menu commands, -1: untouched
  bool user_online = false;
  int help = -1;            // help items: 1 online, 0 offline, -1 untouched
  int edit_a = -1;          // editor items (a, b), -1: untouched
  int edit_b = -1;
};
StateResult MainMenuStates(const StateInput& in);

// Editor items for the states (a, b).
struct EditInput {
  bool editable_data = false;  // a data item is selected and catalog editing allowed
  bool data_loaded = false;
  bool has_draw_view = false;
  bool excmd3d_named = false;
};
std::vector<std::pair<int, int>> EditMenuStates(const EditInput& in, int a, int b);

}  // namespace krbrowser::menu
