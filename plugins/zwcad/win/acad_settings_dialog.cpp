// The CAD attribute settings dialog: a tab dialog over four pages (colours,
// line types, line widths, layers) that edits the process-wide record,
// stores it on OK and restores it on Cancel.
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "acad_settings.h"
#include "bxrbase/strings.h"
#include "core_binding.h"
#include "drawing_records.h"
#include "kr_dialog.h"
#include "kr_wide_text.h"
#include "krzw_res.h"
#include "plugin_entry.h"
#include "options_dialog.h"
#include "pushlike_boxes.h"
#include "zrxhost.h"

namespace krzw {

namespace {

// Each swatch's control number minus 1009 gives the colour index its WM_DRAWITEM paints: 1010 is
// index 1 and 1024 is index 15.
constexpr int kColorSwatch = 1010;  // 1010..1024 for indexes 1..15
constexpr int kColorCombo = 2006;   // 2006..2020
// Index i (1..15) uses entry i-1 of this table, so index 5 gets box 1083 rather than 1082; the
// numbers repeat on other pages, and each page looks them up only through its own Item.
constexpr int kColorCheck[15] = {1078, 1079, 1080, 1081, 1083, 1084, 1085, 1086,
                                 1087, 1088, 1089, 1090, 1091, 1092, 1093};
// Row k of the line type page uses entry k here, so row 4 is combo 1069 and row 5 is combo 1074,
// while its two boxes are kLineTypeS + k and kLineTypeHT + k.
constexpr int kLineTypeCombo[6] = {1070, 1071, 1072, 1073, 1069, 1074};
constexpr int kLineTypeS = 1095;    // 1095..1100
constexpr int kLineTypeHT = 1101;   // 1101..1106
constexpr int kWeightCombo = 2000;  // 2000..2005
constexpr int kWeightCheck = 1107;  // 1107..1112
constexpr int kLayerCombos = 1086;  // 1086..1091
constexpr int kLayerCheck = 1092;   // 1092..1097

HINSTANCE resources() { return static_cast<HINSTANCE>(ModuleInstance()); }

// Converts into a kNameBytes buffer of char16_t, so the result is at most that long.
std::u16string wide_name(const char* text) {
  char16_t buf[kNameBytes];
  krplug::MbToWide(text, buf, kNameBytes);
  return buf;
}

// The buffer is twice kNameBytes because a multibyte character can take two bytes for each wide
// one.
std::string narrow(const wchar_t* text) {
  char buf[kNameBytes * 2];
  krplug::WideToMb(reinterpret_cast<const char16_t*>(text), buf, sizeof buf);
  return buf;
}

void set_check(HWND page, int id, int on) { CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED); }
int get_check(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED ? 1 : 0; }

// A page: a child dialog whose own OK and Cancel do nothing, with its "有効"
// boxes painted push-like.
class Page : public krdlg::Dialog {
 public:
  // The boxes are the ids this page subclasses as push-like when it opens; Fill and Read move
  // values between its controls and an AcadSettings record.
  Page(int template_id, const char* name, std::vector<int> boxes)
      : Dialog(resources(), template_id, name), boxes_(std::move(boxes)) {
    // OK and Cancel arriving at a page are given empty handlers, so only SettingsDialog's own
    // buttons end the dialog.
    OnCommand(IDOK, BN_CLICKED, [] {});
    OnCommand(IDCANCEL, BN_CLICKED, [] {});
  }
  virtual void Fill(const AcadSettings& s) = 0;
  virtual void Read(AcadSettings* s) = 0;

 protected:
  BOOL OnInitDialog() override {
    for (int id : boxes_) krdlg::SubclassPushLikeBox(Item(id));
    return TRUE;
  }

