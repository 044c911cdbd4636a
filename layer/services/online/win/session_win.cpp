// The Windows side of the login session: the login dialog, the host of the
// online client and the per-user protection of the stored login key.
#include <windows.h>
#include <wincrypt.h>

#include <cstring>
#include <vector>

#include "krres_ids.h"
#include "layer_edition.h"
#include "layer_internal.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "layer_utils.h"
#include "layer_window_utils.h"
#include "browser_hooks.h"
#include "window_holders.h"
#include "bxrlayer/browser_cadout.h"
#include "bxrlayer/browser_queries.h"
#include "online_host.h"
#include "online_requests.h"
#include "online_session.h"
#include "online_transport.h"
#include "system_calls.h"

namespace {

bool protect(const std::vector<unsigned char>& clear, std::vector<unsigned char>* sealed) {
  // The const_cast only satisfies DATA_BLOB's non-const pointer; the input blob is only read by
  // the call.
  DATA_BLOB in = {static_cast<DWORD>(clear.size()), const_cast<BYTE*>(clear.data())};
  DATA_BLOB out = {};
  const auto seal = krlayer::SystemFunction<decltype(&CryptProtectData)>("crypt32.dll",
                                                                        "CryptProtectData");
  if (!seal || !seal(&in, L"Kestrel login key", nullptr, nullptr, nullptr,
                     CRYPTPROTECT_UI_FORBIDDEN, &out))
    return false;
  // The sealed bytes are copied out before LocalFree, because the system allocates the output
  // buffer and it must be returned to the system.
  sealed->assign(out.pbData, out.pbData + out.cbData);
  LocalFree(out.pbData);
  return true;
}

// Reverses protect. It passes no entropy and no prompt, the same as protect does, so data sealed
// there for the same user opens here.
bool unprotect(const std::vector<unsigned char>& sealed, std::vector<unsigned char>* clear) {
  DATA_BLOB in = {static_cast<DWORD>(sealed.size()), const_cast<BYTE*>(sealed.data())};
  DATA_BLOB out = {};
  const auto open = krlayer::SystemFunction<decltype(&CryptUnprotectData)>("crypt32.dll",
                                                                          "CryptUnprotectData");
  if (!open || !open(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
    return false;
  clear->assign(out.pbData, out.pbData + out.cbData);
  // The plaintext key is wiped from the system's buffer before that buffer is freed, so it does
  // not stay in released heap memory.
  SecureZeroMemory(out.pbData, out.cbData);
  LocalFree(out.pbData);
  return true;
}

// The owner of the client's dialogs and messages: the host window while it is
// one. A program may destroy the window it made the host without unsetting
// it; a dialog owned by a handle that is no window is never shown and reads
// as cancelled, so every later login of that run would fail unseen.
HWND host_window() {
  // The host_window slot may be empty in the host table; then there is no owner.
  HWND host =
      krlayer::Host().windows.host_window ? static_cast<HWND>(krlayer::Host().windows.host_window()) : nullptr;
  return host && IsWindow(host) ? host : nullptr;
}

// The returned handle is the popup that bxrRunOnLineRequest pumps and watches. Closing that popup
// is how a waiting request is cancelled.
void* open_busy_popup() {
  return krsvc::Browser().busy.open(krbrowser::ModuleInstance().GetHandle());
}
void close_busy_popup() { krsvc::Browser().busy.close(); }
void* browser_host_window() { return krbrowser::HostWindow().GetHandle(); }
// Yields 1 only when the main dialog exists and is visible; the request wait loop repaints the
// host window only in that case.
int main_dialog_visible() {
  HWND main = krbrowser::MainDialog().GetHandle();
  return main && IsWindowVisible(main) ? 1 : 0;
}
// The transport passes 0 here before it starts a request. The upload path passes 1 to
// BxrSetWindowLockStatus when it finishes.
void lock_windows(int unlock) { BxrSetWindowLockStatus(unlock); }
void delete_temp_files() { BxrDeleteTempFile(); }
void save_window_rect(void* window, const char* name) {
  BxrSetWindowRectToSection(name, static_cast<HWND>(window));
}

// A nonzero icon selects the error icon. Zero gives MB_OK, a plain box with no icon.
void message(int text_id, int caption_id, int icon) {
  KRResBoxMessageByID(host_window(), text_id, caption_id, icon ? MB_ICONERROR : MB_OK);
}

// Runs the login dialog modally and returns its EndDialog value. That is 26 or 30 when a login
// ends with one of those statuses, and 0 on cancel or close.
int login_dialog() {
  return static_cast<int>(bxrBoxDialogWithParam(
      static_cast<HINSTANCE>(krlayer::Session().dialog_module), KRRES_D_ONLINE_LOGIN, host_window(),
      bxrOnLineLoginDlgProc, 0));
}

// Yields 1 only for ERROR_SUCCESS; any other result counts as no connection.
int attempt_connect() { return bxrInternetAttemptConnect(0) == ERROR_SUCCESS ? 1 : 0; }

// Loads the internet library only when it is not already loaded. It returns 0 when the library was
// already loaded, and otherwise whatever the load call returns.
int bind_internet() { return BxrWinInternet_IsLoaded() ? 0 : BxrWinInternet_Load(); }
void unbind_internet() { BxrWinInternet_UnLoad(); }

void message_arg(int text_id, int caption_id, int icon, const char* arg) {
  // A null arg becomes an empty string, so the formatter always gets a valid string.
  KRResBoxMessageByID(host_window(), text_id, caption_id, icon ? MB_ICONERROR : MB_OK, arg ? arg : "");
}

void message_text(const char* text, int caption_id) {
  KRBoxMessageByCaptionResID(host_window(), text, caption_id, MB_ICONERROR);
}

// The single maker's name (and icon) in the host window's title.
void set_single_maker_title() { KRSetSpecifiedMakerNameToWindowTitlebar(host_window()); }

// After a switch the command panel's CAD type selector and maker-link button
// and the menu host's title follow the new online state.
void refresh_after_switch() {
  krsvc::Browser().online.refresh_after_switch();
  bxrSetAppWindowTitle(krbrowser::MenuHost().GetHandle());
}

void state_changed(int online, int switching) {
  // Any nonzero value counts as true for both flags.
  krlayer::SetOnlineLangState(online != 0, switching != 0);
}

}  // namespace

namespace krlayer {

// Starts from a default OnlineHost, so a slot not set here stays empty, and callers check each
// slot before calling it. fill_host runs between the assignments: it can replace slots set above
// it, but the slots set after it keep the values set here.
void PlatformOnlineHost(OnlineHost* host) {
  *host = OnlineHost();
  host->transport.url_encode = bxrUrlEncode;
  host->state.read_database_status = bxrReadDataBaseStatus;
  host->windows.main_module = KRGetMainModuleHandle;
  host->windows.open_busy_popup = open_busy_popup;
  host->windows.close_busy_popup = close_busy_popup;
  host->windows.host_window = browser_host_window;
  host->windows.main_dialog_visible = main_dialog_visible;
  host->catalog.current_cat_url = krsvc::Browser().part.catalog_url;
  host->windows.lock_windows = lock_windows;
  host->transport.delete_temp_files = delete_temp_files;
  host->windows.save_window_rect = save_window_rect;
  host->dialogs.message = message;
  host->dialogs.login_dialog = login_dialog;
  host->transport.attempt_connect = attempt_connect;
  host->transport.close_session = bxrCloseInternetSession;
  host->state.state_changed = state_changed;
  host->catalog.refresh_after_switch = refresh_after_switch;
  krsvc::Browser().online.fill_host(host);
  host->catalog.set_single_maker_title = set_single_maker_title;
  host->transport.get_reply = bxrGetOnLineReply;
  host->catalog.forget_last_catalog_list = bxrClearLastCatInfoBuf;
  host->transport.bind_internet = bind_internet;
  host->transport.unbind_internet = unbind_internet;
  host->catalog.cat_on_selected_path = krsvc::Browser().part.cat_on_selected_path;
  host->catalog.maker_name = krsvc::Browser().part.maker_name;
  host->dialogs.message_arg = message_arg;
  host->dialogs.message_text = message_text;
  host->secrets.protect = protect;
  host->secrets.unprotect = unprotect;
}

}  // namespace krlayer

extern "C" {

// Both buffers must hold at least 1024 bytes. They are zeroed first, so they stay terminated even
// if a control read fails, and text longer than 1023 characters is cut. Null arguments return 0
// and leave the buffers untouched.
int bxrGetLoginDlgTexts(HWND dialog, char* address, char* user_id) {
  if (!dialog || !address || !user_id) return 0;
  std::memset(address, 0, 1024);
  std::memset(user_id, 0, 1024);
  GetDlgItemTextA(dialog, KRRES_C_LOGIN_ADDRESS, address, 1024);
  GetDlgItemTextA(dialog, KRRES_C_LOGIN_USERID, user_id, 1024);
  return 1;
}

// The dialog handle is ignored; the login goes only through the address.
int bxrOnLineLoginByDialog(HWND dialog, const char* user_id, int* login_key, const char* address) {
  (void)dialog;
  return bxrOnLineLoginByAddress(address, user_id, login_key);
}

INT_PTR CALLBACK bxrOnLineLoginDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  (void)lparam;
  switch (msg) {
    case WM_INITDIALOG: {
      char text[1024] = {};
      // One buffer is filled with the saved address and then reused for the saved user id.
      bxrGetOnLineLoginAddress(text, sizeof text);
      SetDlgItemTextA(dialog, KRRES_C_LOGIN_ADDRESS, text);
      // The registration button is shown only when a registration address exists.
      ShowWindow(GetDlgItem(dialog, KRRES_C_LOGIN_USERREG), bxrHasUserRegAddress() ? SW_SHOW : SW_HIDE);
      bxrGetUserIDofOnLineSetting(text, sizeof text);
      SetDlgItemTextA(dialog, KRRES_C_LOGIN_USERID, text);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDOK: {
          char address[1024], user[1024];
          bxrGetLoginDlgTexts(dialog, address, user);
          // The stored key is read and passed by pointer, so the login can use it or change it.
          int key = bxrReadOnLineLoginKeySetting();
          const int status = bxrOnLineLoginByDialog(dialog, user, &key, address);
          // The key is wiped from the stack as soon as the login returns.
          SecureZeroMemory(&key, sizeof key);
          // Only statuses 26 and 30 close the dialog. Any other status leaves it open for another
          // try.
          if (status == 26 || status == 30) EndDialog(dialog, status);
          return TRUE;
        }
        case IDCANCEL:
          EndDialog(dialog, 0);
          return TRUE;
        case KRRES_C_LOGIN_USERREG: {
          char page[1024] = {};
          bxrGetUserRegAddress(page, sizeof page);
          // The registration page opens with the dialog as its owner.
          bxrOpenHTTPURL(dialog, page);
          return TRUE;
        }
      }
      break;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
    case WM_DESTROY:
      // Runs on WM_DESTROY, so the rectangle is saved under "ONLINESET" however the dialog ends,
      // but only when the host provides the slot.
      if (krlayer::Host().windows.save_window_rect) krlayer::Host().windows.save_window_rect(dialog, "ONLINESET");
      break;
  }
  // FALSE lets the dialog manager handle every message not handled above.
  return FALSE;
}

}  // extern "C"
