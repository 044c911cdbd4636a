// Run-time binding of the CAD output library against the stand-in krcad.dll,
// which records every call it gets into a log file. The application folder
// is a folder of the test's own: the programs' folder holds the real library.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "cad_link.h"
#include "kr_test_util.h"
#include "kr_win_harness.h"
#include "krlayer_settings/settings_store.h"

namespace {

std::string bin_folder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string p = path;
  return p.substr(0, p.find_last_of('\\') + 1);
}

// The stand-in, built into a folder beside the programs' folder.
std::string standin() { return bin_folder() + "..\\standins\\krcad.dll"; }

class CadLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KRCADLink_Free();
    app_ = dir_.file("app");
    CreateDirectoryA(app_.c_str(), nullptr);
    krlayer::SetTestPlatform(nullptr, nullptr, nullptr, app_ + "\\", 0);
    log_ = dir_.file("calls.log");
    SetEnvironmentVariableA("KR_FAKECAD_LOG", log_.c_str());
  }
  void TearDown() override {
    KRCADLink_Free();
    krlayer::SetTestPlatform(nullptr, nullptr, nullptr, "", 0);
    SetEnvironmentVariableA("KR_FAKECAD_LOG", nullptr);
  }
  std::string app_copy() const { return app_ + "\\krcad.dll"; }
  std::string calls() {
    const auto bytes = krtest::read_file(log_);
    return std::string(bytes.begin(), bytes.end());
  }
  bool copy_in() { return CopyFileA(standin().c_str(), app_copy().c_str(), FALSE) != 0; }

  krtest::TempDir dir_;
  std::string app_, log_;
};

HWND window(uintptr_t n) { return reinterpret_cast<HWND>(n); }

TEST_F(CadLinkTest, WithoutTheLibraryEveryWrapperReturnsZeroAndShowsNothing) {
  krtest::MessageBoxCatcher boxes;
  EXPECT_EQ(KRCADLink_Load(), 0);
  EXPECT_EQ(KRCADLink_SetEleToCadDB(window(11)), 0);
  EXPECT_EQ(KRCADLink_OutSetting(window(11)), 0);
  EXPECT_EQ(KRCADLink_AddCADType(window(11)), 0);
  EXPECT_EQ(KRCADLink_SetCADTypeID(window(11)), 0);
  EXPECT_EQ(KRCADLink_ResetCADTypeStatus(window(11), 1, 203), 0);
  EXPECT_EQ(KRCADLink_GetEleFromCadDB(window(11)), 0);
  EXPECT_EQ(KRCADLink_RunHelp(window(11)), 0);
  EXPECT_TRUE(boxes.boxes().empty());

  // Copied into the application folder, the next call loads it.
  ASSERT_TRUE(copy_in());
  EXPECT_EQ(KRCADLink_SetEleToCadDB(window(12)), 101);
  EXPECT_EQ(calls(), "bxrSetEleToCadDB 12\n");
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(CadLinkTest, WrappersPassArgumentsAndResultsUnchanged) {
  ASSERT_TRUE(copy_in());
  EXPECT_EQ(KRCADLink_SetEleToCadDB(window(1)), 101);
  EXPECT_EQ(KRCADLink_OutSetting(window(2)), 102);
  EXPECT_EQ(KRCADLink_AddCADType(window(3)), 7);
  EXPECT_EQ(KRCADLink_SetCADTypeID(window(4)), 1);
  // Not a combo box: no entry, so -1 comes back.
  EXPECT_EQ(KRCADLink_ResetCADTypeStatus(window(5), 0, 301), -1);
  EXPECT_EQ(KRCADLink_GetEleFromCadDB(window(6)), 108);
  // The library has no help entry point; the wrapper returns 0 with it
  // loaded, and calls nothing.
  EXPECT_EQ(KRCADLink_RunHelp(window(7)), 0);
  EXPECT_EQ(calls(),
            "bxrSetEleToCadDB 1\n"
            "KRCADOutSetting 2\n"
            "KRCADSettingAddCADType 3\n"
            "KRCADSettingSetCADTypeID 4\n"
            "KRCAD_ResetCADTypeStatus 5 0 301\n"
            "bxrGetEleFromCadDB 6\n");
  EXPECT_EQ(KRCADLink_Load(), 1) << "already loaded";
}

TEST_F(CadLinkTest, FreeThenTheNextCallLoadsAgain) {
  ASSERT_TRUE(copy_in());
  EXPECT_EQ(KRCADLink_OutSetting(window(1)), 102);
  EXPECT_EQ(KRCADLink_Free(), 0);
  EXPECT_EQ(GetModuleHandleA(app_copy().c_str()), nullptr) << "the library was freed";
  // Freed, the file can go; without it nothing is called.
  ASSERT_TRUE(DeleteFileA(app_copy().c_str()));
  EXPECT_EQ(KRCADLink_OutSetting(window(2)), 0);
  ASSERT_TRUE(copy_in());
  EXPECT_EQ(KRCADLink_OutSetting(window(3)), 102);
  EXPECT_EQ(calls(), "KRCADOutSetting 1\nKRCADOutSetting 3\n");
}

TEST_F(CadLinkTest, ACopyOnlyOnTheSearchPathIsNeverUsed) {
  // The library sits in another folder that is the current folder, the DLL
  // folder and the first entry of PATH: none of them is looked in.
  krtest::TempDir other;
  ASSERT_TRUE(CopyFileA(standin().c_str(), other.file("krcad.dll").c_str(), FALSE));
  char saved_dir[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof saved_dir, saved_dir);
  char saved_path[32768] = {};
  GetEnvironmentVariableA("PATH", saved_path, sizeof saved_path);
  SetCurrentDirectoryA(other.path().c_str());
  SetDllDirectoryA(other.path().c_str());
  SetEnvironmentVariableA("PATH", (other.path() + ";" + saved_path).c_str());

  krtest::MessageBoxCatcher boxes;
  EXPECT_EQ(KRCADLink_SetEleToCadDB(window(1)), 0);
  EXPECT_EQ(KRCADLink_GetEleFromCadDB(window(1)), 0);
  EXPECT_EQ(calls(), "");
  EXPECT_TRUE(boxes.boxes().empty());

  SetDllDirectoryA(nullptr);
  SetEnvironmentVariableA("PATH", saved_path);
  SetCurrentDirectoryA(saved_dir);
}

}  // namespace
