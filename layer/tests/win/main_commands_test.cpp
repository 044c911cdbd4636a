// The main dialog's command table on the packed sample catalog: one row per
// command with one observable effect, each on a browser of its own, with the
// stand-in DXF and 3D libraries in the application folder and no editor
// library.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bxrbase/settings.h"
#include "catalog_browser_fixture.h"
#include "catalog_dialog_rules.h"
#include "cmd_toolbar_internal.h"
#include "draw_view.h"
#include "kr_win_harness.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "lib_links.h"
#include "menus_internal.h"
#include "online_session.h"
#include "sample_catalog_ids.h"

namespace {

using layertest::CatalogBrowser;

// The catalog dialog's answer to the end of a label edit, seen before the
// dialog would rename anything: "kept", "discarded" or "none".
WNDPROC g_table_catalog_proc = nullptr;
std::string g_label_end = "none";

// Subclass procedure put on the catalog dialog by begin_label_edit. It catches TVN_ENDLABELEDITA
// and records "kept" when the item carries text and "discarded" when pszText is null. It returns 0
// without forwarding, so the dialog's own end-of-edit handling never runs. Every other message
// goes on to the saved procedure.
LRESULT CALLBACK label_end_recorder(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == TVN_ENDLABELEDITA) {
    // Only the first end of an edit is recorded, so a later notification for the same edit cannot
    // overwrite the answer.
    if (g_label_end == "none")
      g_label_end = reinterpret_cast<NMTVDISPINFOA*>(lparam)->item.pszText ? "kept" : "discarded";
    return 0;
  }
  return CallWindowProcA(g_table_catalog_proc, window, msg, wparam, lparam);
}

std::vector<std::string> g_table_opened;
// Shell opener installed for every test: it records each file asked for, in order, with null as an
// empty string. Rows check the last entry or the count, and nothing is really launched.
INT_PTR record_table_open(HWND, const char*, const char* file, const char*) {
  g_table_opened.push_back(file ? file : "");
  return 42;
}

class MainCommands : public CatalogBrowser {
 public:
  const std::string& DataBaseFolder() const { return db_.path(); }
  HWND Owner() const { return owner_.hwnd(); }

 protected:
  // Frees the three library links, copies the DLLs into the application folder, turns the 3D view
  // on and writes a user menu. The opener is installed only after the list is cleared, so what
  // creation opens starts from an empty record.
  void SetUp() override {
    CatalogBrowser::SetUp();
    BxrEditLink_Free();
    BxrDxfLink_Free();
    KR3DLink_Free();
    const std::string standins = layertest::BinFolder() + "..\\standins\\";
    // FALSE lets CopyFileA overwrite a copy left by an earlier test.
    ASSERT_TRUE(CopyFileA((standins + "bxrdxf_links\\bxrdxf.dll").c_str(),
                          app_.file("bxrdxf.dll").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA((standins + "kr3d_full\\kr3d.dll").c_str(),
                          app_.file("kr3d.dll").c_str(), FALSE));
    bxrWritePrivateInifileString("FUNC", "VIEW3D", "1");
    bxrWritePrivateInifileString("SET", "DLL_3D", "kr3d.dll");
    // A user menu command that opens a web page.
    bxrWritePrivateInifileStringByIntKey("MENUCMD", 1, "100;2;;0;0;0;Tools");
    // Entry 2 carries id 105, which the two unknown-id rows send: with notification code 0 it
    // should reach the shell opener with the address at the end of this entry.
    bxrWritePrivateInifileStringByIntKey("MENUCMD", 2, "105;2;0;1;0;0;Web;https://parts.example/a;");
    g_table_opened.clear();
    krbrowser::SetShellOpener(record_table_open);
  }
  // Undoes SetUp roughly in reverse: the opener goes first so nothing opened during teardown is
  // recorded. The library links are freed after the base fixture's teardown.
  void TearDown() override {
    krbrowser::SetShellOpener(nullptr);
    CatalogBrowser::TearDown();
    BxrEditLink_Free();
    BxrDxfLink_Free();
    KR3DLink_Free();
    // A null value deletes the variable, so a row's library outcome does not carry into later
    // tests.
    for (const char* name : {"KR_FAKEDXF_OUTBYDLG", "KR_FAKE3D_RESULT"})
      SetEnvironmentVariableA(name, nullptr);
    char none[] = "";
    BxrgSectionExKey(none, 0);
    // The online row leaves the session online; it is reset here for the next test.
    krlayer::Session().online = 0;
  }

 public:
  int RecentUses() const {
    char recent[MAX_PATH] = {};
    bxrGetRecentIniFileName(recent, sizeof recent);
    // Returns 0 when the recent file has no such section or key.
    return GetPrivateProfileIntA("PartsRecent1", "COUNT", 0, recent);
  }
  std::string DataBasePath() const {
    char path[1024] = {};
    bxrGetDataBasePath(path);
    // Trailing backslashes are stripped so recent_folder can take the last component; for example
    // "...\r3\" becomes "...\r3", giving "r3".
    std::string p = path;
    while (!p.empty() && p.back() == '\\') p.pop_back();
    return p;
  }
};

// What a row works on: the browser and what its preparation left for the
// observation.
struct Ctx {
  HWND main = nullptr, host = nullptr, tree = nullptr;
  MainCommands* test = nullptr;
  // Baseline taken by a row's prepare step and compared by its observe step.
  int before = 0;
  // Both stay alive while the command runs, so a dialog or message box it opens is answered, and
  // both are reset before the dialog is destroyed.
  std::unique_ptr<krtest::DialogDriver> driver;
  std::unique_ptr<krtest::MessageBoxCatcher> boxes;
  // Runs as soon as the command returns, before queued messages are handled.
  std::function<void(Ctx&)> after_command;
  // Text that after_command leaves for the observe step.
  std::string seen;
};

struct Row {
  const char* what;
  WPARAM command;
  std::function<void(Ctx&)> prepare;
  std::function<std::string(Ctx&)> observe;
  std::string expected;
};

// Starts a real label edit on the selected tree item and hands its edit box to the browser, so
// IDCANCEL or the label-end command has an edit to end.
void begin_label_edit(Ctx& c) {
  HWND catalog = GetParent(c.tree);
  g_label_end = "none";
  g_table_catalog_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
      catalog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(label_end_recorder)));
  // TVS_EDITLABELS is added because the tree only opens an edit box with that style; the focus is
  // set before asking for the edit.
  SetWindowLongA(c.tree, GWL_STYLE, GetWindowLongA(c.tree, GWL_STYLE) | TVS_EDITLABELS);
  SetFocus(c.tree);
  HWND edit = reinterpret_cast<HWND>(SendMessageA(
      c.tree, TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(TreeView_GetSelection(c.tree))));
  bxrSetTreeLabelEdit(edit);
}

