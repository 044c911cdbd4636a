// The parts memory and the publish of the current part, in this process and
// across processes: a second program that loads bxrlayer.dll reads what this
// one published.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core_api.h"
#include "kr_port.h"
#include "kr_test_util.h"
#include "shared_parts.h"

namespace {

const char kMakerName[] = "\x83\x79\x83\x89\x83\x80\x90\xB8\x8B\x40";  // ペラム精機
const char kHinnmei[] =
    "\x83\x7B\x83\x8B\x83\x67/\x98\x5A\x8A\x70\x83\x7B\x83\x8B\x83\x67";  // ボルト/六角ボルト

krlayer::CurrentPartTexts g_part;
int g_parts_code_writes = 0;

void read_part(krlayer::CurrentPartTexts* out) { *out = g_part; }
int write_parts_code() { return ++g_parts_code_writes; }
const krlayer::CurrentPartSource kSource = {read_part, write_parts_code};

krlayer::CurrentPartTexts fixture_part() {
  krlayer::CurrentPartTexts p;
  p.maker_id = 1203;
  p.maker_name = kMakerName;
  p.hinnmei = kHinnmei;
  p.parts_name = "M8x20";
  p.parts_id = "CATID=1205\tROW=3\tVIEW=1";
  p.option_data = "d=8\r\nl=20\r\n";
  p.maker_info_link = "https://parts.example.com/cat?id=1205";
  p.sp_maker_list_id = "";
  return p;
}

std::string fixture_line() {
  const auto bytes =
      krtest::read_file(krtest::data_path(KR_TEST_DATA_DIR, "shared_parts_line.txt"));
  return std::string(bytes.begin(), bytes.end());
}

// The text of the parts memory, read as another program reads it.
std::string memory_text() {
  KRShareDataMapMem reader = {nullptr, nullptr};
  if (!KRShareDataMapMem_Open(&reader)) return "<none>";
  const char* view =
      static_cast<const char*>(MapViewOfFile(reader.hMapMem, FILE_MAP_READ, 0, 0, 0));
  std::string text = view ? std::string(view, strnlen(view, kKRShareDataMapMemSize)) : "<view>";
  if (view) UnmapViewOfFile(view);
  KRShareDataMapMem_Close(&reader);
  return text;
}

std::string bin_folder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string p = path;
  return p.substr(0, p.find_last_of('\\') + 1);
}

// Runs the second program with its arguments; its exit code, -1 when it did
// not start.
int run_peer(const std::string& args) {
  std::string cmd = "\"" + bin_folder() + "layer_shared_peer.exe\" " + args;
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi))
    return -1;
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return static_cast<int>(code);
}

// What the second program saw, one entry per field (see shared_peer.cpp).
struct PeerView {
  std::string maker_id, msg_id, cmd_wnd, parts_id, search, sp_maker, link, parts_name, hinnmei,
      maker_name, option, memory;
};

bool peer_read(PeerView* v) {
  krtest::TempDir dir;
  const std::string file = dir.file("peer.bin");
  if (run_peer("read \"" + file + "\"") != 0) return false;
  const auto bytes = krtest::read_file(file);
  std::vector<std::string> parts;
  std::string cur;
  for (unsigned char c : bytes) {
    if (c == 0) {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(static_cast<char>(c));
    }
  }
  if (parts.size() != 12) return false;
  *v = {parts[0], parts[1], parts[2], parts[3], parts[4],  parts[5],
        parts[6], parts[7], parts[8], parts[9], parts[10], parts[11]};
  return true;
}

class SharedMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_cp_ = kr_get_mbcp();
    bxrbase_setmbcp(932);
    g_part = fixture_part();
    g_parts_code_writes = 0;
    krlayer::SetCurrentPartSource(&kSource);
  }
  void TearDown() override {
    krlayer::SetCurrentPartSource(nullptr);
    bxrbase_setmbcp(saved_cp_);
  }
  int saved_cp_ = 0;
};

