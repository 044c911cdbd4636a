// The placement program sheetfill.exe in its own process, driven as the
// catalog browser drives it: started with a caller window, parts handed over
// through the layer's shared record and shared memory, the stand-in
// spreadsheet's events, and the cells the stand-in logs when it places.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kr_win_harness.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/settings.h"
#include "bxrlayer/shared.h"
#include "xls_standin_fixture.h"

namespace {

using sheettest::XlsStandin;

const char kTitle[] = "\x95\x94\x95\x69\x8F\xEE\x95\xF1\x94\x7A\x92\x75";  // 部品情報配置
const char kBolt[] = "\x83\x7B\x83\x8B\x83\x67";                          // ボルト
const char kBoltUtf8[] = "\xE3\x83\x9C\xE3\x83\xAB\xE3\x83\x88";
const char kNut[] = "\x83\x69\x83\x62\x83\x67";  // ナット
const char kNutUtf8[] = "\xE3\x83\x8A\xE3\x83\x83\xE3\x83\x88";

std::string BinFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string p = path;
  return p.substr(0, p.find_last_of('\\') + 1);
}

// The common parts data record in the shared section of the bxrlayer.dll
// this process and sheetfill.exe both load; written here as the catalog
// browser's publish writes it.
KR_CommPartsData* SharedRecord() {
  HMODULE layer = GetModuleHandleA("bxrlayer.dll");
  if (!layer) return nullptr;
  auto* base = reinterpret_cast<unsigned char*>(layer);
  auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
  const char marker[] = "kr-sheetfill-test-marker";
  KR_CommPartsData_SetPartsID(marker);
  for (int i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
    if (std::strncmp(reinterpret_cast<const char*>(section->Name), "BXR_KEST", 8) != 0) continue;
    unsigned char* start = base + section->VirtualAddress;
    const size_t size = section->Misc.VirtualSize;
    for (size_t at = offsetof(KR_CommPartsData, PartsID); at + sizeof marker <= size; ++at)
      if (std::memcmp(start + at, marker, sizeof marker) == 0)
        return reinterpret_cast<KR_CommPartsData*>(start + at - offsetof(KR_CommPartsData, PartsID));
  }
  return nullptr;
}

void Put(char* field, size_t size, const char* text) {
  std::memset(field, 0, size);
  std::strncpy(field, text, size - 1);
}

void PublishRecord(int maker_id, const char* maker, const char* hinnmei, const char* model,
                   const char* option) {
  KR_CommPartsData* r = SharedRecord();
  ASSERT_NE(r, nullptr);
  r->MakerID = maker_id;
  Put(r->MakerName, sizeof r->MakerName, maker);
  Put(r->Hinnmei, sizeof r->Hinnmei, hinnmei);
  Put(r->PartsName, sizeof r->PartsName, model);
  Put(r->PartsID, sizeof r->PartsID, "CATID=12\tROW=1\t");
  Put(r->MakerInfoLink, sizeof r->MakerInfoLink, "https://parts.example.com/1");
  Put(r->PartsOptionData, sizeof r->PartsOptionData, option);
}

// Waits for a message of this thread's queue for the caller window, handling
// everything else; false when none came within the time.
class Caller {
 public:
  Caller() : message_(RegisterWindowMessageA(KESTREL_MESSAGE_TABLE)) {}
  HWND hwnd() const { return recorder_.hwnd(); }
  UINT message() const { return message_; }
  // The lParam of the next wParam 4 message, or null.
  HWND WaitForAnnounce(DWORD ms) {
    const DWORD until = GetTickCount() + ms;
    for (;;) {
      for (size_t i = seen_; i < recorder_.messages().size(); ++i) {
        const auto& m = recorder_.messages()[i];
        if (m.msg == message_ && m.wparam == 4) {
          seen_ = i + 1;
          return reinterpret_cast<HWND>(m.lparam);
        }
      }
      seen_ = recorder_.messages().size();
      const DWORD now = GetTickCount();
      if (now >= until) return nullptr;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, until - now, QS_ALLINPUT);
      krtest::PumpMessages();
    }
  }

 private:
  krtest::ParentRecorder recorder_;
  UINT message_;
  size_t seen_ = 0;
};

