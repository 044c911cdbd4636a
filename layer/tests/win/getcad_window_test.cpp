// The get-CAD-data window over the browser showing the sample bolt, with the
// stand-in editor logging the saves: the box and the panel's layout, the
// name edit and the insert box, the view lists of replacing and inserting,
// one message and an open panel without the editor, the retry question,
// a part without rows, no ticked view, mode 30 for later views, and the
// panel kept after 1008 until the browser exits.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bxrbase/facade.h"
#include "catalog_browser_fixture.h"
#include "draw_view.h"
#include "getcad_window.h"
#include "kr_test_util.h"
#include "kr_win_harness.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "lib_links.h"
#include "main_dialog.h"

namespace {

using krtest::DialogDriver;



// GetWindowRect gives screen coordinates; MapWindowPoints with a count of 2 treats the RECT as its
// two corner points and moves both into the parent's client coordinates, so positions compare with
// the layout the panel computes.
RECT in_parent(HWND w) {
  RECT r = {};
  GetWindowRect(w, &r);
  MapWindowPoints(nullptr, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
  return r;
}
// Formats as "x,y,w,h" so a whole layout compares as strings and a mismatch prints readably; a
// control at left 10, top 20, right 70, bottom 43 gives "10,20,60,23".
std::string place(HWND w) {
  const RECT r = in_parent(w);
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right - r.left) +
         "," + std::to_string(r.bottom - r.top);
}
// Builds the expected string in the same "x,y,w,h" form as the window overload.
std::string place(int x, int y, int w, int h) {
  return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," + std::to_string(h);
}

// The panel inside a run of the box.
HWND panel_of(HWND box) {
  // Only direct children are walked; the first one that owns a control with the first view
  // button's ID is taken as the panel, otherwise null.
  for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (GetDlgItem(c, KRRES_C_GETCAD_VIEW_0)) return c;
  return nullptr;
}
// Runs an action once on the get-CAD-data box and its panel, from inside the
// box's modal loop.
class BoxDriver {
 public:
  // Members initialise in declaration order, so act_ is set before later_ captures this. Posting
  // at once means the driver must be built before the call that shows the box, or Run finds
  // nothing.
  explicit BoxDriver(std::function<void(HWND, HWND)> act)
      : act_(std::move(act)), later_([this] { Run(); }) {
    later_.Post();
  }
  // Tests expect 1 to prove the action ran; it stays 0 if Run found no box.
  int seen() const { return seen_; }

 private:
  // The thread's first top window that holds the panel, into *p.
  static BOOL CALLBACK find_box(HWND w, LPARAM p) {
    // Returning FALSE stops EnumThreadWindows at the first top window holding a panel; windows
    // without one continue the enumeration.
    if (!panel_of(w)) return TRUE;
    *reinterpret_cast<HWND*>(p) = w;
    return FALSE;
  }