TEST_F(SharedMemoryTest, PublishFillsTheRecordAndWritesOneLine) {
  KR_CommPartsData_SetSearchStr("M8");
  KRShareDataMapMem* pub = KR_CommPartsData_Publish(nullptr);
  ASSERT_NE(pub, nullptr);
  EXPECT_NE(pub->hMapMem, nullptr);
  EXPECT_EQ(g_parts_code_writes, 1);
  const KR_CommPartsData& r = krlayer::SharedPartsRecord();
  EXPECT_EQ(r.MakerID, 1203);
  EXPECT_STREQ(r.MakerName, kMakerName);
  EXPECT_STREQ(r.Hinnmei, kHinnmei);
  EXPECT_STREQ(r.PartsName, "M8x20");
  EXPECT_STREQ(r.PartsOptionData, "d=8\r\nl=20\r\n");
  EXPECT_EQ(r.SearchStr[0], 0);
  EXPECT_EQ(memory_text(), fixture_line());

  // A second publish empties the memory first: one line, the second part's.
  g_part.maker_id = 0;
  g_part.maker_name.clear();
  g_part.parts_name = "M10x30";
  pub = KR_CommPartsData_Publish(pub);
  ASSERT_NE(pub, nullptr);
  EXPECT_EQ(g_parts_code_writes, 2);
  const std::string text = memory_text();
  EXPECT_EQ(text.rfind("1:0;2:;4:", 0), 0u) << text;
  EXPECT_NE(text.find(";3:M10x30;"), std::string::npos);
  EXPECT_EQ(text.find("M8x20"), std::string::npos);
  EXPECT_EQ(text.back(), '\n');

  // The text outlives the publisher object.
  KRShareDataMapMem_Destroy(pub);
  EXPECT_EQ(pub->hMapMem, nullptr);
  EXPECT_EQ(pub->pRowMap, nullptr);
  delete pub;
  EXPECT_EQ(text, memory_text());
}

TEST_F(SharedMemoryTest, WritePartsRefusesWhatItCannotWrite) {
  KRShareDataMapMem pub = {nullptr, nullptr};
  // No mapping: nothing can be handed on, and that is a failure.
  EXPECT_EQ(KRShareDataMapMem_WriteParts(&pub, "1", "2", "3", "4", "5", "6", "7", "8"), 0);
  ASSERT_NE(KRShareDataMapMem_Create(&pub, kKRShareDataMapMemSize), nullptr);
  EXPECT_EQ(memory_text(), "");
  EXPECT_EQ(KRShareDataMapMem_WriteParts(&pub, "1", "2", "3", "4", "5", "6", "7", nullptr), 0);
  EXPECT_EQ(KRShareDataMapMem_WriteParts(&pub, "1", "2", "3", "4", "5", "6", "7", "8"), 1);
  EXPECT_EQ(KRShareDataMapMem_WriteParts(&pub, "a", "b", "c", "d", "e", "f", "g", "h"), 1);
  EXPECT_EQ(memory_text(), "1:1;2:2;4:4;3:3;5:6;6:7;7:5;8:8\n1:a;2:b;4:d;3:c;5:f;6:g;7:e;8:h\n");
  // A line past the 7168-byte line buffer is not written at all.
  const std::string big(1023, 'b'), option(3071, 'o');
  EXPECT_EQ(KRShareDataMapMem_WriteParts(&pub, "1", big.c_str(), big.c_str(), big.c_str(),
                                         big.c_str(), big.c_str(), option.c_str(), "1"),
            0);
  EXPECT_EQ(memory_text().size(), 64u);
  // The text never passes the memory: lines are added until the next one
  // would not fit with its terminator.
  const std::string value(7000, 'v');
  int written = 0;
  while (KRShareDataMapMem_WriteParts(&pub, "1", "", "", "", "", "", value.c_str(), "1") == 1)
    ++written;
  const size_t line = value.size() + 32;  // the pairs around the value
  EXPECT_EQ(written, static_cast<int>((kKRShareDataMapMemSize - 1 - 64) / line));
  EXPECT_LT(memory_text().size(), static_cast<size_t>(kKRShareDataMapMemSize));
  // Creating again empties the text.
  ASSERT_NE(KRShareDataMapMem_Create(&pub, kKRShareDataMapMemSize), nullptr);
  EXPECT_EQ(memory_text(), "");
  EXPECT_EQ(KRShareDataMapMem_Close(&pub), 1);
  EXPECT_EQ(KRShareDataMapMem_Close(nullptr), 0);
}

TEST_F(SharedMemoryTest, RegisteredMessageIsStoredInTheCommandWindowRecord) {
  const KR_CmdWndData saved = krlayer::SharedCmdWnd();
  const unsigned id = krlayer::RegisterKestrelMessage();
  EXPECT_GE(id, 0xC000u);
  EXPECT_EQ(KRGetKRListMsgID(nullptr), id);
  EXPECT_EQ(RegisterWindowMessageA("KESTREL_MESSAGE_TABLE"), id);
  krlayer::SharedCmdWnd() = saved;
}