struct Program {
  HANDLE process = nullptr;
  ~Program() {
    if (process) {
      if (WaitForSingleObject(process, 0) != WAIT_OBJECT_0) TerminateProcess(process, 9);
      CloseHandle(process);
    }
  }
  bool Start(HWND caller) {
    std::string command = "\"" + BinFolder() + "sheetfill.exe\"";
    if (caller) command += " " + std::to_string(reinterpret_cast<uintptr_t>(caller));
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
      return false;
    CloseHandle(pi.hThread);
    process = pi.hProcess;
    return true;
  }
  // Waits for the end, handling this thread's messages meanwhile (the
  // program may show the caller's window); the exit code, or -1 on time out.
  int Wait(DWORD ms) {
    const DWORD until = GetTickCount() + ms;
    for (;;) {
      const DWORD now = GetTickCount();
      const DWORD left = now >= until ? 0 : until - now;
      const DWORD r = MsgWaitForMultipleObjects(1, &process, FALSE, left, QS_ALLINPUT);
      if (r == WAIT_OBJECT_0) break;
      if (r != WAIT_OBJECT_0 + 1) return -1;
      krtest::PumpMessages();
    }
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    return static_cast<int>(code);
  }
};

std::string Text(HWND window) {
  char buf[1024] = {};
  SendMessageA(window, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf));
  return buf;
}

class SheetFillTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearSettings(); }
  void TearDown() override { ClearSettings(); }
  static void ClearSettings() {
    char path[MAX_PATH] = {};
    if (bxrMakeCommonFileName(path, sizeof path, "krxlssetting.ini") > 0) DeleteFileA(path);
  }
  // The workbook's column mapping, as the parts list program saves it.
  static void MapColumns(const char* section) {
    const struct {
      const char* key;
      const char* value;
    } keys[] = {{"CPARTSCODE", "A"}, {"HINNMEI", "B"},  {"MAKERPARTSCODE", "C"},
                {"COUNT", "D"},      {"MAKERNAME", "E"}, {"BIKOU", "G"},
                {"SUMPRICE", "H"},   {"TANKA", "I"},     {"DELIVERYDATE", "J"}};
    for (const auto& k : keys)
      ASSERT_EQ(bxrWriteStringFromCommonFile(nullptr, section, k.key, k.value, "krxlssetting.ini"), 1);
  }
};