  void Run() {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), find_box, reinterpret_cast<LPARAM>(&box));
    // No box on this thread means the action is skipped, which seen() then shows.
    if (!box) return;
    ++seen_;
    act_(box, panel_of(box));
  }
  std::function<void(HWND, HWND)> act_;
  krtest::Later later_;
  int seen_ = 0;
};
// The check state is set before the notification, and the control's handle goes in lParam as a
// real click would send, so the panel's handler reads the new state.
void tick(HWND panel, int id, bool on) {
  CheckDlgButton(panel, id, on ? BST_CHECKED : BST_UNCHECKED);
  SendMessageA(panel, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(panel, id)));
}
// Unlike tick, the check state is left unchanged and no control handle is passed.
void press(HWND panel, int id) { SendMessageA(panel, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
std::string text_of(HWND panel, int id) {
  char text[1024] = {};
  GetDlgItemTextA(panel, id, text, sizeof text);
  return text;
}

class GetCadWindow : public layertest::CatalogBrowser {
 protected:
  void SetUp() override {
    CatalogBrowser::SetUp();
    // Saved before any view is made so TearDown can put the process-wide mode back.
    creation_mode_ = krbrowser::DrawViewCreationMode();
    BxrEditLink_Free();
    SetEnvironmentVariableA("KR_FAKEEDIT_LOG", logs_.file("edit.log").c_str());
  }
  void TearDown() override {
    bxrDestroyGetCadDataWindow();
    // The panel's view made its mode the process-wide creation mode of views;
    // the views of later tests start from the mode they had before.
    {
      krtest::HostWindow parent(100, 100);
      // Only creating a view with the saved mode matters; the view is destroyed at once and the
      // parent goes at the end of the block.
      DestroyWindow(BxrCreatDrawDlgByMode(parent.hwnd(), creation_mode_));
    }
    BxrEditLink_Free();
    SetEnvironmentVariableA("KR_FAKEEDIT_LOG", nullptr);
    // Cleared so a failure result set by one test does not reach later ones.
    SetEnvironmentVariableA("KR_FAKEEDIT_RESULT", nullptr);
    CatalogBrowser::TearDown();
  }
  int creation_mode_ = 0;
  void PutEditor() {
    // FALSE lets the copy replace an existing file. Tests that skip this step run without the
    // editor.
    ASSERT_TRUE(CopyFileA((layertest::BinFolder() + "..\\standins\\bxredit\\bxredit.dll").c_str(),
                          app_.file("bxredit.dll").c_str(), FALSE));
  }
  // The browser on the sample bolt.
  void Browse() {
    ASSERT_NE(Create(host_, "4"), nullptr);
    // Every test below needs at least one data row unless it frees them itself.
    ASSERT_GT(bxr_getdata_count(), 0);
  }
  std::vector<std::string> EditLog() const { return layertest::FileLines(logs_.file("edit.log")); }
  // rfind at position 0 is a prefix test: "bxrSavePrgEleFile|a|0" matches the name
  // bxrSavePrgEleFile, but a longer name sharing the prefix does not, because of the required "|".
  std::vector<std::string> Calls(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& l : EditLog())
      if (l.rfind(name + "|", 0) == 0) out.push_back(l);
    return out;
  }

  krtest::HostWindow host_{1000, 700, [](HWND h) { BxrMoveMainDialog(h); }};
  krtest::TempDir logs_;
};

TEST_F(GetCadWindow, BoxAndPanelLayout) {
  Browse();
  std::vector<std::string> got, want;
  LONG_PTR style = 0;
  RECT box_rect = {};
  std::string title;
  BoxDriver driver(([&](HWND box, HWND panel) {
    style = GetWindowLongPtrA(box, GWL_STYLE);
    GetWindowRect(box, &box_rect);
    char text[256] = {};
    GetWindowTextA(box, text, sizeof text);
    title = text;
    RECT c = {};
    GetClientRect(panel, &c);
    // Four 80-pixel buttons with equal gaps: for a client width of 420, x is 20 and the buttons
    // sit at 20, 120, 220 and 320.
    const int w = c.right, h = c.bottom, x = std::abs(w - 320) / 5;
    const struct {
      int id, x, y, w;
    } places[] = {{KRRES_C_GETCAD_NAME_LABEL, x, h - 78, 60}, {KRRES_C_GETCAD_NAME, x + 60, h - 80, 235},
                  {KRRES_C_GETCAD_INSERT, x + 300, h - 80, 80}, {KRRES_C_GETCAD_FETCH, x, h - 43, 80},
                  {KRRES_C_GETCAD_CLEAR, 2 * x + 80, h - 43, 80}, {IDOK, 3 * x + 160, h - 43, 80},
                  {IDCANCEL, 4 * x + 240, h - 43, 80}};
    for (const auto& p : places) {
      got.push_back(place(GetDlgItem(panel, p.id)));
      want.push_back(place(p.x, p.y, p.w, 23));
    }
    // Eight 22-pixel view buttons stacked down the right edge; button 3 sits at y 66.
    for (int n = 0; n < 8; ++n) {
      got.push_back(place(GetDlgItem(panel, KRRES_C_GETCAD_VIEW_0 + n)));
      want.push_back(place(std::abs(w - 22), 22 * n, 22, 22));
    }
    // The view window is found through a property on the first view button; it fills the width
    // left of the buttons and all but the bottom 90 pixels.
    HWND view = static_cast<HWND>(GetPropA(GetDlgItem(panel, KRRES_C_GETCAD_VIEW_0), "DrawViewhWnd"));
    got.push_back(view ? place(view) : "no view");
    want.push_back(place(0, 0, w - 22, std::abs(h - 90)));
    DialogDriver::Click(panel, IDCANCEL);
  }));
  // Cancel ends the call with 6, as every cancel in these tests expects.
  EXPECT_EQ(bxrCreateGetCadDataWindow("NEW-PART"), 6);
  EXPECT_EQ(driver.seen(), 1);
  EXPECT_EQ(got, want);
  EXPECT_EQ(style & WS_THICKFRAME, 0);
  EXPECT_EQ(box_rect.right - box_rect.left, 430);
  EXPECT_EQ(box_rect.bottom - box_rect.top, 370);
  EXPECT_EQ(title, layertest::ResText(KRRES_S_GETCAD_TITLE));
}

TEST_F(GetCadWindow, NameEditFollowsTheInsertBoxAndTheBoxIsRemembered) {
  Browse();
  const std::string row_name = bxr_getPartsName(bxr_CurrentPartsIndex(1, 0));
  struct Seen {
    std::string text;
    bool enabled;
  };
  std::vector<Seen> seen;
  BoxDriver driver(([&](HWND, HWND panel) {
    HWND edit = GetDlgItem(panel, KRRES_C_GETCAD_NAME);
    auto look = [&] { seen.push_back({text_of(panel, KRRES_C_GETCAD_NAME), IsWindowEnabled(edit) != 0}); };
    look();                                        // replacing: the row's name
    tick(panel, KRRES_C_GETCAD_INSERT, true);      // inserting: the given name
    look();
    SetWindowTextA(edit, "TYPED");
    tick(panel, KRRES_C_GETCAD_INSERT, false);
    look();
    tick(panel, KRRES_C_GETCAD_INSERT, true);      // the typed name comes back
    look();
    DialogDriver::Click(panel, IDCANCEL);
  }));
  int insert = 0;
  // Starting unticked makes the first look show replacing mode whatever an earlier run stored.
  bxrWriteSettingofBinary("GETCADDT", "CADDATA_INSERT", &insert, sizeof insert);
  EXPECT_EQ(bxrCreateGetCadDataWindow("NEW-PART"), 6);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].text, row_name);
  EXPECT_FALSE(seen[0].enabled);
  EXPECT_EQ(seen[1].text, "NEW-PART");
  EXPECT_TRUE(seen[1].enabled);
  EXPECT_EQ(seen[2].text, row_name);
  EXPECT_FALSE(seen[2].enabled);
  EXPECT_EQ(seen[3].text, "TYPED");
  EXPECT_TRUE(seen[3].enabled);
  // Cancelling ended the panel with the box ticked.
  bxrReadSettingofBinary("GETCADDT", "CADDATA_INSERT", &insert, sizeof insert);
  EXPECT_EQ(insert, 1);
}

