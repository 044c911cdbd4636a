// The calculator (template 140): an expression typed or picked from the
// history is evaluated against the current part's values; the history is
// kept in the settings under CALCULATE/CALC1..CALC20.
#include <windows.h>

#include <string>
#include <vector>

#include "browser_services.h"
#include "bxrbase/facade.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "layer_window_utils.h"
#include "menus_internal.h"
#include "calc_history.h"
#include "proc_guard.h"

namespace {

// The history's settings section. kTextSize is the expression buffer size, terminator included.
constexpr char kSection[] = "CALCULATE";
constexpr int kTextSize = 1024;

HWND combo_of(HWND dialog) { return GetDlgItem(dialog, KRRES_C_CALC_EXPR); }

std::vector<std::string> list_of(HWND combo) {
  std::vector<std::string> items;
  const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT n = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
    // An item with length 0, or an error length, yields an empty string.
    std::string text(n > 0 ? static_cast<size_t>(n) + 1 : 1, '\0');
    if (n > 0) SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i),
                            reinterpret_cast<LPARAM>(text.data()));
    // Trims the buffer at the first terminator, leaving the item's own text.
    text.resize(text.find('\0'));
    items.push_back(text);
  }
  return items;
}

void fill(HWND combo, const std::vector<std::string>& items) {
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  for (const std::string& item : items)
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

void load_history(HWND dialog) {
  std::vector<std::string> items;
  // Reading stops at the first empty CALCn, so a gap hides later entries, and at most kStoredMax
  // entries are read.
  for (int n = 1; n <= krbrowser::calc::kStoredMax; ++n) {
    char text[kTextSize] = {};
    const std::string key = "CALC" + std::to_string(n);
    bxrReadSettingofStr(kSection, key.c_str(), text, sizeof text);
    if (!text[0]) break;
    items.push_back(text);
  }
  fill(combo_of(dialog), items);
}

void save_history(HWND dialog) {
  // StoreEntries decides the keys and texts written from the combo's current list.
  for (const auto& [key, text] : krbrowser::calc::StoreEntries(list_of(combo_of(dialog))))
    bxrWriteSettingofStr(kSection, key.c_str(), text.c_str());
}

// The expression typed (button 1196) or just chosen from the list.
std::string expression(HWND dialog, bool typed) {
  HWND combo = combo_of(dialog);
  if (typed) {
    char text[kTextSize] = {};
    GetWindowTextA(combo, text, sizeof text);
    return text;
  }
  const LRESULT sel = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  // No selection gives an empty expression, which bxrCalcExpression treats as nothing to evaluate.
  if (sel < 0) return {};
  const std::vector<std::string> items = list_of(combo);
  // A chosen item is cut to 1023 bytes, like the typed buffer.
  return static_cast<size_t>(sel) < items.size() ? items[static_cast<size_t>(sel)].substr(0, kTextSize - 1)
                                                 : std::string();
}

INT_PTR calc_proc(HWND dialog, UINT msg, WPARAM wparam) {
  switch (msg) {
    case WM_INITDIALOG: {
      load_history(dialog);
      HWND combo = combo_of(dialog);
      SendMessageA(combo, CB_LIMITTEXT, kTextSize, 0);
      HWND edit = BxrGethWndFromClass(combo, "Edit");
      // The combo's edit child is subclassed here. WM_DESTROY undoes this before the dialog goes.
      if (edit) BxrLoadSubClass(edit, reinterpret_cast<LONG_PTR>(combo), combo, 0);
      SetFocus(combo);
      // Returning FALSE keeps the focus set just above instead of the dialog's default focus.
      return FALSE;
    }
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case KRRES_C_CALC_RUN:
          bxrCalcExpression(dialog, 1);
          break;
        case KRRES_C_CALC_EXPR:
          // Picking from the list evaluates at once, while typed text waits for the run button.
          if (HIWORD(wparam) == CBN_SELCHANGE) bxrCalcExpression(dialog, 0);
          break;
        case KRRES_C_CALC_CLEAR:
          SendMessageA(combo_of(dialog), CB_RESETCONTENT, 0, 0);
          SetDlgItemTextA(dialog, KRRES_C_CALC_RESULT, "");
          break;
        case IDOK:
        case IDCANCEL:
          EndDialog(dialog, 0);
          break;
        default:
          break;
      }
      return TRUE;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
    case WM_DESTROY: {
      HWND edit = BxrGethWndFromClass(combo_of(dialog), "Edit");
      if (edit) BxrUnLoadSubClass(edit);
      // The history is saved at destroy, however the dialog was closed.
      save_history(dialog);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

extern "C" {

int bxrCalcExpression(HWND dialog, int typed) {
  // The result is cleared first, so an empty expression leaves it blank.
  SetDlgItemTextA(dialog, KRRES_C_CALC_RESULT, "");
  const std::string text = expression(dialog, typed != 0);
  if (text.empty()) return 0;
  HWND combo = combo_of(dialog);
  std::vector<std::string> items = list_of(combo);
  // The combo is refilled from the list as Push leaves it, and its first item is selected.
  krbrowser::calc::Push(&items, text);
  fill(combo, items);
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  // bxrGetCalcValue evaluates the text, and FormatResult turns the double into the shown result.
  const double value = bxrGetCalcValue(text.c_str());
  SetDlgItemTextA(dialog, KRRES_C_CALC_RESULT, krbrowser::calc::FormatResult(value).c_str());
  return 1;
}

INT_PTR CALLBACK bxrCalcDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  // GuardProc runs calc_proc with FALSE as its fallback result.
  return krbrowser::GuardProc("MainDlg", FALSE, dialog, msg, wparam, lparam,
                              [&] { return calc_proc(dialog, msg, wparam); });
}

INT_PTR bxrShowCalcDlg(HINSTANCE module, HWND owner) {
  // The dialog's result is not used, and the function always returns 0.
  bxrBoxDialogWithParam(module, KRRES_D_CALCULATOR, owner, bxrCalcDlgProc, 0);
  return 0;
}

}  // extern "C"
