// The placement options dialog "配置ｵﾌﾟｼｮﾝ": a modeless tool window beside
// the drag jig whose buttons and combo boxes change the placement options,
// with the layer helpers it shares and the document reactor that hides it
// while another document is in front.
#include "options_dialog.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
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
#include "bxrlayer/subclass.h"
#include "place_command.h"
#include "placement_options.h"
#include "plugin_entry.h"
#include "pushlike_boxes.h"
#include "wide_text.h"

namespace krzw {

namespace {

// View v (0..7) uses button 1069 + v, so the eight buttons are 1069 to 1076.
constexpr int kFirstViewButton = 1069;
constexpr int kViewCount = 8;
constexpr int kGroupBox = 1005, kGroupCombo = 1006, kAngleCombo = 1007, kAngleBox = 1008;
constexpr int kLayerBox = 1010, kLayerCombo = 1015, kColorBox = 1009, kLineTypeBox = 1004;
constexpr int kLineWeightBox = 1011, kReferBox = 1012, kBaseLineBox = 1013;
constexpr int kSettingsButton = 1067, kInfoCopyButton = 1068;
// Reply in DWLP_MSGRESULT: 1 while one of the three combo boxes has the focus, else 0.
constexpr UINT kKeepFocusQuery = 0x7101;
constexpr UINT kActivateHost = 0x465;  // the window user range plus 101

// The converted text is limited to size bytes and ends at its first NUL.
std::string multibyte(const std::wstring& text, size_t size) {
  std::vector<char> buf(size);
  krplug::WideToMb(reinterpret_cast<const char16_t*>(text.c_str()), buf.data(), static_cast<int>(size));
  return buf.data();
}

std::wstring window_text(HWND window) {
  const int n = GetWindowTextLengthW(window);
  // One extra character for the terminator, then cut back to the reported length.
  std::wstring text(static_cast<size_t>(n) + 1, L'\0');
  GetWindowTextW(window, text.data(), n + 1);
  text.resize(static_cast<size_t>(n));
  return text;
}

bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// Gives the activation back to the plug-in's host window.
void activate_host() { SetActiveWindow(static_cast<HWND>(PluginHostWindow())); }

// The edit field inside a combo box of the dialog.
HWND combo_edit(HWND dialog, int id) {
  HWND combo = GetDlgItem(dialog, id);
  // The Edit window inside the combo, or nullptr when the dialog has no control with that id.
  return combo ? BxrGethWndFromClass(combo, "Edit") : nullptr;
}

// Subclasses the edit field of a combo box: its Enter (which hands the
// activation back), key-ups and clicks reach the dialog with the combo box,
// and it shows its text as a tool tip when the text is wider than the field.
void subclass_combo_edit(HWND dialog, int id) {
  HWND edit = combo_edit(dialog, id);
  if (edit) BxrLoadSubClass(edit, reinterpret_cast<LONG_PTR>(GetDlgItem(dialog, id)), dialog, 0);
}

class CKRACADDialog : public krdlg::Dialog {
 public:
  // document_ is the document current when the dialog is built; document events and the C keyword
  // are tied to it.
  CKRACADDialog()
      : Dialog(static_cast<HINSTANCE>(ModuleInstance()), IDD_PLACE_OPTIONS, "\x94\x7a\x92\x75\xb5\xcc\xdf\xbc\xae\xdd"  /* 配置ｵﾌﾟｼｮﾝ */),
        document_(zcDocManagerCurDocument(zcDocManagerPtr())) {
    // The handlers keep a reference to the record PlacementOptions returned here, and each change
    // lands in it right away.
    KRPlacementOptions& o = PlacementOptions();
    for (int v = 0; v < kViewCount; ++v)
      OnCommand(kFirstViewButton + v, BN_CLICKED, [v] {
        BoundbxrDrawViewProcEx(v);
        activate_host();
      });
    // The new mirror value comes from the old bits, the clicked box and its new state;
    // OnInitDialog shows bit 1 on X and bit 2 on Y.
    auto mirror = [this, &o](int box) {
      o.translate.mirror = MirrorAfterToggle(o.translate.mirror, box, checked(hwnd(), box));
      activate_host();
    };
    OnCommand(kMirrorXBox, BN_CLICKED, [mirror] { mirror(kMirrorXBox); });
    OnCommand(kMirrorYBox, BN_CLICKED, [mirror] { mirror(kMirrorYBox); });
    // Registers a box whose click stores 1 or 0 in the given options field.
    auto flag = [this](int box, int32_t* field) {
      OnCommand(box, BN_CLICKED, [this, box, field] {
        *field = checked(hwnd(), box) ? 1 : 0;
        activate_host();
      });
    };
    flag(kColorBox, &o.cur_colors);
    flag(kLineTypeBox, &o.line_types);
    flag(kLineWeightBox, &o.line_weights);
    flag(kBaseLineBox, &o.base_lines);
    OnCommand(kGroupBox, BN_CLICKED, [this, &o] {
      o.group = checked(hwnd(), kGroupBox) ? 1 : 0;
      EnableWindow(Item(kGroupCombo), o.group);
      // Switching grouping on copies the current combo text at once, limited to 256 bytes.
      if (o.group) bxr_strncpy(o.group_text, multibyte(window_text(Item(kGroupCombo)), 256).c_str(), 256);
      activate_host();
    });
    OnCommand(kGroupCombo, CBN_EDITCHANGE, [this, &o] {
      // Every edit copies the whole text again, so group_text follows the field as it is typed.
      bxr_strncpy(o.group_text, multibyte(window_text(Item(kGroupCombo)), 256).c_str(), 256);
    });
    OnCommand(kLayerBox, BN_CLICKED, [this, &o] {
      o.layers = checked(hwnd(), kLayerBox) ? 1 : 0;
      EnableWindow(Item(kLayerCombo), o.layers);
      // Turning layers on refills the combo from the working drawing and puts the stored layer
      // name into its edit.
      if (o.layers) FillOptionLayerCombo(hwnd(), kLayerCombo, o.layer_name);
      activate_host();
    });
    OnCommand(kLayerCombo, CBN_SELCHANGE, [this] {
      // Mode 1 checks the chosen list item; only this path gives the activation back, so typing
      // keeps the focus in the combo.
      CheckPlacementLayerName(Item(kLayerCombo), 1);
      activate_host();
    });
    OnCommand(kLayerCombo, CBN_EDITCHANGE, [this] { CheckPlacementLayerName(Item(kLayerCombo), 0); });
    OnCommand(kAngleBox, BN_CLICKED, [this, &o] {
      o.fixed_angle = checked(hwnd(), kAngleBox) ? 1 : 0;
      EnableWindow(Item(kAngleCombo), o.fixed_angle);
      // Turning the fixed angle on takes the combo's current text at once.
      if (o.fixed_angle) take_angle();
      activate_host();
    });
    OnCommand(kAngleCombo, CBN_EDITCHANGE, [this] { take_angle(); });
    OnCommand(kReferBox, BN_CLICKED, [this, &o] {
      o.refer_parts = checked(hwnd(), kReferBox) ? 1 : 0;
      // Switching references off also clears refer_part.
      if (!o.refer_parts) o.refer_part = 0;
      // The running jig starts over on its keyword C.
      zcDocManagerSendStringToExecute(zcDocManagerPtr(), document_, u"C\n", 1, 0, 1);
      activate_host();
    });
    OnCommand(kSettingsButton, BN_CLICKED, [] {
      KRAcadRunSettingsDialog();
      activate_host();
    });
    OnCommand(kInfoCopyButton, BN_CLICKED, [] { BoundkrGetPartsInfoFromGridWin(); });
    OnCommand(IDOK, BN_CLICKED, [] { activate_host(); });
    OnCommand(IDCANCEL, BN_CLICKED, [] {});
    for (int combo : {kGroupCombo, kAngleCombo, kLayerCombo}) {
      // keep_focus_ is true only while one of the three combos has the focus.
      OnCommand(combo, CBN_SETFOCUS, [this] { keep_focus_ = true; });
      OnCommand(combo, CBN_KILLFOCUS, [this] { keep_focus_ = false; });
    }
    OnMessage(kKeepFocusQuery, [this](WPARAM, LPARAM) -> INT_PTR {
      // A dialog procedure hands back a message result through DWLP_MSGRESULT and returns TRUE.
      SetWindowLongPtrW(hwnd(), DWLP_MSGRESULT, keep_focus_ ? 1 : 0);
      return TRUE;
    });
    OnMessage(kActivateHost, [this](WPARAM, LPARAM) -> INT_PTR {
      activate_host();
      SetWindowLongPtrW(hwnd(), DWLP_MSGRESULT, 1);
      return TRUE;
    });
    // The combo boxes' edit fields go back to their own procedure before
    // the controls are destroyed.
    OnMessage(WM_DESTROY, [this](WPARAM, LPARAM) -> INT_PTR {
      for (int combo : {kLayerCombo, kGroupCombo, kAngleCombo})
        BxrUnLoadSubClass(combo_edit(hwnd(), combo));
      // FALSE lets the default destruction go on after the edit fields are unsubclassed.
      return FALSE;
    });
  }
  // The window goes while the handlers' object still exists.
  ~CKRACADDialog() override { Destroy(); }

