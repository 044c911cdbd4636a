// Host simulation of the Halvex parts plug-in: like the plug-in, it binds
// bxrbase and bxrlayer by name from an application folder of its own (the
// build's libraries, the real data editor among them, and a copy of the
// sample catalog), runs the browser's modal shell with the Halvex edition,
// asks for elements through the get-CAD-data window, fills the ticked view
// with program lines and saves it as a new parts row. The data file is then
// read back through the container's section list and the core's reader.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kr_test_util.h"
#include "kr_win_harness.h"
#include "krres_ids.h"

namespace {

namespace fs = std::filesystem;

constexpr int kHalvexCode = 0x21080027;
constexpr char kProductKey[] = "SOFTWARE\\Brixane Co Ltd\\Kestrel";
constexpr char kKeyword[] = "krtest_halvexsim";

// The names the plug-in binds, and the readers this test uses.
struct Bound {
  int (*BxrCreateKestrel)(HWND, int, char*) = nullptr;
  BOOL (*BxrExitCmd)() = nullptr;
  int (*bxrCreateGetCadDataWindow)(const char*) = nullptr;
  int (*bxrCreateNewDrawView)() = nullptr;
  int (*bxrGetCurPartsID)(char*, int) = nullptr;
  int (*bxrAddPrgCmd)(int, const char*) = nullptr;
  int (*bxr_SetCurrentEleData)() = nullptr;
  int (*bxr_getdata_count)() = nullptr;
  int (*bxr_CurrentPartsIndex)(int, int) = nullptr;
  const char* (*bxr_getPartsName)(int) = nullptr;
  int (*bxr_getdatafromfile)(const char*, const char*, int) = nullptr;
  void* (*bxrgetfirstsectionname)(const char*, char*, int*) = nullptr;
  int (*bxrgetnextsectionname)(void*, char*, int) = nullptr;
  void (*bxrclosecompressfile)(void*) = nullptr;
  int (*bxr_geteledata_count)() = nullptr;
  int (*bxr_geteledata_type)(int) = nullptr;
};

template <typename F>
bool bind(HMODULE module, const char* name, F* out) {
  *out = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  return *out != nullptr;
}

std::string bin_folder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string p = path;
  return p.substr(0, p.find_last_of('\\') + 1);
}

// A window search by control ID: what it looks for and what it found.
struct ControlSearch {
  int id;
  HWND found;
};
// Window enumeration callbacks are stdcall on x86, which a lambda does not
// convert to: they are plain functions.
BOOL CALLBACK match_control(HWND w, LPARAM p) {
  auto* s = reinterpret_cast<ControlSearch*>(p);
  if (GetDlgCtrlID(w) != s->id) return TRUE;
  s->found = w;
  return FALSE;
}

