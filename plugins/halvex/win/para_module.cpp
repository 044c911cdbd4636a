// The parameter editor's module: its one export StartExtrCmd, its host
// panel "HVB_MORVIKPARA" and the property list dialog 101.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "morvikpara2012/morvikpara2012.h"
#include "hvhost_ops.h"
#include "kr_dialog.h"
#include "para_edit.h"

namespace {

// Set when the module is attached, and used for strings, the panel window and dialog 101.
HINSTANCE g_instance = nullptr;

// LoadStringA returns the number of characters copied, 0 when the id has no string.
int load_string(int id, char* buf, int size) { return LoadStringA(g_instance, static_cast<UINT>(id), buf, size); }

// The zeroed buffer turns a missing string into an empty one; longer strings are cut at 511
// characters.
std::string str(int id) {
  char buf[512] = {};
  load_string(id, buf, sizeof buf);
  return buf;
}

// Passed both to the host when asking for the panel's parent and as the panel window's creation
// data.
hvhost::HostPanelCreate g_create = {1, "HVB_MORVIKPARA", 0};

// A null panel gives a null control, so every reader below falls back to its default.
HWND control(void* panel, int id) { return panel ? GetDlgItem(static_cast<HWND>(panel), id) : nullptr; }

// The title is string 1, and null is returned when there is no parent or no window. Controls are
// added in layout order: the direction list, formula, clear and info in the first row, then X, Y
// and select in the second. Layout is finished only after the last control.
void* create_panel(hvpara::ParamEditState*) {
  const std::string title = str(1);
  HWND parent = static_cast<HWND>(hvhost::PanelParent(title.c_str(), &g_create));
  if (!parent) return nullptr;
  HWND panel = CreateWindowExA(0, "HVBDLG", title.c_str(), WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(hvhost::kPanelControlId)),
                               g_instance, &g_create);
  if (!panel) return nullptr;
  auto add = [panel](unsigned msg, int id, const std::string& text) {
    hvhost::SendTo(panel, msg, static_cast<uintptr_t>(id), reinterpret_cast<intptr_t>(text.c_str()));
  };
  add(hvhost::kMsgPanelList, hvpara::kCtlDirection, str(2));
  add(hvhost::kMsgPanelText, hvpara::kCtlFormula, str(3));
  add(hvhost::kMsgPanelPushButton, hvpara::kCtlClear, str(4));
  add(hvhost::kMsgPanelPushButton, hvpara::kCtlInfo, str(5));
  hvhost::SendTo(panel, hvhost::kMsgPanelNextRow);
  add(hvhost::kMsgPanelNumber, hvpara::kCtlX, str(6));
  add(hvhost::kMsgPanelNumber, hvpara::kCtlY, str(7));
  add(hvhost::kMsgPanelPushButton, hvpara::kCtlSelect, str(8));
  hvhost::SendTo(panel, hvhost::kMsgPanelLayoutDone);
  return panel;
}

void destroy_panel(void* panel) {
  // IsWindow keeps a panel that is already destroyed from being destroyed again.
  if (panel && IsWindow(static_cast<HWND>(panel))) DestroyWindow(static_cast<HWND>(panel));
}

int read_direction(void* panel) {
  HWND list = control(panel, hvpara::kCtlDirection);
  if (!list) return hvpara::kVertical;
  hvhost::HostControlValue v = {};
  hvhost::SendTo(list, hvhost::kMsgControlGetValue, sizeof v, reinterpret_cast<intptr_t>(&v));
  // Only a numeric value of 1 selects horizontal; a missing control or any other value gives
  // vertical.
  return v.has_number && v.number == 1 ? hvpara::kHorizontal : hvpara::kVertical;
}

void read_formula(void* panel, char* buf, int size) {
  HWND field = control(panel, hvpara::kCtlFormula);
  if (!field || size <= 0) return;
  hvhost::HostControlValue v = {};
  hvhost::SendTo(field, hvhost::kMsgControlGetValue, sizeof v, reinterpret_cast<intptr_t>(&v));
  // Terminates the last byte in case the control filled the whole text; lstrcpynA then copies at
  // most size − 1 characters plus a terminator. A size of 0 or less leaves buf untouched.
  v.text[sizeof v.text - 1] = 0;
  lstrcpynA(buf, v.text, size);
}

