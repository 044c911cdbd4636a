// The hand-over between processes. The browser runs in a program of the
// tests that loads bxrlayer.dll (tests/peer/browser_peer.cpp), the parts list
// program is one of ours (testing/listpeer); both lie in the test's
// application folder and load the layer from this program's folder, so they
// share its data section. The browser starts the list program from its
// command panel and answers its request with the current part; the modal
// shell shows a part or runs a search that the list program stored;
// BxrShowUpCmd there raises the browser's current window. What the browser
// cannot be asked from outside (a stale window, no message number) is tested
// on the browser of this process.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "browser_parts.h"
#include "catalog_browser_fixture.h"
#include "kr_peer_record.h"
#include "kr_win_harness.h"
#include "layer_resources.h"
#include "shared_parts.h"
#include "sample_catalog_ids.h"

namespace {

using layertest::CatalogBrowser;

using Record = std::map<std::string, std::string>;

Record read_record(const std::string& path) { return krtest::ReadPeerRecord(path); }

class HandOver : public CatalogBrowser {
 protected:
  void SetUp() override {
    CatalogBrowser::SetUp();
    const std::string bin = layertest::BinFolder();
    const std::pair<std::string, std::string> copies[] = {
        {bin + "..\\standins\\listpeer.exe", "partslist.exe"},
        {bin + "layer_browser_peer.exe", "kestrelhost.exe"},
        {bin + "krresjp.dll", "krresjp.dll"},
        {bin + "krrescn.dll", "krrescn.dll"},
    };
    for (const auto& [from, to] : copies)
      ASSERT_TRUE(CopyFileA(from.c_str(), app_.file(to).c_str(), FALSE)) << from;
    bxrWritePrivateInifileString("SET", "PARTSLISTEXENAME", "partslist.exe");
    peer_out_ = app_.file("peer.out");
    SetEnvironmentVariableA("KR_LIST_PEER_OUT", peer_out_.c_str());
    // Both programs load the layer's libraries from this program's folder.
    char path[8192] = {};
    GetEnvironmentVariableA("PATH", path, sizeof path);
    saved_path_ = path;
    SetEnvironmentVariableA("PATH", (bin + ";" + saved_path_).c_str());
  }
  void TearDown() override {
    SetEnvironmentVariableA("KR_LIST_PEER_OUT", nullptr);
    SetEnvironmentVariableA("PATH", saved_path_.c_str());
    CatalogBrowser::TearDown();
  }

  // Runs the browser's program in `mode`; its record, empty when it failed.
  Record RunBrowser(const std::string& mode) {
    const std::string out = app_.file("browser.out");
    std::string cmd = "\"" + app_.file("kestrelhost.exe") + "\" " + mode + " \"" + out + "\" \"" +
                      app_.file("partslist.exe") + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
      return {};
    CloseHandle(pi.hThread);
    const bool ended = krtest::WaitUntil(
        [&] { return WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0; }, 180000);
    DWORD code = 1;
    if (ended) GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    EXPECT_TRUE(ended);
    EXPECT_EQ(code, 0u);
    return read_record(out);
  }