 private:
  std::vector<int> boxes_;
};

// Consecutive control numbers: ids(1107, 6) gives 1107 to 1112.
std::vector<int> ids(int first, int count) {
  std::vector<int> v;
  for (int i = 0; i < count; ++i) v.push_back(first + i);
  return v;
}

class ColorPage : public Page {
 public:
  ColorPage()
      : Page(IDD_ACAD_COLOR, "CKRACADColorDlg", std::vector<int>(kColorCheck, kColorCheck + 15)) {
    // Owner-drawn swatches are filled with BoundBxrGetSysColor of their index; any other control
    // returns FALSE so its drawing is left to the default.
    OnMessage(WM_DRAWITEM, [](WPARAM, LPARAM l) -> INT_PTR {
      const DRAWITEMSTRUCT* di = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
      const int index = static_cast<int>(di->CtlID) - kColorSwatch + 1;
      if (index < 1 || index > 15) return FALSE;
      HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(BoundBxrGetSysColor(index)));
      FillRect(di->hDC, &di->rcItem, brush);
      DeleteObject(brush);
      return TRUE;
    });
  }
  void Fill(const AcadSettings& s) override {
    // Indexes run from 1, so colour i sits in combo 2006 + i - 1 and its box is kColorCheck[i -
    // 1].
    for (int i = 1; i < kColorCount; ++i) {
      HWND combo = Item(kColorCombo + i - 1);
      zcuiColorComboInit(combo);
      // A stored colour missing from the freshly initialised list is added first so that the
      // select below can find it.
      if (zcuiColorComboFind(combo, s.color[i]) < 0) zcuiColorComboAdd(combo, s.color[i]);
      zcuiColorComboSelect(combo, s.color[i]);
      set_check(hwnd(), kColorCheck[i - 1], s.color_enabled[i]);
    }
  }
  void Read(AcadSettings* s) override {
    for (int i = 1; i < kColorCount; ++i) {
      const int color = zcuiColorComboSelected(Item(kColorCombo + i - 1));
      // A negative result means nothing is selected, and the stored colour is kept.
      if (color >= 0) s->color[i] = color;
      s->color_enabled[i] = get_check(hwnd(), kColorCheck[i - 1]);
    }
  }
};

class LineTypePage : public Page {
 public:
  LineTypePage() : Page(IDD_ACAD_LINETYPE, "CKRACADLineTypeDlg", both()) {}
  void Fill(const AcadSettings& s) override {
    for (int k = 0; k < kLineKindCount; ++k) {
      HWND combo = Item(kLineTypeCombo[k]);
      zcuiLinetypeComboInit(combo, zcdbWorkingDatabase());
      ZcDbObjectId id = 0;
      // The combo is only selected when the stored name is found in the working drawing; otherwise
      // it keeps whatever its initialisation chose.
      if (FindLineTypeId(s.line_type[k], &id) == eOk) zcuiLinetypeComboSelect(combo, id);
      set_check(hwnd(), kLineTypeS + k, s.line_type_enabled[k]);
      set_check(hwnd(), kLineTypeHT + k, s.line_type_placed[k]);
    }
  }
  void Read(AcadSettings* s) override {
    for (int k = 0; k < kLineKindCount; ++k) {
      char name[kNameBytes] = {};
      const ZcDbObjectId id = zcuiLinetypeComboSelected(Item(kLineTypeCombo[k]));
      // No selection, a failed name lookup or an empty name all store "CONTINUOUS", so a row never
      // ends up with an empty line type.
      if (!id || GetSymbolRecordName(id, name, sizeof name) != eOk || !name[0])
        bxr_strncpy(name, "CONTINUOUS", sizeof name);
      bxr_strncpy(s->line_type[k], name, kNameBytes);
      s->line_type_enabled[k] = get_check(hwnd(), kLineTypeS + k);
      s->line_type_placed[k] = get_check(hwnd(), kLineTypeHT + k);
    }
  }

 private:
  // Both rows of boxes, 1095..1100 then 1101..1106, twelve ids subclassed as push-like.
  static std::vector<int> both() {
    std::vector<int> v = ids(kLineTypeS, 6);
    for (int id : ids(kLineTypeHT, 6)) v.push_back(id);
    return v;
  }
};