TEST_F(GetCadWindow, PartWithoutRowsForcesInserting) {
  Browse();
  // With the current data freed there is no row to replace.
  bxr_currentdb_free();
  ASSERT_EQ(bxr_getdata_count(), 0);
  int insert = 0;
  bxrWriteSettingofBinary("GETCADDT", "CADDATA_INSERT", &insert, sizeof insert);
  bool ticked = false, enabled = true;
  BoxDriver driver(([&](HWND, HWND panel) {
    ticked = IsDlgButtonChecked(panel, KRRES_C_GETCAD_INSERT) == BST_CHECKED;
    enabled = IsWindowEnabled(GetDlgItem(panel, KRRES_C_GETCAD_INSERT)) != 0;
    DialogDriver::Click(panel, IDCANCEL);
  }));
  EXPECT_EQ(bxrCreateGetCadDataWindow("X"), 6);
  EXPECT_TRUE(ticked);
  EXPECT_FALSE(enabled);
}

TEST_F(GetCadWindow, ViewListsOfReplacingAndInserting) {
  PutEditor();
  Browse();
  const int row = bxr_CurrentPartsIndex(1, 0);
  ASSERT_NE(bxr_getdata_ViewStatus(1, row), 0) << "the sample row has view 1";
  ASSERT_EQ(bxr_getdata_ViewStatus(3, row), 0);
  for (const bool insert : {false, true}) {
    // Each pass counts only its own editor calls.
    DeleteFileA(logs_.file("edit.log").c_str());
    krtest::MessageBoxCatcher boxes;
    BoxDriver driver(([&](HWND, HWND panel) {
      tick(panel, KRRES_C_GETCAD_VIEW_0 + 3, true);  // makes view 3
      tick(panel, KRRES_C_GETCAD_INSERT, insert);
      DialogDriver::Click(panel, IDOK);
    }));
    // OK with a successful save ends the call with 5.
    EXPECT_EQ(bxrCreateGetCadDataWindow("NEW-PART"), 5) << insert;
    EXPECT_TRUE(boxes.boxes().empty());
    // The views saved now are those with a view window (the stand-in saves
    // a non-null draw data); replacing adds the row's own views 0 and 1.
    const auto saves = Calls("bxrSavePrgEleFile");
    ASSERT_EQ(saves.size(), 8u);
    std::string views;
    for (int n = 0; n < 8; ++n) {
      // A save logged with a last field of "0" is taken as a view that was not saved.
      const bool saved = saves[n].substr(saves[n].rfind('|')) != "|0";
      // Example: replacing with only view 3 saved gives "013"; inserting gives "3".
      if (saved || (!insert && (n == 0 || n == 1))) views += static_cast<char>('0' + n);
    }
    EXPECT_NE(views.find('3'), std::string::npos);
    const auto resave = Calls("bxrReSaveDataFile");
    ASSERT_EQ(resave.size(), 1u);
    // ...|views|name|parts ID (the last non-zero save)|section|3D section|insert
    const std::string tail = "|" + views + "|" + (insert ? "NEW-PART" : bxr_getPartsName(row)) + "|34|";
    EXPECT_NE(resave[0].find(tail), std::string::npos) << resave[0];
    // The last nine characters are "|(null)|" and the insert flag.
    EXPECT_EQ(resave[0].substr(resave[0].size() - 9), std::string("|(null)|") + (insert ? "1" : "0"));
    // Lets messages left by this pass run before the next box opens.
    krtest::PumpMessages();
  }
}

