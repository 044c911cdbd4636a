// The run-time links to the data editor and the DXF library: one message per
// call when a library or name is missing, loading once and only from the
// application folder, loading again after the main dialog is made again, the
// arguments each wrapper hands on (stand-ins that log them) and message
// 1525. The real libraries import the layer's DLL, which this program links
// statically: the host simulation (testing/halvexsim) runs them.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bxrbase/facade.h"
#include "catalog_browser_fixture.h"
#include "catalog_queries.h"
#include "draw_view.h"
#include "kr_test_util.h"
#include "kr_win_harness.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "lib_links.h"
#include "main_dialog.h"

namespace {

using layertest::CatalogBrowser;

std::string standin(const char* form) { return layertest::BinFolder() + "..\\standins\\" + form; }


class LibLinks : public CatalogBrowser {
 protected:
  void SetUp() override {
    CatalogBrowser::SetUp();
    // A library still loaded from an earlier test would skip the "load" line that several tests
    // count.
    BxrEditLink_Free();
    BxrDxfLink_Free();
    SetEnvironmentVariableA("KR_FAKEEDIT_LOG", edit_log().c_str());
    SetEnvironmentVariableA("KR_FAKEDXF_LOG", dxf_log().c_str());
    SetEnvironmentVariableA("KR_FAKEDXF_LOAD_LOG", dxf_loads().c_str());
  }
  void TearDown() override {
    BxrEditLink_Free();
    BxrDxfLink_Free();
    // Every variable a test here may set is removed, so a chosen DxfIn answer or log path does not
    // carry into later tests.
    for (const char* name : {"KR_FAKEEDIT_LOG", "KR_FAKEDXF_LOG", "KR_FAKEDXF_LOAD_LOG",
                             "KR_FAKEDXF_DXFIN", "PATH_SAVED"})
      SetEnvironmentVariableA(name, nullptr);
    CatalogBrowser::TearDown();
  }
  std::string edit_log() const { return logs_.file("edit.log"); }
  std::string dxf_log() const { return logs_.file("dxf.log"); }
  std::string dxf_loads() const { return logs_.file("dxf_loads.log"); }
  // Puts a library into the application folder.
  void Put(const std::string& from, const char* name) {
    // The copy overwrites an existing file, and a failed copy stops the test with the source path
    // in the message.
    ASSERT_TRUE(CopyFileA(from.c_str(), app_.file(name).c_str(), FALSE)) << from;
  }
  void PutStandIns() {
    Put(standin("bxredit\\bxredit.dll"), "bxredit.dll");
    Put(standin("bxrdxf_links\\bxrdxf.dll"), "bxrdxf.dll");
  }
  std::string DataFile() const {
    char path[256] = {};
    bxrGetCurCatDataFileName(krbrowser::CatalogDialog().GetHandle(), path, sizeof path, 1);
    return path;
  }

