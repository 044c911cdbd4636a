// kestrelmain.exe run as a process on a copy of the packed sample catalog:
// a second start hands its request to the running copy (or only raises it)
// and ends with code 0, a window of the same class without the running
// copy's marker is not taken for one, a shortcut request writes the link on
// the all-users desktop without a window, and one that writes no shortcut
// opens no window and ends with code 1. What the running copy
// showed last is read from the part it saves when it is closed.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kr_test_util.h"
#include "kr_win_harness.h"

namespace {

namespace fs = std::filesystem;

constexpr char kClass[] = "Kestrel";
constexpr char kMarker[] = "QV_Parts_2_001_doubleRun";
constexpr char kProductKey[] = "SOFTWARE\\Brixane Co Ltd\\Kestrel";
constexpr DWORD kWait = 60000;  // ms; a bound, not a pause

// The value of one key of a parts-ID string, "" when it is not there.
std::string field(const std::string& partsid, const std::string& key) {
  const std::string tab = "\t" + partsid;
  const size_t at = tab.find("\t" + key + "=");
  if (at == std::string::npos) return "";
  const size_t start = at + key.size() + 2;  // past the tab, the key and "="
  return tab.substr(start, tab.find('\t', start) - start);
}

// One started copy of the program.
class Program : public krtest::ChildProcess {
 public:
  Program(const std::string& exe, const std::string& args) : ChildProcess(exe, args) {}
  // The process's marked main window once it is shown and its message loop
  // runs, null when none comes.
  HWND MainWindow() const {
    return WaitForWindow(kClass, [](HWND w) { return GetPropA(w, kMarker) == w; }, kWait);
  }
};

// An application folder of its own: the program with the libraries beside
// it (the test's working folder holds the build's), a main ini with its own
// registry keyword and the sample catalog in its database folder.
class KestrelMain : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& entry : fs::directory_iterator(fs::current_path())) {
      const std::string ext = entry.path().extension().string();
      if (ext == ".dll" || entry.path().filename() == "kestrelmain.exe")
        fs::copy(entry.path(), fs::path(app_.path()) / entry.path().filename());
    }
    exe_ = app_.file("kestrelmain.exe");
    ASSERT_TRUE(fs::exists(exe_)) << "kestrelmain.exe is not beside the test";
    const fs::path db = fs::path(app_.path()) / "db";
    fs::create_directories(db);
    for (const char* name : {"kestrel.tdm", "kestrel.tdi", "00010001"})
      fs::copy(krtest::data_path(KR_SAMPLE_CATALOG_DIR, name), db / name,
               fs::copy_options::recursive);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    keyword_ = std::string("krtest_kmain_") + info->name();
    // The edition of the program on a local catalog.
    ASSERT_TRUE(krtest::write_file(app_.file("bxrinfo.ini"),
                                   "[SET]\r\nTITLE=Kestrel\r\nKEYNAME=" + keyword_ +
                                       "\r\nDBSUBFOLDER=db\r\nAPPCODE=0x21080023\r\n"
                                       "[FUNC]\r\nONLINE=0\r\n"));
  }
  void TearDown() override {
    const std::string key = std::string(kProductKey) + "\\" + keyword_;
    RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, key.c_str());
  }

  // The part the program saved when it was closed.
  std::string SavedPart() const {
    const std::string key = std::string(kProductKey) + "\\" + keyword_ + "\\SELSET";
    char text[1024] = {};
    DWORD size = sizeof text;
    if (RegGetValueA(HKEY_CURRENT_USER, key.c_str(), "PARTSID_CAT", RRF_RT_REG_SZ, nullptr, text,
                     &size) != ERROR_SUCCESS)
      return "";
    return text;
  }

  // Closes a running copy as its close box does; its exit code.
  static int Close(const Program& program, HWND window) {
    PostMessageA(window, WM_CLOSE, 0, 0);
    return program.Ended();
  }

  krtest::TempDir app_;
  std::string exe_, keyword_;
};

TEST_F(KestrelMain, SecondStartHandsItsRequestToTheRunningCopy) {
  struct Case {
    const char* second;  // the second start's command line
    const char* catid;   // the running copy's part when it is closed
    const char* dtid;
  } cases[] = {
      {"?CATID=9&DTID=3", "9", "3"},
      {"CATID=9", "4", "5"},  // a plain parts ID only raises the running copy
      {"?DTID=3", "4", "5"},  // no catalog: the running copy shows its part again
      {"", "4", "5"},
  };
  for (const Case& c : cases) {
    Program first(exe_, "?CATID=4&DTID=5");
    ASSERT_TRUE(first.started());
    const HWND window = first.MainWindow();
    ASSERT_NE(window, nullptr) << c.second;
    {
      Program second(exe_, c.second);
      ASSERT_TRUE(second.started());
      EXPECT_EQ(second.Ended(), 0) << c.second;
    }
    EXPECT_TRUE(IsWindowVisible(window)) << c.second;
    EXPECT_EQ(Close(first, window), 0) << c.second;
    // Written when the running copy closed, with the part it showed (the
    // start writes only the string it was given).
    const std::string saved = SavedPart();
    EXPECT_EQ(field(saved, "MAKERID"), "2") << c.second << ": " << saved;
    EXPECT_EQ(field(saved, "CATID"), c.catid) << c.second << ": " << saved;
    EXPECT_EQ(field(saved, "DTID"), c.dtid) << c.second << ": " << saved;
  }
}

