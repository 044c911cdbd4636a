// What making a grid costs the process: the language resource library is
// loaded once while grids live, the language fonts are made once
// per height and character set and shared by every grid, and the last grid
// to go deletes them. Read through the module's counting seam, so the grid
// is linked in.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "bxrgrid/bxrgrid.h"
#include "grid_internal.h"
#include "kr_win_harness.h"

namespace {

bool ResourceLibraryLoaded() {
  return GetModuleHandleA("krresjp.dll") != nullptr || GetModuleHandleA("krrescn.dll") != nullptr;
}

// The font of an in-place editor, made for the asking if no cell has
// needed it yet.
HFONT FontOf(HWND grid, int id) {
  if (GridWindow* gw = GridFromWindow(grid)) GridMakeEditor(gw, id);
  return reinterpret_cast<HFONT>(SendMessageA(GetDlgItem(grid, id), WM_GETFONT, 0, 0));
}

// A grid made as the browser's data list makes it: created, then rebuilt
// with its lines, which are as high as the first grid's.
HWND MakeGrid(HWND parent, int lang) {
  HWND grid = bxrCreateGrid(parent, lang);
  if (!grid) return nullptr;
  const int height = bxrGetRowHeight(grid, 0);
  EXPECT_GT(height, 0);
  EXPECT_EQ(bxrSetNewGrid(grid, 0, 3, 1, 0, 1, 0, 0, lang), 1);
  for (int line = 0; line < 3; ++line) EXPECT_EQ(bxrGetRowHeight(grid, line), height) << line;
  return grid;
}

// The library is the instance of the grids' dialogs: held while any grid
// lives, loaded once for all of them, freed when the last grid goes.
TEST(GridMaking, ResourceLibraryIsLoadedOnceAndHeldWhileGridsLive) {
  krtest::ParentRecorder parent;
  const int loads = GridMakeCountsForTesting().res_loads;
  ASSERT_FALSE(ResourceLibraryLoaded());
  HWND lasting = MakeGrid(parent.hwnd(), 1041);  // as the browser's data list
  ASSERT_NE(lasting, nullptr);
  for (int lang : {1041, 2052, 0}) {
    SCOPED_TRACE(lang);
    HWND first = MakeGrid(parent.hwnd(), lang);
    ASSERT_NE(first, nullptr);
    HWND second = MakeGrid(parent.hwnd(), lang);
    ASSERT_NE(second, nullptr);
    bxrDeleteGrid(first);
    EXPECT_TRUE(ResourceLibraryLoaded());
    bxrDeleteGrid(second);
  }
  EXPECT_EQ(GridMakeCountsForTesting().res_loads - loads, 1);
  bxrDeleteGrid(lasting);
  EXPECT_FALSE(ResourceLibraryLoaded());
  // Alone, a grid keeps its library from creation to destruction.
  HWND alone = MakeGrid(parent.hwnd(), 1041);
  ASSERT_NE(alone, nullptr);
  EXPECT_TRUE(ResourceLibraryLoaded());
  bxrDeleteGrid(alone);
  EXPECT_FALSE(ResourceLibraryLoaded());
  EXPECT_EQ(GridMakeCountsForTesting().res_loads - loads, 2);
}

// Every grid of a language shares one font per height: the painter's, the
// editors' and the tips'. The grid's own tip takes the system language
// (Japanese under the test runner), so a Chinese grid needs a second font.
// A grid makes its painter once; a rebuild in another language makes one.
TEST(GridMaking, FontsAreMadeOncePerLanguageAndGoWithTheLastGrid) {
  struct Case {
    int lang;
    int fonts;         // distinct fonts the grids of this language need
    int other;         // the language one grid is rebuilt in for a while
    int other_fonts;   // fonts that rebuild adds
  };
  for (const Case& c : std::vector<Case>{{1041, 1, 2052, 1}, {2052, 2, 1041, 0}}) {
    SCOPED_TRACE(c.lang);
    krtest::ParentRecorder parent;
    const GridMakeCounts start = GridMakeCountsForTesting();
    const int painters = GridPaintersMadeForTesting();
    ASSERT_EQ(start.fonts_live, 0);
    std::vector<HWND> grids;
    for (int i = 0; i < 3; ++i) {
      grids.push_back(MakeGrid(parent.hwnd(), c.lang));
      ASSERT_NE(grids.back(), nullptr);
    }
    GridMakeCounts made = GridMakeCountsForTesting();
    EXPECT_EQ(made.fonts_made - start.fonts_made, c.fonts);
    EXPECT_EQ(made.fonts_live, c.fonts);
    EXPECT_EQ(GridPaintersMadeForTesting() - painters, 3);
    const HFONT edit = FontOf(grids[0], KRRES_C_GRID_EDIT);
    ASSERT_NE(edit, nullptr);
    for (HWND g : grids) {
      EXPECT_EQ(FontOf(g, KRRES_C_GRID_EDIT), edit);
      EXPECT_EQ(FontOf(g, KRRES_C_GRID_COMBO), edit);
      EXPECT_EQ(FontOf(g, KRRES_C_GRID_DROPLIST), edit);
    }
    // A rebuild in the other language takes its font; back in the first,
    // the grid has the shared font again.
    ASSERT_EQ(bxrSetNewGrid(grids[1], 0, 2, 2, 1, 1, 0, 0, c.other), 1);
    EXPECT_NE(FontOf(grids[1], KRRES_C_GRID_EDIT), edit);
    ASSERT_EQ(bxrSetNewGrid(grids[1], 0, 2, 2, 1, 1, 0, 0, c.lang), 1);
    EXPECT_EQ(FontOf(grids[1], KRRES_C_GRID_EDIT), edit);
    EXPECT_EQ(GridMakeCountsForTesting().fonts_made - start.fonts_made, c.fonts + c.other_fonts);
    EXPECT_EQ(GridPaintersMadeForTesting() - painters, 5);
    // Only the last grid to go deletes the fonts.
    for (size_t i = 0; i < grids.size(); ++i) {
      EXPECT_EQ(GetObjectType(edit), static_cast<DWORD>(OBJ_FONT)) << i;
      bxrDeleteGrid(grids[i]);
    }
    made = GridMakeCountsForTesting();
    EXPECT_EQ(made.fonts_live, 0);
    EXPECT_EQ(GetObjectType(edit), 0u);
  }
}

}  // namespace

