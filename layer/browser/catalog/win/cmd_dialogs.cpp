// Two small dialogs of the catalog commands: the paste-mode box (template
// 150) and the catalog and data property dialog (template 130).
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "browser_services.h"
#include "bxrcode/bxrcode.h"
#include "bxrbase/facade.h"
#include "bxrbase/settings.h"
#include "bxrbase/catalog_records.h"
#include "catalog_queries.h"
#include "cmd_panel_internal.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "layer_window_utils.h"
#include "online_requests.h"
#include "online_session.h"
#include "pane_rules.h"
#include "proc_guard.h"

namespace {

// Paste-mode box ----------------------------------------------------------

int g_paste_disabled = 0;

// g_paste_disabled is set by bxrPasteModeBox before the box opens and decides which of the four
// mode buttons are enabled.
INT_PTR paste_message(HWND box, UINT msg, WPARAM wparam) {
  if (msg == WM_INITDIALOG) {
    for (int id = KRRES_C_PASTE_1; id < KRRES_C_PASTE_1 + 4; ++id)
      EnableWindow(GetDlgItem(box, id), !krbrowser::PasteButtonDisabled(id, g_paste_disabled));
    return TRUE;
  }
  if (msg == WM_COMMAND) {
    const int id = LOWORD(wparam);
    // The four mode buttons and both cancel buttons end the box with the result PasteButtonResult
    // gives for that button; other commands are left to default handling.
    if ((id >= KRRES_C_PASTE_1 && id < KRRES_C_PASTE_1 + 4) || id == KRRES_C_PASTE_CANCEL ||
        id == IDCANCEL) {
      EndDialog(box, krbrowser::PasteButtonResult(id));
      return TRUE;
    }
  }
  if (msg == WM_CLOSE) {
    // Closing the window ends the box with 0.
    EndDialog(box, 0);
    return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK paste_proc(HWND box, UINT msg, WPARAM wparam, LPARAM lparam) {
  return krbrowser::GuardProc("PasteDlg", 0, box, msg, wparam, lparam,
                              [&] { return paste_message(box, msg, wparam); });
}

// Property dialog ---------------------------------------------------------

constexpr int kTipControls[] = {KRRES_C_PROP_PLACE, KRRES_C_PROP_CAT_ID, KRRES_C_PROP_CAT_FILE,
                                KRRES_C_PROP_DATA_FILE, KRRES_C_PROP_SECTION};

// A time in seconds since 1970 in local time through format 195; string 194
// when it is 0 or cannot be converted.
void format_time(int64_t seconds, char* out, int size) {
  std::tm local{};
  const __time64_t t = seconds;
  // A time of 0 counts as unknown, and so does a time that cannot be converted; both show string
  // 194.
  if (seconds == 0 || _localtime64_s(&local, &t) != 0) {
    KRResLoadString(KRRES_S_PROP_NO_TIME, out, size);
    return;
  }
  // tm_year counts from 1900 and tm_mon from 0, hence the added offsets.
  KRResSprintfByID(out, size, KRRES_S_PROP_TIME_FORMAT, local.tm_year + 1900, local.tm_mon + 1,
                   local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

// The data file's time: online from the downloaded file's DATA_ATTR/UPDATE,
// offline the file's last write in the user's long date and 24-hour time.
void data_file_time(HWND catalog, char* out, int size) {
  // The no-time text is written first, so every early return below leaves it in place.
  KRResLoadString(KRRES_S_PROP_NO_TIME, out, size);
  if (BxrCheckOnLineStatus() == 1) {
    char path[1024] = {};
    // Online, the downloaded temporary file is expanded into a second file named after it plus
    // ".tmp", its DATA_ATTR/UPDATE value is read, and that expanded file is deleted again.
    if (BxrGetTempFileName(path, sizeof path, "kestrel03.tmp") <= 0) return;
    char expanded[1100];
    std::snprintf(expanded, sizeof expanded, "%s.tmp", path);
    WriteBxrexpandedFile(path, expanded, "DATA_ATTR");
    char value[256] = {};
    bxrGetPrivateInifileStringByFullFileName("DATA_ATTR", "UPDATE", value, sizeof value, expanded);
    DeleteFileA(expanded);
    // An empty or non-numeric value gives 0, which keeps the no-time text.
    const int64_t t = _atoi64(value);
    if (t != 0) format_time(t, out, size);
    return;
  }
  char path[1024] = {};
  bxrGetCurCatDataFileName(catalog, path, sizeof path, 1);
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // A data file that cannot be opened shows the no-file string rather than the no-time string.
  if (file == INVALID_HANDLE_VALUE) {
    KRResLoadString(KRRES_S_PROP_NO_FILE, out, size);
    return;
  }
  FILETIME written{}, local{};
  SYSTEMTIME st{};
  // The chain stops at the first failing call; on any failure the no-time text stays.
  const bool ok = GetFileTime(file, nullptr, nullptr, &written) &&
                  FileTimeToLocalFileTime(&written, &local) && FileTimeToSystemTime(&local, &st);
  CloseHandle(file);
  if (!ok) return;
  char date[128] = {}, time[64] = {};
  GetDateFormatA(LOCALE_USER_DEFAULT, DATE_LONGDATE, &st, nullptr, date, sizeof date);
  GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_FORCE24HOURFORMAT | LOCALE_NOUSEROVERRIDE, &st, nullptr,
                 time, sizeof time);
  std::snprintf(out, static_cast<size_t>(size), "%s %s", date, time);
}

void fill_property(HWND dialog) {
  HWND catalog = krbrowser::CatalogDialog().GetHandle();
  const bool online = BxrCheckOnLineStatus() == 1;
  const bool show_url = bxrGetShowURLSetting() != 0;
  // The URL label and the place are visible only when the show-URL setting is on.
  for (int id : {KRRES_C_PROP_URL_LABEL, KRRES_C_PROP_PLACE})
    ShowWindow(GetDlgItem(dialog, id), show_url ? SW_SHOW : SW_HIDE);

  char text[1024] = {};
  int label = KRRES_S_PROP_ONLINE;
  if (!online) {
    // Offline, the label names the user or the system database: by the catalog record when one
    // exists, otherwise by the database status.
    const bool user = bxrCatInfoIsExist() ? bxrIsUserCatInfo() == 1 : bxrGetDataBaseStatus() == 1;
    label = user ? KRRES_S_PROP_USER_DB : KRRES_S_PROP_SYSTEM_DB;
  }
  SetDlgItemTextA(dialog, KRRES_C_PROP_DB_LABEL, KRResLoadString(label, text, sizeof text));

  std::memset(text, 0, sizeof text);
  if (online) {
    bxrGetOnLineLoginAddress(text, 256);
  } else {
    bxrGetDataBasePath(text);
    const size_t n = std::strlen(text);
    // A trailing backslash is added when it is missing and there is room; the buffer was zeroed,
    // so the next byte already terminates the string.
    if (n > 0 && n + 1 < sizeof text && text[n - 1] != '\\') text[n] = '\\';
  }
  SetDlgItemTextA(dialog, KRRES_C_PROP_PLACE, text);

  bxrGetCurCatIDText(catalog, text, sizeof text);
  SetDlgItemTextA(dialog, KRRES_C_PROP_CAT_ID, text);

  char start[1024] = {}, end[1024] = {}, section[1024] = {};
  const int row = bxr_CurrentPartsIndex(1, 0);
  // The section stays empty unless a section name pair was found for the current parts row.
  if (bxr_GetSectionNamePair(row, bxrSysCurrentDrawView(1, 0), start, end) > 0)
    bxr_getSectionName(section, start);
  SetDlgItemTextA(dialog, KRRES_C_PROP_SECTION, section);

  char name[1024] = {}, when[256] = {};
  bxrGetCatDlgCatFileName(0, 0, name, sizeof name);
  int64_t cat_time = 0;
  if (online) {
    const CatInfo* last = bxrGetOnLineCatInfoBuf();
    // The online time is built from HIUTIME as the high 32 bits and UTIME as the low 32; for
    // example HIUTIME 1 and UTIME 5 give 4294967301.
    if (last) cat_time = static_cast<int64_t>((static_cast<uint64_t>(last->HIUTIME) << 32) | last->UTIME);
  } else {
    cat_time = bxrGetCatFileMTime();
  }
  // The file's time is added in parentheses only when it is known.
  if (cat_time != 0) {
    format_time(cat_time, when, sizeof when);
    std::snprintf(text, sizeof text, "%s (%s)", name, when);
  } else {
    std::snprintf(text, sizeof text, "%s", name);
  }
  SetDlgItemTextA(dialog, KRRES_C_PROP_CAT_FILE, text);

  bxrGetCurCatDataFileName(catalog, text, sizeof text, 0);
  SetDlgItemTextA(dialog, KRRES_C_PROP_DATA_FILE, text);
  // Argument 1 gives the time shown as created and 0 the time shown as updated.
  format_time(bxrGetCurCatInfoTime(catalog, 1), when, sizeof when);
  SetDlgItemTextA(dialog, KRRES_C_PROP_CREATED, when);
  format_time(bxrGetCurCatInfoTime(catalog, 0), when, sizeof when);
  SetDlgItemTextA(dialog, KRRES_C_PROP_UPDATED, when);
  data_file_time(catalog, text, sizeof text);
  SetDlgItemTextA(dialog, KRRES_C_PROP_DATA_TIME, text);

  for (int id : kTipControls) {
    HWND control = GetDlgItem(dialog, id);
    // The listed controls are subclassed here and unsubclassed in WM_DESTROY.
    if (control) BxrLoadSubClass(control, reinterpret_cast<LONG_PTR>(control), dialog, 0);
  }
}

INT_PTR property_message(HWND dialog, UINT msg, WPARAM wparam) {
  switch (msg) {
    case WM_INITDIALOG:
      fill_property(dialog);
      return TRUE;
    case WM_COMMAND:
      // OK and Cancel both end the dialog with 0; other commands are reported as handled without
      // action.
      if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) EndDialog(dialog, 0);
      return TRUE;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
    case WM_DESTROY:
      for (int id : kTipControls) {
        HWND control = GetDlgItem(dialog, id);
        if (control) BxrUnLoadSubClass(control);
      }
      // The window's placement is saved under the PROPERTY section when the dialog is destroyed.
      BxrSetWindowRectToSection("PROPERTY", dialog);
      return TRUE;
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK property_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Anything thrown by the hook or the handler is caught here, reported, and ends the dialog, so
  // no exception leaves the dialog procedure.
  try {
    krbrowser::RunProcTestHook("PropDlg", dialog, msg, wparam, lparam);
    return property_message(dialog, msg, wparam);
  } catch (...) {
    krbrowser::ShowProcError(dialog, "PropDlg");
    EndDialog(dialog, 0);
    return TRUE;
  }
}

}  // namespace

extern "C" {

int bxrPasteModeBox(HINSTANCE module, HWND owner, int disabled_bits) {
  // The disabled bits reach paste_proc through a global because the dialog is created with
  // parameter 0; they are reset to 0 once the box closes.
  g_paste_disabled = disabled_bits;
  const INT_PTR mode = bxrBoxDialogWithParam(module, KRRES_D_PASTE_MODE, owner, paste_proc, 0);
  g_paste_disabled = 0;
  // A negative result from the dialog call is returned as 0.
  return mode < 0 ? 0 : static_cast<int>(mode);
}

INT_PTR bxrShowCatPropertyDialog(HINSTANCE module, HWND owner) {
  return bxrBoxDialogWithParam(module, KRRES_D_CAT_PROPERTY, owner, property_proc, 0);
}

}  // extern "C"
