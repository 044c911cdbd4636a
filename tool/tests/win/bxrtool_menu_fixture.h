// The test side of the maintenance tool under Wine: bxrtool.dll loaded by
// name from the program folder, its exports looked up and called with the
// host window, while the catalog browser (bxrlayer.dll) is open on a copy of
// the packed sample catalog in that host.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bxrbase/settings.h"
#include "bxrbase/catalog_records.h"
#include "kr_test_util.h"
#include "kr_win_harness.h"
#include "krres_ids.h"

extern "C" {
HWND BxrCreateCmdEx(HWND host, HWND owner, int app_code, int mode, const char* partsid,
                    const char* search);
int bxrWriteDataBasePathSetting(const char* path);
HWND bxrGetCatDlgWindowHandle(void);
CatInfo* BxrGetCurCatInfoByItem(HWND catalog_dialog);
int bxrGetCurPartsID(char* buf, int size);
int bxrWriteSettingofStr(const char* section, const char* name, const char* text);
int bxrWriteSettingofBinary(const char* section, const char* name, const void* data, int size);
}

namespace bxrtooltest {

namespace fs = std::filesystem;

// The edition of the standalone program on a local catalog.
constexpr int kLocalCode = 0x21080033 & ~0x10;

inline std::string ReadAll(const std::string& path) {
  const std::vector<unsigned char> b = krtest::read_file(path);
  return std::string(b.begin(), b.end());
}

class ToolMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"kestrel.tdm", "kestrel.tdi"})
      fs::copy(krtest::data_path(KR_SAMPLE_CATALOG_DIR, name), db_.path());
    fs::copy(krtest::data_path(KR_SAMPLE_CATALOG_DIR, "00010001"),
             fs::path(db_.path()) / "00010001");
    bxrWriteDataBasePathSetting((db_.path() + "\\").c_str());
    bxrSetDataBasePath(db_.path().c_str());
    bxrSetDataBaseCatfileName("kestrel.tdm");
    bxrSetDataBaseStatus(0);
    for (const char* key : {"XLSSAVEFILE", "COPYDATAPATH", "INSTALLERPATH"})
      bxrWriteSettingofStr("BXRTOOL", key, (out_.path() + "\\").c_str());
    bxrWriteSettingofStr("BXRTOOL", "RootFolderName", "kestrel");
    // Choices an earlier test left in the settings store.
    const int zero = 0, one = 1;
    bxrWriteSettingofBinary("BXRTOOL", "DATAOUTMODE", &zero, 4);
    bxrWriteSettingofBinary("BXRTOOL", "NORELEASEOUTSTATUS", &one, 4);
    bxrWriteSettingofBinary("BXRTOOL", "CHECKGARBAGEDATA", &zero, 4);
    bxrWriteSettingofBinary("BXRTOOL", "CUSTOMDATA_SUM", &zero, 4);
    module_ = LoadLibraryA("bxrtool.dll");
    ASSERT_NE(nullptr, module_);
  }
  void TearDown() override {
    if (main_ && IsWindow(main_)) DestroyWindow(main_);
    krtest::PumpMessages();
    if (module_) FreeLibrary(module_);
  }

  using Command = int(__cdecl*)(HWND);
  Command Export(const char* name) {
    return reinterpret_cast<Command>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

  // Opens the browser in the host and selects a catalog in its tree.
  void OpenBrowser(int select_id) {
    main_ = BxrCreateCmdEx(host_.hwnd(), owner_.hwnd(), kLocalCode, 0, nullptr, nullptr);
    krtest::PumpMessages();
    ASSERT_NE(nullptr, main_);
    SelectCatalog(select_id);
  }

  // Selects a catalog in the open browser's tree.
  void SelectCatalog(int select_id) {
    HWND dialog = bxrGetCatDlgWindowHandle();
    ASSERT_NE(nullptr, dialog);
    HWND tree = GetDlgItem(dialog, KRRES_C_CAT_TREE);
    ASSERT_TRUE(Select(dialog, tree, TreeView_GetRoot(tree), select_id)) << select_id;
  }

  static bool Select(HWND dialog, HWND tree, HTREEITEM item, int id) {
    for (; item; item = TreeView_GetNextSibling(tree, item)) {
      TreeView_SelectItem(tree, item);
      krtest::PumpMessages();
      const CatInfo* r = BxrGetCurCatInfoByItem(dialog);
      if (r && r->ID == id) return true;
      TreeView_Expand(tree, item, TVE_EXPAND);
      krtest::PumpMessages();
      if (Select(dialog, tree, TreeView_GetChild(tree, item), id)) return true;
    }
    return false;
  }

  krtest::TempDir db_, out_;
  krtest::HostWindow host_{1000, 700};
  krtest::ParentRecorder owner_;
  HMODULE module_ = nullptr;
  HWND main_ = nullptr;
};

}  // namespace bxrtooltest
