// What the online client needs of the rest of the application layer and of
// the catalog browser, grouped by concern: the application windows, the
// transport, the toolbar, the catalog selection, dialogs and messages, the
// online state and the per-user protection of secrets. The Windows layer fills
// these with its own services (online/win/session_win.cpp) and the browser
// adds its toolbar and panel entries; tests install their own. A null entry
// does nothing (or fails, where a result is asked for).
#pragma once

#include <string>
#include <vector>

namespace krlayer {

struct OnlineHost {
  // The application windows while a request runs.
  struct Windows {
    // The busy popup of a running request (a window handle) and its closing.
    void* (*open_busy_popup)() = nullptr;
    void (*close_busy_popup)() = nullptr;
    // The host window and whether the main dialog is visible (repainted
    // while a request runs).
    void* (*host_window)() = nullptr;
    int (*main_dialog_visible)() = nullptr;
    // Keeps a window's rectangle under a settings name.
    void (*save_window_rect)(void* window, const char* name) = nullptr;
    // The main module's instance (the module the login dialog is made from).
    void* (*main_module)() = nullptr;
    // Window lock (0 lock, 1 unlock and close the busy popup).
    void (*lock_windows)(int unlock) = nullptr;
  } windows;

  // The transport of requests.
  struct Transport {
    // Percent-encodes text into out (the contract of bxrUrlEncode): the
    // length written, 0 when it does not fit. Without an encoder only values
    // made of characters that need no encoding can be sent.
    int (*url_encode)(const char* text, char* out, int size) = nullptr;
    // Runs a request and reads its framed reply (bxrGetOnLineReply).
    char* (*get_reply)(const char* request, int* length, int report, int* status) = nullptr;
    // Binds the internet library for one request when it is not bound yet
    // (1 when it was bound by this call, then released with unbind_internet).
    int (*bind_internet)() = nullptr;
    void (*unbind_internet)() = nullptr;
    // Whether the internet library answers (InternetAttemptConnect
    // succeeded).
    int (*attempt_connect)() = nullptr;
    // Closes an internet session left open.
    void (*close_session)() = nullptr;
    // Deletes the online temporary files.
    void (*delete_temp_files)() = nullptr;
  } transport;

  // The catalog browser's toolbar buttons (16902 online, 16906 parts-code
  // search, 16909 edit mode); the maker-link button is unchecked after the
  // catalog's page was opened.
  struct Toolbar {
    void (*check_button)(int id, int checked) = nullptr;
    void (*show_button)(int id, int shown) = nullptr;
    void (*save_edit_mode_button)() = nullptr;
    void (*load_edit_mode_button)() = nullptr;
    void (*uncheck_maker_link_button)() = nullptr;
  } toolbar;

  // The catalog selection and the single-maker steps of the login.
  struct Catalog {
    // The current catalog's page and its browser program.
    int (*current_cat_url)(char* url, int url_size, char* browser, int browser_size) = nullptr;
    // The core's catalog information file name (for the local page cookies).
    int (*cat_info_file_name)(char* buf, int size) = nullptr;
    // The current part and the windows refreshed after a switch.
    int (*reselect_cur_parts)() = nullptr;
    void (*refresh_after_switch)() = nullptr;
    // Forgets the last catalog list buffer.
    void (*forget_last_catalog_list)() = nullptr;
    int (*single_maker_mode_fetch_name)() = nullptr;
    int (*single_maker_id_set)() = nullptr;
    int (*load_single_maker_no_logins)() = nullptr;
    void (*set_single_maker_title)() = nullptr;
    // Whether a catalog ID is the selected item (or, with the flag, its
    // parent) or one of their ancestors; the maker title of the selection
    // (0 when there is none).
    int (*cat_on_selected_path)(int cat_id, int from_parent) = nullptr;
    int (*maker_name)(char* buf, int size) = nullptr;
  } catalog;

  // Messages and the login dialog.
  struct Dialogs {
    // A resource message box with the error icon (icon 1) or none (0).
    void (*message)(int text_id, int caption_id, int icon) = nullptr;
    // A resource message with one text argument, and a text of the service
    // shown as it stands (caption from the resources, error icon).
    void (*message_arg)(int text_id, int caption_id, int icon, const char* arg) = nullptr;
    void (*message_text)(const char* text, int caption_id) = nullptr;
    // The modal login dialog; its result.
    int (*login_dialog)() = nullptr;
  } dialogs;

  // The online state as the rest of the layer keeps it.
  struct State {
    // The database status saved in the settings (restored when going
    // offline).
    int (*read_database_status)() = nullptr;
    // Tells the layer the state changed (the user interface language follows
    // the online state; the language resource library stays loaded, since
    // which one is loaded follows the system's language).
    void (*state_changed)(int online, int switching) = nullptr;
  } state;

  // Per-user protection of a secret; false when it cannot be done.
  struct Secrets {
    bool (*protect)(const std::vector<unsigned char>& clear,
                    std::vector<unsigned char>* sealed) = nullptr;
    bool (*unprotect)(const std::vector<unsigned char>& sealed,
                      std::vector<unsigned char>* clear) = nullptr;
  } secrets;
};

// The host of this process. Tests replace it and restore it afterwards.
OnlineHost& Host();
// Restores the platform's host.
void ResetHost();
// Fills the platform's host (one definition per platform).
void PlatformOnlineHost(OnlineHost* host);

}  // namespace krlayer