  std::string peer_out_, saved_path_;
  layertest::EditionKeeper edition_;
};

TEST_F(HandOver, ListProgramStartedByThePanelGetsTheCurrentPart) {
  Record browser = RunBrowser("list");
  Record peer = read_record(peer_out_);
  ASSERT_FALSE(browser.empty());
  ASSERT_FALSE(peer.empty());
  // One layer file, one data section.
  EXPECT_EQ(peer["layer_file"], browser["layer_file"]);
  EXPECT_EQ(browser["cat"], "4");
  EXPECT_EQ(browser["answered"], "1");
  // The message number: the browser's, which the list program, that never
  // made a browser, reads from the layer and also gets by registering the
  // name itself.
  EXPECT_NE(browser["msg"], "0");
  EXPECT_EQ(peer["layer_msg"], browser["msg"]);
  EXPECT_EQ(peer["own_msg"], browser["msg"]);
  // The answer: wParam 1 with the main dialog, the part in the shared record
  // and its one line in the parts memory.
  EXPECT_EQ(peer["replied"], "1");
  EXPECT_EQ(peer["reply_from"], browser["main"]);
  EXPECT_EQ(peer["parts_id"], browser["parts_id"]);
  EXPECT_EQ(layertest::PartsIDField(peer["parts_id"], "CATID"), "4");
  EXPECT_EQ(peer["parts_name"].rfind("ISO 4017 M", 0), 0u) << peer["parts_name"];
  EXPECT_EQ(peer["maker_id"], browser["maker_id"]);
  EXPECT_NE(peer["maker_id"], "0");
  EXPECT_EQ(peer["memory"], browser["line"]);
}

TEST_F(HandOver, ShellShowsThePartAndRunsTheSearchTheListProgramStored) {
  Record seen = RunBrowser("shell");
  EXPECT_EQ(seen["before"], "4");
  EXPECT_EQ(seen["show_exit"], "0");
  EXPECT_EQ(seen["shown"], "11");
  // The minimised shell came forward, and does not stay on top.
  EXPECT_EQ(seen["iconic"], "0");
  EXPECT_EQ(seen["visible"], "1");
  EXPECT_EQ(seen["topmost"], "0");
  // The search: the catalog found by its title, and the text cleared.
  EXPECT_EQ(seen["search_exit"], "0");
  EXPECT_EQ(seen["searched"], "10");
  EXPECT_EQ(seen.count("search_left"), 1u);
  EXPECT_EQ(seen["search_left"], "");
  EXPECT_EQ(seen["result"], "1");
}

TEST_F(HandOver, ShowUpFromTheListProgramRaisesTheCurrentWindow) {
  Record seen = RunBrowser("showup");
  ASSERT_FALSE(seen["host"].empty());
  // The host, then an editor's window while it is current, then the host
  // again once the editor put it back.
  EXPECT_EQ(seen["host_shown"], seen["host"]);
  EXPECT_EQ(seen["editor_shown"], seen["editor"]);
  EXPECT_EQ(seen["back_shown"], seen["host"]);
  for (const char* c : {"host_iconic", "editor_iconic", "back_iconic"}) EXPECT_EQ(seen[c], "0") << c;
}

TEST_F(HandOver, OnlyALiveWindowIsAnsweredAndAMissingNumberIsReported) {
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  HWND main = Create(host, kBoltRow);
  ASSERT_NE(main, nullptr);
  krtest::MessageBoxCatcher boxes;
  krtest::ParentRecorder asker;
  HWND gone = CreateWindowA("STATIC", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(gone);
  const UINT msg = KRGetKRListMsgID(nullptr);
  ASSERT_NE(msg, 0u);
  // A request naming no window, a window that is gone or the broadcast
  // handle (no window, but posting to it reaches every top-level window,
  // the asker among them) gets nothing.
  for (HWND target : {static_cast<HWND>(nullptr), gone, HWND_BROADCAST})
    SendMessageA(main, msg, 4, reinterpret_cast<LPARAM>(target));
  EXPECT_EQ(bxrSendCurPartToWindow(gone), 0);
  // Without a message number nobody can ask; the reply says so and posts
  // nothing.
  krlayer::SharedCmdWnd().uKRListMsgID = 0;
  EXPECT_EQ(bxrSendCurPartToWindow(asker.hwnd()), 0);
  krlayer::SharedCmdWnd().uKRListMsgID = msg;
  krtest::PumpMessages();
  EXPECT_EQ(asker.count(msg), 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  char text[512] = {}, caption[256] = {};
  EXPECT_EQ(boxes.boxes()[0].text, KRResLoadString(KRRES_S_NO_LIST_MESSAGE, text, sizeof text));
  EXPECT_EQ(boxes.boxes()[0].caption,
            KRResLoadString(KRRES_S_APP_ERROR_CAPTION, caption, sizeof caption));
  // A live window is answered with wParam 1 and the main dialog.
  SendMessageA(main, msg, 4, reinterpret_cast<LPARAM>(asker.hwnd()));
  krtest::PumpMessages();
  ASSERT_EQ(asker.count(msg), 1);
  EXPECT_EQ(asker.messages().back().wparam, 1u);
  EXPECT_EQ(asker.messages().back().lparam, reinterpret_cast<LPARAM>(main));
}

}  // namespace