  ZcApDocument* document() const { return document_; }

 protected:
  BOOL OnInitDialog() override {
    const KRPlacementOptions& o = PlacementOptions();
    UpdateOptionViewButtons(hwnd());
    // The eight view buttons and every option box get the push-like look.
    for (int id : {1069, 1070, 1071, 1072, 1073, 1074, 1075, 1076, kMirrorXBox, kMirrorYBox, kColorBox,
                   kLineTypeBox, kLineWeightBox, kBaseLineBox, kReferBox, kLayerBox, kAngleBox, kGroupBox})
      krdlg::SubclassPushLikeBox(Item(id));
    auto tick = [this](int id, bool on) { CheckDlgButton(hwnd(), id, on ? BST_CHECKED : BST_UNCHECKED); };
    // The mirror value is read as bits: 1 ticks the X box and 2 the Y box.
    tick(kMirrorXBox, o.translate.mirror & 1);
    tick(kMirrorYBox, o.translate.mirror & 2);
    tick(kGroupBox, o.group == 1);
    EnableWindow(Item(kGroupCombo), o.group == 1);
    tick(kColorBox, o.cur_colors == 1);
    tick(kLineTypeBox, o.line_types == 1);
    tick(kLineWeightBox, o.line_weights == 1);
    tick(kReferBox, o.refer_parts == 1);
    tick(kBaseLineBox, o.base_lines == 1);
    tick(kLayerBox, o.layers == 1);
    EnableWindow(Item(kLayerCombo), o.layers == 1);
    FillOptionLayerCombo(hwnd(), kLayerCombo, o.layer_name);
    subclass_combo_edit(hwnd(), kLayerCombo);
    KRPlacementOptions& w = PlacementOptions();
    // group_text is filled from BoundbxrGetPartsModelName every time the dialog opens, replacing
    // what was kept before.
    BoundbxrGetPartsModelName(w.group_text, sizeof w.group_text);
    SetWindowTextW(Item(kGroupCombo), WideText(w.group_text).c_str());
    subclass_combo_edit(hwnd(), kGroupCombo);
    tick(kAngleBox, o.fixed_angle == 1);
    EnableWindow(Item(kAngleCombo), o.fixed_angle == 1);
    char angle[64];
    // Three decimals: an angle of 12.5 shows as 12.500.
    std::snprintf(angle, sizeof angle, "%.3f", o.translate.angle);
    SetWindowTextW(Item(kAngleCombo), WideText(angle).c_str());
    subclass_combo_edit(hwnd(), kAngleCombo);
    return TRUE;
  }

