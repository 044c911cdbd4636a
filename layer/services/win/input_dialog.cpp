// The modal one-line input dialog (template 209): a prompt, an edit field and
// an optional confirm question asked on OK.
#include <windows.h>

#include <cstring>
#include <string>

#include "../window_holders.h"
#include "../core_api.h"
#include "../layer_resources.h"
#include "../layer_settings.h"
#include "../layer_window_utils.h"
#include "krres_ids.h"

namespace {

constexpr int kTextSize = 1024;

// The dialog's texts; process-wide, so the dialog is not re-entrant.
char g_caption[kTextSize];
char g_prompt[kTextSize];
char g_confirm[kTextSize];
char g_text[kTextSize];

void clear_texts() {
  std::memset(g_caption, 0, sizeof g_caption);
  std::memset(g_prompt, 0, sizeof g_prompt);
  std::memset(g_confirm, 0, sizeof g_confirm);
  std::memset(g_text, 0, sizeof g_text);
}

INT_PTR CALLBACK input_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      SetDlgItemTextA(dialog, KRRES_C_INPUT_PROMPT, g_prompt);
      SetDlgItemTextA(dialog, KRRES_C_INPUT_EDIT, g_text);
      SetWindowTextA(dialog, g_caption);
      SetFocus(GetDlgItem(dialog, KRRES_C_INPUT_EDIT));
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) {
        if (!bxrIsStrNullSpace(g_confirm)) {
          const int answer = MessageBoxA(dialog, g_confirm, g_caption, MB_YESNOCANCEL);
          if (answer == IDCANCEL) return TRUE;  // the dialog stays open
          if (answer == IDNO) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
          }
        }
        GetDlgItemTextA(dialog, KRRES_C_INPUT_EDIT, g_text, sizeof g_text);
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wparam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

extern "C" {

INT_PTR KRInputString(HWND owner, const char* caption, const char* prompt, const char* confirm,
                      char* buf, int size) {
  if (!buf || size <= 0) return IDCANCEL;
  clear_texts();
  bxr_strncpy(g_caption, caption ? caption : "", kTextSize);
  bxr_strncpy(g_prompt, prompt ? prompt : "", kTextSize);
  bxr_strncpy(g_confirm, confirm ? confirm : "", kTextSize);
  const std::string initial(buf, strnlen(buf, static_cast<size_t>(size)));
  bxr_strncpy(g_text, initial.c_str(), kTextSize);
  HINSTANCE module = krbrowser::ModuleInstance().GetHandle();
  if (!module) module = static_cast<HINSTANCE>(KRGetMainModuleHandle());
  const INT_PTR result =
      bxrBoxDialogWithParam(module, KRRES_D_INPUT_TEXT, owner, input_proc, 0);
  if (result == IDOK) bxr_strncpy(buf, g_text, size);
  clear_texts();
  return result;
}

INT_PTR KRInputStringByResID(HWND owner, int caption_id, int prompt_id, int confirm_id, char* buf,
                             int size) {
  char caption[kTextSize] = {}, prompt[kTextSize] = {}, confirm[kTextSize] = {};
  if (caption_id) KRResLoadString(caption_id, caption, sizeof caption);
  if (prompt_id) KRResLoadString(prompt_id, prompt, sizeof prompt);
  if (confirm_id) KRResLoadString(confirm_id, confirm, sizeof confirm);
  return KRInputString(owner, caption, prompt, confirm, buf, size);
}

}  // extern "C"
