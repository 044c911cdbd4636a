// The catalog browser in a host window on a copy of the packed sample
// catalog, as the standalone program shows it: each test has its own
// settings (main ini and registry keyword) and its own database folder, and
// leaves no main dialog behind.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "browser_services.h"
#include "bxrbase/settings.h"
#include "catalog_queries.h"
#include "catalog_tree.h"
#include "core_api.h"
#include "kr_test_util.h"
#include "kr_win_harness.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "layer_utils.h"
#include "main_dialog.h"
#include "online_session.h"
#include "proc_guard.h"
#include "krlayer_settings/settings_store.h"

namespace layertest {

// The standalone program's edition, which works online only (bit 0x10),
// and the same edition on a local catalog.
constexpr int kStandaloneCode = 0x21080033;
constexpr int kLocalCode = kStandaloneCode & ~0x10;

// The value of one key of a parts-ID string, "" when it is not there.
inline std::string PartsIDField(const std::string& partsid, const std::string& key) {
  const std::string at = key + "=";
  size_t start = partsid.rfind(at, 0) == 0 ? 0 : partsid.find("\t" + at);
  if (start == std::string::npos) return "";
  if (start != 0) ++start;
  start += at.size();
  return partsid.substr(start, partsid.find('\t', start) - start);
}

// The folder of the test program, with its backslash (the stand-ins lie in
// "..\\standins\\" from there).
inline std::string BinFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string p = path;
  return p.substr(0, p.find_last_of('\\') + 1);
}

