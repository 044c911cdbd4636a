// What the services call back in the catalog browser, grouped by concern.
// The services declare it and never include a browser header; the browser
// fills the table with its own functions (browser/service_hooks.cpp), bound
// when the layer is linked, so every program that links the services has it.
#pragma once

#include <windows.h>
#include <commctrl.h>

namespace krlayer {
struct OnlineHost;
}

// The tool-tip part of a subclassed control's record.
struct SubClassToolTip {
  HWND tip;
  HWND control;
  int last_x;
  int last_y;
  char fixed_text[1024];
  char display_text[1024];
  HFONT font;
};

namespace krsvc {

struct BrowserHooks {
  // The busy popup shown while a request or a program runs.
  struct BusyPopup {
    HWND (*open)(HINSTANCE module);
    int (*close)();
  } busy;

  // The tool tips of subclassed controls.
  struct ToolTips {
    // Makes the tip window of a record that names its control (the record's
    // window when it has one already).
    HWND (*open)(SubClassToolTip* record);
    void (*destroy)(SubClassToolTip* record);
    int (*track)(SubClassToolTip* record, UINT msg, WPARAM wparam, LPARAM lparam);
    int (*text)(SubClassToolTip* record, NMTTDISPINFOA* request);
  } tips;

  // The draw views and their container.
  struct Views {
    HWND (*main_draw_view)(HWND main_window);
    void (*set_current)(HWND draw_view);
    // Shows a draw view's 2D canvas or its 3D window by the 3D mode.
    void (*sync_mode)(HWND draw_view);
    void (*clear_message)(HWND view_container);
    int (*set_parts_name)(HWND view_container, const char* text);
  } views;

  // The catalog tree's selection, the data list and the command states.
  struct Catalog {
    int (*show_item_data)(HWND tree, HWND data_list, void* tree_item);
    HWND (*data_list_grid)(HWND data_list_dialog);
    int (*update_cmd_states)();
  } catalog;

  // The data list's grid: rebuilt from the current data (answer flag as the
  // reader passes it), its rows freed and its columns reset to a language.
  struct DataGrid {
    int (*rebuild)(HWND data_list, int answer_flag);
    void (*free_rows)(HWND grid_window);
    void (*reset)(HWND grid_window, int lang_id);
  } grid;

  // The catalog search combo and the search panel's result items.
  struct Search {
    int (*cat_to_combo)(HWND combo, const char* text, const char* maker);
    int (*fill_combo)(HWND combo, const char* maker);
    void (*free_result_item)(LPARAM data);
  } search;

  // The command panel and toolbar as the online client sees them.
  struct Online {
    // Refreshes the panels after the online state switched.
    void (*refresh_after_switch)();
    // Fills the toolbar and panel entries of the online client's host.
    void (*fill_host)(krlayer::OnlineHost* host);
  } online;
};

// The browser's table, defined by the browser.
const BrowserHooks& Browser();

}  // namespace krsvc