TEST_F(SheetFillTest, PlacesPartsFromOtherProcesses) {
  const struct {
    const char* merges;
    std::vector<int> rows;
  } cases[] = {
      {"", {10, 11, 12}},
      {"merge B10:B11\nmerge B12:B13\nmerge B14:B15\n", {10, 12, 14}},
  };
  for (const auto& c : cases) {
    XlsStandin standin(std::string("book C:\\data\\order.xlsx\nsheet Parts\nactive B10\n") +
                       c.merges);
    MapColumns("PARTSLIST\\order.xlsx");
    Caller caller;
    Program program;
    ASSERT_TRUE(program.Start(caller.hwnd()));
    HWND dialog = caller.WaitForAnnounce(30000);
    ASSERT_NE(dialog, nullptr);
    char title[64] = {};
    GetWindowTextA(dialog, title, sizeof title);
    EXPECT_STREQ(title, kTitle);
    EXPECT_EQ(Text(GetDlgItem(dialog, 1245)), "B");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1002)));
    char status[1024];
    KRResSprintfByID(status, sizeof status, 24622, "order.xlsx", "Parts", 10);
    EXPECT_EQ(Text(GetDlgItem(dialog, 1259)), status);

    // The same part twice by the shared record: one item.
    PublishRecord(1203, "Pellam", kBolt, "M8x20", "d=8");
    // Sent rather than posted, so that the record is read before it changes.
    SendMessageA(dialog, caller.message(), 1, 0);
    SendMessageA(dialog, caller.message(), 1, 0);
    HWND list = GetDlgItem(dialog, 1214);
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 1);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 1002)));

    // Two parts by the shared memory, written by the layer's publisher.
    KRShareDataMapMem publisher = {nullptr, nullptr};
    ASSERT_NE(KRShareDataMapMem_Create(&publisher, kKRShareDataMapMemSize), nullptr);
    ASSERT_EQ(KRShareDataMapMem_WriteParts(&publisher, "1203", "Pellam", "M10", kNut, "https://x",
                                           "CATID=13\t", "d=10\r\nm=8\r\n", "5"),
              1);
    ASSERT_EQ(KRShareDataMapMem_WriteParts(&publisher, "77", "Other", "W8", "washer", "", "", "",
                                           "1"),
              1);
    SendMessageA(dialog, caller.message(), 3, 0);
    KRShareDataMapMem_Destroy(&publisher);
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 3);

    krtest::PixelProbe probe(dialog);
    if (c.merges[0] == 0) {
      EXPECT_FALSE(probe.SaveArtifact("sheetfill_dialog").empty());
    }

    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(1002, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, 1002)));
    EXPECT_EQ(program.Wait(30000), 0);

    auto at = [&](const char* column, int i) {
      return std::string("put Range($") + column + "$" + std::to_string(c.rows[i]) + ").Value = ";
    };
    const std::vector<std::string> expected = {
        at("B", 0) + "\"" + kBoltUtf8 + "\"", at("C", 0) + "\"M8x20\"", at("D", 0) + "\"  2\"",
        at("E", 0) + "\"Pellam\"",            at("G", 0) + "\"d=8\"",
        at("B", 1) + "\"" + kNutUtf8 + "\"",  at("C", 1) + "\"M10\"",   at("D", 1) + "\"5\"",
        at("E", 1) + "\"Pellam\"",            at("G", 1) + "\"d=10\\nm=8\\n\"",
        at("B", 2) + "\"washer\"",            at("C", 2) + "\"W8\"",    at("D", 2) + "\"1\"",
        at("E", 2) + "\"Other\"",             at("G", 2) + "\"\"",
    };
    // Exactly these cells: no in-house code (A) and no prices (H to J).
    EXPECT_EQ(standin.LogStartingWith("put Range("), expected) << c.merges;
    // The spreadsheet stays running; the events were taken down and every
    // object released.
    EXPECT_EQ(standin.Count("call Application.Quit"), 0);
    EXPECT_EQ(standin.LiveObjects(), 0);
    EXPECT_EQ(standin.LogStartingWith("unadvise ").size(), 1u);
  }
}

TEST_F(SheetFillTest, SecondStartHandsOverToTheFirst) {
  XlsStandin standin(
      "book C:\\data\\other.xlsx\nsheet S\nbook C:\\data\\order.xlsx\nsheet Parts\nactive B2\n");
  ASSERT_EQ(bxrWriteStringFromCommonFile(nullptr, "PARTSLIST\\other.xlsx", "HINNMEI", "Q",
                                         "krxlssetting.ini"),
            1);
  Caller caller;
  Program first;
  ASSERT_TRUE(first.Start(caller.hwnd()));
  HWND dialog = caller.WaitForAnnounce(30000);
  ASSERT_NE(dialog, nullptr);
  Program second;
  ASSERT_TRUE(second.Start(caller.hwnd()));
  EXPECT_EQ(second.Wait(30000), 0);
  EXPECT_EQ(caller.WaitForAnnounce(30000), dialog);
  EXPECT_EQ(standin.Starts(), 1);

  // Whole columns selected in the sheet fill the focused edit; a cell does not.
  EXPECT_EQ(standin.Fire(1558, L"$K:$M"), 1);
  EXPECT_EQ(Text(GetDlgItem(dialog, 1245)), "K");
  EXPECT_EQ(standin.Fire(1558, L"L5"), 1);
  EXPECT_EQ(Text(GetDlgItem(dialog, 1245)), "K");
  EXPECT_EQ(standin.Fire(1561, L""), 1);

  // Another workbook activated: the mapping is saved for the one left and
  // loaded for the new one.
  EXPECT_EQ(standin.Fire(1568, L"other.xlsx"), 1);
  EXPECT_EQ(Text(GetDlgItem(dialog, 1245)), "Q");
  char saved[16] = {};
  bxrGetStringFromCommonFile(nullptr, "PARTSLIST\\order.xlsx", "HINNMEI", saved, sizeof saved,
                             "krxlssetting.ini");
  EXPECT_STREQ(saved, "K");

  // The workbook closing ends the program without writing.
  PublishRecord(1, "M", "h", "m", "");
  SendMessageA(dialog, caller.message(), 1, 0);
  EXPECT_EQ(standin.Fire(1570, L""), 1);
  EXPECT_EQ(first.Wait(30000), 0);
  EXPECT_TRUE(standin.LogStartingWith("put Range(").empty());
  EXPECT_EQ(standin.LiveObjects(), 0);
}

