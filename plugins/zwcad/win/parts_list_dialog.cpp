// The placed-parts list dialog "部品表" of KRLIST: the rows of the drawing,
// highlight of the selected row, CSV output, the start of the spreadsheet
// placement program or the parts list program and the hand-over of the rows
// through the shared parts memory.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core_binding.h"
#include "drawing_records.h"
#include "kr_dialog.h"
#include "kr_wide_text.h"
#include "krzw_res.h"
#include "placed_parts_list.h"
#include "plugin_entry.h"
#include "plugin_settings.h"
#include "krlayer_settings/settings_store.h"
#include "bxrlayer/shared.h"
#include "wide_text.h"

namespace krzw {

// The message the dialog answers in its KestrelMessage handler and posts from hand_over.
UINT KestrelMessage();

namespace {

constexpr int kListView = 1079, kCsvButton = 1080, kSheetButton = 1081, kListButton = 1082;
// Same order as the button rectangles PartsListLayout fills, so button i gets rectangle i.
constexpr int kButtons[4] = {IDOK, kCsvButton, kSheetButton, kListButton};

// The application folder: the folder of the loaded application layer.
std::wstring app_folder() {
  wchar_t path[MAX_PATH] = {};
  HMODULE layer = GetModuleHandleW(L"bxrlayer.dll");
  if (!layer || !GetModuleFileNameW(layer, path, MAX_PATH)) return L"";
  std::wstring p = path;
  // Keeps everything up to and including the last separator; a path with no separator gives npos +
  // 1, which is 0, so an empty folder.
  return p.substr(0, p.find_last_of(L"\\/") + 1);
}

// Starts a program of the application folder with the window in decimal.
void start_program(HWND window, const std::wstring& name) {
  const std::wstring folder = app_folder();
  // The window handle as a decimal number: a handle of 0x1A2B becomes "6699".
  const std::wstring arg = std::to_wstring(reinterpret_cast<uintptr_t>(window));
  // The program is run from the application folder, which is also its working folder.
  ShellExecuteW(window, L"open", (folder + name).c_str(), arg.c_str(), folder.c_str(), SW_SHOWNORMAL);
}

class CKRACADPartsListDialog : public krdlg::Dialog {
 public:
  CKRACADPartsListDialog()
      : Dialog(static_cast<HINSTANCE>(ModuleInstance()), IDD_PARTS_LIST, "\x95\x94\x95\x69\x95\x5c" /* 部品表 */) {
    OnMessage(WM_SIZE, [this](WPARAM, LPARAM lparam) -> INT_PTR {
      // WM_SIZE carries the client width in the low word and the height in the high word.
      layout(LOWORD(lparam), HIWORD(lparam));
      return TRUE;
    });
    OnNotify(kListView, LVN_ITEMCHANGED, [this](NMHDR* hdr) -> LRESULT {
      selection_changed(reinterpret_cast<NMLISTVIEW*>(hdr));
      return 0;
    });
    OnCommand(kCsvButton, BN_CLICKED, [this] { write_csv(); });
    OnCommand(kSheetButton, BN_CLICKED, [this] { start_program(hwnd(), L"sheetfill.exe"); });
    OnCommand(kListButton, BN_CLICKED, [this] { start_parts_list(); });
    OnMessage(KestrelMessage(), [this](WPARAM wparam, LPARAM lparam) -> INT_PTR {
      // Only request 4 starts a hand-over to the window in lparam; any other request is answered
      // with 0.
      const LRESULT answer = wparam == 4 ? hand_over(reinterpret_cast<HWND>(lparam)) : 0;
      SetWindowLongPtrW(hwnd(), DWLP_MSGRESULT, answer);
      return TRUE;
    });
    OnMessage(WM_DESTROY, [this](WPARAM, LPARAM) -> INT_PTR {
      closing();
      return FALSE;
    });
  }

