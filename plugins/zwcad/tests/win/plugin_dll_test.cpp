// The plug-in DLL and the binding under Windows: every bound name exported by
// the real core libraries, libraries found beside the plug-in before the
// search path, all or nothing, and the load and unload of the plug-in module
// beside the real libraries through the stand-in host.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core_binding.h"
#include "host_state.h"
#include "kr_test_util.h"
#include "zw_win_fixture.h"

namespace plugin_dll_test {

namespace {

constexpr const char* kProductKey = "SOFTWARE\\Brixane Co Ltd\\Kestrel";

std::string build_dir() { return std::getenv("KR_BUILD_DIR") ? std::getenv("KR_BUILD_DIR") : ".."; }
std::string standin(const std::string& rel) { return build_dir() + "/standins/" + rel; }

// A folder holding the given files (source path, name in the folder).
class Folder {
 public:
  explicit Folder(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& f : files)
      EXPECT_TRUE(CopyFileA(f.first.c_str(), dir_.file(f.second).c_str(), FALSE)) << f.first;
  }
  std::string file(const std::string& name) const { return dir_.file(name); }
  const std::string& path() const { return dir_.path(); }

 private:
  krtest::TempDir dir_;
};

void set_root_text(const char* name, const char* text) {
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(root, kProductKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
      continue;
    if (text)
      RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                     static_cast<DWORD>(strlen(text) + 1));
    else
      RegDeleteValueA(key, name);
    RegCloseKey(key);
  }
}

std::vector<std::string> commands() {
  std::vector<std::string> names;
  for (const zrxhost::Command& c : zrxhost::Commands())
    names.push_back(zrxhost::ToUtf8(c.group) + "/" + zrxhost::ToUtf8(c.global_name));
  return names;
}

using EntryPoint = int (*)(int, void*);

EntryPoint entry_of(HMODULE plugin) {
  return reinterpret_cast<EntryPoint>(reinterpret_cast<void*>(GetProcAddress(plugin, "zcrxEntryPoint")));
}

TEST(PluginDll, TheRealLibrariesExportEveryBoundName) {
  HMODULE layer = LoadLibraryA("bxrlayer.dll");
  ASSERT_NE(layer, nullptr);
  const char* missing[krbind::kLayerNameCount] = {};
  const int n = krbind::MissingNames(krbind::kLayer, layer, zwtest::ExportOf, missing, krbind::kLayerNameCount);
  std::string list;
  for (int i = 0; i < n && i < krbind::kLayerNameCount; ++i) list += std::string(" ") + missing[i];
  EXPECT_EQ(n, 0) << "bxrlayer.dll lacks:" << list;
  HMODULE base = LoadLibraryA("bxrbase.dll");
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(krbind::MissingNames(krbind::kBase, base, zwtest::ExportOf, nullptr, 0), 0);
  FreeLibrary(base);
  FreeLibrary(layer);
  // The real libraries bind from the program's folder.
  EXPECT_EQ(BindBxrBaseLibrary(GetModuleHandleA(nullptr)), 1);
  EXPECT_EQ(BindBxrLayerLibrary(GetModuleHandleA(nullptr)), 1);
  UnbindBxrBaseLibrary();
  UnbindBxrLayerLibrary();
}

TEST(PluginDll, LibrariesBesideThePluginWinAndOneMissingNameRefusesTheLayer) {
  // The anchor stands for the plug-in module: its folder is searched first,
  // while the real libraries lie in the program's folder on the search path.
  Folder folder({{standin("zwcore/bxrbase.dll"), "bxrbase.dll"},
                 {standin("zwcore_lacking/bxrlayer.dll"), "bxrlayer.dll"},
                 {standin("zwcore/bxrbase.dll"), "anchor.dll"}});
  HMODULE anchor = LoadLibraryA(folder.file("anchor.dll").c_str());
  ASSERT_NE(anchor, nullptr);
  ASSERT_EQ(BindBxrBaseLibrary(anchor), 1);
  EXPECT_EQ(BoundBxrgAppCode(nullptr), 0x4B52);  // the copy beside the anchor
  EXPECT_NE(GetModuleHandleA(folder.file("bxrbase.dll").c_str()), nullptr);
  EXPECT_EQ(BindBxrLayerLibrary(anchor), 0);
  EXPECT_EQ(GetModuleHandleA(folder.file("bxrlayer.dll").c_str()), nullptr) << "freed again";
  UnbindBxrBaseLibrary();
  EXPECT_EQ(GetModuleHandleA(folder.file("bxrbase.dll").c_str()), nullptr);
  EXPECT_EQ(BoundBxrgAppCode(nullptr), 0);
  FreeLibrary(anchor);
}

