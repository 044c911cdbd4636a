// partslist.exe run as processes in one Wine prefix, each test in an
// application folder of its own (the program, the libraries, a main ini with
// its own registry keyword): the hand-over to the caller, a second start
// handing its file or caller to the running copy, parts published by another
// process through the layer, the catalog program's start and the save
// question on closing. The running copy's rows are read through its list
// view, its message boxes are found among its windows and answered.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kr_test_util.h"
#include "kr_win_harness.h"
#include "bxrlayer/shared.h"

namespace {

namespace fs = std::filesystem;

constexpr char kClass[] = "KestrelTableClass";
constexpr char kMarker[] = "KestrelList_2_001_doubleRun";
constexpr char kProductKey[] = "SOFTWARE\\Brixane Co Ltd\\Kestrel";
constexpr DWORD kWait = 60000;  // ms; a bound, not a pause
constexpr int kListView = 1214;
constexpr int kTitleField = 1261;
constexpr int kShowPart = 1238;
constexpr int kSave = 32774;
constexpr int kColModel = 3, kColCount = 4, kColBikou = 7;

UINT ListMessage() {
  static const UINT id = RegisterWindowMessageA("KESTREL_MESSAGE_TABLE");
  return id;
}

std::string Handle(HWND window) {
  return std::to_string(static_cast<long long>(reinterpret_cast<intptr_t>(window)));
}

// One started copy of the program, in its application folder.
class Program : public krtest::ChildProcess {
 public:
  Program(const std::string& exe, const std::string& args)
      : ChildProcess(exe, args, fs::path(exe).parent_path().string()) {}
  // The marked main window once its message loop runs; null when none comes.
  HWND MainWindow() const {
    return WaitForWindow(kClass, [](HWND w) { return GetPropA(w, kMarker) == w; });
  }
};

// Memory in another process for the list view messages that carry pointers.
class RemoteBuffer {
 public:
  RemoteBuffer(HWND window, size_t size) : size_(size) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (process_) mem_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
  }
  ~RemoteBuffer() {
    if (mem_) VirtualFreeEx(process_, mem_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
  }
  char* at(size_t offset) const { return static_cast<char*>(mem_) + offset; }
  bool Write(size_t offset, const void* data, size_t n) const {
    return mem_ && WriteProcessMemory(process_, at(offset), data, n, nullptr);
  }
  std::string ReadText(size_t offset) const {
    std::vector<char> text(size_ - offset + 1, 0);
    if (!mem_ || !ReadProcessMemory(process_, at(offset), text.data(), size_ - offset, nullptr))
      return "<unread>";
    return text.data();
  }

 private:
  HANDLE process_ = nullptr;
  void* mem_ = nullptr;
  size_t size_;
};

// An application folder of its own with the program, the libraries and the
// catalog stand-in, and a main ini with a registry keyword per test.
class PartsListProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& entry : fs::directory_iterator(fs::current_path())) {
      const std::string name = entry.path().filename().string();
      if (entry.path().extension() == ".dll" || name == "partslist.exe")
        fs::copy(entry.path(), fs::path(app_.path()) / name);
    }
    exe_ = app_.file("partslist.exe");
    ASSERT_TRUE(fs::exists(exe_)) << "partslist.exe is not beside the test";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    keyword_ = std::string("krtest_plproc_") + info->name();
    WriteIni("");
    // The layer of the application folder, as the program loads it: its
    // shared data section is shared with the program.
    layer_ = LoadLibraryExA(app_.file("bxrlayer.dll").c_str(), nullptr,
                            LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_NE(layer_, nullptr);
    char text[1024] = {};
    HMODULE res = LoadLibraryExA(app_.file("krresjp.dll").c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(res, nullptr);
    LoadStringA(res, 24613, text, sizeof text);
    save_question_ = text;
    FreeLibrary(res);
    ASSERT_FALSE(save_question_.empty());
  }
  void TearDown() override {
    if (publisher_.hMapMem) Fn<int (*)(Publisher*)>("KRShareDataMapMem_Close")(&publisher_);
    if (layer_) FreeLibrary(layer_);
    const std::string key = std::string(kProductKey) + "\\" + keyword_;
    RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, key.c_str());
  }

  void WriteIni(const std::string& extra) {
    ASSERT_TRUE(krtest::write_file(app_.file("bxrinfo.ini"),
                                   "[SET]\r\nKEYNAME=" + keyword_ +
                                       "\r\nKRLISTTITLE=Parts list\r\n" + extra));
  }

  template <typename F>
  F Fn(const char* name) {
    auto f = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(layer_, name)));
    EXPECT_NE(f, nullptr) << name;
    return f;
  }

  // A list file with one row of that model and the title.
  std::string ListFile(const std::string& name, const std::string& title,
                       const std::string& model) {
    const std::string path = app_.file(name);
    std::string text;
    for (const std::string& line :
         {std::string("KRL001"), std::string("[KRLHEADINFO]"), "Title=" + title,
          std::string("[KRLHEADINFO]"), std::string("[PARTSLISTINFO]"),
          std::string("[MAKERPARTSCODE]"), "1=" + model, std::string("[MAKERPARTSCODE]"),
          std::string("[MAKERNAME]"), std::string("1=Pellam"), std::string("[MAKERNAME]"),
          std::string("[COUNT]"), std::string("1=  5"), std::string("[COUNT]"),
          std::string("[PARTSLISTINFO]")})
      text += line + "\r\r\n";
    EXPECT_TRUE(krtest::write_file(path, text));
    return path;
  }

  // The part the catalog browser would publish: the record in the layer's
  // shared data section, found by a parts ID set through the layer, filled
  // as a publish fills it.
  void PublishCommPart(const char* maker, const char* model, const char* option) {
    auto set_id = Fn<int (*)(const char*)>("KR_CommPartsData_SetPartsID");
    const std::string marker = "CATID=9\tKRTEST=" + std::to_string(GetTickCount()) + "\t";
    set_id(marker.c_str());
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(layer_);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(reinterpret_cast<char*>(layer_) + dos->e_lfanew);
    IMAGE_SECTION_HEADER* sec = IMAGE_FIRST_SECTION(nt);
    KR_CommPartsData* record = nullptr;
    for (int i = 0; i < nt->FileHeader.NumberOfSections && !record; ++i, ++sec) {
      if (std::memcmp(sec->Name, "BXR_KEST", 8) != 0) continue;
      char* base = reinterpret_cast<char*>(layer_) + sec->VirtualAddress;
      for (DWORD at = offsetof(KR_CommPartsData, PartsID);
           at + marker.size() < sec->Misc.VirtualSize && !record; ++at)
        if (std::memcmp(base + at, marker.c_str(), marker.size() + 1) == 0)
          record = reinterpret_cast<KR_CommPartsData*>(base + at -
                                                       offsetof(KR_CommPartsData, PartsID));
    }
    ASSERT_NE(record, nullptr);
    record->MakerID = 77;
    lstrcpynA(record->MakerName, maker, sizeof record->MakerName);
    lstrcpynA(record->PartsName, model, sizeof record->PartsName);
    lstrcpynA(record->Hinnmei, "bolt/hex", sizeof record->Hinnmei);
    lstrcpynA(record->PartsOptionData, option, sizeof record->PartsOptionData);
  }
  // One part line written by the layer's own writer into KR_SHAREDATA_MAPMEM.
  void PublishLine(const char* maker_id, const char* model, const char* parts_id,
                   const char* option) {
    auto create = Fn<void* (*)(Publisher*, int)>("KRShareDataMapMem_Create");
    auto write = Fn<int (*)(Publisher*, const char*, const char*, const char*, const char*,
                            const char*, const char*, const char*, const char*)>(
        "KRShareDataMapMem_WriteParts");
    ASSERT_NE(create(&publisher_, 409600), nullptr);
    ASSERT_EQ(write(&publisher_, maker_id, "Pellam", model, "bolt/hex", "https://x", parts_id,
                    option, "1"),
              1);
  }

  static HWND Dialog(HWND main) { return FindWindowExA(main, nullptr, "#32770", nullptr); }
  static HWND ListView(HWND main) { return GetDlgItem(Dialog(main), kListView); }
  static int Rows(HWND main) {
    return static_cast<int>(SendMessageA(ListView(main), LVM_GETITEMCOUNT, 0, 0));
  }
  static std::string Title(HWND main) {
    char text[256] = {};
    GetDlgItemTextA(Dialog(main), kTitleField, text, sizeof text);
    return text;
  }
  static std::string Cell(HWND main, int row, int column) {
    HWND list = ListView(main);
    RemoteBuffer remote(list, sizeof(LVITEMA) + 2048);
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = remote.at(sizeof item);
    item.cchTextMax = 2048;
    if (!remote.Write(0, &item, sizeof item)) return "<unwritten>";
    DWORD_PTR unused = 0;
    SendMessageTimeoutA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row),
                        reinterpret_cast<LPARAM>(remote.at(0)), SMTO_BLOCK, kWait, &unused);
    return remote.ReadText(sizeof item);
  }
  static int RowOfModel(HWND main, const std::string& model) {
    for (int row = 0; row < Rows(main); ++row)
      if (Cell(main, row, kColModel) == model) return row;
    return -1;
  }
  static void Select(HWND main, int row) {
    HWND list = ListView(main);
    RemoteBuffer remote(list, sizeof(LVITEMA));
    LVITEMA item = {};
    item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    ASSERT_TRUE(remote.Write(0, &item, sizeof item));
    DWORD_PTR unused = 0;
    SendMessageTimeoutA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                        reinterpret_cast<LPARAM>(remote.at(0)), SMTO_BLOCK, kWait, &unused);
  }
  // Sends the registered message and returns once the program handled it.
  static void Tell(HWND main, WPARAM request) {
    DWORD_PTR unused = 0;
    SendMessageTimeoutA(main, ListMessage(), request, 0, SMTO_BLOCK, kWait, &unused);
  }

  // The texts of a message box of the process, answered with `answer`.
  std::string Answer(const Program& program, int answer) {
    HWND box = nullptr;
    if (!krtest::WaitUntil([&] { return (box = krtest::FindProcessWindow(program.pid(), "#32770")) != nullptr; }))
      return "<no box>";
    std::string text;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      char name[32] = {}, line[1024] = {};
      GetClassNameA(child, name, sizeof name);
      if (lstrcmpiA(name, "Static") != 0) continue;
      GetWindowTextA(child, line, sizeof line);
      text += line;
    }
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, answer)));
    krtest::WaitUntil([&] { return !IsWindow(box); });
    return text;
  }

  struct Publisher {
    void* hMapMem;
    void* pRowMap;
  };
  krtest::TempDir app_;
  std::string exe_, keyword_, save_question_;
  HMODULE layer_ = nullptr;
  Publisher publisher_ = {nullptr, nullptr};
};