// The control of a dialog's descendants, null when none.
HWND find_control(HWND root, int id) {
  ControlSearch search{id, nullptr};
  EnumChildWindows(root, match_control, reinterpret_cast<LPARAM>(&search));
  return search.found;
}
void click(HWND control) {
  PostMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), BN_CLICKED),
               reinterpret_cast<LPARAM>(control));
}
void tick(HWND box, bool on) {
  SendMessageA(box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
  SendMessageA(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), BN_CLICKED),
               reinterpret_cast<LPARAM>(box));
}
BOOL CALLBACK match_window_with_control(HWND w, LPARAM p) {
  auto* s = reinterpret_cast<ControlSearch*>(p);
  if (!find_control(w, s->id)) return TRUE;
  s->found = w;
  return FALSE;
}
// The thread's top-level window holding a control, null when none.
HWND window_with(int id) {
  ControlSearch search{id, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), match_window_with_control, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Runs an action from inside the next modal loop on the window that holds
// the control (the shell with the import button, the get-CAD-data box with
// its view buttons).
class Driver {
 public:
  Driver(int control, std::function<void(HWND)> act)
      : control_(control), act_(std::move(act)), later_([this] {
          if (HWND w = window_with(control_)) {
            ++seen_;
            act_(w);
          }
        }) {
    later_.Post();
  }
  int seen() const { return seen_; }

 private:
  int control_;
  std::function<void(HWND)> act_;
  krtest::Later later_;
  int seen_ = 0;
};

std::string text_of(HWND w) {
  char text[1024] = {};
  GetWindowTextA(w, text, sizeof text);
  return text;
}

class HalvexHost : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    app_ = new krtest::TempDir();
    for (const auto& entry : fs::directory_iterator(bin_folder()))
      if (entry.path().extension() == ".dll")
        fs::copy(entry.path(), fs::path(app_->path()) / entry.path().filename());
    const fs::path db = fs::path(app_->path()) / "db";
    fs::create_directories(db);
    for (const char* name : {"kestrel.tdm", "kestrel.tdi", "00010001"})
      fs::copy(krtest::data_path(KR_SAMPLE_CATALOG_DIR, name), db / name, fs::copy_options::recursive);
    krtest::write_file(app_->file("bxrinfo.ini"), std::string("[SET]\r\nTITLE=Kestrel\r\nKEYNAME=") +
                                                      kKeyword + "\r\nDBSUBFOLDER=db\r\n[FUNC]\r\nONLINE=0\r\n");
    // As the plug-in does: the core first, then the layer, each by its path.
    base_ = LoadLibraryExA(app_->file("bxrbase.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    layer_ = LoadLibraryExA(app_->file("bxrlayer.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    HMODULE code = GetModuleHandleA("bxrcode.dll");
    bound_ok_ = base_ && layer_ && code && bind(layer_, "BxrCreateKestrel", &b_.BxrCreateKestrel) &&
                bind(layer_, "BxrExitCmd", &b_.BxrExitCmd) &&
                bind(layer_, "bxrCreateGetCadDataWindow", &b_.bxrCreateGetCadDataWindow) &&
                bind(layer_, "bxrCreateNewDrawView", &b_.bxrCreateNewDrawView) &&
                bind(layer_, "bxrGetCurPartsID", &b_.bxrGetCurPartsID) &&
                bind(base_, "bxrAddPrgCmd", &b_.bxrAddPrgCmd) &&
                bind(base_, "bxr_SetCurrentEleData", &b_.bxr_SetCurrentEleData) &&
                bind(base_, "bxr_getdata_count", &b_.bxr_getdata_count) &&
                bind(base_, "bxr_CurrentPartsIndex", &b_.bxr_CurrentPartsIndex) &&
                bind(base_, "bxr_getPartsName", &b_.bxr_getPartsName) &&
                bind(base_, "bxr_getdatafromfile", &b_.bxr_getdatafromfile) &&
                bind(code, "bxrgetfirstsectionname", &b_.bxrgetfirstsectionname) &&
                bind(code, "bxrgetnextsectionname", &b_.bxrgetnextsectionname) &&
                bind(code, "bxrclosecompressfile", &b_.bxrclosecompressfile) &&
                bind(base_, "bxr_geteledata_count", &b_.bxr_geteledata_count) &&
                bind(base_, "bxr_geteledata_type", &b_.bxr_geteledata_type);
  }
  static void TearDownTestSuite() {
    if (b_.BxrExitCmd) b_.BxrExitCmd();
    krtest::PumpMessages();
    const std::string key = std::string(kProductKey) + "\\" + kKeyword;
    RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, key.c_str());
    // The libraries stay loaded until the process ends; their folder is
    // removed with what can be removed.
    delete app_;
    app_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(bound_ok_) << "the libraries or their names are missing"; }

  // The section names of a data file.
  static std::vector<std::string> Sections(const std::string& path) {
    std::vector<std::string> names;
    char name[64] = {};
    int next = -1;
    void* iter = b_.bxrgetfirstsectionname(path.c_str(), name, &next);
    if (iter && next >= 0) {
      names.push_back(name);
      while ((next = b_.bxrgetnextsectionname(iter, name, next)) >= 0) names.push_back(name);
    }
    b_.bxrclosecompressfile(iter);
    return names;
  }
  // The sample hexagon bolt's data file (the one with its first view).
  static std::string BoltDataFile() {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(app_->path()) / "db" / "00010001")) {
      if (!entry.is_regular_file()) continue;
      for (const auto& s : Sections(entry.path().string()))
        if (s == "V_HEXBOLT_0") return entry.path().string();
    }
    return "";
  }

  static krtest::TempDir* app_;
  static HMODULE base_, layer_;
  static Bound b_;
  static bool bound_ok_;
  krtest::ParentRecorder host_;
};
krtest::TempDir* HalvexHost::app_ = nullptr;
HMODULE HalvexHost::base_ = nullptr;
HMODULE HalvexHost::layer_ = nullptr;
Bound HalvexHost::b_;
bool HalvexHost::bound_ok_ = false;

// Message 1525 to the browser's main dialog reads a DXF file written by
// ezdxf into the current drawing through the real DXF library; a file that
// cannot be read changes nothing. (A readable file without entities gives an
// empty drawing: the reader's own rule.)
TEST_F(HalvexHost, DxfFileIsReadIntoTheDrawingWithMessage1525) {
  char partsid[1024] = "4";
  {
    Driver import(KRRES_C_CMD_IMPORT, [](HWND shell) { click(find_control(shell, KRRES_C_CMD_IMPORT)); });
    ASSERT_EQ(b_.BxrCreateKestrel(host_.hwnd(), kHalvexCode, partsid), 3);
  }
  HWND main = window_with(KRRES_C_CMD_IMPORT);  // kept, hidden, after the shell ended
  ASSERT_NE(main, nullptr);
  krtest::MessageBoxCatcher boxes;
  auto count = [](int type) {
    int n = 0;
    for (int i = 0; i < b_.bxr_geteledata_count(); ++i) n += b_.bxr_geteledata_type(i) == type;
    return n;
  };
  const int bolt_lines = count(1);
  ASSERT_GT(bolt_lines, 0);
  const std::string missing = app_->file("missing.dxf");
  SendMessageA(main, 1525, reinterpret_cast<WPARAM>(missing.c_str()), 1);
  EXPECT_EQ(count(1), bolt_lines);
  const std::string dxf = krtest::data_path(KR_LAYER_TEST_DATA_DIR, "ezdxf_two_lines_circle.dxf");
  SendMessageA(main, 1525, reinterpret_cast<WPARAM>(dxf.c_str()), 1);
  EXPECT_EQ(count(1), 2);
  EXPECT_EQ(count(3), 1);
  for (const auto& box : boxes.boxes()) ADD_FAILURE() << "message: " << box.text;
}

