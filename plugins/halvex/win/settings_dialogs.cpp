// The settings dialog 112, the layer dialog 104 and the base-line dialog
// 106 of the parts command. The colour, line-type, width, block and layer
// lists are the host's own lists; the value kept is the list index.
#include <windows.h>

#include <cstdio>

#include "core_binding.h"
#include "hv_dialogs.h"
#include "hvparts_res.h"
#include "kr_dialog.h"
#include "parts_command.h"
#include "parts_settings.h"
#include "pushlike_boxes.h"

namespace hvdlg {

namespace {

// Rows of dialog 112: catalog colours 1 to 15 (list, "有効" box, swatch).
struct ColorRow {
  // Control ids of one colour row: its combo list, its check box and the owner-drawn swatch
  // painted by PaintSwatch.
  int list, box, swatch;
};
// Row i holds catalog colour i+1, so index 0 of the colour arrays is never shown or read here.
constexpr ColorRow kColorRows[15] = {
    {1139, 1147, 1196}, {1152, 1154, 1198}, {1159, 1161, 1199}, {1166, 1168, 1200}, {1173, 1175, 1201},
    {1180, 1182, 1202}, {1206, 1205, 1203}, {1208, 1207, 1204}, {1217, 1209, 1223}, {1218, 1210, 1225},
    {1219, 1211, 1226}, {1220, 1212, 1227}, {1221, 1213, 1228}, {1222, 1214, 1229}, {1233, 1232, 1230}};
// Line types 0 to 5: line-type list, current box, placed box, width list, current-width box.
struct TypeRow {
  // Control ids of one line-type row. Its three check boxes are drawn push-like by OnInitDialog.
  int list, current, place, width, current_width;
};
constexpr TypeRow kTypeRows[6] = {{1138, 1148, 1150, 1140, 1149}, {1151, 1155, 1157, 1153, 1156},
                                  {1158, 1162, 1164, 1160, 1163}, {1165, 1169, 1171, 1167, 1170},
                                  {1172, 1176, 1178, 1174, 1177}, {1179, 1183, 1185, 1181, 1184}};

// A list value is the combo's selection index. CB_GETCURSEL gives -1 when nothing is selected, and
// Read stores that as is.
void select(HWND dialog, int id, int index) { SendDlgItemMessageA(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0); }
int selected(HWND dialog, int id) {
  return static_cast<int>(SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0));
}
void check(HWND dialog, int id, int on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }
// Anything but fully checked, including indeterminate, reads as 0.
int checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0; }

// Works on a copy of the current placement settings. The shared settings and storage change only
// when OK is pressed.
class SettingsDialog112 : public krdlg::Dialog {
 public:
  SettingsDialog112(HINSTANCE module)
      : Dialog(module, IDD_HV_SETTINGS, "設定"), module_(module), work_(hvparts::CurrentPlacementSettings()) {
    // OK reads the controls into the copy, publishes it, saves it and the startup flag, then
    // closes with 1.
    OnCommand(IDOK, BN_CLICKED, [this] {
      Read();
      hvparts::CurrentPlacementSettings() = work_;
      hvset::SavePlacementSettings(work_);
      hvset::SaveCheckOnStartup(check_on_startup_);
      End(1);
    });
    OnCommand(IDCANCEL, BN_CLICKED, [this] { End(0); });
    // Defaults replaces only the working copy, and nothing is saved unless OK follows. Show also
    // resets the startup box to check_on_startup_, so an unsaved click on that box is dropped.
    OnCommand(IDC_HV_DEFAULTS, BN_CLICKED, [this] {
      work_ = hvset::DefaultPlacementSettings();
      Show();
    });
    // The text dialog saves its own settings, and its result is ignored here.
    OnCommand(IDC_HV_TEXT_SETTINGS, BN_CLICKED, [this] { TextDialog(module_, hwnd()); });
    // Passing true shows the agreement even when it was accepted before.
    OnCommand(IDC_HV_SHOW_AGREEMENT, BN_CLICKED, [this] { UsageAgreement(module_, hwnd(), true); });
    OnMessage(WM_DRAWITEM, [this](WPARAM, LPARAM l) { return PaintSwatch(reinterpret_cast<DRAWITEMSTRUCT*>(l)); });
  }
  // Frees the last swatch brush, which PaintSwatch keeps between paints.
  ~SettingsDialog112() override {
    if (brush_) DeleteObject(brush_);
  }