class LineWidthPage : public Page {
 public:
  LineWidthPage() : Page(IDD_ACAD_LINEWIDTH, "CKRACADLineWidthDlg", ids(kWeightCheck, 6)) {}
  void Fill(const AcadSettings& s) override {
    for (int k = 0; k < kLineKindCount; ++k) {
      HWND combo = Item(kWeightCombo + k);
      zcuiLineWeightComboInit(combo);
      zcuiLineWeightComboSelect(combo, s.line_weight[k]);
      set_check(hwnd(), kWeightCheck + k, s.line_weight_enabled[k]);
    }
  }
  void Read(AcadSettings* s) override {
    for (int k = 0; k < kLineKindCount; ++k) {
      const int weight = zcuiLineWeightComboSelected(Item(kWeightCombo + k));
      // A negative weight means no selection and leaves the stored weight as it was.
      if (weight >= 0) s->line_weight[k] = weight;
      s->line_weight_enabled[k] = get_check(hwnd(), kWeightCheck + k);
    }
  }
};

class LayerPage : public Page {
 public:
  LayerPage() : Page(IDD_ACAD_LAYER, "CKRACADLayerDlg", ids(kLayerCheck, 6)) {}
  void Fill(const AcadSettings& s) override {
    // The layer names are read once and shared by all six rows.
    const std::vector<std::string> names = layer_names();
    for (int k = 0; k < kLineKindCount; ++k) {
      HWND combo = Item(kLayerCombos + k);
      SendMessageW(combo, CB_RESETCONTENT, 0, 0);
      // kCurrentLayerName is always the first item, followed by the drawing's layers in table
      // order.
      add(combo, kCurrentLayerName);
      for (const std::string& name : names) add(combo, name.c_str());
      // The stored name goes into the edit field even when it matches no listed layer.
      SetWindowTextW(combo, reinterpret_cast<const wchar_t*>(wide_name(s.layer[k]).c_str()));
      set_check(hwnd(), kLayerCheck + k, s.layer_enabled[k]);
    }
  }
  void Read(AcadSettings* s) override {
    for (int k = 0; k < kLineKindCount; ++k) {
      bxr_strncpy(s->layer[k], Name(k).c_str(), kNameBytes);
      s->layer_enabled[k] = get_check(hwnd(), kLayerCheck + k);
    }
  }
  // The layer name of a row: the selected item, else the edit text;
  // "現在の画層" when that is empty.
  std::string Name(int k) const {
    HWND combo = Item(kLayerCombos + k);
    wchar_t text[kNameBytes] = {};
    const LRESULT sel = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    // The list text is only copied when it fits the buffer; a longer item, or no selection, falls
    // back to the edit text, which GetWindowTextW cuts at kNameBytes.
    if (sel >= 0 && SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0) < kNameBytes)
      SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text));
    else
      GetWindowTextW(combo, text, kNameBytes);
    const std::string name = narrow(text);
    return name.empty() ? kCurrentLayerName : name;
  }

 private:
  static void add(HWND combo, const char* name) {
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide_name(name).c_str()));
  }
  // The layers of the current drawing in table order, erased ones skipped.
  static std::vector<std::string> layer_names() {
    std::vector<std::string> names;
    ZcDbDatabase* db = zcdbWorkingDatabase();
    ZcDbObject* table = nullptr;
    // Without a working drawing or a readable layer table, the combos get only the current-layer
    // item.
    if (!db || zcdbOpenObject(&table, zcdbLayerTableId(db), kForRead, 0) != eOk) return names;
    // The first call, with no buffer, returns the record count, and the second fills a vector of
    // that size.
    std::vector<ZcDbObjectId> records(static_cast<size_t>(zcdbSymbolTableRecordIds(table, nullptr, 0)));
    if (!records.empty()) zcdbSymbolTableRecordIds(table, records.data(), static_cast<int>(records.size()));
    // The table is closed before any record is opened to read its name.
    zcdbClose(table);
    for (ZcDbObjectId id : records) {
      char name[kNameBytes] = {};
      if (GetSymbolRecordName(id, name, sizeof name) == eOk) names.push_back(name);
    }
    return names;
  }
};