TEST_F(SharedMemoryTest, AnotherProcessReadsThePublishedLineAfterThePublisherIsGone) {
  KRShareDataMapMem* pub = KR_CommPartsData_Publish(nullptr);
  ASSERT_NE(pub, nullptr);
  KRShareDataMapMem_Destroy(pub);
  delete pub;
  PeerView v;
  ASSERT_TRUE(peer_read(&v));
  EXPECT_EQ(v.memory, fixture_line());
}

// Through bxrlayer.dll itself, as every program of the system loads it.
class SharedDllTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dll_ = LoadLibraryA((bin_folder() + "bxrlayer.dll").c_str());
    ASSERT_NE(dll_, nullptr);
  }
  void TearDown() override {
    if (dll_) FreeLibrary(dll_);
  }
  template <typename F>
  F fn(const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(dll_, name)));
  }
  HMODULE dll_ = nullptr;
};

TEST_F(SharedDllTest, TheDataSectionIsSharedReadableAndWritable) {
  auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(dll_);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(reinterpret_cast<char*>(dll_) + dos->e_lfanew);
  IMAGE_SECTION_HEADER* sec = IMAGE_FIRST_SECTION(nt);
  int found = 0;
  for (int i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++sec) {
    if (std::memcmp(sec->Name, "BXR_KEST", 8) != 0) continue;
    ++found;
    const DWORD want = IMAGE_SCN_MEM_SHARED | IMAGE_SCN_MEM_READ | IMAGE_SCN_MEM_WRITE |
                       IMAGE_SCN_CNT_INITIALIZED_DATA;
    EXPECT_EQ(sec->Characteristics & want, want);
    EXPECT_GE(sec->Misc.VirtualSize, sizeof(KR_CmdWndData) + sizeof(KR_CommPartsData));
  }
  EXPECT_EQ(found, 1);
}

TEST_F(SharedDllTest, TwoProcessesShareTheRecordAndThePublishedLine) {
  using SetText = int (*)(const char*);
  using GetText = int (*)(char*, int);
  auto set_parts_id = fn<SetText>("KR_CommPartsData_SetPartsID");
  auto set_search = fn<SetText>("KR_CommPartsData_SetSearchStr");
  auto set_sp_maker = fn<SetText>("KR_CommPartsData_SetSpMakerListInfoID");
  auto get_search = fn<GetText>("KR_CommPartsData_GetSearchStr");
  auto set_wnd = fn<void* (*)(void*)>("BxrSetCurhWnd");
  auto publish = fn<KRShareDataMapMem* (*)(KRShareDataMapMem*)>("KR_CommPartsData_Publish");
  auto destroy = fn<int (*)(KRShareDataMapMem*)>("KRShareDataMapMem_Destroy");
  ASSERT_TRUE(set_parts_id && set_search && set_sp_maker && get_search && set_wnd && publish &&
              destroy);

  // What one process stores, the other reads, both ways.
  set_parts_id(std::string("CATID=7\t").append(kMakerName).c_str());
  set_search("hexagon");
  set_sp_maker("list42");
  void* previous = set_wnd(reinterpret_cast<void*>(0x1234));
  PeerView v;
  ASSERT_TRUE(peer_read(&v));
  EXPECT_EQ(v.parts_id, std::string("CATID=7\t").append(kMakerName));
  EXPECT_EQ(v.search, "hexagon");
  EXPECT_EQ(v.sp_maker, "list42");
  EXPECT_EQ(v.cmd_wnd, std::to_string(0x1234));
  ASSERT_EQ(run_peer("write from-peer"), 0);
  char buf[64];
  EXPECT_EQ(get_search(buf, sizeof buf), 9);
  EXPECT_STREQ(buf, "from-peer");

  // A publish through the library in this process (no catalog browser in it:
  // an empty part) reaches the other process as record and as line, and two
  // publishes leave one line.
  KRShareDataMapMem* pub = publish(nullptr);
  ASSERT_NE(pub, nullptr);
  pub = publish(pub);
  ASSERT_NE(pub, nullptr);
  ASSERT_TRUE(peer_read(&v));
  EXPECT_EQ(v.maker_id, "0");
  EXPECT_EQ(v.search, "");
  for (const std::string* s : {&v.parts_id, &v.sp_maker, &v.link, &v.parts_name, &v.hinnmei,
                               &v.maker_name, &v.option})
    EXPECT_EQ(*s, "");
  EXPECT_EQ(v.memory, "1:0;2:;4:;3:;5:;6:;7:;8:1\n");
  // The object itself was allocated by the library; a later publish would
  // free it. Here its map and handle are released and the object is left.
  EXPECT_EQ(destroy(pub), 1);
  set_wnd(previous);
}

}  // namespace
