// What the services call back in the catalog browser, grouped by concern.
// The services declare it and never include a browser header; the browser
// fills the table with its own functions (browser/common/win/service_hooks.cpp), bound
// when the layer is linked, so every program that links the services has it.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "krlayer_subclass/tool_tips.h"

namespace krlayer {
struct OnlineHost;
}

namespace krsvc {

struct BrowserHooks {
  // The busy popup shown while a request or a program runs.
  struct BusyPopup {
    HWND (*open)(HINSTANCE module);
    int (*close)();
  } busy;

  // The tool tips of subclassed controls.
  ToolTipHooks tips;

  // The draw views and their container.
  struct Views {
    HWND (*main_draw_view)(HWND main_window);
    void (*set_current)(HWND draw_view);
    // Shows a draw view's 2D canvas or its 3D window by the 3D mode.
    void (*sync_mode)(HWND draw_view);
    void (*clear_message)(HWND view_container);
    int (*set_parts_name)(HWND view_container, const char* text);
    // The container's main draw view and its option panel.
    HWND (*container_view)(HWND view_container);
    HWND (*option_panel)(HWND view_container);
    // Sets the option panel's controls from the current part.
    int (*set_option_states)(HWND option_panel);
    int (*show_message)(HWND draw_view, const char* text, int flag);
    // Draws the current element store into a draw view (flag as the draw
    // view's own redraws pass it).
    int (*draw)(int flag, HWND draw_view);
  } views;

  // The catalog tree's selection, the data list and the command states.
  struct Catalog {
    int (*show_item_data)(HWND tree, HWND data_list, void* tree_item);
    HWND (*data_list_grid)(HWND data_list_dialog);
    int (*update_cmd_states)();
    // Switches to database entry `entry` with its folder and selects the
    // current part again.
    int (*switch_database)(int entry, const char* folder);
  } catalog;

  // The chosen part as the catalog tree and the data list know it.
  struct Part {
    int (*maker_id)();
    int (*maker_name)(char* buf, int size);
    int (*maker_parts_name)(char* buf, int size, const char* separator, int exclude_maker,
                            int from_parent);
    // The catalog ID of the chosen item's folder.
    int (*folder_id)();
    int (*parts_id)(char* buf, int size);
    int (*format_parts_id)(int url_encode, char separator, char* buf, int size);
    int (*data_file_name)(HWND catalog_dialog, char* buf, int size, int with_folder);
    int (*catalog_url)(char* url, int size, char* program, int program_size);
    int (*cat_on_selected_path)(int cat_id, int from_parent);
    // The option data of the variable grid's lines.
    int (*option_data)(char* buf, int size, const char* separator, int editable_only);
  } part;

  // The list views of the data list and the search panels.
  struct Lists {
    LPARAM (*item_data)(HWND list, int item, int sub_item);
    void (*ensure_selection_visible)(HWND list);
  } lists;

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
    // Fill a catalog search combo and the parts search panel from the online
    // service's reply files; enable or disable the panel's controls.
    int (*read_catalog_reply)(HWND combo, const char* path);
    int (*read_parts_reply)(HWND panel, int sum, int page, const char* path);
    int (*enable_panel)(HWND panel, int enable);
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
