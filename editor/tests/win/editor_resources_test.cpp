// The editor's resources in both language resource libraries (its strings
// are checked with everyone's by the layer's resource test): the data edit
// window's menu (every command, the popup as its second submenu), its
// accelerators and the twenty toolbar images; the drawing program edit
// window's menu.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "krres_ids.h"

namespace editor_resources_test {

void collect_commands(HMENU menu, std::set<int>* ids) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (HMENU sub = GetSubMenu(menu, i))
      collect_commands(sub, ids);
    else if (const UINT id = GetMenuItemID(menu, i); id != 0 && id != static_cast<UINT>(-1))
      ids->insert(static_cast<int>(id));
  }
}

void expect_commands(HMENU menu, std::initializer_list<int> ids) {
  std::set<int> commands;
  collect_commands(menu, &commands);
  for (int id : ids) EXPECT_EQ(commands.count(id), 1u) << "menu lacks command " << id;
}

class EditorResources : public ::testing::TestWithParam<const char*> {};

TEST_P(EditorResources, HoldTheMenuAcceleratorsAndImages) {
  HMODULE lib = LoadLibraryExA(GetParam(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(lib, nullptr);
  HMENU menu = LoadMenuA(lib, MAKEINTRESOURCEA(KRRES_M_DATA_EDIT));
  ASSERT_NE(menu, nullptr);
  std::set<int> commands;
  collect_commands(menu, &commands);
  for (int id = KRRES_CMD_ED_CLOSE; id <= KRRES_CMD_ED_COPY_TABLE; ++id)
    EXPECT_EQ(commands.count(id), 1u) << "menu lacks command " << id;
  for (int v = 0; v < 8; ++v) EXPECT_EQ(commands.count(KRRES_CMD_ED_VIEW_0 + v), 1u) << v;
  // The popup menu is the second submenu: the commands on rows and variables.
  std::set<int> popup;
  collect_commands(GetSubMenu(menu, 1), &popup);
  for (int id : {KRRES_CMD_ED_COPY, KRRES_CMD_ED_CUT, KRRES_CMD_ED_PASTE, KRRES_CMD_ED_DELETE,
                 KRRES_CMD_ED_INSERT_AFTER, KRRES_CMD_ED_INSERT_BEFORE, KRRES_CMD_ED_INSERT_PASTE})
    EXPECT_EQ(popup.count(id), 1u) << id;
  DestroyMenu(menu);
  EXPECT_NE(FindResourceA(lib, MAKEINTRESOURCEA(KRRES_A_DATA_EDIT), MAKEINTRESOURCEA(9)), nullptr)
      << "accelerators";
  HRSRC bitmap = FindResourceA(lib, MAKEINTRESOURCEA(KRRES_B_EDITOR_TOOLBAR), MAKEINTRESOURCEA(2));
  ASSERT_NE(bitmap, nullptr);
  const auto* info = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(lib, bitmap)));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->biWidth, 20 * 16);
  EXPECT_EQ(info->biHeight, 16);
  FreeLibrary(lib);
}

TEST_P(EditorResources, HoldTheDrawingProgramEditorsMenu) {
  HMODULE lib = LoadLibraryExA(GetParam(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(lib, nullptr);
  HMENU menu = LoadMenuA(lib, MAKEINTRESOURCEA(KRRES_M_PRG_EDIT));
  ASSERT_NE(menu, nullptr);
  expect_commands(menu, {KRRES_CMD_ED_CLOSE, KRRES_CMD_ED_SAVE, KRRES_CMD_ED_COPY, KRRES_CMD_ED_CUT,
                         KRRES_CMD_ED_PASTE, KRRES_CMD_ED_DELETE, KRRES_CMD_ED_INSERT_AFTER,
                         KRRES_CMD_ED_INSERT_BEFORE, KRRES_CMD_ED_INSERT_PASTE, KRRES_CMD_ED_FIND,
                         KRRES_CMD_ED_FIND_NEXT, KRRES_CMD_PE_RUN, KRRES_CMD_PE_STEP});
  // The popup menu is the second submenu: the commands on program lines.
  expect_commands(GetSubMenu(menu, 1),
                  {KRRES_CMD_ED_COPY, KRRES_CMD_ED_CUT, KRRES_CMD_ED_PASTE, KRRES_CMD_ED_DELETE,
                   KRRES_CMD_ED_INSERT_AFTER, KRRES_CMD_ED_INSERT_BEFORE, KRRES_CMD_ED_INSERT_PASTE});
  DestroyMenu(menu);
  FreeLibrary(lib);
}

INSTANTIATE_TEST_SUITE_P(Languages, EditorResources, ::testing::Values("krresjp.dll", "krrescn.dll"),
                         [](const auto& info) { return std::string(info.param, 7); });

}  // namespace editor_resources_test