 protected:
  BOOL OnInitDialog() override {
    // Only resizes, to 680 by 600; the position and Z order are kept.
    SetWindowPos(hwnd(), nullptr, 0, 0, 680, 600, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    check_on_startup_ = hvset::LoadCheckOnStartup();
    // The boxes are subclassed before Show sets them, so they draw push-like in menu colours from
    // the first paint.
    for (const ColorRow& r : kColorRows) krdlg::SubclassPushLikeBox(Item(r.box), COLOR_MENU, COLOR_MENUTEXT);
    for (const TypeRow& r : kTypeRows)
      for (int id : {r.current, r.place, r.current_width})
        krdlg::SubclassPushLikeBox(Item(id), COLOR_MENU, COLOR_MENUTEXT);
    Show();
    return TRUE;
  }

 private:
  // Copies the working settings into every control, then invalidates the window so the swatches
  // repaint.
  void Show() {
    for (int i = 0; i < 15; ++i) {
      select(hwnd(), kColorRows[i].list, work_.color[i + 1]);
      check(hwnd(), kColorRows[i].box, work_.current_color[i + 1]);
    }
    for (int i = 0; i < 6; ++i) {
      select(hwnd(), kTypeRows[i].list, work_.line_type[i]);
      check(hwnd(), kTypeRows[i].current, work_.current_line_type[i]);
      check(hwnd(), kTypeRows[i].place, work_.place_status[i]);
      select(hwnd(), kTypeRows[i].width, work_.line_width[i]);
      check(hwnd(), kTypeRows[i].current_width, work_.current_line_width[i]);
    }
    check(hwnd(), IDC_HV_ORIG_DOT, work_.orig_dot_status);
    check(hwnd(), IDC_HV_REFER_EDIT, work_.refer_edit_status);
    check(hwnd(), IDC_HV_CHECK_STARTUP, check_on_startup_);
    InvalidateRect(hwnd(), nullptr, TRUE);
  }
  // The inverse of Show. It must cover the same controls, or OK would save values the user never
  // saw.
  void Read() {
    for (int i = 0; i < 15; ++i) {
      work_.color[i + 1] = selected(hwnd(), kColorRows[i].list);
      work_.current_color[i + 1] = checked(hwnd(), kColorRows[i].box);
    }
    for (int i = 0; i < 6; ++i) {
      work_.line_type[i] = selected(hwnd(), kTypeRows[i].list);
      work_.current_line_type[i] = checked(hwnd(), kTypeRows[i].current);
      work_.place_status[i] = checked(hwnd(), kTypeRows[i].place);
      work_.line_width[i] = selected(hwnd(), kTypeRows[i].width);
      work_.current_line_width[i] = checked(hwnd(), kTypeRows[i].current_width);
    }
    work_.orig_dot_status = checked(hwnd(), IDC_HV_ORIG_DOT);
    work_.refer_edit_status = checked(hwnd(), IDC_HV_REFER_EDIT);
    check_on_startup_ = checked(hwnd(), IDC_HV_CHECK_STARTUP);
  }
  // A swatch shows the catalog browser's colour of its number.
  INT_PTR PaintSwatch(DRAWITEMSTRUCT* d) {
    // Only the 15 swatch ids are painted; any other owner-drawn item returns FALSE.
    for (int i = 0; i < 15; ++i) {
      if (static_cast<int>(d->CtlID) != kColorRows[i].swatch) continue;
      // The previous brush is released before a new one is made, so at most one brush is held.
      if (brush_) DeleteObject(brush_);
      // Swatch i is filled with the colour the binding reports for number i+1, which matches its
      // row's catalog colour.
      brush_ = CreateSolidBrush(static_cast<COLORREF>(BoundBxrGetSysColor(i + 1)));
      FillRect(d->hDC, &d->rcItem, brush_);
      return TRUE;
    }
    return FALSE;
  }
  HINSTANCE module_;
  hvset::PlacementSettings work_;
  int check_on_startup_ = 1;
  HBRUSH brush_ = nullptr;
};

// Loads the stored layer settings fresh on OK and changes only the layer fields, so the other
// fields survive the save.
class LayerDialog104 : public krdlg::Dialog {
 public:
  explicit LayerDialog104(HINSTANCE module) : Dialog(module, IDD_HV_LAYER, "LAYER SETTING") {
    OnCommand(IDOK, BN_CLICKED, [this] {
      hvset::LayerPlacementSettings s = hvset::LoadLayerSettings();
      if (checked(hwnd(), IDC_HV_LAYER_SPECIFIED)) {
        s.layer_status = hvset::kLayerSpecified;
        // Packs block and entry as block*16 + entry. For example, block 2 and entry 5 give 37.
        s.layer = selected(hwnd(), IDC_HV_LAYER_BLOCK) * 16 + selected(hwnd(), IDC_HV_LAYER_LIST);
      } else {
        s.layer_status = hvset::kLayerCurrent;
      }
      hvset::SaveLayerSettings(s);
      End(1);
    });
    OnCommand(IDCANCEL, BN_CLICKED, [this] { End(0); });
    // Either radio button re-runs Enable, so the lists follow the choice.
    for (int id : {IDC_HV_LAYER_CURRENT, IDC_HV_LAYER_SPECIFIED})
      OnCommand(id, BN_CLICKED, [this] { Enable(); });
  }