TEST_F(KestrelMain, SameClassWithoutTheMarkerIsNoRunningCopy) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = kClass;
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND stranger = CreateWindowA(kClass, "Kestrel", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                nullptr, wc.hInstance, nullptr);
  ASSERT_NE(stranger, nullptr);
  // Marked with another window's handle it is no running copy either.
  SetPropA(stranger, kMarker, GetDesktopWindow());
  ShowWindow(stranger, SW_SHOWNORMAL);
  {
    Program program(exe_, "?CATID=9&DTID=2");
    ASSERT_TRUE(program.started());
    const HWND window = program.MainWindow();
    ASSERT_NE(window, nullptr) << "the program took the stranger for a running copy";
    EXPECT_NE(window, stranger);
    EXPECT_EQ(Close(program, window), 0);
  }
  EXPECT_EQ(field(SavedPart(), "MAKERID"), "2");
  EXPECT_EQ(field(SavedPart(), "CATID"), "9");
  EXPECT_TRUE(IsWindow(stranger));
  RemovePropA(stranger, kMarker);
  DestroyWindow(stranger);
  UnregisterClassA(kClass, wc.hInstance);
}

TEST_F(KestrelMain, ShortcutRequestWithoutAPlainNameEndsWithCodeOne) {
  for (const char* line : {"CREATESHORTCUT", "CREATESHORTCUT=.lnk", "CREATESHORTCUT=Kestrel",
                           "CREATESHORTCUT=..\\Kestrel.lnk", "CREATESHORTCUT=C:Kestrel.lnk",
                           "CREATESHORTCUT=sub/Kestrel.lnk", "4&CREATESHORTCUT=a%5Cb.lnk"}) {
    Program program(exe_, line);
    ASSERT_TRUE(program.started());
    EXPECT_EQ(program.Ended(), 1) << line;
  }
  // No window was opened, so none saved a part.
  EXPECT_EQ(SavedPart(), "");
}

// The all-users desktop of the prefix.
std::string CommonDesktop() {
  char path[MAX_PATH] = {};
  SHGetFolderPathA(nullptr, CSIDL_COMMON_DESKTOPDIRECTORY, nullptr, 0, path);
  return path;
}

struct LinkFields {
  std::string target, folder;
  int show = -1;
};

// A shell link read back through the shell's own link object.
bool ReadLink(const std::string& file, LinkFields* out) {
  CoInitialize(nullptr);
  IShellLinkA* link = nullptr;
  IPersistFile* persist = nullptr;
  wchar_t wide[MAX_PATH] = {};
  MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, wide, MAX_PATH);
  char text[MAX_PATH] = {};
  bool ok = SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_IShellLinkA, reinterpret_cast<void**>(&link))) &&
            SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist))) &&
            SUCCEEDED(persist->Load(wide, STGM_READ)) &&
            SUCCEEDED(link->GetPath(text, sizeof text, nullptr, SLGP_RAWPATH));
  if (ok) {
    out->target = text;
    text[0] = '\0';
    link->GetWorkingDirectory(text, sizeof text);
    out->folder = text;
    link->GetShowCmd(&out->show);
  }
  if (persist) persist->Release();
  if (link) link->Release();
  CoUninitialize();
  return ok;
}

TEST_F(KestrelMain, ShortcutRequestWritesTheLinkOnTheCommonDesktop) {
  const std::string desktop = CommonDesktop();
  ASSERT_FALSE(desktop.empty());
  const std::string file = desktop + "\\Kestrel test.lnk";
  DeleteFileA(file.c_str());
  {
    Program program(exe_, "\"CREATESHORTCUT=Kestrel test.lnk\"");
    ASSERT_TRUE(program.started());
    EXPECT_EQ(program.Ended(), 0);
  }
  LinkFields fields;
  ASSERT_TRUE(ReadLink(file, &fields)) << file;
  // The show command as the link file's header holds it (offset 0x3C, after
  // size, class ID, flags, attributes, three times, file size and icon).
  const std::vector<unsigned char> bytes = krtest::read_file(file);
  DeleteFileA(file.c_str());
  ASSERT_GE(bytes.size(), 0x4Cu);
  const int stored = bytes[0x3C] | (bytes[0x3D] << 8) | (bytes[0x3E] << 16) | (bytes[0x3F] << 24);
  EXPECT_EQ(_stricmp(fields.target.c_str(), exe_.c_str()), 0) << fields.target;
  EXPECT_EQ(_stricmp(fields.folder.c_str(), app_.path().c_str()), 0) << fields.folder;
  // Wine's link object reports a stored 10 as SW_SHOWNORMAL, as readers of
  // the format treat values other than 1, 3 and 7.
  EXPECT_EQ(stored, SW_SHOWDEFAULT);
  EXPECT_EQ(fields.show, SW_SHOWNORMAL);
  EXPECT_EQ(SavedPart(), "");  // no window was opened

  // A name that makes the link's path longer than 259 characters.
  const std::string name(260 - desktop.size(), 'k');
  Program refused(exe_, "CREATESHORTCUT=" + name + ".lnk");
  ASSERT_TRUE(refused.started());
  EXPECT_EQ(refused.Ended(), 1);
  EXPECT_EQ(GetFileAttributesA((desktop + "\\" + name + ".lnk").c_str()),
            INVALID_FILE_ATTRIBUTES);
}

}  // namespace
