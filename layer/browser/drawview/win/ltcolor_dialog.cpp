// The line-type colours dialog (template 0x7B): six owner-drawn combo boxes
// of CAD colours 1..15, the two maker-link boxes and the defaults button. It
// edits a working copy; OK makes it live and stores it.
#include <windows.h>

#include <cstdio>

#include "browser_services.h"
#include "draw_view.h"
#include "krres_ids.h"
#include "layer_edition.h"
#include "layer_resources.h"
#include "layer_window_utils.h"
#include "ltcolor_settings.h"
#include "proc_guard.h"
#include "bxrlayer/colors.h"

namespace {

// Index t holds the combo ID of line type t. layout, init, show_working and confirm all walk the
// line types through this table in the same order.
constexpr int kCombo[krbrowser::kLineTypeCount] = {KRRES_C_LTC_COMBO_0, KRRES_C_LTC_COMBO_1,
                                                   KRRES_C_LTC_COMBO_2, KRRES_C_LTC_COMBO_3,
                                                   KRRES_C_LTC_COMBO_4, KRRES_C_LTC_COMBO_5};

// The dialog's working copy of the line-type colour record. init copies it from the live record,
// the defaults button replaces it, and only confirm makes it live and stores it. Cancel simply
// drops it. Because it sits at file scope, it serves one open dialog at a time.
krbrowser::LtColorRecord g_working{};

void place(HWND dialog, int id, int x, int y, int w, int h) {
  HWND control = GetDlgItem(dialog, id);
  if (control) MoveWindow(control, x, y, w, h, TRUE);
}

// All positions are fixed pixels. Row t sits at y = 50 + 30t, so the sixth row starts at 200. The
// combo height of 400 sets the size of the dropped list.
void layout(HWND dialog) {
  SetWindowPos(dialog, nullptr, 0, 0, 440, 350, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  place(dialog, KRRES_C_LTC_TITLE_LABEL, 30, 20, 100, 25);
  place(dialog, KRRES_C_LTC_TITLE_COLOUR, 150, 20, 130, 25);
  for (int t = 0; t < krbrowser::kLineTypeCount; ++t) {
    const int y = 50 + 30 * t;
    place(dialog, KRRES_C_LTC_LABEL_0 + t, 30, y, 100, 25);
    place(dialog, kCombo[t], 150, y, 130, 400);
    // An item index of -1 sets the height of the selection field rather than of the list items.
    SendDlgItemMessageA(dialog, kCombo[t], CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 20);
  }
  place(dialog, KRRES_C_LTC_SHOW_MODE, 35, 245, 250, 25);
  place(dialog, KRRES_C_LTC_REAL_TIMES, 55, 270, 250, 25);
  place(dialog, KRRES_C_LTC_NO_ACTION, 310, 20, 90, 25);
  place(dialog, KRRES_C_LTC_DEFAULTS, 310, 60, 90, 25);
  place(dialog, IDOK, 310, 100, 90, 25);
  place(dialog, IDCANCEL, 310, 140, 90, 25);
}

// The real-times box is enabled only while the show-mode box is ticked. Its tick is taken from
// g_working, not from the screen, which is why a click on that box writes g_working at once.
void set_real_times_box(HWND dialog) {
  const bool show = IsDlgButtonChecked(dialog, KRRES_C_LTC_SHOW_MODE) == BST_CHECKED;
  EnableWindow(GetDlgItem(dialog, KRRES_C_LTC_REAL_TIMES), show);
  CheckDlgButton(dialog, KRRES_C_LTC_REAL_TIMES, g_working.real_times == 1 ? BST_CHECKED : BST_UNCHECKED);
}

// Shows the working record: combo selections and the two boxes.
void show_working(HWND dialog) {
  // The lists hold the colours 1..kMaxCadColour in order, so the index is the colour minus one:
  // colour 7 selects item 6.
  for (int t = 0; t < krbrowser::kLineTypeCount; ++t)
    SendDlgItemMessageA(dialog, kCombo[t], CB_SETCURSEL, static_cast<WPARAM>(g_working.colour[t] - 1), 0);
  const bool feature = bxrIsFuncPartsURL() != 0;
  // Without the parts-URL function, the show mode is forced to 1 and its box is disabled, so the
  // record can only carry 1.
  if (!feature) g_working.show_mode = 1;
  EnableWindow(GetDlgItem(dialog, KRRES_C_LTC_SHOW_MODE), feature);
  CheckDlgButton(dialog, KRRES_C_LTC_SHOW_MODE, g_working.show_mode == 1 ? BST_CHECKED : BST_UNCHECKED);
  set_real_times_box(dialog);
}

void init(HWND dialog) {
  g_working = krbrowser::LtColorLive();
  layout(dialog);
  for (int id : kCombo) {
    // Each list gets the same entries, and item i holds the number i + 1, matching show_working's
    // index.
    for (int c = 1; c <= krbrowser::kMaxCadColour; ++c) {
      char text[8];
      std::snprintf(text, sizeof text, "%d", c);
      SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
  }
  show_working(dialog);
}

// The colour number is taken again from the item index, not from the item's text. The empty
// selection field (itemID -1) gives 0, which is drawn from the table like any other number. A
// selected item gets a raised edge; others get an etched one.
void draw_item(const DRAWITEMSTRUCT* item) {
  const int c = static_cast<int>(item->itemID) + 1;  // the empty field (-1) gives 0
  RECT r = item->rcItem;
  const COLORREF colour = static_cast<COLORREF>(BxrGetSysColor(c));
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(item->hDC, &r, brush);
  DeleteObject(brush);
  DrawEdge(item->hDC, &r, (item->itemState & ODS_SELECTED) ? EDGE_BUMP : EDGE_ETCHED, BF_RECT);
  char text[8];
  std::snprintf(text, sizeof text, "%d", c);
  SetTextColor(item->hDC, RGB(0, 0, 0));
  SetBkColor(item->hDC, colour);
  DrawTextA(item->hDC, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

// CB_GETCURSEL gives -1 for a combo with nothing selected, and that is passed on as is. The new
// record is built from g_working, so fields the dialog does not show carry over. Ending with 1
// makes bxrLineTypeColorCommand redraw.
void confirm(HWND dialog) {
  int selection[krbrowser::kLineTypeCount];
  for (int t = 0; t < krbrowser::kLineTypeCount; ++t)
    selection[t] = static_cast<int>(SendDlgItemMessageA(dialog, kCombo[t], CB_GETCURSEL, 0, 0));
  g_working = krbrowser::LtColorFromDialog(
      g_working, selection, IsDlgButtonChecked(dialog, KRRES_C_LTC_SHOW_MODE) == BST_CHECKED,
      IsDlgButtonChecked(dialog, KRRES_C_LTC_REAL_TIMES) == BST_CHECKED);
  krbrowser::SetLtColorLive(g_working);
  krbrowser::SaveLtColorRecord(g_working);
  EndDialog(dialog, 1);
}

INT_PTR ltcolor_message(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_INITDIALOG:
      init(dialog);
      return 0;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      if (item->CtlType == ODT_COMBOBOX) draw_item(item);
      return 0;
    }
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDOK:
          confirm(dialog);
          return 0;
        case IDCANCEL:
          EndDialog(dialog, 0);
          return 0;
        case KRRES_C_LTC_SHOW_MODE:
          set_real_times_box(dialog);
          return 0;
        case KRRES_C_LTC_REAL_TIMES:
          // Stored at once, so that a later show-mode click, which re-reads g_working, keeps the
          // user's tick.
          g_working.real_times = IsDlgButtonChecked(dialog, KRRES_C_LTC_REAL_TIMES) == BST_CHECKED;
          return 0;
        case KRRES_C_LTC_DEFAULTS:
          // The defaults appear immediately but become live only through OK.
          g_working = krbrowser::LtColorDefaults();
          show_working(dialog);
          return 0;
        default:
          return 1;
      }
    default:
      return 0;
  }
}

// Every message goes through GuardProc under the name "LtColorDlg".
INT_PTR CALLBACK ltcolor_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  return krbrowser::GuardProc("LtColorDlg", 0, dialog, msg, wparam, lparam,
                              [&] { return ltcolor_message(dialog, msg, wparam, lparam); });
}

}  // namespace

extern "C" {

// Returns the value the dialog ends with: 1 after OK and 0 after Cancel.
int bxrLtColorDialog(HWND owner) {
  return static_cast<int>(bxrBoxDialogWithParam(krbrowser::ModuleInstance().GetHandle(),
                                                KRRES_D_LT_COLORS, owner, ltcolor_proc, 0));
}

int bxrLineTypeColorCommand(void) {
  const int result = bxrLtColorDialog(krbrowser::HostWindow().GetHandle());
  // Only on OK is the current draw view redrawn, with the colours just made live.
  if (result == 1) bxrReDrawEle(krbrowser::CurrentDrawView().GetHandle());
  return result;
}

}  // extern "C"