TEST_F(PartsListProcess, HandsOverToCallersAndTakesPartsFromOtherProcesses) {
  krtest::ParentRecorder caller;
  auto ready = [&](HWND* window) {
    for (const auto& m : caller.messages())
      if (m.msg == ListMessage() && m.wparam == 4) *window = reinterpret_cast<HWND>(m.lparam);
    return *window != nullptr;
  };
  Program first(exe_, Handle(caller.hwnd()));
  ASSERT_TRUE(first.started());
  HWND main = first.MainWindow();
  ASSERT_NE(main, nullptr);
  HWND told = nullptr;
  ASSERT_TRUE(krtest::WaitUntil([&] { return ready(&told); }));
  EXPECT_EQ(told, main);
  char title[64] = {};
  GetWindowTextA(main, title, sizeof title);
  EXPECT_STREQ(title, "Parts list");

  // A second start with a caller: the caller hears of the running window,
  // the second process ends.
  caller.clear();
  {
    Program second(exe_, Handle(caller.hwnd()));
    EXPECT_EQ(second.Ended(), 0);
  }
  told = nullptr;
  ASSERT_TRUE(krtest::WaitUntil([&] { return ready(&told); }));
  EXPECT_EQ(told, main);

  // The same part twice through KR_CommPartsData: one row, count 2.
  PublishCommPart("Pellam", "M6x10", "d=6\r\n");
  Tell(main, 1);
  Tell(main, 1);
  ASSERT_EQ(Rows(main), 1);
  EXPECT_EQ(Cell(main, 0, kColCount), "  2");

  // The same line twice through KR_SHAREDATA_MAPMEM with count 1: one row,
  // count 1; the option data's CR LF show as line feeds.
  PublishLine("0", "M8x20", "CATID=1\tMAKERID=77\t", "d=8\r\nl=20\r\n");
  Tell(main, 3);
  Tell(main, 3);
  ASSERT_EQ(Rows(main), 2);
  const int row = RowOfModel(main, "M8x20");
  ASSERT_GE(row, 0);
  EXPECT_EQ(Cell(main, row, kColCount), "  1");
  EXPECT_EQ(Cell(main, row, kColBikou), "d=8\nl=20\n");

  krtest::PixelProbe probe(main);
  EXPECT_TRUE(probe.ok());
  EXPECT_FALSE(probe.SaveArtifact("partslist_main_window").empty());

  // Without RUNKRNAME the catalog program is only told, by a broadcast.
  caller.clear();
  Select(main, row);
  PostMessageA(Dialog(main), WM_COMMAND, MAKEWPARAM(kShowPart, BN_CLICKED), 0);
  HWND shown = nullptr;
  ASSERT_TRUE(krtest::WaitUntil([&] {
    for (const auto& m : caller.messages())
      if (m.msg == ListMessage() && m.wparam == 2) shown = reinterpret_cast<HWND>(m.lparam);
    return shown != nullptr;
  }));
  EXPECT_EQ(shown, main);
}