  krtest::TempDir logs_;
};

// One link call, the resource message expected when its library is missing, and the call itself,
// which takes the owner window.
struct MissingCase {
  const char* what;
  int message;
  std::function<int(HWND)> call;
};

std::vector<MissingCase> all_link_calls() {
  // Static, so lambdas that capture nothing can still hand out addresses that outlive the returned
  // vector.
  static char name[56];
  static int error;
  // Six calls go through the editor link and expect KRRES_S_EDIT_LIB_MISSING; three go through the
  // DXF link and expect KRRES_S_DXF_LIB_MISSING.
  return {
      {"data edit", KRRES_S_EDIT_LIB_MISSING, [](HWND o) { return BxrEditLink_DataEdit(o); }},
      {"draw edit", KRRES_S_EDIT_LIB_MISSING,
       [](HWND o) { return BxrEditLink_DrawEdit(o, krbrowser::MainDialog().GetHandle(), nullptr); }},
      {"draw manage", KRRES_S_EDIT_LIB_MISSING, [](HWND o) { return BxrEditLink_DrawManage(o); }},
      {"program save", KRRES_S_EDIT_LIB_MISSING,
       [](HWND o) { return BxrEditLink_SavePrgEleFile(o, o, 0, 0, 0, 0, name, &error); }},
      {"re-save", KRRES_S_EDIT_LIB_MISSING,
       [](HWND o) { return BxrEditReSaveData(o, "0", "X", 0, name, nullptr, 0); }},
      {"3D save", KRRES_S_EDIT_LIB_MISSING,
       [](HWND o) { return BxrEditSave3DData(o, "a", "b", "c", 0, 0, 0, name, &error); }},
      {"DXF in", KRRES_S_DXF_LIB_MISSING, [](HWND o) { return BxrDxfLink_DxfIn(o, "x.dxf"); }},
      {"CAD browser", KRRES_S_DXF_LIB_MISSING, [](HWND o) { return BxrDxfLink_GetEleFromCadDB(o); }},
      {"DXF out", KRRES_S_DXF_LIB_MISSING, [](HWND o) { return BxrDxfLink_OutByDlg(o); }},
  };
}

TEST_F(LibLinks, WithoutTheLibrariesEachCallShowsItsMessageOnceAndAnswersZero) {
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host, "4"), nullptr);
  for (const auto& c : all_link_calls()) {
    // A fresh catcher for each call, so the single box checked below belongs to that call alone.
    krtest::MessageBoxCatcher boxes;
    EXPECT_EQ(c.call(owner_.hwnd()), 0) << c.what;
    ASSERT_EQ(boxes.boxes().size(), 1u) << c.what;
    EXPECT_EQ(boxes.boxes()[0].text, layertest::ResText(c.message)) << c.what;
    EXPECT_EQ(boxes.boxes()[0].caption, layertest::ResText(KRRES_S_APP_ERROR_CAPTION)) << c.what;
  }
}

TEST_F(LibLinks, CopiesOutsideTheApplicationFolderAreNeverLoaded) {
  // Stand-ins in the current folder and in a folder on PATH.
  krtest::TempDir current, on_path;
  for (const std::string& folder : {current.path(), on_path.path()}) {
    ASSERT_TRUE(CopyFileA(standin("bxredit\\bxredit.dll").c_str(),
                          (folder + "\\bxredit.dll").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(standin("bxrdxf_links\\bxrdxf.dll").c_str(),
                          (folder + "\\bxrdxf.dll").c_str(), FALSE));
  }
  char saved_dir[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof saved_dir, saved_dir);
  // 32768 characters holds the largest value a Windows environment variable can take, so the saved
  // PATH is never cut short.
  std::vector<char> saved_path(32768);
  GetEnvironmentVariableA("PATH", saved_path.data(), static_cast<DWORD>(saved_path.size()));
  SetCurrentDirectoryA(current.path().c_str());
  SetEnvironmentVariableA("PATH", (on_path.path() + ";" + saved_path.data()).c_str());
  // An application folder without them, and one too long to be known: the
  // bare name is never tried.
  for (bool known_folder : {true, false}) {
    // On the second pass the application folder is set to more than 300 characters, longer than
    // MAX_PATH.
    if (!known_folder)
      krlayer::SetTestPlatform(nullptr, nullptr, nullptr, "C:\\" + std::string(300, 'x') + "\\", 0);
    krtest::MessageBoxCatcher boxes;
    EXPECT_EQ(BxrEditLink_DrawManage(owner_.hwnd()), 0);
    EXPECT_EQ(BxrDxfLink_OutByDlg(owner_.hwnd()), 0);
    // Exactly one box from each call per pass; neither call falls back to the copies in the
    // current folder or on PATH.
    EXPECT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(BxrEditLink_Load(), 0);
    EXPECT_EQ(BxrDxfLink_Load(), 0);
  }
  SetCurrentDirectoryA(saved_dir);
  SetEnvironmentVariableA("PATH", saved_path.data());
  EXPECT_TRUE(layertest::FileLines(edit_log()).empty());
  EXPECT_TRUE(layertest::FileLines(dxf_loads()).empty());
  EXPECT_EQ(GetModuleHandleA("bxredit.dll"), nullptr);
}

TEST_F(LibLinks, EditorStandInServesEverythingButThe3DSaveAndLoadsOnce) {
  PutStandIns();
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  HWND main = Create(host, "4");
  ASSERT_NE(main, nullptr);
  const std::string data_file = DataFile();
  ASSERT_FALSE(data_file.empty());
  const std::string owner = layertest::PointerText(owner_.hwnd());
  // The re-save is logged with the current row, so it is read before any call.
  const int row = bxr_CurrentPartsIndex(1, 0);
  krtest::MessageBoxCatcher boxes;

  EXPECT_EQ(BxrEditLink_DrawManage(owner_.hwnd()), 33);
  EXPECT_EQ(BxrEditLink_DrawManage(owner_.hwnd()), 33);
  char name[56] = "N";
  int error = 0;
  // An arbitrary handle value that is never used as a window; it only has to come back unchanged
  // in the log.
  HWND view = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x5A5A0));
  EXPECT_EQ(BxrEditLink_SavePrgEleFile(owner_.hwnd(), view, 2, 5, 7, 1, name, &error), 34);
  EXPECT_EQ(BxrEditReSaveData(owner_.hwnd(), "015", "NEW-PART", 9, "V1_X", nullptr, 1), 35);
  EXPECT_EQ(BxrEditLink_DataEdit(owner_.hwnd()), 31);
  EXPECT_EQ(BxrEditLink_DrawEdit(owner_.hwnd(), main, "EXCMD_3D"), 32);
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ(BxrEditSave3DData(owner_.hwnd(), "a", "b", "c", 0, 0, 0, name, &error), 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, layertest::ResText(KRRES_S_EDIT_LIB_MISSING));

  const auto log = layertest::FileLines(edit_log());
  // Expected order: log[0] is "load", log[1] and log[2] are the two draw-manage calls, and log[3]
  // to log[6] follow the call order above.
  ASSERT_GE(log.size(), 7u);
  EXPECT_EQ(layertest::CountOf(log, "load"), 1);
  EXPECT_EQ(layertest::CountOf(log, "bxrCreateDrawManageWindow|" + owner + "|" + data_file), 2);
  // The draw view moves to the seventh place; the data file and the current
  // row go in front of the re-save's arguments.
  EXPECT_EQ(log[3], "bxrSavePrgEleFile|" + owner + "|" + data_file + "|2|5|7|1|" + layertest::PointerText(view));
  EXPECT_EQ(log[4], "bxrReSaveDataFile|" + owner + "|" + data_file + "|" + std::to_string(row) +
                        "|015|NEW-PART|9|V1_X|(null)|1");
  char title[180] = {};
  bxrGetCurrentCatTitle(title, sizeof title);
  EXPECT_EQ(log[5], "bxrCreateDataEditWindow|" + owner + "|" + title + "|" + data_file + "|BXRDATA");
  // Only the prefix up to the data file is fixed; the command name is checked separately, anywhere
  // after it.
  EXPECT_EQ(log[6].rfind("bxrCreateDrawEditWindow|" + owner + "|" + title + "|" + data_file + "|", 0), 0u)
      << log[6];
  EXPECT_NE(log[6].find("|EXCMD_3D"), std::string::npos);
}