 protected:
  BOOL OnInitDialog() override {
    SetWindowTextA(hwnd(), "LAYER SETTING");
    const hvset::LayerPlacementSettings s = hvset::LoadLayerSettings();
    // Any status other than specified shows the current-layer button.
    check(hwnd(), s.layer_status == hvset::kLayerSpecified ? IDC_HV_LAYER_SPECIFIED : IDC_HV_LAYER_CURRENT, 1);
    select(hwnd(), IDC_HV_LAYER_BLOCK, hvset::LayerBlockOf(s.layer));
    select(hwnd(), IDC_HV_LAYER_LIST, hvset::LayerIndexOf(s.layer));
    Enable();
    return TRUE;
  }

 private:
  // The block and layer lists are active only while "specified" is checked.
  void Enable() {
    const BOOL on = checked(hwnd(), IDC_HV_LAYER_SPECIFIED);
    EnableWindow(Item(IDC_HV_LAYER_BLOCK), on);
    EnableWindow(Item(IDC_HV_LAYER_LIST), on);
  }
};

// Uses the same load, modify and save pattern as the layer dialog, changing only baseline_status.
class BaseLineDialog106 : public krdlg::Dialog {
 public:
  explicit BaseLineDialog106(HINSTANCE module) : Dialog(module, IDD_HV_BASELINE, "BASELINE SETTING") {
    OnCommand(IDOK, BN_CLICKED, [this] {
      hvset::LayerPlacementSettings s = hvset::LoadLayerSettings();
      // Any state other than the normal button checked saves the rotate mode.
      s.baseline_status = checked(hwnd(), IDC_HV_BASE_NORMAL) ? hvset::kBaseNormal : hvset::kBaseNormalRotate;
      hvset::SaveLayerSettings(s);
      End(1);
    });
    OnCommand(IDCANCEL, BN_CLICKED, [this] { End(0); });
  }

 protected:
  BOOL OnInitDialog() override {
    SetWindowTextA(hwnd(), "BASELINE SETTING");
    const hvset::LayerPlacementSettings s = hvset::LoadLayerSettings();
    // Any stored status other than rotate shows the normal button.
    check(hwnd(), s.baseline_status == hvset::kBaseNormalRotate ? IDC_HV_BASE_ROTATE : IDC_HV_BASE_NORMAL, 1);
    return TRUE;
  }
};

}  // namespace

// Maps the modal result to 1 for OK, and to 0 for cancel or a failure to show.
int SettingsDialog(HINSTANCE module, HWND owner) {
  SettingsDialog112 d(module);
  return d.DoModal(owner) == 1 ? 1 : 0;
}

int LayerDialog(HINSTANCE module, HWND owner) {
  LayerDialog104 d(module);
  return d.DoModal(owner) == 1 ? 1 : 0;
}

int BaseLineDialog(HINSTANCE module, HWND owner) {
  BaseLineDialog106 d(module);
  return d.DoModal(owner) == 1 ? 1 : 0;
}

}  // namespace hvdlg