TEST_F(PartsListProcess, StartsTheCatalogProgramWithTheUnquotedPartsId) {
  ASSERT_TRUE(fs::exists("partslist_catalog_standin.exe"));
  fs::copy("partslist_catalog_standin.exe", app_.file("krcatalog.exe"));
  WriteIni("RUNKRNAME=krcatalog.exe\r\n");
  Program program(exe_, "");
  HWND main = program.MainWindow();
  ASSERT_NE(main, nullptr);
  PublishLine("0", "M8x20", "CATID=1\tMAKER ID=77\t", "");
  Tell(main, 3);
  ASSERT_EQ(Rows(main), 1);
  Select(main, 0);
  PostMessageA(Dialog(main), WM_COMMAND, MAKEWPARAM(kShowPart, BN_CLICKED), 0);
  const std::string args = app_.file("catalog_args.txt");
  ASSERT_TRUE(krtest::WaitUntil([&] { return fs::exists(args); }));
  const auto bytes = krtest::read_file(args);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "CATID=1\tMAKER ID=77\t");
}

TEST_F(PartsListProcess, ASecondStartHandsItsFileToTheRunningCopy) {
  const std::string first_file = ListFile("first.krl", "First", "A-1");
  const std::string second_file = ListFile("second.krl", "Second", "B-1");
  Program running(exe_, "\"" + first_file + "\"");
  HWND main = running.MainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(Title(main), "First");
  ASSERT_EQ(Rows(main), 1);
  EXPECT_EQ(Cell(main, 0, kColModel), "A-1");

  // Changes, then a second start with the other file: Cancel keeps the list.
  PublishCommPart("Pellam", "M6x10", "");
  Tell(main, 1);
  ASSERT_EQ(Rows(main), 2);
  {
    Program second(exe_, "\"" + second_file + "\"");
    EXPECT_EQ(Answer(running, IDCANCEL), save_question_);
    EXPECT_EQ(second.Ended(), 0);
  }
  EXPECT_EQ(Title(main), "First");
  EXPECT_EQ(Rows(main), 2);

  // Yes saves the first file (it has a name: no dialog), then opens the
  // other one.
  {
    Program second(exe_, "\"" + second_file + "\"");
    EXPECT_EQ(Answer(running, IDYES), save_question_);
    ASSERT_TRUE(krtest::WaitUntil([&] { return Title(main) == "Second"; }));
    EXPECT_EQ(second.Ended(), 0);
  }
  ASSERT_EQ(Rows(main), 1);
  EXPECT_EQ(Cell(main, 0, kColModel), "B-1");
  const auto saved = krtest::read_file(first_file);
  const std::string saved_text(saved.begin(), saved.end());
  EXPECT_NE(saved_text.find("[MAKERPARTSCODE]\r\r\n1=A-1\r\r\n2=M6x10\r\r\n"), std::string::npos)
      << saved_text;

  // No: the changes are dropped and the file opened.
  Tell(main, 1);
  {
    Program second(exe_, "\"" + first_file + "\"");
    EXPECT_EQ(Answer(running, IDNO), save_question_);
    ASSERT_TRUE(krtest::WaitUntil([&] { return Title(main) == "First"; }));
    EXPECT_EQ(second.Ended(), 0);
  }
  EXPECT_EQ(Rows(main), 2);
  EXPECT_EQ(krtest::read_file(first_file), saved);
}