namespace {

// The grid keeps the handles of its focus holder and of the editors it
// made: an editor destroyed is neither given out nor kept from being made
// again.
TEST(GridRecords, ChildLookupFollowsTheGridsControls) {
  krtest::ParentRecorder parent;
  HWND grid = bxrCreateGrid(parent.hwnd(), 1041);
  ASSERT_NE(grid, nullptr);
  GridWindow* gw = GridFromWindow(grid);
  ASSERT_NE(gw, nullptr);
  EXPECT_NE(GridChild(gw, GRID_ID_FOCUS), nullptr);
  EXPECT_EQ(GridChild(gw, GRID_ID_FOCUS), GetDlgItem(grid, GRID_ID_FOCUS));
  for (int id : {GRID_ID_EDIT, GRID_ID_DROPLIST, GRID_ID_COMBO}) {
    HWND made = GridMakeEditor(gw, id);
    ASSERT_NE(made, nullptr) << id;
    EXPECT_EQ(GridChild(gw, id), made) << id;
    EXPECT_EQ(GetDlgItem(grid, id), made) << id;
    DestroyWindow(made);
    EXPECT_EQ(GridChild(gw, id), nullptr) << id;
    HWND again = GridMakeEditor(gw, id);
    ASSERT_NE(again, nullptr) << id;
    EXPECT_TRUE(IsWindow(again)) << id;
    EXPECT_EQ(GridChild(gw, id), again) << id;
  }
  bxrDeleteGrid(grid);
}

// A control destroyed while subclassed leaves no record behind under its
// handle, which the next window made may be given.
TEST(GridRecords, SubclassedControlDestroyedGivesUpItsRecord) {
  krtest::ParentRecorder parent;
  HWND control = CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 10, 10, parent.hwnd(), nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(control, nullptr);
  ASSERT_EQ(GridLoadSubClass(control, control, parent.hwnd(), 0), 1);
  EXPECT_TRUE(GridIsSubClassed(control));
  DestroyWindow(control);
  EXPECT_FALSE(GridIsSubClassed(control));
}

}  // namespace