// Unregisters the edit box and puts the catalog dialog's own procedure back before returning, so
// the recorder never outlives the row.
std::string label_end(Ctx& c) {
  bxrSetTreeLabelEdit(nullptr);
  SetWindowLongPtrA(GetParent(c.tree), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_table_catalog_proc));
  return g_label_end;
}

// The recent database folders 1 to 4, each a folder of the database copy.
// Empty database folders: the browser says the catalog file is missing.
void recent_folders(Ctx& c) {
  // The catcher answers the message box the browser shows for a missing catalog file, so the
  // command does not block.
  c.boxes = std::make_unique<krtest::MessageBoxCatcher>();
  for (int n = 1; n <= 4; ++n) {
    const std::string folder = c.test->DataBaseFolder() + "\\r" + std::to_string(n);
    CreateDirectoryA(folder.c_str(), nullptr);
    // Paths are stored with a trailing backslash. The rows expect command RECENT_DB2 to choose r1,
    // so entry n goes with command RECENT_DB(n+1).
    bxrWriteSettingofStr("FILE", ("BXRDBPATH" + std::to_string(n)).c_str(), (folder + "\\").c_str());
  }
}

std::string recent_folder(Ctx& c) {
  const std::string path = c.test->DataBasePath();
  // Everything after the last backslash; find_last_of returning npos would give the whole path.
  return path.substr(path.find_last_of('\\') + 1);
}

void count_recent(Ctx& c) { c.before = c.test->RecentUses(); }
std::string recent_added(Ctx& c) { return std::to_string(c.test->RecentUses() - c.before); }

std::string int_text(int v) { return std::to_string(v); }

krdraw::DrawViewState& current_view_state() {
  return *krbrowser::DrawViewStateOf(krbrowser::CurrentDrawView().GetHandle());
}

// The view's draws when the line-type colours dialog is destroyed. The
// browser's timers (the grid's emphasis, the tree's expansion) may draw the
// view at any time before or after the command, but never between the
// dialog's end and the command's return, where no message is handled: the
// draws there are the command's own.
WNDPROC g_colours_proc = nullptr;
unsigned g_draws_at_close = 0;

// Takes the draw count as the dialog is destroyed, then lets the dialog handle the message as
// usual.
LRESULT CALLBACK colours_closing(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_DESTROY) g_draws_at_close = current_view_state().draws;
  return CallWindowProcA(g_colours_proc, dialog, msg, wparam, lparam);
}

// Answers the line-type colours dialog with `button`.
void colours_dialog(Ctx& c, int button) {
  // The baseline is also taken before the command, so a row whose dialog never appears compares
  // against the count before the command.
  g_draws_at_close = current_view_state().draws;
  // The driver subclasses the dialog before clicking, so WM_DESTROY passes through
  // colours_closing.
  c.driver = std::make_unique<krtest::DialogDriver>([button](HWND dialog) {
    g_colours_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(colours_closing)));
    krtest::DialogDriver::Click(dialog, button);
  });
  c.after_command = [](Ctx& c) {
    c.seen = current_view_state().draws > g_draws_at_close ? "redrawn" : "unchanged";
  };
}

