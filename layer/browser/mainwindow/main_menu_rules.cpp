// The host menu's trimming and item state rules, and the in-memory menu.
#include "main_menu_rules.h"

#include <algorithm>
#include <initializer_list>

namespace krbrowser::menu {
namespace {

// True when bits 16 to 23 hold 8: 0x080123 gives true, 0x180000 gives 0x18 and false.
bool third_byte_is_8(int product_type) { return ((product_type >> 16) & 0xFF) == 8; }

// Each id goes to the bar's Remove separately; with MenuModel an absent id is passed over.
void remove_all(MenuBar& bar, std::initializer_list<int> ids) {
  for (int id : ids) bar.Remove(id);
}

// Appends (id, state) pairs in call order; setting an id twice adds a second pair.
struct States {
  StateResult* r;
  void set(int id, int state) const { r->states.emplace_back(id, state); }
  void set(std::initializer_list<int> ids, int state) const {
    for (int id : ids) set(id, state);
  }
  // The first recent-database item takes `current`, the rest `others`; the loop relies on
  // kRecentDb2 to kRecentDb5 being consecutive ids.
  void recent(int current, int others) const {
    set(kRecentDb1, current);
    for (int id = kRecentDb2; id <= kRecentDb5; ++id) set(id, others);
  }
};

}  // namespace

int MenuModel::TopCount() const { return static_cast<int>(tops.size()); }

// Separators are skipped so their id never matches; gives the first top-level position holding the
// id, or -1.
int MenuModel::TopOf(int id) const {
  for (size_t p = 0; p < tops.size(); ++p)
    for (const Item& item : tops[p].items)
      if (!item.separator && item.id == id) return static_cast<int>(p);
  return -1;
}

bool MenuModel::Remove(int id) {
  for (Top& top : tops)
    for (size_t i = 0; i < top.items.size(); ++i)
      if (!top.items[i].separator && top.items[i].id == id) {
        top.items.erase(top.items.begin() + static_cast<long>(i));
        return true;
      }
  return false;
}

void MenuModel::RemoveTop(int pos) {
  if (pos >= 0 && pos < TopCount()) tops.erase(tops.begin() + pos);
}

int MenuModel::ItemCount(int pos) const {
  return pos >= 0 && pos < TopCount() ? static_cast<int>(tops[static_cast<size_t>(pos)].items.size())
                                      : 0;
}

// An out-of-range top gives ItemCount 0, so the index check also covers a bad `pos`.
bool MenuModel::IsSeparator(int pos, int index) const {
  if (index < 0 || index >= ItemCount(pos)) return false;
  return tops[static_cast<size_t>(pos)].items[static_cast<size_t>(index)].separator;
}

void MenuModel::RemoveAt(int pos, int index) {
  if (index < 0 || index >= ItemCount(pos)) return;
  auto& items = tops[static_cast<size_t>(pos)].items;
  items.erase(items.begin() + index);
}

const Item* MenuModel::Find(int id) const {
  for (const Top& top : tops)
    for (const Item& item : top.items)
      if (!item.separator && item.id == id) return &item;
  return nullptr;
}

bool MenuModel::Text(int id, std::string* text) const {
  const Item* item = Find(id);
  if (!item) return false;
  *text = item->text;
  return true;
}

// The new item takes the place of `before` in its own top-level menu; its type and state stay at
// Item's defaults.
bool MenuModel::InsertBefore(int before, int id, const std::string& text) {
  for (Top& top : tops)
    for (size_t i = 0; i < top.items.size(); ++i)
      if (!top.items[i].separator && top.items[i].id == before) {
        Item item;
        item.id = id;
        item.text = text;
        top.items.insert(top.items.begin() + static_cast<long>(i), item);
        return true;
      }
  return false;
}

void MenuModel::InsertTop(int pos, int id, unsigned type, const std::string& title) {
  (void)type;
  Top top;
  top.id = id;
  top.title = title;
  if (pos < 0 || pos > TopCount()) pos = TopCount();
  tops.insert(tops.begin() + pos, top);
}

bool MenuModel::InsertItem(int pos, int index, int id, unsigned type, const std::string& title) {
  if (pos < 0 || pos >= TopCount()) return false;
  auto& items = tops[static_cast<size_t>(pos)].items;
  Item item;
  item.id = id;
  item.text = title;
  item.type = type;
  item.state = kGrayed;
  const size_t at = index < 0 || static_cast<size_t>(index) > items.size()
                        ? items.size()
                        : static_cast<size_t>(index);
  items.insert(items.begin() + static_cast<long>(at), item);
  return true;
}

void MenuModel::SetState(int id, int state) {
  for (Top& top : tops)
    for (Item& item : top.items)
      if (!item.separator && item.id == id) {
        item.state = state;
        return;
      }
}

namespace {
// Whether the top-level menu at `pos` holds an item other than a separator.
bool holds_items(const MenuBar& bar, int pos) {
  for (int i = 0; i < bar.ItemCount(pos); ++i)
    if (!bar.IsSeparator(pos, i)) return true;
  return false;
}
}  // namespace

// Returns true only when editing is off and the editing items were removed.
bool TrimMainMenu(MenuBar& bar, const TrimInput& in) {
  // The top-level menus that hold items now: one that the removals below
  // leave with separators only goes from the bar as well. A menu that came
  // empty (a user menu without commands) is not the trimming's to remove.
  std::vector<bool> filled;
  for (int pos = 0; pos < bar.TopCount(); ++pos) filled.push_back(holds_items(bar, pos));
  // Import and export of drawings and catalog data.
  if (!(in.dxf_import && in.editing)) bar.Remove(kDxfIn);
  if (!in.dxf_export) bar.Remove(kDxfOut);
  if (!(in.catalog_import && in.editing)) bar.Remove(kCatImport);
  if (!in.catalog_export) bar.Remove(kCatExport);
  // IGES and STEP need the 3D library and the 3D view.
  if (in.lib3d_present && in.view3d_allowed) {
    if (!in.iges_export) bar.Remove(kIgesOut);
    if (!in.step_export) bar.Remove(kStepOut);
  } else {
    remove_all(bar, {kIgesOut, kStepOut});
  }
  // The info item needs both the 3D library and the 3D view switch.
  if (!(in.lib3d_present && in.view3d_switch)) bar.Remove(kInfo);
  // Online.
  if (!in.online_switch || !in.internet_bound || !(in.product_type & 0x20))
    remove_all(bar, {kOnline, kOnlineProperty});
  else if (in.product_type & 0x200)
    bar.Remove(kOnlineProperty);
  // Editing: without it the editing menu goes, found by its data editor
  // item (user menus may stand at any position).
  bool editing_off = false;
  if (!in.editing) {
    // The holder is looked up before the removal, since afterwards the data editor item is gone
    // and TopOf would give -1.
    const int holder = bar.TopOf(kDataEdit);
    const bool found = bar.Remove(kDataEdit);
    remove_all(bar, {kDrawEdit, kDraw3dEdit, kDrawManage});
    if (found && holder >= 0) {
      bar.RemoveTop(holder);
      if (static_cast<size_t>(holder) < filled.size()) filled.erase(filled.begin() + holder);
    }
    editing_off = true;
  } else if (third_byte_is_8(in.product_type) && in.app_type != 1) {
    // Editing on, bits 16 to 23 equal to 8 and another application type: the editing items go,
    // their menu staying unless left with separators only.
    remove_all(bar, {kDataEdit, kDrawEdit, kDraw3dEdit, kDrawManage});
  } else if (!in.excmd3d_named) {
    bar.Remove(kDraw3dEdit);
  }
  if (in.app_type != 1) bar.Remove(kCatCut);
  if (in.app_code & 0x10) bar.Remove(kOpenDb);
  const int pc = in.product_code;
  if ((pc & (0x1000 | 0x8000)) && !(pc & 0x2000)) bar.Remove(kLtColor);
  // Walks from the last position down so RemoveTop does not shift positions still to check; the
  // min covers `filled` and the bar differing in length.
  for (int pos = std::min(bar.TopCount(), static_cast<int>(filled.size())) - 1; pos >= 0; --pos)
    if (filled[static_cast<size_t>(pos)] && !holds_items(bar, pos)) bar.RemoveTop(pos);
  DeleteDoubleSeparators(bar, 0);
  return editing_off;
}

void DeleteDoubleSeparators(MenuBar& bar, int pos) {
  // i is not advanced after a removal: separators at 0, 1 and 2 lose index 1 twice, leaving one; a
  // single leading or trailing separator stays.
  for (int i = 1; i < bar.ItemCount(pos);) {
    if (bar.IsSeparator(pos, i) && bar.IsSeparator(pos, i - 1))
      bar.RemoveAt(pos, i);
    else
      ++i;
  }
}

// The captions are saved in `keep` before removal so a later call can restore an item this call
// dropped; both go before kVersion, the manual first.
void SetHelpItems(MenuBar& bar, HelpCaptions* keep, bool manual, bool documents) {
  std::string text;
  if (bar.Text(kManual, &text)) keep->manual = text;
  if (bar.Text(kDocuments, &text)) keep->documents = text;
  bar.Remove(kManual);
  bar.Remove(kDocuments);
  if (manual) bar.InsertBefore(kVersion, kManual, keep->manual);
  if (documents) bar.InsertBefore(kVersion, kDocuments, keep->documents);
}

StateResult MainMenuStates(const StateInput& in) {
  StateResult r;
  const States s{&r};
  // Set in every case, so an unknown status returns this one state.
  s.set(kSingleExpand, in.single_expand ? kChecked : kEnabled);
  auto either = [](bool on, int state) { return on ? state : kGrayed; };
  if (in.status == 1) {
    // Online, catalog editing follows the online edit right; a false condition grays an item
    // whatever `e` is.
    const int e = in.online_edit_right ? kEnabled : kGrayed;
    s.set(kOnline, kChecked);
    s.set({kDbSwitch, kOnlineProperty}, kEnabled);
    s.set({kOpenDb, kCatExport}, kGrayed);
    s.recent(kCheckedGrayed, kGrayed);
    r.edit_a = e;
    r.edit_b = kGrayed;
    s.set(kCatNewAfter, either(in.online_new_right, kEnabled));
    s.set(kCatDelete, either(in.selected_data, e));
    // With bits 16 to 23 equal to 8, copying ignores the edit right but still needs selected data.
    s.set(kCatCopy, either(in.selected_data, third_byte_is_8(in.product_type) ? kEnabled : e));
    s.set({kCatCut, kCatRename}, either(in.selected, e));
    s.set(kCatPaste, either(in.pasteable, e));
    s.set(kCatClearData, either(in.has_rows, e));
    s.set(kCatNewChild, either(!in.has_rows, e));
    s.set(kCatUp, either(in.prev_sibling, e));
    s.set(kCatDown, either(in.next_sibling, e));
    r.user_state = e;
    r.user_online = true;
    r.help = 1;
    return r;
  }
  // A status other than 0 or 1 leaves edit_a, edit_b, user_state and help at StateResult's
  // defaults.
  if (in.status != 0) return r;
  s.set({kOnline, kOnlineProperty}, kEnabled);
  r.help = 0;
  // Application code bit 0x10 grays the database items and export and stops; trimming removes
  // kOpenDb on the same bit.
  if (in.app_code & 0x10) {
    s.set({kDbSwitch, kOpenDb, kCatExport, kDxfOut}, kGrayed);
    r.user_state = kGrayed;
    return r;
  }
  s.set(kDbSwitch, in.db_status == 1 ? kChecked : kEnabled);
  s.set(kOpenDb, kEnabled);
  s.recent(kChecked, kEnabled);
  r.edit_a = r.edit_b = kEnabled;
  // A catalog that exists but is not editable leaves only copying possible, and only with selected
  // data.
  if (in.catalog_exists && !in.catalog_edit) {
    s.set({kCatNewAfter, kCatNewChild, kCatDelete, kCatCut, kCatPaste, kCatRename, kCatClearData,
           kCatUp, kCatDown},
          kGrayed);
    s.set(kCatCopy, either(in.selected_data, kEnabled));
    r.user_state = kGrayed;
    return r;
  }
  // Clearing data and adding a child exclude each other by whether the selection has a data file.
  if (in.catalog_exists && in.selected) {
    s.set(kCatClearData, either(in.data_file_exists, kEnabled));
    s.set(kCatNewChild, either(!in.data_file_exists, kEnabled));
    s.set({kCatDelete, kCatCopy}, either(in.selected_data, kEnabled));
    s.set(kCatPaste, either(in.pasteable, kEnabled));
    s.set({kCatNewAfter, kCatCut, kCatRename}, kEnabled);
    s.set(kCatUp, either(in.prev_sibling, kEnabled));
    s.set(kCatDown, either(in.next_sibling, kEnabled));
    r.user_state = kEnabled;
    return r;
  }
  // Nothing selected or no catalog: only new-after and paste can be enabled, new-after when
  // application type is 1 or a database status is set.
  s.set(kCatNewAfter, either(in.app_type == 1 || in.db_status != 0, kEnabled));
  s.set({kCatNewChild, kCatDelete, kCatCopy, kCatCut, kCatRename, kCatClearData, kCatUp, kCatDown},
        kGrayed);
  s.set(kCatPaste, either(in.pasteable, kEnabled));
  r.user_state = kGrayed;
  return r;
}

// a drives the data and DXF items, b the catalog import; the drawing items also need loaded data
// and a draw view, the 3D one the named 3D command.
std::vector<std::pair<int, int>> EditMenuStates(const EditInput& in, int a, int b) {
  // Without editable data all six items are grayed whatever a and b are.
  if (!in.editable_data) {
    std::vector<std::pair<int, int>> out;
    for (int id : {kCatImport, kDxfIn, kDataEdit, kDrawEdit, kDraw3dEdit, kDrawManage})
      out.emplace_back(id, kGrayed);
    return out;
  }
  const bool drawing = in.data_loaded && in.has_draw_view;
  return {{kCatImport, b},
          {kDxfIn, a},
          {kDataEdit, a},
          {kDrawEdit, drawing ? a : kGrayed},
          {kDraw3dEdit, drawing && in.excmd3d_named ? a : kGrayed},
          {kDrawManage, a}};
}

}  // namespace krbrowser::menu