TEST_F(GetCadWindow, WithoutTheEditorOneMessageAndThePanelStaysOpen) {
  Browse();
  krtest::MessageBoxCatcher boxes;
  size_t after_ok = 0;
  bool still_open = false;
  BoxDriver driver(([&](HWND box, HWND panel) {
    press(panel, IDOK);
    // Counted right after OK, before Cancel, to show the message comes from OK alone.
    after_ok = boxes.boxes().size();
    // Still the box's child: OK did not detach or close the panel.
    still_open = IsWindow(box) && GetParent(panel) == box;
    DialogDriver::Click(panel, IDCANCEL);
  }));
  EXPECT_EQ(bxrCreateGetCadDataWindow("NEW-PART"), 6);
  EXPECT_EQ(after_ok, 1u);
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_EQ(boxes.boxes()[0].text, layertest::ResText(KRRES_S_EDIT_LIB_MISSING));
  EXPECT_TRUE(still_open);
}

TEST_F(GetCadWindow, FailedReSaveAsksAndCancelKeepsThePanel) {
  PutEditor();
  Browse();
  SetEnvironmentVariableA("KR_FAKEEDIT_RESULT", "-1");
  // Answering the question with Cancel must keep the panel open.
  krtest::MessageBoxCatcher boxes(IDCANCEL);
  bool still_open = false;
  BoxDriver driver(([&](HWND box, HWND panel) {
    press(panel, IDOK);
    still_open = IsWindow(box) != 0;
    DialogDriver::Click(panel, IDCANCEL);
  }));
  EXPECT_EQ(bxrCreateGetCadDataWindow("NEW-PART"), 6);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, layertest::ResText(KRRES_S_GETCAD_SAVE_FAILED));
  EXPECT_TRUE(still_open);
}

TEST_F(GetCadWindow, FetchKeepsThePanelUntilTheBrowserExits) {
  Browse();
  HWND panel = nullptr;
  HWND view = nullptr;
  BoxDriver driver(([&](HWND, HWND p) {
    panel = p;
    // No view button ticked: nothing to fill.
    for (int n = 0; n < 8; ++n) CheckDlgButton(panel, KRRES_C_GETCAD_VIEW_0 + n, BST_UNCHECKED);
    view = static_cast<HWND>(GetPropA(GetDlgItem(panel, KRRES_C_GETCAD_VIEW_0), "DrawViewhWnd"));
    DialogDriver::Click(panel, KRRES_C_GETCAD_FETCH);
  }));
  // Fetch ends the call with 4 while the panel lives on, hidden.
  EXPECT_EQ(bxrCreateGetCadDataWindow("NEW-PART"), 4);
  ASSERT_TRUE(IsWindow(panel));
  EXPECT_FALSE(IsWindowVisible(panel));
  EXPECT_EQ(GetAncestor(panel, GA_PARENT), GetDesktopWindow()) << "detached from the box";
  EXPECT_EQ(bxrCreateNewDrawView(), 0);
  // Views made later take the panel's mode.
  HWND later = BxrCreatDrawDlg(host_.hwnd());
  ASSERT_NE(later, nullptr);
  // A view made after the fetch starts in mode 30, the panel's mode.
  EXPECT_EQ(bxrGetDrawFunction(later), 30);
  DestroyWindow(later);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(IsWindow(view));
  // Exiting the browser is what finally destroys the kept panel and its view.
  EXPECT_TRUE(BxrExitCmd());
  krtest::PumpMessages();
  EXPECT_FALSE(IsWindow(panel));
  EXPECT_FALSE(IsWindow(view));
}

}  // namespace