// A row counts only if the driver answered exactly one dialog.
std::string seen_at_return(Ctx& c) { return c.driver->seen() == 1 ? c.seen : "no dialog"; }

void note_single_expand(Ctx& c) { c.before = bxrGetTreeSingleExpand(c.main); }

// The tree's single-expand style and the record's flag, against what they
// were before.
std::string single_expand(Ctx& c) {
  // The style bit is reduced to 0 or 1 to compare with the record's flag. For example, a flag of 0
  // before and 1 after one command, with the bit set, gives "style follows, flag inverted".
  const int style = (GetWindowLongA(c.tree, GWL_STYLE) & 0x400) != 0 ? 1 : 0;
  const int flag = bxrGetTreeSingleExpand(c.main);
  return std::string(style == flag ? "style follows" : "style differs") +
         (flag == c.before ? ", flag kept" : ", flag inverted");
}

TEST_F(MainCommands, EveryRowReachesItsAction) {
  const std::vector<Row> rows = {
      {"Escape ends a label edit discarding the text", MAKEWPARAM(IDCANCEL, 0), begin_label_edit,
       label_end, "discarded"},
      {"the default button ends it keeping the text", MAKEWPARAM(KRRES_C_MAIN_LABEL_END, 0),
       begin_label_edit, label_end, "kept"},
      {"recent database 1", KRRES_CMD_RECENT_DB2, recent_folders, recent_folder, "r1"},
      {"recent database 2", KRRES_CMD_RECENT_DB3, recent_folders, recent_folder, "r2"},
      {"recent database 3", KRRES_CMD_RECENT_DB4, recent_folders, recent_folder, "r3"},
      {"recent database 4", KRRES_CMD_RECENT_DB5, recent_folders, recent_folder, "r4"},
      {"close: the owner is active, the host hidden, the timer ends the dialog",
       KRRES_CMD_CLOSE, nullptr,
       [](Ctx& c) {
         // The first three words are read after WM_CLOSE, before the timer. The timer message sent
         // by hand must then end the dialog, so the last word turns to "gone".
         std::string seen = GetActiveWindow() == c.test->Owner() ? "owner " : "other ";
         seen += IsWindowVisible(c.host) ? "shown " : "hidden ";
         seen += IsWindow(c.main) ? "alive " : "gone ";
         SendMessageA(c.main, WM_TIMER, 101, 0);
         return seen + (IsWindow(c.main) ? "alive" : "gone");
       },
       "owner hidden alive gone"},
      {"online toggles and its status is saved", KRRES_CMD_ONLINE,
       [](Ctx&) {
         krlayer::Session().online = 1;
         const int one = 1;
         // The session and the saved status both start at 1, so one toggle shows as 0 in both.
         bxrWriteSettingofBinary("ONLINESET", "STATUS", &one, sizeof one);
       },
       [](Ctx&) {
         int saved = -1;
         bxrReadSettingofBinary("ONLINESET", "STATUS", &saved, sizeof saved);
         return int_text(BxrCheckOnLineStatus()) + " " + int_text(saved);
       },
       "0 0"},
      {"DXF output that fails adds no recent part", KRRES_CMD_DXF_OUT,
       [](Ctx& c) {
         // The DXF library's outcome is steered by this variable; the row expects no recent part
         // with "0".
         SetEnvironmentVariableA("KR_FAKEDXF_OUTBYDLG", "0");
         count_recent(c);
       },
       recent_added, "0"},
      {"DXF output that writes adds the part", KRRES_CMD_DXF_OUT,
       [](Ctx& c) {
         // Here the variable is removed, and the row expects the part added.
         SetEnvironmentVariableA("KR_FAKEDXF_OUTBYDLG", nullptr);
         count_recent(c);
       },
       recent_added, "1"},
      {"IGES output that fails adds no recent part", KRRES_CMD_IGES_OUT,
       [](Ctx& c) {
         SetEnvironmentVariableA("KR_FAKE3D_RESULT", "0");
         count_recent(c);
       },
       recent_added, "0"},
      {"STEP output that writes adds the part", KRRES_CMD_STEP_OUT,
       [](Ctx& c) {
         SetEnvironmentVariableA("KR_FAKE3D_RESULT", "1");
         count_recent(c);
       },
       recent_added, "1"},
      {"line-type colours confirmed redraw the view", KRRES_CMD_LT_COLOR,
       [](Ctx& c) { colours_dialog(c, IDOK); }, seen_at_return, "redrawn"},
      {"line-type colours cancelled leave the view", KRRES_CMD_LT_COLOR,
       [](Ctx& c) { colours_dialog(c, IDCANCEL); }, seen_at_return, "unchanged"},
      {"single expand once inverts the style, stored at closing", KRRES_CMD_SINGLE_EXPAND,
       note_single_expand,
       [](Ctx& c) {
         const std::string seen = single_expand(c);
         const int flag = bxrGetTreeSingleExpand(c.main);
         // Ending the browser is what stores the flag under SELSET/MTVS, so the flag is read
         // before it.
         BxrExitCmd();
         int stored = -1;
         bxrReadSettingofBinary("SELSET", "MTVS", &stored, sizeof stored);
         return seen + (stored == flag ? ", stored" : ", not stored");
       },
       "style follows, flag inverted, stored"},
      {"single expand twice gives the style back", KRRES_CMD_SINGLE_EXPAND,
       [](Ctx& c) {
         note_single_expand(c);
         // The first toggle is sent here, so the table's command is the second one.
         SendMessageA(c.main, WM_COMMAND, KRRES_CMD_SINGLE_EXPAND, 0);
       },
       single_expand, "style follows, flag kept"},
      {"3D program edit without the editor leaves the section key empty", KRRES_CMD_DRAW3D_EDIT,
       [](Ctx& c) { c.boxes = std::make_unique<krtest::MessageBoxCatcher>(); },
       [](Ctx& c) {
         char key[64] = {};
         BxrgSectionExKey(key, sizeof key);
         return "[" + std::string(key) + "] boxes " + int_text(static_cast<int>(c.boxes->boxes().size()));
       },
       "[] boxes 1"},
      {"a toolbar command reaches the toolbar", MAKEWPARAM(krbrowser::kPaneCmdList, 0), nullptr,
       [](Ctx& c) { return int_text(bxrGetCatPaneButton(c.main)); },
       int_text(krbrowser::kPaneCmdList)},
      {"an unknown id with code 0 runs the user menu command", MAKEWPARAM(105, 0), nullptr,
       [](Ctx&) { return g_table_opened.empty() ? std::string("-") : g_table_opened.back(); },
       "https://parts.example/a"},
      {"an unknown id with another code runs nothing", MAKEWPARAM(105, 1), nullptr,
       [](Ctx&) { return int_text(static_cast<int>(g_table_opened.size())); }, "0"},
      {"a command on the selected item does nothing without one", KRRES_CMD_CAT_DELETE,
       [](Ctx& c) {
         // Nothing is selected. The catcher answers IDYES, so a confirmation would go ahead; the
         // row expects no message box and no change in the item count.
         TreeView_SelectItem(c.tree, nullptr);
         c.before = static_cast<int>(TreeView_GetCount(c.tree));
         c.boxes = std::make_unique<krtest::MessageBoxCatcher>(IDYES);
       },
       [](Ctx& c) {
         return int_text(static_cast<int>(TreeView_GetCount(c.tree)) - c.before) + " boxes " +
                int_text(static_cast<int>(c.boxes->boxes().size()));
       },
       "0 boxes 0"},
      {"a catalog without a page address opens nothing and says so", KRRES_CMD_CAT_PAGE,
       [](Ctx& c) { c.boxes = std::make_unique<krtest::MessageBoxCatcher>(); },
       [](Ctx& c) {
         return "opened " + int_text(static_cast<int>(g_table_opened.size())) + " boxes " +
                int_text(static_cast<int>(c.boxes->boxes().size()));
       },
       "opened 0 boxes 1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A row that switched the database leaves the setting to the next one.
    bxrWriteDataBasePathSetting((db_.path() + "\\").c_str());
    // The host's size callback keeps the main dialog over its client area.
    krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
    Ctx c;
    c.test = this;
    c.host = host.hwnd();
    c.main = Create(host, kBoltRow);
    ASSERT_NE(c.main, nullptr);
    c.tree = Tree();
    // Every row starts from the bolt row, item ID 4.
    ASSERT_EQ(SelectedID(), 4);
    // Clears whatever the opener recorded during creation, so the row sees only its command's
    // launches.
    g_table_opened.clear();
    if (row.prepare) row.prepare(c);
    // lParam 0 sends the command as if from a menu, not from a control.
    SendMessageA(c.main, WM_COMMAND, row.command, 0);
    // Runs before the pump, while no timer or queued message can have touched the view.
    if (c.after_command) c.after_command(c);
    // Lets queued and posted messages run, so the observation sees their effects.
    krtest::PumpMessages();
    EXPECT_EQ(row.observe(c), row.expected);
    c.driver.reset();
    c.boxes.reset();
    // A row such as close can already have ended the dialog.
    if (IsWindow(c.main)) DestroyWindow(c.main);
    krtest::PumpMessages();
  }
}

}  // namespace