 private:
  void take_angle() {
    const std::string text = multibyte(window_text(Item(kAngleCombo)), 64);
    // Empty text keeps the previous angle; atof turns text without a number into 0.
    if (!text.empty()) PlacementOptions().translate.angle = std::atof(text.c_str());
  }

  ZcApDocument* document_;
  bool keep_focus_ = false;
};

// At most one dialog exists; replacing or resetting the pointer runs the destructor, which
// destroys its window.
std::unique_ptr<CKRACADDialog> g_dialog;

void create_dialog() {
  g_dialog = std::make_unique<CKRACADDialog>();
  // The dialog is owned by the host frame window; when creation fails the object is dropped and
  // the pointer stays empty.
  if (!g_dialog->Create(static_cast<HWND>(zcedGetZcadFrame()))) {
    g_dialog.reset();
    return;
  }
  activate_host();
}

void destroy_dialog() { g_dialog.reset(); }

// The reactor's notifications: only the dialog's own document counts.
void document_event(ZcApDocument* doc, DocumentEvent event) {
  try {
    // Notifications come while no dialog exists, or for other documents, and are ignored.
    if (!g_dialog || !g_dialog->hwnd() || doc != g_dialog->document()) return;
    // Deactivation hides the window; any other event shows it without taking the activation.
    ShowWindow(g_dialog->hwnd(), event == DocumentEvent::kToBeDeactivated ? SW_HIDE : SW_SHOWNOACTIVATE);
  } catch (...) {
  }
}

// The hook order is create, destroy, document event.
const OptionsDialogHooks kHooks = {create_dialog, destroy_dialog, document_event};

}  // namespace

void ShowRefusedLayerNameBox(HWND owner) {
  // The message names the characters listed in kRefusedLayerChars.
  const std::wstring text = L"画層名に" + WideText(kRefusedLayerChars) + L"　が使えません。";
  MessageBoxW(owner, text.c_str(), L"エラー", MB_OK | MB_ICONERROR);
}

void InstallOptionsDialog() { SetOptionsDialogHooks(&kHooks); }

HWND OptionsDialogWindow() { return g_dialog ? g_dialog->hwnd() : nullptr; }

void UpdateOptionViewButtons(HWND dialog) {
  for (int v = 0; v < kViewCount; ++v) {
    const int status = BoundbxrGetDrawViewStatus(v);
    HWND button = GetDlgItem(dialog, kFirstViewButton + v);
    EnableWindow(button, status != 0);
    SendMessageW(button, BM_SETCHECK, status == 2 ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

int FillOptionLayerCombo(HWND dialog, int combo_id, const char* layer_name) {
  HWND combo = GetDlgItem(dialog, combo_id);
  ZcDbDatabase* db = zcdbWorkingDatabase();
  ZcDbObject* table = nullptr;
  // Returns 0 and leaves the combo untouched when there is no working drawing or the layer table
  // can't be opened.
  if (!db || zcdbOpenObject(&table, zcdbLayerTableId(db), kForRead, 0) != eOk) return 0;
  const int n = zcdbSymbolTableRecordIds(table, nullptr, 0);
  // A negative count is treated as zero layers.
  std::vector<ZcDbObjectId> ids(static_cast<size_t>(n > 0 ? n : 0));
  if (n > 0) zcdbSymbolTableRecordIds(table, ids.data(), n);
  zcdbClose(table);
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideText(kCurrentLayerName).c_str()));
  for (ZcDbObjectId id : ids) {
    char name[256] = {};
    // A layer whose name can't be read is left out of the list.
    if (GetSymbolRecordName(id, name, sizeof name) != eOk) continue;
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideText(name).c_str()));
  }
  // A null name leaves the edit field empty.
  SetWindowTextW(combo, WideText(layer_name ? layer_name : "").c_str());
  return 1;
}

int CheckPlacementLayerName(HWND combo, int mode) {
  if (!combo) return 0;
  std::wstring text;
  // In mode 1 without a selection, CB_GETCURSEL gives CB_ERR and the edit text is used, just as in
  // every other mode.
  const LRESULT selected = mode == 1 ? SendMessageW(combo, CB_GETCURSEL, 0, 0) : CB_ERR;
  if (selected != CB_ERR) {
    const LRESULT n = SendMessageW(combo, CB_GETLBTEXTLEN, selected, 0);
    text.assign(static_cast<size_t>(n > 0 ? n : 0) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(text.data()));
    // Trimmed at the first NUL so the length matches what the list actually returned.
    text.resize(std::wcslen(text.c_str()));
  } else {
    text = window_text(combo);
  }
  const std::string name = multibyte(text, 256);
  if (AcceptPlacementLayerName(name.c_str())) return 1;
  // On refusal the message is owned by the combo's parent, the focus goes back to the combo and
  // the parent is activated again.
  ShowRefusedLayerNameBox(GetParent(combo));
  SetFocus(combo);
  SetActiveWindow(GetParent(combo));
  return 0;
}

}  // namespace krzw