void enable_buttons(void* panel, bool on) {
  // Only the clear and info buttons are switched; a missing one is skipped.
  for (int id : {hvpara::kCtlClear, hvpara::kCtlInfo})
    if (HWND c = control(panel, id)) hvhost::SendTo(c, on ? hvhost::kMsgControlEnable : hvhost::kMsgControlDisable);
}

void message_box(const char* text, const char* caption) { MessageBoxA(nullptr, text, caption, MB_OK); }

void beep() { MessageBeep(MB_OK); }

// Dialog 101: one row per formula property of the marked elements; the
// element of the selected row is highlighted in the drawing.
class PropertyListDialog : public krdlg::Dialog {
 public:
  // The rows are read once. A selection change highlights that row's element, and indices outside
  // the rows are ignored.
  explicit PropertyListDialog(int list) : Dialog(g_instance, 101, str(1)), rows_(hvpara::ParamPropertyRows(list)) {
    OnNotify(1000, LVN_ITEMCHANGED, [this](NMHDR* h) {
      auto* nm = reinterpret_cast<NMLISTVIEW*>(h);
      if ((nm->uNewState & LVIS_SELECTED) && nm->iItem >= 0 && static_cast<size_t>(nm->iItem) < rows_.size())
        Highlight(rows_[static_cast<size_t>(nm->iItem)].handle);
      return 0;
    });
  }
  // Clears the last highlight when the dialog goes away.
  ~PropertyListDialog() override { Highlight(0); }

 protected:
  BOOL OnInitDialog() override {
    HWND lv = Item(1000);
    ListView_SetExtendedListViewStyle(lv, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP);
    // Five columns of width 120, titled by strings 16 to 20.
    for (int c = 0; c < 5; ++c) {
      std::string title = str(16 + c);
      LVCOLUMNA col = {};
      col.mask = LVCF_TEXT | LVCF_WIDTH;
      col.cx = 120;
      col.pszText = title.data();
      SendMessageA(lv, LVM_INSERTCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
    }
    for (size_t r = 0; r < rows_.size(); ++r) {
      const hvpara::ParamRow& row = rows_[r];
      const std::string* cells[5] = {&row.formula, &row.direction, &row.mode, &row.origin, &row.element};
      for (int c = 0; c < 5; ++c) {
        LVITEMA item = {};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(r);
        item.iSubItem = c;
        item.pszText = const_cast<char*>(cells[c]->c_str());
        // Column 0 inserts the row; the other four set its subitems.
        SendMessageA(lv, c == 0 ? LVM_INSERTITEMA : LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
      }
    }
    return TRUE;
  }

 private:
  // The display mode is reset on the old element before it is set on the new one, so at most one
  // element is highlighted; 0 means none.
  void Highlight(hvhost::Element e) {
    if (shown_) hvhost::ResetDisplayMode(shown_, 0x20000000);
    shown_ = e;
    if (shown_) hvhost::SetDisplayMode(shown_, 0x20000000);
  }
  std::vector<hvpara::ParamRow> rows_;
  hvhost::Element shown_ = 0;
};

void show_list(int list) {
  PropertyListDialog dialog(list);
  // Modal over the host window; the dialog's destructor then clears the highlight.
  dialog.DoModal(static_cast<HWND>(hvhost::HostWindow()));
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  // The instance is recorded only on process attach.
  if (reason == DLL_PROCESS_ATTACH) g_instance = instance;
  return TRUE;
}

extern "C" int StartExtrCmd(HWND host_window, int value) {
  // Registers the list-view class that dialog 101 uses.
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&icc);
  // Value-initialised, so unset hooks are null; the hooks are installed before the editor starts.
  hvpara::EditorHooks hooks = {};
  hooks.load_string = load_string;
  hooks.create_panel = create_panel;
  hooks.destroy_panel = destroy_panel;
  hooks.read_direction = read_direction;
  hooks.read_formula = read_formula;
  hooks.enable_buttons = enable_buttons;
  hooks.message_box = message_box;
  hooks.beep = beep;
  hooks.show_list = show_list;
  hvpara::SetEditorHooks(hooks);
  return hvpara::StartParamEditEntry(host_window, value);
}