// The exit code of a program started in the given current folder; -1 when
// it did not start.
int run_in(const std::string& program, const std::string& current) {
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  std::string line = "\"" + program + "\"";
  if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      current.c_str(), &si, &pi))
    return -1;
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return static_cast<int>(code);
}

// Inside a CAD program the current folder is the drawing's: a core library
// planted there is not bound when neither the plug-in's nor the program's
// folder holds one. The same library beside the program is bound.
TEST(PluginDll, ACoreLibraryInTheCurrentFolderIsNotBound) {
  Folder host({{zwtest::BuiltFile("bindprobe.exe"), "bindprobe.exe"}});
  Folder drawing({{standin("zwcore/bxrbase.dll"), "bxrbase.dll"}});
  EXPECT_EQ(run_in(host.file("bindprobe.exe"), drawing.path()), 0);
  Folder beside({{zwtest::BuiltFile("bindprobe.exe"), "bindprobe.exe"},
                 {standin("zwcore/bxrbase.dll"), "bxrbase.dll"}});
  EXPECT_EQ(run_in(beside.file("bindprobe.exe"), drawing.path()), 1);
}

class PluginModule : public ::testing::Test {
 protected:
  void SetUp() override { zrxhost::Reset(); }
  void TearDown() override {
    set_root_text("CMDNAMEKEY", nullptr);
    zrxhost::Reset();
  }
  // Loads a copy of the plug-in beside copies of the real base library and
  // of the given layer library.
  HMODULE Load(Folder** keep, const std::string& layer) {
    *keep = new Folder({{zwtest::BuiltFile("krzw2015.dll"), "krzw2015.dll"},
                        {zwtest::BuiltFile("bxrbase.dll"), "bxrbase.dll"},
                        {zwtest::BuiltFile("bxrcode.dll"), "bxrcode.dll"},
                        {zwtest::BuiltFile("bxrgrid.dll"), "bxrgrid.dll"},
                        {layer, "bxrlayer.dll"}});
    return LoadLibraryA((*keep)->file("krzw2015.dll").c_str());
  }
};

TEST_F(PluginModule, LoadRegistersTheCommandsWithThePrefixAndUnloadRemovesThem) {
  struct Case {
    const char* prefix;
    const char* first;
    const char* last;
  } cases[] = {{nullptr, "KESTRELACAD_GROUP/KR2D", "KESTRELACAD_GROUP/KRDOC"},
               {"XX", "XXKESTRELACAD_GROUP/XXKR2D", "XXKESTRELACAD_GROUP/XXKRDOC"},
               {"  ", "KESTRELACAD_GROUP/KR2D", "KESTRELACAD_GROUP/KRDOC"}};
  for (const Case& c : cases) {
    set_root_text("CMDNAMEKEY", c.prefix);
    Folder* folder = nullptr;
    HMODULE plugin = Load(&folder, zwtest::BuiltFile("bxrlayer.dll"));
    ASSERT_NE(plugin, nullptr);
    const EntryPoint entry = entry_of(plugin);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry(1, plugin), 0) << zrxhost::ToUtf8(zrxhost::CommandLine());
    const std::vector<std::string> names = commands();
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names.front(), c.first);
    EXPECT_EQ(names.back(), c.last);
    EXPECT_NE(GetModuleHandleA(folder->file("bxrlayer.dll").c_str()), nullptr);
    EXPECT_EQ(entry(2, plugin), 0);
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(GetModuleHandleA(folder->file("bxrlayer.dll").c_str()), nullptr);
    EXPECT_EQ(GetModuleHandleA(folder->file("bxrbase.dll").c_str()), nullptr);
    FreeLibrary(plugin);
    delete folder;
  }
}

TEST_F(PluginModule, ALayerLackingANameRefusesTheLoadAndUnbindsTheCore) {
  Folder* folder = nullptr;
  HMODULE plugin = Load(&folder, standin("zwcore_lacking/bxrlayer.dll"));
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(entry_of(plugin)(1, plugin), 3);
  EXPECT_EQ(zrxhost::ToUtf8(zrxhost::CommandLine()), "\nLayerDllのﾛｰﾄﾞが失敗しました。\n");
  EXPECT_EQ(GetModuleHandleA(folder->file("bxrbase.dll").c_str()), nullptr);
  EXPECT_TRUE(commands().empty());
  EXPECT_EQ(zrxhost::ReactorCount(), 0);
  FreeLibrary(plugin);
  delete folder;
}

}  // namespace

}  // namespace plugin_dll_test