TEST_F(HalvexHost, CapturedViewIsSavedAsANewPartsRowThroughTheEditor) {
  const std::string data_file = BoltDataFile();
  ASSERT_FALSE(data_file.empty());
  const std::vector<std::string> before = Sections(data_file);
  krtest::MessageBoxCatcher boxes;

  // The catalog loop: the user presses the import button.
  char partsid[1024] = "4";
  {
    Driver import(KRRES_C_CMD_IMPORT, [](HWND shell) { click(find_control(shell, KRRES_C_CMD_IMPORT)); });
    ASSERT_EQ(b_.BxrCreateKestrel(host_.hwnd(), kHalvexCode, partsid), 3);
  }
  const int rows = b_.bxr_getdata_count();
  ASSERT_GT(rows, 0);
  const char* row_name = b_.bxr_getPartsName(b_.bxr_CurrentPartsIndex(1, 0));
  const std::string current_row = row_name ? row_name : "";

  // Elements from the CAD into view 1.
  HWND first_panel = nullptr;
  std::string name_shown;
  {
    Driver fetch(KRRES_C_GETCAD_VIEW_0, [&](HWND box) {
      HWND view1 = find_control(box, KRRES_C_GETCAD_VIEW_0 + 1);
      first_panel = GetParent(view1);
      name_shown = text_of(find_control(box, KRRES_C_GETCAD_NAME));
      tick(view1, true);
      click(find_control(box, KRRES_C_GETCAD_FETCH));
    });
    ASSERT_EQ(b_.bxrCreateGetCadDataWindow("NEW-PART"), 4);
    EXPECT_EQ(fetch.seen(), 1);
  }
  // The capture: a new draw data in the ticked view, filled with program
  // lines as the plug-in writes them.
  ASSERT_NE(b_.bxrCreateNewDrawView(), 0);
  EXPECT_NE(b_.bxrAddPrgCmd(1, "1,1,0,7,0,0,0.000000,0.000000,40.000000,0.000000,,"), 0);
  EXPECT_NE(b_.bxrAddPrgCmd(1, "2,1,0,7,0,0,40.000000,0.000000,40.000000,25.000000,,"), 0);
  EXPECT_NE(b_.bxrAddPrgCmd(3, "3,3,0,7,0,0,20.000000,12.000000,6.000000,,,"), 0);
  b_.bxr_SetCurrentEleData();

  // The same panel again: insert as a new row and save.
  HWND second_panel = nullptr;
  std::string name_again;
  bool view1_shown_again = false;
  {
    Driver save(KRRES_C_GETCAD_VIEW_0, [&](HWND box) {
      HWND view1 = find_control(box, KRRES_C_GETCAD_VIEW_0 + 1);
      second_panel = GetParent(view1);
      view1_shown_again = SendMessageA(view1, BM_GETCHECK, 0, 0) == BST_CHECKED;
      tick(find_control(box, KRRES_C_GETCAD_INSERT), true);
      name_again = text_of(find_control(box, KRRES_C_GETCAD_NAME));
      click(find_control(box, IDOK));
    });
    EXPECT_EQ(b_.bxrCreateGetCadDataWindow("NEW-PART"), 5);
    EXPECT_EQ(save.seen(), 1);
  }
  for (const auto& box : boxes.boxes()) ADD_FAILURE() << "message: " << box.text;
  // Replacing (1104 clear) showed the current row's name; inserting the
  // name given by the host.
  EXPECT_EQ(name_shown, current_row);
  EXPECT_EQ(second_panel, first_panel) << "the same panel runs again";
  EXPECT_TRUE(view1_shown_again);
  EXPECT_EQ(name_again, "NEW-PART");

  // After the reload the new row is current.
  ASSERT_EQ(b_.bxr_getdata_count(), rows + 1);
  const char* current = b_.bxr_getPartsName(b_.bxr_CurrentPartsIndex(1, 0));
  EXPECT_STREQ(current ? current : "", "NEW-PART");

  // The data file holds one more drawing section, and its parts data the
  // new row.
  const std::vector<std::string> after = Sections(data_file);
  std::vector<std::string> added;
  for (const auto& s : after)
    if (std::find(before.begin(), before.end(), s) == before.end()) added.push_back(s);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0][0], 'V') << added[0];
  ASSERT_EQ(b_.bxr_getdatafromfile(data_file.c_str(), "BXRDATA", 4), 1);
  ASSERT_EQ(b_.bxr_getdata_count(), rows + 1);
  bool found = false;
  for (int r = 0; r < rows + 1; ++r) {
    const char* n = b_.bxr_getPartsName(r);
    found = found || (n && std::string(n) == "NEW-PART");
  }
  EXPECT_TRUE(found);
}

}  // namespace
