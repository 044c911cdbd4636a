// A list dialog hosted in a test window, with settings of its own (main ini
// in a temporary folder, a registry keyword per test), and small helpers.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kr_win_harness.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/settings.h"
#include "list_dialog.h"

namespace pltest {

inline std::string ResText(int id) {
  char text[1024] = {};
  KRResLoadString(id, text, sizeof text);
  return text;
}

inline std::string Setting(const char* section, const char* name) {
  char text[1024] = {};
  bxrReadSettingofStr(section, name, text, sizeof text - 1);
  return text;
}

// Sends a button press and returns when the dialog has handled it.
inline void Press(HWND dialog, int id) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Pixels of exactly this colour in a row of a list view: the part the list
// shows, less two lines at the top and bottom that glyphs of the rows
// around may reach into.
inline int RowPixels(HWND list, int row, COLORREF colour) {
  krtest::PixelProbe probe(list);
  RECT r = {LVIR_BOUNDS, 0, 0, 0};
  SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
  r.top += 2;
  r.bottom -= 2;
  if (r.left < 0) r.left = 0;
  if (r.right > probe.width()) r.right = probe.width();
  if (r.bottom > probe.height()) r.bottom = probe.height();
  if (r.right <= r.left || r.bottom <= r.top) return 0;
  return (r.right - r.left) * (r.bottom - r.top) - probe.CountOtherThan(r, colour);
}

inline const char* Variant() { return krpartslist::kOnlineOrdering ? "full" : "general"; }

class ListDialogTest : public ::testing::Test {
 protected:
  // A main ini file of this test process beside the layer (test programs of
  // both variants run at once from the same folder), and a registry keyword
  // per test.
  void SetUp() override {
    ini_ = std::string("partslist_") + Variant() + "_test_" +
           std::to_string(GetCurrentProcessId()) + ".ini";
    KRSetMainIniFileName(ini_.c_str());
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string keyword = std::string("krtest_plist_") + Variant() + "_" + info->name();
    bxrWritePrivateInifileString("SET", "KEYNAME", keyword.c_str());
    key_ = std::string("SOFTWARE\\Brixane Co Ltd\\Kestrel\\") + keyword;
  }
  void TearDown() override {
    Close();
    RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str());
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, key_.c_str());
    char path[MAX_PATH] = {};
    bxrMakeAppPathFileName(path, sizeof path, ini_.c_str());
    DeleteFileA(path);
    KRSetMainIniFileName("");
  }

  // The dialog filling a host of 900 x 420 client pixels.
  HWND Open() {
    host_ = std::make_unique<krtest::HostWindow>(900, 420);
    dialog_ = bxrDialogCreateWithParam(GetModuleHandleA(nullptr), KRRES_D_PL_LIST, host_->hwnd(),
                                       krpartslist::PartsListDlgProc, 0);
    if (dialog_) {
      RECT client = {};
      GetClientRect(host_->hwnd(), &client);
      MoveWindow(dialog_, 0, 0, client.right, client.bottom, TRUE);
      ShowWindow(dialog_, SW_SHOW);
    }
    ShowWindow(host_->hwnd(), SW_SHOW);
    UpdateWindow(host_->hwnd());
    krtest::PumpMessages();
    return dialog_;
  }
  void Close() {
    if (dialog_ && IsWindow(dialog_)) DestroyWindow(dialog_);
    dialog_ = nullptr;
    host_.reset();
    krtest::PumpMessages();
  }

  krpartslist::PartsList* List() { return krpartslist::GetPartsList(dialog_); }
  HWND ListView() { return GetDlgItem(dialog_, KRRES_C_PL_LIST); }
  HWND Toolbar() { return krpartslist::GetListToolbar(dialog_); }
  int Add(const char* maker, const char* model, const char* count, const char* parts_id = "",
          const char* link = "") {
    const int row = krpartslist::AddPartsRow(List(), 0, 7, maker, "bolt", model, parts_id, "",
                                             link, count, "", "", 0, 0);
    krpartslist::ShowListRows(dialog_);
    return row;
  }
  void SelectInView(int row) {
    LVITEMA item = {};
    item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(ListView(), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
  }
  void ClearSelectionInView() {
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(ListView(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(&item));
  }
  bool ToolbarEnabled(int command) {
    return SendMessageA(Toolbar(), TB_ISBUTTONENABLED, static_cast<WPARAM>(command), 0) != 0;
  }
  std::string Cell(int row, int column) { return List()->Cell(row, column); }

  std::string ini_;
  std::string key_;
  std::unique_ptr<krtest::HostWindow> host_;
  HWND dialog_ = nullptr;
};

}  // namespace pltest
