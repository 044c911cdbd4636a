// The maintenance tool's catalog, installer, link and model-number commands
// under Wine, each through its export as the browser's user menu calls it:
// the dialogs are driven, their files and records checked, and each
// dialog's screenshot saved for review.
#include "bxrtool_menu_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "tool_texts.h"

namespace {

using bxrtooltest::ReadAll;
using bxrtooltest::ToolMenu;
namespace fs = std::filesystem;

extern "C" int bxrGetPartsInfoLinkDBXMLFileName(char* buf, int size);
extern "C" int bxrReadSettingofStr(const char* section, const char* name, char* buf, int size);

const std::string kError = "\x83G\x83\x89\x81[";  // エラー
const std::string kRunDone = "\x8fI\x97\xb9\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81" "B";  // 終了しました。
// 終了まで、お待ちください。
const std::string kWait = "\x8fI\x97\xb9\x82\xdc\x82\xc5\x81" "A\x82\xa8\x91\xd2\x82\xbf\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B";

class Commands : public ToolMenu {
 protected:
  // The dialog is painted first: the driver acts when it is activated,
  // before its first paint.
  static void Shot(HWND d, const char* name) {
    ShowWindow(d, SW_SHOW);
    RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    krtest::PumpMessages();
    krtest::PixelProbe probe(d);
    EXPECT_FALSE(probe.SaveArtifact(name).empty()) << name;
  }
  static void Type(HWND d, int id, const std::string& text) { SetDlgItemTextA(d, id, text.c_str()); }
  static void Press(HWND d, int id) { SendMessageA(d, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  static uint32_t Field(int id, bool acr) {
    CatInfo r{};
    if (!bxrGetCatInfoByCatID(id, &r)) return 0xffffffff;
    return acr ? r.ACR : r.ATTR;
  }
};

TEST_F(Commands, AttributeDialogSetsTheRaw3DFlagAndItsAncestors) {
  OpenBrowser(4);
  Command setting = Export("bxrCatInfoSetting");
  ASSERT_NE(nullptr, setting);
  std::string shown;
  krtest::DialogDriver driver([&](HWND d) {
    for (int id : {1064, 1065, 1069, 1070}) shown += IsDlgButtonChecked(d, id) == BST_CHECKED ? '1' : '0';
    shown += IsWindowEnabled(GetDlgItem(d, 1069)) ? "e" : "d";
    CheckDlgButton(d, 1070, BST_CHECKED);
    Shot(d, "bxrtool_dialog115");
    krtest::DialogDriver::Click(d, IDOK);
  });
  EXPECT_EQ(1, setting(host_.hwnd()));
  EXPECT_EQ("0110d", shown);  // 0x97: the standard and parametric 3D flags
  for (int id : {4, 3, 2, 1}) EXPECT_EQ(0x08u, Field(id, false) & 0x08u) << id;
  EXPECT_EQ(0u, Field(5, false) & 0x08u);
}

TEST_F(Commands, AccessRightDialogReplacesAndChangesTheSubtree) {
  OpenBrowser(3);
  Command rights = Export("bxrCreateBxrEditCatInfoDlg");
  ASSERT_NE(nullptr, rights);
  std::vector<std::string> seen;
  auto grant = [](HWND d, int index) {
    SendDlgItemMessageA(d, 1001, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    Press(d, 1003);
  };
  {
    krtest::DialogDriver driver([&](HWND d) {
      seen.push_back(std::to_string(SendDlgItemMessageA(d, 1001, LB_GETCOUNT, 0, 0)));
      seen.push_back(IsWindowEnabled(GetDlgItem(d, 1003)) ? "1" : "0");
      grant(d, 1);  // QV Parts
      grant(d, 1);  // a second grant adds nothing
      grant(d, 2);  // Tessar Parts
      seen.push_back(std::to_string(SendDlgItemMessageA(d, 1002, LB_GETCOUNT, 0, 0)));
      CheckRadioButton(d, 1005, 1007, 1006);
      Shot(d, "bxrtool_dialog101");
      krtest::DialogDriver::Click(d, IDOK);
    });
    EXPECT_EQ(1, rights(host_.hwnd()));
  }
  EXPECT_EQ((std::vector<std::string>{"5", "0", "2"}), seen);
  EXPECT_EQ(0x22u, Field(3, true));
  EXPECT_EQ(0x22u, Field(4, true));
  EXPECT_EQ(0u, Field(5, true));
  // The catalog is hidden from this edition now; the changes of a subtree
  // go to another one: Tessar Parts granted on the nuts and their parts.
  SelectCatalog(5);
  {
    krtest::DialogDriver driver([&](HWND d) {
      grant(d, 2);
      CheckRadioButton(d, 1005, 1007, 1007);
      krtest::DialogDriver::Click(d, IDOK);
    });
    EXPECT_EQ(1, rights(host_.hwnd()));
  }
  EXPECT_EQ(0x02u, Field(5, true));
  EXPECT_EQ(0x02u, Field(9, true));
  EXPECT_EQ(0u, Field(6, true));
  {
    krtest::DialogDriver driver([&](HWND d) { krtest::DialogDriver::Click(d, IDCANCEL); });
    EXPECT_EQ(-1, rights(host_.hwnd()));
  }
}

TEST_F(Commands, OptimizeAndPlaceholder) {
  Command optimize = Export("bxrCatInfoOptimize");
  Command placeholder = Export("bxrCatInfoURLToXML");
  ASSERT_TRUE(optimize && placeholder);
  krtest::DialogDriver driver([&](HWND d) {
    Shot(d, "bxrtool_dialog103");
    krtest::DialogDriver::Click(d, IDCANCEL);
  });
  EXPECT_EQ(1, optimize(host_.hwnd()));
  krtest::MessageBoxCatcher boxes;
  EXPECT_EQ(0, placeholder(host_.hwnd()));
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("TEST", boxes.boxes()[0].caption);
}

// The installer database: a copy of the fixture made by msitools, changed
// through the dialog; the changed copy is left in the artifacts for
// msiinfo's check.
TEST_F(Commands, InstallerDialogRunsTheLinesAndCommitsOnce) {
  Command setup = Export("KRUpdateSetupInfo");
  ASSERT_NE(nullptr, setup);
  const std::string changed = out_.path() + "\\changed.msi", failing = out_.path() + "\\failing.msi";
  fs::copy_file(krtest::data_path(KR_TOOL_BUILD_DIR, "setup_fixture.msi"), changed);
  fs::copy_file(krtest::data_path(KR_TOOL_BUILD_DIR, "setup_fixture.msi"), failing);
  std::vector<std::string> results;
  auto run = [&](HWND d, const std::string& path, const std::string& commands) {
    Type(d, 1050, path);
    Type(d, 1049, commands);
    Press(d, 1052);
    results.push_back(krtest::DialogDriver::Text(d, 1053));
  };
  krtest::DialogDriver driver([&](HWND d) {
    run(d, changed,
        "UPDATE `Property` SET `Value`='Kestrel 2' WHERE `Property`='ProductName'\r\n\r\n"
        "INSERT INTO `Property` (`Property`, `Value`) VALUES ('Edition', 'QV')");
    Shot(d, "bxrtool_dialog104");
    run(d, failing, "SELECT * FROM `Nothing`\r\nUPDATE `Nothing` SET `a`=1\r\n");
    krtest::DialogDriver::Click(d, IDCANCEL);
  });
  const std::string before = ReadAll(failing);
  EXPECT_EQ(0, setup(host_.hwnd()));
  ASSERT_EQ(2u, results.size());
  auto line = [](const char* format, int n) {
    char buf[256];
    snprintf(buf, sizeof buf, format, n);
    return std::string(buf) + "\r\n";
  };
  EXPECT_EQ(line(krtool::kMsiLineDone, 1) + krtool::kMsiEmptyLine + "\r\n" +
                line(krtool::kMsiLineDone, 3) + krtool::kMsiCommitted + "\r\n",
            results[0]);
  EXPECT_EQ(line(krtool::kMsiLineCannot, 1) + line(krtool::kMsiLineCannot, 2) +
                krtool::kMsiNothing + "\r\n",
            results[1]);
  EXPECT_EQ(before, ReadAll(failing));
  const std::string artifacts = krtest::data_path(KR_TOOL_ARTIFACTS, "");
  fs::create_directories(artifacts);
  fs::copy_file(changed, artifacts + "bxrtool_setup_changed.msi", fs::copy_options::overwrite_existing);
}

class LinkEditor : public Commands {
 protected:
  void SetUp() override {
    Commands::SetUp();
    char path[1024] = {};
    bxrGetPartsInfoLinkDBXMLFileName(path, sizeof path);
    xml_ = path;
  }
  std::string xml_;
};

TEST_F(LinkEditor, StoresALinkUnderTheLockAndCountsIt) {
  ASSERT_FALSE(xml_.empty());
  OpenBrowser(4);
  Command edit = Export("bxrCatInfoEditURL");
  ASSERT_NE(nullptr, edit);
  const std::string lock = xml_ + ".tmp$$$";
  bool locked = false;
  {
    krtest::DialogDriver driver([&](HWND d) {
      // A second editor cannot take the lock while this one is open.
      HANDLE second = CreateFileA(lock.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
      locked = second == INVALID_HANDLE_VALUE;
      if (second != INVALID_HANDLE_VALUE) CloseHandle(second);
      Type(d, 1014, "http://example.com/a?x=1&y=2");
      Type(d, 1013, "\x83^\x83" "C\x83g\x83\x8b");  // タイトル
      Press(d, 1016);
      Shot(d, "bxrtool_dialog106");
      krtest::DialogDriver::Click(d, 1021);
    });
    EXPECT_EQ(1, edit(host_.hwnd()));
  }
  EXPECT_TRUE(locked);
  EXPECT_FALSE(fs::exists(lock));
  const std::string text = ReadAll(xml_);
  EXPECT_NE(std::string::npos,
            text.find("<MPART ID=\"4\"><LINK URL=\"http://example.com/a?x=1&amp;y=2\" "
                      "TITLE=\"\x83^\x83" "C\x83g\x83\x8b\"/></MPART>"))
      << text;
  CatInfo r{};
  ASSERT_TRUE(bxrGetCatInfoByCatID(4, &r));
  EXPECT_EQ(1, r.LSUM);

  // OK without a change writes nothing: a read-only file would refuse it.
  SelectCatalog(4);
  SetFileAttributesA(xml_.c_str(), FILE_ATTRIBUTE_READONLY);
  {
    krtest::MessageBoxCatcher quiet;
    krtest::DialogDriver driver([&](HWND d) {
      EXPECT_EQ(1, SendDlgItemMessageA(d, 1015, LB_GETCOUNT, 0, 0));
      krtest::DialogDriver::Click(d, 1021);
    });
    EXPECT_EQ(1, edit(host_.hwnd()));
    EXPECT_TRUE(quiet.boxes().empty());
  }
  SetFileAttributesA(xml_.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(text, ReadAll(xml_));

  // Another editor holds the lock: the message, and the dialog closes.
  HANDLE other = CreateFileA(lock.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, other);
  krtest::MessageBoxCatcher boxes;
  EXPECT_EQ(1, edit(host_.hwnd()));
  CloseHandle(other);
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ(kError, boxes.boxes()[0].caption);
  EXPECT_EQ(0u, boxes.boxes()[0].text.find("\x95\xd2\x8fW\x92\x86"));  // 編集中
}

// Editors in two processes: this test program runs again as the second
// editor (the disabled test below) on the same catalog folder, while the
// first holds its dialog open, after it closed, and while it is killed with
// the dialog open.
TEST_F(LinkEditor, ASecondProcessIsLockedOutUntilTheFirstEnds) {
  OpenBrowser(4);
  Command edit = Export("bxrCatInfoEditURL");
  ASSERT_NE(nullptr, edit);
  const std::string lock = xml_ + ".tmp$$$";
  char exe[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, exe, sizeof exe);
  auto second = [&](const char* mode) {
    SetEnvironmentVariableA("KR_TOOL_SECOND_EDITOR", (db_.path() + "|" + mode).c_str());
    auto child = std::make_unique<krtest::ChildProcess>(
        exe, "--gtest_also_run_disabled_tests --gtest_filter=LinkEditor.DISABLED_SecondEditor");
    SetEnvironmentVariableA("KR_TOOL_SECOND_EDITOR", nullptr);
    EXPECT_TRUE(child->started()) << mode;
    return child;
  };
  int while_open = -1;
  bool held = false;
  {
    krtest::DialogDriver driver([&](HWND d) {
      held = fs::exists(lock);
      while_open = second("locked")->Ended(120000);
      krtest::DialogDriver::Click(d, IDCANCEL);
    });
    EXPECT_EQ(1, edit(host_.hwnd()));
  }
  EXPECT_TRUE(held);
  EXPECT_EQ(0, while_open) << "the second editor did not get the lock message";
  EXPECT_FALSE(fs::exists(lock));
  EXPECT_EQ(0, second("open")->Ended(120000)) << "the second editor did not open after the first closed";
  EXPECT_FALSE(fs::exists(lock));

  // The lock of a process that ends with its editor open goes with it.
  {
    auto holder = second("hold");
    EXPECT_TRUE(krtest::WaitUntil([&] { return fs::exists(lock) || !holder->running(); }, 120000));
    EXPECT_TRUE(holder->running());
  }
  EXPECT_FALSE(fs::exists(lock));
  krtest::MessageBoxCatcher boxes;
  krtest::DialogDriver driver([](HWND d) { krtest::DialogDriver::Click(d, IDCANCEL); });
  EXPECT_EQ(1, edit(host_.hwnd()));
  EXPECT_EQ(1, driver.seen());
  EXPECT_TRUE(boxes.boxes().empty());
}

// The second editor of the test above, in a process of its own: "locked"
// expects the lock message (the dialog closes at once), "open" the dialog and no message,
// "hold" keeps the dialog open until the process is ended.
TEST_F(LinkEditor, DISABLED_SecondEditor) {
  const char* env = std::getenv("KR_TOOL_SECOND_EDITOR");
  if (!env) GTEST_SKIP() << "run by ASecondProcessIsLockedOutUntilTheFirstEnds";
  const std::string arg = env;
  const std::string folder = arg.substr(0, arg.find('|')), mode = arg.substr(arg.find('|') + 1);
  bxrWriteDataBasePathSetting((folder + "\\").c_str());
  bxrSetDataBasePath(folder.c_str());
  char path[1024] = {};
  bxrGetPartsInfoLinkDBXMLFileName(path, sizeof path);
  ASSERT_EQ(0u, std::string(path).find(folder)) << path;
  OpenBrowser(4);
  Command edit = Export("bxrCatInfoEditURL");
  ASSERT_NE(nullptr, edit);
  krtest::MessageBoxCatcher boxes;
  krtest::DialogDriver driver([&](HWND d) {
    if (mode == "hold") Sleep(INFINITE);
    krtest::DialogDriver::Click(d, IDCANCEL);
  });
  EXPECT_EQ(1, edit(host_.hwnd()));
  if (mode == "locked") {
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ(kError, boxes.boxes()[0].caption);
    EXPECT_EQ(krtool::kLockMessage, boxes.boxes()[0].text);
  } else {
    EXPECT_EQ(1, driver.seen());
    EXPECT_TRUE(boxes.boxes().empty());
  }
}

// Model-number matching on copies of the small fixture files: the three
// saved files equal the goldens apart from the run's time.
TEST_F(Commands, MatchingDialogWritesTheThreeFiles) {
  Command comp = Export("bxrPartsIndexComp");
  ASSERT_NE(nullptr, comp);
  std::string paths[3];
  for (int i = 0; i < 3; ++i) {
    const std::string name = "match_file" + std::to_string(i + 1) + ".xml";
    paths[i] = out_.path() + "\\" + name;
    fs::copy_file(krtest::data_path(KR_TOOL_DATA_DIR, "data/" + name), paths[i]);
  }
  krtest::MessageBoxCatcher boxes;
  krtest::DialogDriver driver([&](HWND d) {
    Type(d, 1023, paths[0]);
    Type(d, 1022, paths[1]);
    Type(d, 1033, paths[2]);
    Type(d, 1028, "\x83~\x83X\x83~");  // ミスミ
    CheckDlgButton(d, 1032, BST_CHECKED);
    CheckDlgButton(d, 1042, BST_CHECKED);
    Shot(d, "bxrtool_dialog109");
    Press(d, 1029);
    krtest::DialogDriver::Click(d, 1030);
  });
  EXPECT_EQ(1, comp(host_.hwnd()));
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ(kRunDone, boxes.boxes()[0].text);
  auto no_time = [](std::string s) {
    for (const char* attr : {"RegTime=\"", "UpdateTime=\""}) {
      for (size_t at = s.find(attr); at != std::string::npos; at = s.find(attr, at + 1)) {
        const size_t b = at + std::strlen(attr), e = s.find('"', b);
        s.replace(b, e - b, "T");
      }
    }
    return s;
  };
  for (int i = 0; i < 3; ++i) {
    const std::string golden =
        ReadAll(krtest::data_path(KR_TOOL_DATA_DIR, "golden/match_file" + std::to_string(i + 1) + ".xml"));
    EXPECT_EQ(no_time(golden), no_time(ReadAll(paths[i]))) << i;
  }
}

// The comparison runs on its worker thread: the worker's final box keeps
// it running, so a second start and closing are refused until it is closed.
TEST_F(Commands, ComparisonRefusesStartAndCloseWhileTheWorkerRuns) {
  Command mapping = Export("KRXMLMapping");
  ASSERT_NE(nullptr, mapping);
  const std::string product = out_.path() + "\\kr.xml", partner = out_.path() + "\\vonet.xml";
  krtest::write_file(product, std::string("<PARTS><MPARTS><MPARTINFO PartsName='ab-12 c'/>"
                                          "<MPARTINFO PartsName='Q 7'/></MPARTS></PARTS>"));
  krtest::write_file(partner, std::string("<R><Row><SYHSCD>AB12C</SYHSCD></Row></R>"));
  krtest::MessageBoxCatcher boxes;
  std::string matches;
  size_t refused = 0;
  krtest::DialogDriver driver([&](HWND d) {
    Type(d, 1023, product);
    Type(d, 1022, partner);
    Type(d, 1033, "third.xml");
    Press(d, 1029);
    // The worker's "終了しました。" box, owned by the dialog.
    HWND done = nullptr;
    krtest::WaitUntil([&] {
      krtest::PumpMessages();
      done = FindWindowA("#32770", "bxrtool");
      return done && GetWindow(done, GW_OWNER) == d;
    });
    Shot(d, "bxrtool_dialog114");
    matches = krtest::DialogDriver::Text(d, 1060);
    Press(d, 1029);
    Press(d, IDCANCEL);
    refused = boxes.boxes().size();
    if (done) PostMessageA(done, WM_COMMAND, IDOK, 0);
    // Once the worker has returned, closing is taken (no box any more).
    krtest::WaitUntil([&] {
      krtest::PumpMessages();
      const size_t n = boxes.boxes().size();
      Press(d, IDCANCEL);
      return boxes.boxes().size() == n;
    });
  });
  EXPECT_EQ(1, mapping(host_.hwnd()));
  EXPECT_EQ(2u, refused);  // the second start and the first close
  char want[128];
  snprintf(want, sizeof want, krtool::kCompareMatches, 1, "AB12C");
  EXPECT_EQ(want, matches);
  ASSERT_GE(boxes.boxes().size(), 2u);
  for (const auto& b : boxes.boxes()) EXPECT_EQ(kWait, b.text);
  char stored[256] = {};
  bxrReadSettingofStr("BXRTOOL", "COMPXMLFILE3", stored, sizeof stored);
  EXPECT_STREQ("third.xml", stored);
}

}  // namespace