TEST_F(LibLinks, MainDialogMadeAgainLoadsTheEditorAgain) {
  PutStandIns();
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  HWND main = Create(host, "4");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(BxrEditLink_DrawManage(owner_.hwnd()), 33);
  EXPECT_EQ(BxrDxfLink_OutByDlg(owner_.hwnd()), 44);
  // Pumping lets the dialog's destruction finish, and the editor, looked up by its full path, must
  // be gone with it.
  DestroyWindow(main);
  krtest::PumpMessages();
  EXPECT_EQ(GetModuleHandleA(app_.file("bxredit.dll").c_str()), nullptr) << "freed with the dialog";
  krtest::HostWindow host2(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host2, "4"), nullptr);
  EXPECT_EQ(BxrEditLink_DrawManage(owner_.hwnd()), 33);
  EXPECT_EQ(BxrDxfLink_OutByDlg(owner_.hwnd()), 44);
  // Two dialogs give two "load" lines in each log: one per dialog.
  EXPECT_EQ(layertest::CountOf(layertest::FileLines(edit_log()), "load"), 2);
  EXPECT_EQ(layertest::CountOf(layertest::FileLines(dxf_loads()), "load"), 2);
  EXPECT_EQ(layertest::CountOf(layertest::FileLines(dxf_log()), "bxrDxfOutbyDlg|" + layertest::PointerText(owner_.hwnd()) + "|1"), 2);
}