TEST_F(SheetFillTest, AddsAWorkbookWhenNoneIsOpenAndCancelWritesNothing) {
  XlsStandin standin("-");
  Caller caller;
  Program program;
  ASSERT_TRUE(program.Start(caller.hwnd()));
  HWND dialog = caller.WaitForAnnounce(30000);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(standin.Count("get Workbooks.Add"), 1);
  EXPECT_EQ(standin.Count("put Application.Visible = 1"), 1);
  // Owned by the spreadsheet's window.
  char owner_class[32] = {};
  GetClassNameA(GetWindow(dialog, GW_OWNER), owner_class, sizeof owner_class);
  EXPECT_STREQ(owner_class, "XLMAIN");
  // Enter (command 1) walks the five edits and comes back to the first.
  const DWORD thread = GetWindowThreadProcessId(dialog, nullptr);
  auto focused = [&] {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(thread, &info);
    return info.hwndFocus ? GetDlgCtrlID(info.hwndFocus) : 0;
  };
  EXPECT_EQ(focused(), 1245);
  for (int next : {1246, 1247, 1248, 1230, 1245}) {
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(focused(), next);
  }
  PublishRecord(1, "M", "h", "m", "");
  SendMessageA(dialog, caller.message(), 1, 0);
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
  EXPECT_EQ(program.Wait(30000), 0);
  EXPECT_TRUE(standin.LogStartingWith("put Range(").empty());
  EXPECT_EQ(standin.LiveObjects(), 0);
}

// A visible dialog window (a message box) of a process.
struct BoxSearch {
  DWORD pid;
  HWND box;
};
BOOL CALLBACK FindBox(HWND w, LPARAM p) {
  auto* f = reinterpret_cast<BoxSearch*>(p);
  DWORD owner = 0;
  GetWindowThreadProcessId(w, &owner);
  char cls[16] = {};
  GetClassNameA(w, cls, sizeof cls);
  if (owner == f->pid && std::strcmp(cls, "#32770") == 0 && IsWindowVisible(w)) {
    f->box = w;
    return FALSE;
  }
  return TRUE;
}

TEST_F(SheetFillTest, NoSpreadsheetShowsTheWrapperErrorOnce) {
  RegDeleteTreeA(HKEY_CLASSES_ROOT, "Excel.Application");
  Caller caller;
  Program program;
  ASSERT_TRUE(program.Start(caller.hwnd()));
  // The error box waits for input; close it and see that no second one comes.
  int boxes = 0;
  std::string text;
  for (int round = 0; round < 3 && program.Wait(0) == -1; ++round) {
    WaitForInputIdle(program.process, 30000);
    const DWORD pid = GetProcessId(program.process);
    BoxSearch find = {pid, nullptr};
    EnumWindows(FindBox, reinterpret_cast<LPARAM>(&find));
    if (!find.box) continue;
    ++boxes;
    text = Text(GetDlgItem(find.box, 0xFFFF));
    PostMessageA(find.box, WM_COMMAND, IDOK, 0);
    // Until the box is gone (or the program has ended).
    for (int wait = 0; wait < 100 && IsWindow(find.box); ++wait) program.Wait(100);
  }
  EXPECT_EQ(program.Wait(30000), 0);
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(text, "CLSIDFromProgID() failed");
  EXPECT_EQ(caller.WaitForAnnounce(0), nullptr);
}

}  // namespace