TEST_F(PartsListProcess, ClosingWithChangesAsksFirst) {
  const std::string file = ListFile("list.krl", "Closing", "C-1");
  Program program(exe_, "\"" + file + "\"");
  HWND main = program.MainWindow();
  ASSERT_NE(main, nullptr);
  // Unchanged: a save writes the same file again.
  const auto before = krtest::read_file(file);
  DWORD_PTR unused = 0;
  SendMessageTimeoutA(main, WM_COMMAND, kSave, 0, SMTO_BLOCK, kWait, &unused);
  const auto resaved = krtest::read_file(file);
  EXPECT_NE(resaved, before);  // the hand-written file comes back in the program's form
  EXPECT_NE(std::string(resaved.begin(), resaved.end()).find("1=C-1\r\r\n"), std::string::npos);

  PublishCommPart("Pellam", "M6x10", "");
  Tell(main, 1);
  PostMessageA(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(Answer(program, IDCANCEL), save_question_);
  Tell(main, 0);
  EXPECT_TRUE(IsWindow(main));
  EXPECT_EQ(program.Ended(0), -1);
  PostMessageA(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(Answer(program, IDNO), save_question_);
  EXPECT_EQ(program.Ended(), 0);
  EXPECT_EQ(krtest::read_file(file), resaved);
}

}  // namespace

namespace {

struct ClassSearch {
  const char* name;
  HWND found;
};

// A window enumeration callback (the system's calling convention, which a
// lambda does not have in a 32-bit build): stops at the first child of the class.
BOOL CALLBACK MatchChildClass(HWND child, LPARAM param) {
  auto* s = reinterpret_cast<ClassSearch*>(param);
  char name[64] = {};
  GetClassNameA(child, name, sizeof name);
  if (lstrcmpiA(name, s->name) != 0) return TRUE;
  s->found = child;
  return FALSE;
}

HWND FindChildOfClass(HWND parent, const char* class_name) {
  ClassSearch search = {class_name, nullptr};
  EnumChildWindows(parent, MatchChildClass, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The program as built with and without online ordering: the estimate and
// direct-order buttons and the price output command exist only with it.
TEST_F(PartsListProcess, OnlineOrderingButtonsExistOnlyInTheProgramBuiltWithIt) {
  const struct {
    const char* program;  // built beside the test
    bool ordering;
  } cases[] = {{"partslist.exe", true}, {"partslist_general.exe", false}};
  for (const auto& c : cases) {
    ASSERT_TRUE(fs::exists(c.program)) << c.program;
    fs::copy(c.program, exe_, fs::copy_options::overwrite_existing);
    Program program(exe_, "");
    HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr) << c.program;
    HWND dialog = Dialog(main);
    for (int button : {1235, 1242}) {
      ASSERT_NE(GetDlgItem(dialog, button), nullptr) << c.program << " " << button;
      EXPECT_EQ(IsWindowVisible(GetDlgItem(dialog, button)) != FALSE, c.ordering)
          << c.program << " " << button;
    }
    HWND toolbar = FindChildOfClass(dialog, TOOLBARCLASSNAMEA);
    ASSERT_NE(toolbar, nullptr) << c.program;
    DWORD_PTR index = 0;
    SendMessageTimeoutA(toolbar, TB_COMMANDTOINDEX, 16663, 0, SMTO_BLOCK, kWait, &index);
    EXPECT_EQ(static_cast<int>(index) >= 0, c.ordering) << c.program;
    // The list program has a button of its own next to it.
    SendMessageTimeoutA(toolbar, TB_COMMANDTOINDEX, 16649, 0, SMTO_BLOCK, kWait, &index);
    EXPECT_GE(static_cast<int>(index), 0) << c.program;
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_NE(program.Ended(), -1) << c.program;
  }
}

}  // namespace