 protected:
  BOOL OnInitDialog() override {
    HWND list = Item(kListView);
    ListView_SetExtendedListViewStyle(list, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    // Column c's width comes from setting "Wc" in the parts list section, else from
    // kListDefaultWidths.
    for (int c = 0; c < kListColumns; ++c) {
      char name[8];
      std::snprintf(name, sizeof name, "W%d", c);
      int width = kListDefaultWidths[c];
      krplug::ReadSettingInt(kPartsListSection, name, &width);
      const std::wstring header = WideText(kListHeaders[c]);
      LVCOLUMNW column = {};
      column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
      column.cx = width;
      column.pszText = const_cast<wchar_t*>(header.c_str());
      column.iSubItem = c;
      SendMessageW(list, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
    }
    model_.Scan();
    for (size_t r = 0; r < model_.rows().size(); ++r) {
      for (int c = 0; c < kListColumns; ++c) {
        const std::wstring text = WideText(model_.rows()[r].cells[static_cast<size_t>(c)]);
        LVITEMW item = {};
        // Column 0 inserts the row and keeps its row index as the item's lParam; the other columns
        // set the subitems of that row.
        item.mask = LVIF_TEXT | (c == 0 ? LVIF_PARAM : 0);
        item.iItem = static_cast<int>(r);
        item.iSubItem = c;
        item.pszText = const_cast<wchar_t*>(text.c_str());
        item.lParam = static_cast<LPARAM>(r);
        SendMessageW(list, c == 0 ? LVM_INSERTITEMW : LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
      }
    }
    RECT stored = {};
    // A stored rectangle is used only when it was read in full and is at least kMinStoredWidth
    // wide.
    if (krplug::ReadSettingBinary(kPartsListSection, "WPWH", &stored, sizeof stored) == sizeof stored &&
        stored.right - stored.left >= kMinStoredWidth)
      MoveWindow(hwnd(), stored.left, stored.top, std::abs(stored.right - stored.left),
                 std::abs(stored.bottom - stored.top), TRUE);
    RECT client;
    GetClientRect(hwnd(), &client);
    layout(client.right, client.bottom);
    // The shared parts memory is created once the list is filled; hand_over creates it again
    // before writing.
    KRShareDataMapMem_Create(&publisher_, kKRShareDataMapMemSize);
    return TRUE;
  }

 private:
  void layout(int w, int h) {
    ListRect list{}, buttons[4];
    PartsListLayout(w, h, &list, buttons);
    MoveWindow(Item(kListView), list.x, list.y, list.w, list.h, TRUE);
    for (int i = 0; i < 4; ++i)
      MoveWindow(Item(kButtons[i]), buttons[i].x, buttons[i].y, buttons[i].w, buttons[i].h, TRUE);
  }

  void unhighlight_all() {
    for (ZcDbObjectId id : highlighted_) {
      ZcDbObject* e = nullptr;
      // An entity that can't be opened is skipped, but the whole list is cleared anyway.
      if (zcdbOpenObject(&e, id, kForRead, 0) != eOk) continue;
      zcdbEntityHighlight(e, 0);
      zcdbClose(e);
    }
    highlighted_.clear();
  }

  void selection_changed(const NMLISTVIEW* change) {
    // Only state changes of rows that exist in the model are handled.
    if (!(change->uChanged & LVIF_STATE) || change->iItem < 0 ||
        static_cast<size_t>(change->iItem) >= model_.rows().size())
      return;
    // Losing the selection removes every highlight this dialog set.
    if (change->uOldState & LVIS_SELECTED) {
      unhighlight_all();
    } else if (change->uNewState & LVIS_SELECTED) {
      const PartsListRow& row = model_.rows()[static_cast<size_t>(change->iItem)];
      ZcDbObject* space = OpenModelSpace(kForRead);
      std::vector<ZcDbObjectId> ids;
      if (space) {
        ids.resize(static_cast<size_t>(zcdbBlockTableRecordEntityIds(space, nullptr, 0)));
        if (!ids.empty()) zcdbBlockTableRecordEntityIds(space, ids.data(), static_cast<int>(ids.size()));
        zcdbClose(space);
      }
      // Every model space entity is unhighlighted first, then highlighted again only when one of
      // its first 64 persistent reactors is a record of the selected row.
      for (ZcDbObjectId id : ids) {
        ZcDbObject* e = nullptr;
        if (zcdbOpenObject(&e, id, kForRead, 0) != eOk) continue;
        zcdbEntityHighlight(e, 0);
        ZcDbObjectId reactors[64];
        const int n = zcdbPersistentReactors(e, reactors, 64);
        bool ours = false;
        for (int i = 0; i < n && i < 64 && !ours; ++i)
          for (ZcDbObjectId r : row.records) ours = ours || r == reactors[i];
        if (ours) {
          zcdbEntityHighlight(e, 1);
          highlighted_.push_back(id);
        }
        zcdbClose(e);
      }
    }
    // Resize by one pixel and back so that the dialog is redrawn.
    RECT r;
    GetWindowRect(hwnd(), &r);
    SetWindowPos(hwnd(), nullptr, 0, 0, r.right - r.left + 1, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
    SetWindowPos(hwnd(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
  }

  void write_csv() {
    char16_t doc_name[MAX_PATH] = {};
    zcDocumentFileName(zcDocManagerCurDocument(zcDocManagerPtr()), doc_name, MAX_PATH);
    std::wstring proposed = reinterpret_cast<const wchar_t*>(doc_name);
    const size_t dot = proposed.find_last_of(L'.');
    // The extension goes: "plan.dwg" becomes "plan", then "plan.csv"; a name without a dot just
    // gets ".csv" added.
    if (dot != std::wstring::npos) proposed.resize(dot);
    // An unnamed document gives no proposed name.
    if (!proposed.empty()) proposed += L".csv";
    wchar_t file[260] = {};
    // At most 259 characters are copied, so the zeroed buffer always ends with a NUL.
    proposed.copy(file, 259);
    // Filter entries are pairs of NUL-terminated strings, ended by an extra NUL.
    static const wchar_t kFilter[] = L"csv files(*.csv)\0*.csv\0";
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = hwnd();
    ofn.lpstrFilter = kFilter;
    ofn.lpstrFile = file;
    ofn.nMaxFile = 260;
    ofn.lpstrDefExt = L"csv";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    // Cancelling the save box writes nothing.
    if (!GetSaveFileNameW(&ofn)) return;
    FILE* out = _wfopen(file, L"w");  // text mode: lines end with CR LF
    if (!out) {
      const std::wstring text = std::wstring(L"ファイルを作成できません。\n") + file;
      MessageBoxW(hwnd(), text.c_str(), L"エラー", MB_OK | MB_ICONERROR);
      return;
    }
    const std::string csv = model_.CsvText();
    const bool written = std::fwrite(csv.data(), 1, csv.size(), out) == csv.size();
    // A short write or a failed close both show the same error with the file name.
    if (std::fclose(out) != 0 || !written)
      MessageBoxW(hwnd(), (std::wstring(L"ファイルを書き込めません。\n") + file).c_str(), L"エラー",
                  MB_OK | MB_ICONERROR);
  }

  void start_parts_list() {
    // The main ini file named for the application code, read from the application folder.
    const std::string ini = krlayer::MainIniName(BoundBxrgAppCode(nullptr), "");
    char name[256] = {};
    const std::wstring path = app_folder() + WideText(ini);
    // Two bytes per wide character plus the terminator, enough for the multibyte path.
    std::vector<char> mb_path(path.size() * 2 + 1);
    krplug::WideToMb(reinterpret_cast<const char16_t*>(path.c_str()), mb_path.data(),
                     static_cast<int>(mb_path.size()));
    // The program name comes from key PARTSLISTEXENAME of section SET, empty when missing.
    GetPrivateProfileStringA("SET", "PARTSLISTEXENAME", "", name, sizeof name, mb_path.data());
    std::string trimmed = name;
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) trimmed.pop_back();
    while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t')) trimmed.erase(0, 1);
    // The name comes from a file others can edit: only a program of the
    // application folder itself is started.
    if (trimmed.empty() || !IsBareProgramName(trimmed.c_str())) return;
    start_program(hwnd(), WideText(trimmed));
  }

  LRESULT hand_over(HWND requester) {
    // An empty model posts nothing and answers 0.
    if (model_.empty()) return 0;
    // Creating the shared memory again before writing; each row's eight texts are then written
    // into it.
    KRShareDataMapMem_Create(&publisher_, kKRShareDataMapMemSize);
    for (const auto& t : model_.HandOverTexts())
      KRShareDataMapMem_WriteParts(&publisher_, t[0].c_str(), t[1].c_str(), t[2].c_str(), t[3].c_str(),
                                   t[4].c_str(), t[5].c_str(), t[6].c_str(), t[7].c_str());
    // Posts request 3 with the list view's handle back to the requester after the rows are
    // written.
    PostMessageW(requester, KestrelMessage(), 3, reinterpret_cast<LPARAM>(Item(kListView)));
    return 1;
  }

  void closing() {
    // Highlights are removed before the window's state is saved.
    unhighlight_all();
    for (int c = 0; c < kListColumns; ++c) {
      const int width = static_cast<int>(SendMessageW(Item(kListView), LVM_GETCOLUMNWIDTH, c, 0));
      // A width of 0 or below is not stored, so the previous setting stays.
      if (width <= 0) continue;
      char name[8];
      std::snprintf(name, sizeof name, "W%d", c);
      krplug::WriteSettingInt(kPartsListSection, name, width);
    }
    // The rectangle is stored only for a normal window, so a maximized or minimized size never
    // becomes the next start size.
    if (!IsZoomed(hwnd()) && !IsIconic(hwnd())) {
      RECT r;
      GetWindowRect(hwnd(), &r);
      krplug::WriteSettingBinary(kPartsListSection, "WPWH", &r, sizeof r);
    }
    SendMessageW(Item(kListView), LVM_DELETEALLITEMS, 0, 0);
    model_.Clear();
    // The shared memory is closed last, after the list and model are emptied.
    KRShareDataMapMem_Close(&publisher_);
  }

  PartsListModel model_;
  // Entities this dialog highlighted, so they can be unhighlighted later.
  std::vector<ZcDbObjectId> highlighted_;
  KRShareDataMapMem publisher_ = {};
};

}  // namespace

void CmdKRLIST() {
  try {
    // The list view class is registered before the dialog creates its list.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    CKRACADPartsListDialog dialog;
    dialog.DoModal(static_cast<HWND>(zdsw_zcadMainWnd()));
  } catch (...) {
  }
}

}  // namespace krzw