// No dialog is made here; the links are called directly with the fixture's owner window.
TEST_F(LibLinks, DxfStandInWithoutTheCadBrowserReportsOnlyThatCall) {
  PutStandIns();
  krtest::MessageBoxCatcher boxes;
  EXPECT_EQ(BxrDxfLink_OutByDlg(owner_.hwnd()), 44);
  SetEnvironmentVariableA("KR_FAKEDXF_DXFIN", "1");
  EXPECT_EQ(BxrDxfLink_DxfIn(owner_.hwnd(), "C:\\a b\\part.dxf"), 1);
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ(BxrDxfLink_GetEleFromCadDB(owner_.hwnd()), 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, layertest::ResText(KRRES_S_DXF_LIB_MISSING));
  const auto log = layertest::FileLines(dxf_log());
  // log[0] is the DXF-out call, since loads go to their own log; the path with a space reaches the
  // library unchanged.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1], "bxrDxfIn|C:\\a b\\part.dxf");
  // Load answers 0 here with the library already loaded, as it does in the folder test where
  // loading fails.
  EXPECT_EQ(BxrDxfLink_Load(), 0) << "loaded already";
}

TEST_F(LibLinks, Message1525RedrawsOnlyWhenTheReadSucceeds) {
  PutStandIns();
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  HWND main = Create(host, "4");
  ASSERT_NE(main, nullptr);
  HWND view = bxrGetMainDrawViewWnd(main);
  const std::string path = "C:\\drawings\\plate.dxf";
  struct Case {
    const char* answer;
    bool drawn;
  };
  for (const Case& c : {Case{"0", false}, Case{"1", true}}) {
    SetEnvironmentVariableA("KR_FAKEDXF_DXFIN", c.answer);
    // Zeroed before each send, so a value above zero afterwards can come only from this message's
    // redraw.
    bxrGetViewShowDrawInfo(view)->d[2] = 0;
    SendMessageA(main, 1525, reinterpret_cast<WPARAM>(path.c_str()), 1);
    EXPECT_EQ(bxrGetViewShowDrawInfo(view)->d[2] > 0.0, c.drawn) << c.answer;
    // Neither answer leaves the mouse captured.
    EXPECT_EQ(GetCapture(), nullptr);
  }
  EXPECT_EQ(layertest::CountOf(layertest::FileLines(dxf_log()), "bxrDxfIn|" + path), 2);
  // Without a path nothing is read and nothing shown.
  BxrDxfLink_Free();
  DeleteFileA(app_.file("bxrdxf.dll").c_str());
  krtest::MessageBoxCatcher boxes;
  SendMessageA(main, 1525, 0, 1);
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ(layertest::FileLines(dxf_log()).size(), 2u);
}

TEST_F(LibLinks, DroppedFileReachesTheDxfLibrary) {
  Put(standin("bxrdxf_links\\bxrdxf.dll"), "bxrdxf.dll");
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  HWND main = Create(host, "4");
  ASSERT_NE(main, nullptr);
  HWND view = bxrGetMainDrawViewWnd(main);
  // More than 290 characters in the folder name, longer than MAX_PATH, checks that the dropped
  // name reaches the library whole.
  const std::string path = "C:\\" + std::string(290, 'd') + "\\part.dxf";
  // DROPFILES header, the name with its terminating zero, and one more zero that ends the list.
  // GHND zero-fills the block, so that last zero and fWide (ANSI names) are already set.
  const size_t size = sizeof(DROPFILES) + path.size() + 2;
  HGLOBAL drop = GlobalAlloc(GHND, size);
  ASSERT_NE(drop, nullptr);
  auto* files = static_cast<DROPFILES*>(GlobalLock(drop));
  // pFiles is the offset from the start of the structure to the first name.
  files->pFiles = sizeof(DROPFILES);
  std::memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), path.c_str(), path.size() + 1);
  GlobalUnlock(drop);
  SetEnvironmentVariableA("KR_FAKEDXF_DXFIN", "1");
  bxrGetViewShowDrawInfo(view)->d[2] = 0;
  // Sent to the draw view rather than the main dialog; the view alone must pass the file on to the
  // DXF library and redraw.
  SendMessageA(view, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
  EXPECT_EQ(layertest::FileLines(dxf_log()), std::vector<std::string>{"bxrDxfIn|" + path});
  EXPECT_GT(bxrGetViewShowDrawInfo(view)->d[2], 0.0);  // drawn again
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
