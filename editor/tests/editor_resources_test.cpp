// The editor's identifiers in both language resource libraries: every string
// with the printf conversions its callers pass, the data edit window's menu
// (every command, the popup as its second submenu), its accelerators and
// the twenty toolbar images.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kr_safe_format.h"
#include "krres_ids.h"

namespace {

// One editor string: its name for messages, its resource id, and the conversion kinds its callers
// pass, in the form kr_format_kinds writes.
struct StringId {
  const char* name;
  int id;
  const char* kinds;
};
// Expanding KRRES_STRINGS_EDITOR with a row macro gives one row per listed string, so every listed
// string is checked.
const StringId kStrings[] = {
#define KRRES_TABLE_ROW(name, num, kinds) {#name, num, kinds},
    KRRES_STRINGS_EDITOR(KRRES_TABLE_ROW)
#undef KRRES_TABLE_ROW
};

// A buffer length of 0 makes LoadStringW return a read-only pointer to the resource text and its
// length. Non-ASCII characters become 'x', so only ASCII conversions reach kr_format_kinds.
// present is false for a missing or empty string.
std::string kinds_of(HMODULE lib, int id, bool* present, bool* clean) {
  const wchar_t* p = nullptr;
  const int n = LoadStringW(lib, static_cast<UINT>(id), reinterpret_cast<wchar_t*>(&p), 0);
  *present = n > 0;
  std::string ascii;
  for (int i = 0; i < n; ++i) ascii += p[i] < 0x80 ? static_cast<char>(p[i]) : 'x';
  char kinds[32] = {};
  *clean = kr_format_kinds(ascii.c_str(), kinds, sizeof kinds);
  return kinds;
}

// Depth first through submenus. Separators give 0, and GetMenuItemID gives -1 for submenu items,
// so both are skipped.
void collect_commands(HMENU menu, std::set<int>* ids) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (HMENU sub = GetSubMenu(menu, i))
      collect_commands(sub, ids);
    else if (const UINT id = GetMenuItemID(menu, i); id != 0 && id != static_cast<UINT>(-1))
      ids->insert(static_cast<int>(id));
  }
}

class EditorResources : public ::testing::TestWithParam<const char*> {};

TEST_P(EditorResources, HoldTheEditorsStringsMenuAcceleratorsAndImages) {
  // Loaded as a data file, so the library's code is never run.
  HMODULE lib = LoadLibraryExA(GetParam(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(lib, nullptr);
  for (const StringId& s : kStrings) {
    bool present = false, clean = false;
    EXPECT_EQ(kinds_of(lib, s.id, &present, &clean), s.kinds) << s.name;
    EXPECT_TRUE(present) << GetParam() << " lacks " << s.name;
    EXPECT_TRUE(clean) << s.name << " has a conversion never expanded";
  }
  HMENU menu = LoadMenuA(lib, MAKEINTRESOURCEA(KRRES_M_DATA_EDIT));
  ASSERT_NE(menu, nullptr);
  std::set<int> commands;
  collect_commands(menu, &commands);
  // Every id in this range counts as a command, so the menu must hold each one.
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
  // Resource type 9 is RT_ACCELERATOR.
  EXPECT_NE(FindResourceA(lib, MAKEINTRESOURCEA(KRRES_A_DATA_EDIT), MAKEINTRESOURCEA(9)), nullptr)
      << "accelerators";
  // Type 2 is RT_BITMAP, whose data begins with the BITMAPINFOHEADER. Twenty 16-pixel images side
  // by side give a width of 320 and a height of 16.
  HRSRC bitmap = FindResourceA(lib, MAKEINTRESOURCEA(KRRES_B_EDITOR_TOOLBAR), MAKEINTRESOURCEA(2));
  ASSERT_NE(bitmap, nullptr);
  const auto* info = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(lib, bitmap)));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->biWidth, 20 * 16);
  EXPECT_EQ(info->biHeight, 16);
  FreeLibrary(lib);
}

// Test names use the library name's first seven characters: krresjp and krrescn.
INSTANTIATE_TEST_SUITE_P(Languages, EditorResources, ::testing::Values("krresjp.dll", "krrescn.dll"),
                         [](const auto& info) { return std::string(info.param, 7); });

}  // namespace
