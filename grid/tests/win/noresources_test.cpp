// The grid without a language resource library: this program runs from a
// folder that holds the grid DLL but neither krresjp.dll nor krrescn.dll,
// so the grid finds no template and creates nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "bxrgrid/bxrgrid.h"
#include "kr_test_util.h"
#include "kr_win_harness.h"

namespace {

std::string Folder(HMODULE module) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(module, path, MAX_PATH);
  std::string s(path);
  return s.substr(0, s.find_last_of("\\/") + 1);
}

TEST(GridWithoutResources, CreationGivesNullAndLeavesNoWindow) {
  // The setting this test relies on: the grid beside the program, and no
  // resource library anywhere the system looks for one by name.
  HMODULE grid_dll = GetModuleHandleA("bxrgrid.dll");
  ASSERT_NE(grid_dll, nullptr);
  ASSERT_EQ(Folder(grid_dll), Folder(nullptr));
  for (const char* name : {"krresjp.dll", "krrescn.dll"}) {
    HMODULE lib = LoadLibraryExA(name, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (lib) FreeLibrary(lib);
    ASSERT_EQ(lib, nullptr) << name << " is reachable";
  }

  krtest::ParentRecorder parent;
  for (int lang : {1041, 2052, 0}) {
    SCOPED_TRACE(lang);
    EXPECT_EQ(bxrCreateGrid(parent.hwnd(), lang), nullptr);
    EXPECT_EQ(GetWindow(parent.hwnd(), GW_CHILD), nullptr);
    EXPECT_EQ(bxrCreateGrid(nullptr, lang), nullptr);
  }
  // Nothing else answers for a grid that was never made.
  EXPECT_EQ(bxrCreateEditDataDialog(parent.hwnd(), 1, 1), 0);
  EXPECT_EQ(parent.count(GRIDN_CURCELLCHANGED), 0);
}

// A resource library planted in the current folder (a document's, in a
// program that opened it) is not loaded: the grid looks for its resources in
// its own and the program's folder only.
TEST(GridWithoutResources, IgnoresALibraryInTheCurrentFolder) {
  krtest::TempDir planted;
  const std::string real = Folder(nullptr) + "..\\bin\\krresjp.dll";
  ASSERT_TRUE(CopyFileA(real.c_str(), planted.file("krresjp.dll").c_str(), FALSE)) << real;
  ASSERT_TRUE(CopyFileA(real.c_str(), planted.file("krrescn.dll").c_str(), FALSE)) << real;
  char before[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, before);
  ASSERT_TRUE(SetCurrentDirectoryA(planted.path().c_str()));
  krtest::ParentRecorder parent;
  HWND grid = bxrCreateGrid(parent.hwnd(), 1041);
  const bool loaded = GetModuleHandleA(planted.file("krresjp.dll").c_str()) != nullptr ||
                      GetModuleHandleA(planted.file("krrescn.dll").c_str()) != nullptr;
  if (grid) DestroyWindow(grid);
  SetCurrentDirectoryA(before);
  EXPECT_EQ(grid, nullptr);
  EXPECT_FALSE(loaded);
}

}  // namespace