class SettingsDialog : public krdlg::Dialog {
 public:
  SettingsDialog() : Dialog(resources(), IDD_ACAD_SETTINGS, "CKRACADSettingTabDlg") {
    // Switching tabs shows the page whose index equals the new tab selection.
    OnNotify(IDC_ACAD_TAB, TCN_SELCHANGE, [this](NMHDR*) -> LRESULT {
      ShowPage(static_cast<int>(SendMessageW(Item(IDC_ACAD_TAB), TCM_GETCURSEL, 0, 0)));
      return 0;
    });
    // Defaults overwrite the process-wide record at once and refill every page; Cancel still
    // brings back the copy taken when the dialog opened.
    OnCommand(IDC_ACAD_DEFAULTS, BN_CLICKED, [this] {
      KRAcadSetDefaultSettings();
      FillPages();
    });
    OnCommand(IDOK, BN_CLICKED, [this] { Accept(); });
    OnCommand(IDCANCEL, BN_CLICKED, [this] {
      // Pages only write the record in Accept, so this restore undoes changes made by the Defaults
      // button.
      CurrentAcadSettings() = saved_;
      End(0);
    });
  }

 protected:
  BOOL OnInitDialog() override {
    // The order here fixes the tab indexes, and Accept relies on the layer page being index 3.
    pages_.emplace_back(new ColorPage);
    pages_.emplace_back(new LineTypePage);
    pages_.emplace_back(new LineWidthPage);
    pages_.emplace_back(new LayerPage);
    HWND tab = Item(IDC_ACAD_TAB);
    const char16_t* titles[] = {u"カラー", u"線種", u"線幅", u"画層"};
    for (int i = 0; i < 4; ++i) {
      TCITEMW item = {};
      item.mask = TCIF_TEXT;
      item.pszText = const_cast<wchar_t*>(reinterpret_cast<const wchar_t*>(titles[i]));
      SendMessageW(tab, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    RECT area;
    GetWindowRect(tab, &area);
    // With a count of 2 the RECT's two corners map from screen to dialog client coordinates.
    MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&area), 2);
    // FALSE turns the tab control's window rectangle into its display area, where the pages are
    // placed.
    SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    // Shifted left by half the dialog frame width; all four pages get the same rectangle.
    OffsetRect(&area, -GetSystemMetrics(SM_CXDLGFRAME) / 2, 0);
    for (auto& page : pages_) {
      page->Create(hwnd());
      SetWindowPos(page->hwnd(), HWND_TOP, area.left, area.top, area.right - area.left,
                   area.bottom - area.top, 0);
    }
    ShowPage(static_cast<int>(SendMessageW(tab, TCM_GETCURSEL, 0, 0)));
    // The copy for Cancel is taken before FillPages, while the record still holds what it held on
    // opening.
    saved_ = CurrentAcadSettings();
    FillPages();
    return TRUE;
  }

 private:
  // Every page except the one at index is hidden, so an index outside 0..3 hides all of them.
  void ShowPage(int index) {
    for (size_t i = 0; i < pages_.size(); ++i)
      ShowWindow(pages_[i]->hwnd(), static_cast<int>(i) == index ? SW_SHOW : SW_HIDE);
  }
  void FillPages() {
    for (auto& page : pages_) page->Fill(CurrentAcadSettings());
  }
  void Accept() {
    LayerPage* layers = static_cast<LayerPage*>(pages_[3].get());
    // All layer names are checked before any page is read, so a refused name leaves the record
    // unchanged.
    for (int k = 0; k < kLineKindCount; ++k) {
      if (!IsRefusedLayerName(layers->Name(k).c_str())) continue;
      SetFocus(layers->Item(kLayerCombos + k));
      ShowRefusedLayerNameBox(hwnd());
      // Switches the tab to the layer page and shows it, keeping the focus on the refused combo.
      SendMessageW(Item(IDC_ACAD_TAB), TCM_SETCURSEL, 3, 0);
      ShowPage(3);
      return;
    }
    for (auto& page : pages_) page->Read(&CurrentAcadSettings());
    // The record is saved, then LoadMappedLineTypes runs after the new line types are in place.
    KRAcadSaveSettings();
    LoadMappedLineTypes();
    End(0);
  }

  std::vector<std::unique_ptr<Page>> pages_;
  AcadSettings saved_ = {};
};

}  // namespace

}  // namespace krzw

int KRAcadRunSettingsDialog() {
  // Tab and standard control classes are registered before the dialog template creates its
  // controls.
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  krzw::SettingsDialog dialog;
  return static_cast<int>(dialog.DoModal(static_cast<HWND>(zdsw_zcadMainWnd())));
}