// The lines of a text file (a stand-in's log), empty when it is missing.
inline std::vector<std::string> FileLines(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// How many of the lines are exactly `line`.
inline int CountOf(const std::vector<std::string>& lines, const std::string& line) {
  int n = 0;
  for (const auto& l : lines) n += l == line;
  return n;
}

// A pointer as the decimal number the stand-ins log it as.
inline std::string PointerText(const void* p) { return std::to_string(reinterpret_cast<uintptr_t>(p)); }

// A string of the language resources.
inline std::string ResText(int id) {
  char buf[1024] = {};
  KRResLoadString(id, buf, sizeof buf);
  return buf;
}

// The host window's move handler: the main dialog follows its host.
inline void MoveMain(HWND host) { BxrMoveMainDialog(host); }

// The text a draw view's message line shows, as its tool tip gives it.
inline std::string MessageLineText(HWND view) {
  HWND line = GetDlgItem(view, KRRES_C_DRAWVIEW_MESSAGE);
  NMTTDISPINFOA info = {};
  info.hdr.hwndFrom = line;
  info.hdr.code = TTN_GETDISPINFOA;
  SendMessageA(line, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  return info.lpszText ? info.lpszText : "";
}

// Keeps the process-wide edition (application code, rights, product type
// and creation mode) that creating a browser sets, and gives it back, so a
// test that creates one with another edition leaves the others theirs.
class EditionKeeper {
 public:
  EditionKeeper()
      : app_code_(BxrgAppCode(nullptr)), edit_(BxrgEditRight(nullptr)),
        out_(BxrgOutDataRight(nullptr)), access_(BxrgPartsAccessRight(nullptr)),
        product_(bxrGetProductType()), mode_(krbrowser::CreationMode().GetValue()) {}
  ~EditionKeeper() {
    BxrgAppCode(&app_code_);
    BxrgEditRight(&edit_);
    BxrgOutDataRight(&out_);
    BxrgPartsAccessRight(&access_);
    bxrSetProductType(product_);
    krbrowser::CreationMode().SetValue(mode_);
  }
  EditionKeeper(const EditionKeeper&) = delete;
  EditionKeeper& operator=(const EditionKeeper&) = delete;

 private:
  int app_code_, edit_, out_, access_, product_, mode_;
};

class CatalogBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    // Creating the browser sets the process-wide edition rights from its code;
    // they are put back after the test.
    edit_right_ = BxrgEditRight(nullptr);
    out_right_ = BxrgOutDataRight(nullptr);
    access_right_ = BxrgPartsAccessRight(nullptr);
    product_type_ = bxrGetProductType();
    krlayer::SetTestPlatform(nullptr, nullptr, nullptr, app_.path() + "\\", 0);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string keyword = std::string("krtest_cat_") + info->name();
    bxrWritePrivateInifileString("SET", "KEYNAME", keyword.c_str());
    key_ = std::string(krlayer::kProductKey) + "\\" + keyword;
    namespace fs = std::filesystem;
    fs::copy(krtest::data_path(KR_SAMPLE_CATALOG_DIR, "kestrel.tdm"), db_.path());
    fs::copy(krtest::data_path(KR_SAMPLE_CATALOG_DIR, "kestrel.tdi"), db_.path());
    fs::copy(krtest::data_path(KR_SAMPLE_CATALOG_DIR, "00010001"),
             fs::path(db_.path()) / "00010001");
    bxrWriteDataBasePathSetting((db_.path() + "\\").c_str());
    KRSetNotWriteRectStatus(0);
    bxrSetDataBaseStatus(0);
    bxrSysCurrentDrawView(0, 0);
    bxrSysCurrentDataIndex(0, 0);
  }
  void TearDown() override {
    HWND main = krbrowser::MainDialog().GetHandle();
    if (main && IsWindow(main)) DestroyWindow(main);
    krbrowser::MainDialog().SetHandle(nullptr);
    krbrowser::HostWindow().SetHandle(nullptr);
    krbrowser::MenuHost().SetHandle(nullptr);
    krbrowser::Busy().SetValue(0);
    krtest::PumpMessages();
    bxrSetDataBaseStatus(0);
    RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str());
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, key_.c_str());
    krlayer::SetTestPlatform(nullptr, nullptr, nullptr, {}, 0);
    BxrgEditRight(&edit_right_);
    BxrgOutDataRight(&out_right_);
    BxrgPartsAccessRight(&access_right_);
    bxrSetProductType(product_type_);
  }

  // The browser in a host of 1000 x 700 client pixels.
  HWND Create(krtest::HostWindow& host, const char* partsid, int code = kLocalCode) {
    HWND main = BxrCreateCmdEx(host.hwnd(), owner_.hwnd(), code, 0, partsid, nullptr);
    krtest::PumpMessages();
    return main;
  }

  HWND Tree() const { return krbrowser::CatalogTreeWindow(); }
  HWND List() const { return krbrowser::DataListWindow(); }

  // The catalog ID of the selected tree item, 0 without one.
  int SelectedID() const {
    const CatInfo* r = krbrowser::SelectedRecord();
    return r ? r->ID : 0;
  }
  // The tree item of a catalog ID, null when the tree does not show it.
  HTREEITEM Find(int id, HTREEITEM from = nullptr) const {
    HWND tree = Tree();
    for (HTREEITEM item = from ? from : TreeView_GetRoot(tree); item;
         item = TreeView_GetNextSibling(tree, item)) {
      const CatInfo* r = bxrGetTreeItemCatInfo(tree, item);
      if (r && r->ID == id) return item;
      if (HTREEITEM child = TreeView_GetChild(tree, item))
        if (HTREEITEM found = Find(id, child)) return found;
    }
    return nullptr;
  }
  // Catalog IDs from the selection up to the top.
  std::vector<int> SelectedPathIDs() const {
    std::vector<int> ids;
    for (const auto& p : krbrowser::SelectedPath()) ids.push_back(p.id);
    return ids;
  }
  int ListCount() const { return static_cast<int>(SendMessageA(List(), LVM_GETITEMCOUNT, 0, 0)); }
  // The data (row index) of the selected list item, -1 without one.
  int SelectedRow() const {
    const int item = bxrListView_GetSelectItem(List());
    return item < 0 ? -1 : static_cast<int>(bxrListView_GetItemlParam(List(), item, 0));
  }
  // A key press in the tree, as the user moves the selection.
  void Key(int vk) { krtest::PressKey(Tree(), vk); }
  // Selects list position `index` as a click does.
  void ClickRow(int index) {
    LVITEMA state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(List(), LVM_SETITEMSTATE, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&state));
    krtest::PumpMessages();
  }
  std::string CurPartsID() const {
    char text[1024] = {};
    bxrGetCurPartsID(text, sizeof text);
    return text;
  }

  krtest::TempDir app_, db_;
  std::string key_;
  int edit_right_ = 0, out_right_ = 0, access_right_ = 0, product_type_ = 0;
  krtest::ParentRecorder owner_;
};

}  // namespace layertest
