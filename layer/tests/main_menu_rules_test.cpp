// The host menu's trimming and state rules over the in-memory menu, the user
// menu commands, the version texts and the calculator's history.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "calc_history.h"
#include "edition_rights.h"
#include "kr_port.h"
#include "main_menu_rules.h"
#include "user_menu_rules.h"
#include "version_text.h"

namespace {

using namespace krbrowser::menu;
using krbrowser::usermenu::UserMenuCmd;
// Menu items whose id is kSep are marked as separators in browser_menu, so no real command in
// these tests uses id 0. Every separator shares that id, which is why lookups by id skip
// separators.
constexpr int kSep = 0;

// Menu 131 as the language libraries hold it.
MenuModel browser_menu() {
  // Six top-level menus, in bar order: the first menu with the database commands, the editing
  // menu, a third menu, the output menu, the online menu and the help menu. The bare numbers are
  // never in any expected-removed list below, so every trim case expects them to survive.
  const std::vector<std::vector<int>> tops = {
      {kOpenDb, kDbSwitch, kSep, kRecentDb1, kRecentDb2, 24835, 24836, kRecentDb5, kSep, 40021},
      {kCatCopy, kCatCut, kCatPaste, kCatDelete, kSep, kCatNewChild, kCatNewAfter, kCatRename,
       kCatClearData, kCatUp, kCatDown, kSep, kDataEdit, kDrawEdit, kDraw3dEdit, kDrawManage, kSep,
       kCatImport, kCatExport, 40022},
      {40041, kSingleExpand, kSep, kLtColor, 40038, 40053, 40050, 40051},
      {kDxfOut, kIgesOut, kStepOut, kSep, kDxfIn},
      {kOnline, kOnlineProperty, 40023},
      {kManual, kDocuments, kInfo, kVersion}};
  MenuModel m;
  for (const auto& ids : tops) {
    Top top;
    for (int id : ids) {
      Item item;
      item.id = id;
      item.separator = id == kSep;
      // The caption is "item " plus the id, so the help test can check a kept caption such as
      // "item 40030" without the language libraries.
      item.text = "item " + std::to_string(id);
      top.items.push_back(item);
    }
    m.tops.push_back(top);
  }
  return m;
}

// Everything on: nothing is trimmed but what has no switch.
TrimInput full_edition() {
  // Every switch is turned on, and product_type, app_type and excmd3d_named are set so that the
  // "full" case removes nothing. app_code and product_code keep their defaults, so the cases that
  // set them change one value at a time.
  TrimInput in;
  in.dxf_import = in.dxf_export = in.catalog_import = in.catalog_export = true;
  in.editing = in.lib3d_present = in.view3d_allowed = in.view3d_switch = true;
  in.iges_export = in.step_export = in.online_switch = in.internet_bound = true;
  in.product_type = 0x20;
  in.app_type = 1;
  in.excmd3d_named = true;
  return in;
}

// Find searches every top-level menu and returns nullptr when no item carries the id.
bool has(const MenuModel& m, int id) { return m.Find(id) != nullptr; }

TEST(MainMenuTrim, EachSwitchRemovesItsItems) {
  // change modifies the full edition; gone lists the ids the trim must remove, and every other
  // non-separator item of the original menu must still be found.
  struct Case {
    const char* name;
    void (*change)(TrimInput*);
    std::vector<int> gone;
  };
  // Some removals overlap. Turning off view3d_allowed removes IGES and STEP. A missing 3D library
  // also removes kInfo. Turning off the 3D switch removes kInfo alone. The two online items need
  // online_switch, internet_bound and the 0x20 bit of product_type, and any one of them missing
  // removes both. 0x220 keeps kOnline but drops kOnlineProperty. Product code 0x3000 contains the
  // 0x1000 bit yet keeps kLtColor, so that item is not removed by a plain test of the bit.
  const Case cases[] = {
      {"full", [](TrimInput*) {}, {}},
      {"no DXF import", [](TrimInput* in) { in->dxf_import = false; }, {kDxfIn}},
      {"no DXF export", [](TrimInput* in) { in->dxf_export = false; }, {kDxfOut}},
      {"no catalog import", [](TrimInput* in) { in->catalog_import = false; }, {kCatImport}},
      {"no catalog export", [](TrimInput* in) { in->catalog_export = false; }, {kCatExport}},
      {"no IGES", [](TrimInput* in) { in->iges_export = false; }, {kIgesOut}},
      {"no STEP", [](TrimInput* in) { in->step_export = false; }, {kStepOut}},
      {"3D not allowed", [](TrimInput* in) { in->view3d_allowed = false; }, {kIgesOut, kStepOut}},
      {"no 3D library", [](TrimInput* in) { in->lib3d_present = false; },
       {kIgesOut, kStepOut, kInfo}},
      {"3D switch off", [](TrimInput* in) { in->view3d_switch = false; }, {kInfo}},
      {"online off", [](TrimInput* in) { in->online_switch = false; },
       {kOnline, kOnlineProperty}},
      {"no internet library", [](TrimInput* in) { in->internet_bound = false; },
       {kOnline, kOnlineProperty}},
      {"no 0x20", [](TrimInput* in) { in->product_type = 0; }, {kOnline, kOnlineProperty}},
      {"0x20 and 0x200", [](TrimInput* in) { in->product_type = 0x220; }, {kOnlineProperty}},
      {"third byte 8, type 0", [](TrimInput* in) {
         // The 0x80000 part of 0x80020 removes the four editor items only together with app_type
         // 0. With app_type 1 the next case removes nothing, and app_type 0 on its own removes
         // only kCatCut.
         in->product_type = 0x80020;
         in->app_type = 0;
       },
       {kDataEdit, kDrawEdit, kDraw3dEdit, kDrawManage, kCatCut}},
      {"third byte 8, type 1", [](TrimInput* in) { in->product_type = 0x80020; }, {}},
      {"no 3D command library", [](TrimInput* in) { in->excmd3d_named = false; }, {kDraw3dEdit}},
      {"application type 0", [](TrimInput* in) { in->app_type = 0; }, {kCatCut}},
      {"code 0x10", [](TrimInput* in) { in->app_code = 0x10; }, {kOpenDb}},
      {"product code 0x1000", [](TrimInput* in) { in->product_code = 0x1000; }, {kLtColor}},
      {"product code 0x8000", [](TrimInput* in) { in->product_code = 0x8000; }, {kLtColor}},
      {"product code 0x3000", [](TrimInput* in) { in->product_code = 0x3000; }, {}},
  };
  // The untouched model supplies the ids to check. Each case trims a fresh copy, because
  // TrimMainMenu changes the model in place.
  const MenuModel original = browser_menu();
  for (const Case& c : cases) {
    TrimInput in = full_edition();
    c.change(&in);
    MenuModel m = browser_menu();
    // In these cases no top-level menu disappears, so the result is false and six menus remain.
    // The editing test below shows true when a whole menu is deleted.
    EXPECT_FALSE(TrimMainMenu(m, in)) << c.name;
    ASSERT_EQ(m.TopCount(), 6) << c.name;
    for (const Top& top : original.tops)
      for (const Item& item : top.items) {
        // Separators all carry id 0, so has() could not tell one from another.
        if (item.separator) continue;
        const bool gone = std::find(c.gone.begin(), c.gone.end(), item.id) != c.gone.end();
        EXPECT_EQ(has(m, item.id), !gone) << c.name << ": " << item.id;
      }
  }
}

// With editing off, the top-level menu that holds kDataEdit is deleted. It is found by that item
// and not by its index: here the inserted user menu has pushed it from index 1 to 2, and the bar
// goes from 7 menus back to 6 with the user menu still at index 1. kDxfIn also goes from the
// output menu, while the third menu's kSingleExpand stays.
TEST(MainMenuTrim, WithoutEditingTheEditingMenuGoesWhereverItStands) {
  TrimInput in = full_edition();
  in.editing = false;
  MenuModel m = browser_menu();
  // A user menu inserted in front of the editing menu.
  m.InsertTop(1, 100, 0, "Tools");
  ASSERT_TRUE(TrimMainMenu(m, in));
  ASSERT_EQ(m.TopCount(), 6);
  EXPECT_EQ(m.tops[1].id, 100);
  for (int id : {kDataEdit, kCatCopy, kCatImport, kDxfIn}) EXPECT_FALSE(has(m, id)) << id;
  EXPECT_TRUE(has(m, kSingleExpand));
  // With the data editor item already gone, no menu is deleted.
  MenuModel again = browser_menu();
  // Without kDataEdit no menu can be identified as the editing menu, so the count stays 6 even
  // though editing is off.
  again.Remove(kDataEdit);
  TrimMainMenu(again, in);
  EXPECT_EQ(again.TopCount(), 6);
}

// A top-level menu that the trimming leaves with nothing but separators goes
// from the bar, wherever it stands; one that keeps an item or came empty
// stays.
TEST(MainMenuTrim, MenusEmptiedByTheTrimmingGo) {
  // This clears DXF export, DXF import and the 3D library. By the first test that removes kDxfOut,
  // kDxfIn, kIgesOut and kStepOut, which is every item of the output menu, leaving only its
  // separator.
  auto no_output = [](TrimInput* in) {
    in->dxf_export = in->dxf_import = in->lib3d_present = false;
  };
  struct Case {
    const char* name;
    void (*change)(TrimInput*);
    // When true, empty menus are inserted at index 3 (just before the output menu) and at the end
    // of the bar.
    bool user_menus;  // an empty user menu in front of the output menu, one at the end
    std::vector<int> tops;  // the first item of each top-level menu left, 0 for none
  };
  // In "DXF import left" the output menu survives through kDxfIn after its separator. In "no
  // output, no editing" both the editing and the output menus go, leaving four. In the user-menu
  // case the output menu goes but the two user menus stay, because they came with no items; they
  // show as 0, giving seven entries.
  const Case cases[] = {
      {"full", [](TrimInput*) {}, false, {kOpenDb, kCatCopy, 40041, kDxfOut, kOnline, kManual}},
      {"no output", no_output, false, {kOpenDb, kCatCopy, 40041, kOnline, kManual}},
      {"DXF import left", [](TrimInput* in) { in->dxf_export = in->lib3d_present = false; }, false,
       {kOpenDb, kCatCopy, 40041, kDxfIn, kOnline, kManual}},
      {"no output, no editing",
       [](TrimInput* in) {
         in->dxf_export = in->lib3d_present = in->editing = false;
       },
       false, {kOpenDb, 40041, kOnline, kManual}},
      {"no output, empty user menus", no_output, true,
       {kOpenDb, kCatCopy, 40041, 0, kOnline, kManual, 0}},
      // The online menu keeps its catalog page item.
      {"no online", [](TrimInput* in) { in->online_switch = false; }, false,
       {kOpenDb, kCatCopy, 40041, kDxfOut, 40023, kManual}},
  };
  for (const Case& c : cases) {
    TrimInput in = full_edition();
    c.change(&in);
    MenuModel m = browser_menu();
    if (c.user_menus) {
      m.InsertTop(3, 100, 0, "Tools");
      m.InsertTop(m.TopCount(), 101, 0, "More");
    }
    TrimMainMenu(m, in);
    std::vector<int> firsts;
    for (const Top& top : m.tops) {
      // A menu left with separators only, or with nothing at all, reports 0.
      int first = 0;
      for (const Item& item : top.items)
        if (!item.separator) {
          first = item.id;
          break;
        }
      firsts.push_back(first);
    }
    EXPECT_EQ(firsts, c.tops) << c.name;
  }
}

// app_code 0x10 removes kOpenDb and the loop removes the recent entries, so the first menu becomes
// three separators in a row before 40021 and collapses to one. The separator inserted at the
// front, in place of the removed open command, is kept, giving "-i".
TEST(MainMenuTrim, DoubleSeparatorsOfTheFirstMenuCollapse) {
  MenuModel m = browser_menu();
  TrimInput in = full_edition();
  in.app_code = 0x10;
  m.Remove(kDbSwitch);
  // Recent entries gone: three separators meet.
  for (int id = kRecentDb1; id <= kRecentDb5; ++id) m.Remove(id);
  m.tops[0].items.insert(m.tops[0].items.begin(), Item{0, "", true});
  TrimMainMenu(m, in);
  std::string shape;
  for (const Item& item : m.tops[0].items) shape += item.separator ? "-" : "i";
  EXPECT_EQ(shape, "-i");  // a first separator stays
  MenuModel tail;
  tail.tops.resize(1);
  // The pattern i - - - i - - collapses every run of separators to one and keeps the trailing
  // separator, giving "i-i-".
  for (bool sep : {false, true, true, true, false, true, true})
    tail.tops[0].items.push_back(Item{sep ? 0 : 1, "", sep});
  DeleteDoubleSeparators(tail, 0);
  shape.clear();
  for (const Item& item : tail.tops[0].items) shape += item.separator ? "-" : "i";
  EXPECT_EQ(shape, "i-i-");
  // An index past the last menu must be ignored without touching the model.
  DeleteDoubleSeparators(tail, 5);  // no such menu
}

// SetHelpItems removes help items and stores their captions in keep; called again with the flags
// on, it rebuilds them from those captions. The second call puts kManual and then kDocuments just
// before kVersion, so kInfo, which stood after them, comes first. With both flags off only kInfo
// and kVersion remain, and the documents caption is saved.
TEST(MainMenuHelp, ItemsComeBackInFrontOfTheVersionInOrder) {
  MenuModel m = browser_menu();
  HelpCaptions keep;
  SetHelpItems(m, &keep, false, true);
  EXPECT_FALSE(has(m, kManual));
  EXPECT_EQ(keep.manual, "item 40030");
  SetHelpItems(m, &keep, true, true);
  std::vector<int> order;
  for (const Item& item : m.tops[5].items) order.push_back(item.id);
  EXPECT_EQ(order, (std::vector<int>{kInfo, kManual, kDocuments, kVersion}));
  EXPECT_EQ(m.Find(kManual)->text, "item 40030");
  SetHelpItems(m, &keep, false, false);
  EXPECT_EQ(m.tops[5].items.size(), 2u);
  EXPECT_EQ(keep.documents, "item 40031");
}

// Flattens the id/state pairs; if an id appeared twice, the later state would win.
std::map<int, int> as_map(const StateResult& r) {
  std::map<int, int> out;
  for (const auto& [id, state] : r.states) out[id] = state;
  return out;
}

// status 1 is the online branch: user_online is true, help is 1, and kOnline is checked. Without
// online_edit_right the catalog editing items and both edit states are grayed. kRecentDb1 is
// checked and grayed while kRecentDb5 is only grayed.
TEST(MainMenuStates, OnlineFollowsTheEditRight) {
  StateInput in;
  in.status = 1;
  in.selected = in.selected_data = true;
  in.has_rows = true;
  in.prev_sibling = true;
  StateResult r = MainMenuStates(in);
  std::map<int, int> s = as_map(r);
  EXPECT_EQ(s[kOnline], kChecked);
  EXPECT_EQ(s[kCatDelete], kGrayed);
  EXPECT_EQ(s[kCatCopy], kGrayed);
  EXPECT_EQ(s[kRecentDb1], kCheckedGrayed);
  EXPECT_EQ(s[kRecentDb5], kGrayed);
  EXPECT_EQ(s[kOpenDb], kGrayed);
  EXPECT_EQ(s[kDbSwitch], kEnabled);
  EXPECT_EQ(r.edit_a, kGrayed);
  EXPECT_EQ(r.edit_b, kGrayed);
  EXPECT_EQ(r.user_state, kGrayed);
  EXPECT_TRUE(r.user_online);
  EXPECT_EQ(r.help, 1);

  // With the edit right, delete, clear data and up are enabled (prev_sibling is set). down, paste
  // and new-after stay grayed because next_sibling and pasteable are false, and new-child is
  // grayed as well.
  in.online_edit_right = true;
  s = as_map(MainMenuStates(in));
  EXPECT_EQ(s[kCatDelete], kEnabled);
  EXPECT_EQ(s[kCatClearData], kEnabled);
  EXPECT_EQ(s[kCatNewChild], kGrayed);
  EXPECT_EQ(s[kCatUp], kEnabled);
  EXPECT_EQ(s[kCatDown], kGrayed);
  EXPECT_EQ(s[kCatPaste], kGrayed);
  EXPECT_EQ(s[kCatNewAfter], kGrayed);
  // Copy with a third byte of 8 needs no edit right.
  in.online_edit_right = false;
  in.product_type = 0x080000;
  EXPECT_EQ(as_map(MainMenuStates(in))[kCatCopy], kEnabled);
  // A status other than 0 and 1 changes only the single-expand item.
  in.status = 2;
  in.single_expand = true;
  r = MainMenuStates(in);
  ASSERT_EQ(r.states.size(), 1u);
  EXPECT_EQ(r.states[0], std::make_pair(static_cast<int>(kSingleExpand), kChecked));
  EXPECT_EQ(r.help, -1);
}

TEST(MainMenuStates, OfflineBranches) {
  // want lists only the ids a case checks, and each must be present in the result. user_state and
  // edit are the expected user-menu state and edit_a. Every case here is offline, so user_online
  // must be false and help 0.
  struct Case {
    const char* name;
    StateInput in;
    std::map<int, int> want;
    int user_state;
    int edit;
  };
  // With all fields at their defaults, db_status 0 checks kRecentDb1 and leaves kDbSwitch enabled.
  // user_db instead checks kDbSwitch and enables kCatNewAfter.
  StateInput nothing;  // no catalog database, nothing selected
  StateInput locked;
  locked.catalog_exists = true;
  locked.selected = locked.selected_data = true;
  // Each input builds on the previous one. missing_file adds catalog editing, something to paste
  // and a next sibling. with_file adds the data file, which swaps the states of clear-data (needs
  // the file) and new-child (needs it absent).
  StateInput missing_file = locked;
  missing_file.catalog_edit = true;
  missing_file.pasteable = true;
  missing_file.next_sibling = true;
  StateInput with_file = missing_file;
  with_file.data_file_exists = true;
  StateInput code10;
  // app_code 0x10 grays the database switch, the open command, catalog export and DXF output,
  // enables kOnline, and reports edit_a as -1.
  code10.app_code = 0x10;
  StateInput user_db;
  user_db.db_status = 1;
  const Case cases[] = {
      {"nothing selected, type 0, status 0", nothing,
       {{kCatNewAfter, kGrayed}, {kCatCopy, kGrayed}, {kCatPaste, kGrayed}, {kDbSwitch, kEnabled},
        {kRecentDb1, kChecked}},
       kGrayed, kEnabled},
      {"user database", user_db, {{kCatNewAfter, kEnabled}, {kDbSwitch, kChecked}}, kGrayed,
       kEnabled},
      {"catalog editing not allowed", locked,
       {{kCatNewAfter, kGrayed}, {kCatCopy, kEnabled}, {kCatDelete, kGrayed}, {kCatUp, kGrayed}},
       kGrayed, kEnabled},
      {"data file missing", missing_file,
       {{kCatClearData, kGrayed}, {kCatNewChild, kEnabled}, {kCatDelete, kEnabled},
        {kCatPaste, kEnabled}, {kCatUp, kGrayed}, {kCatDown, kEnabled}, {kCatCut, kEnabled}},
       kEnabled, kEnabled},
      {"data file there", with_file, {{kCatClearData, kEnabled}, {kCatNewChild, kGrayed}},
       kEnabled, kEnabled},
      {"code 0x10", code10,
       {{kDbSwitch, kGrayed}, {kOpenDb, kGrayed}, {kCatExport, kGrayed}, {kDxfOut, kGrayed},
        {kOnline, kEnabled}},
       kGrayed, -1},
  };
  for (const Case& c : cases) {
    const StateResult r = MainMenuStates(c.in);
    const std::map<int, int> s = as_map(r);
    for (const auto& [id, state] : c.want) {
      ASSERT_TRUE(s.count(id)) << c.name << ": " << id;
      EXPECT_EQ(s.at(id), state) << c.name << ": " << id;
    }
    EXPECT_EQ(r.user_state, c.user_state) << c.name;
    EXPECT_FALSE(r.user_online) << c.name;
    EXPECT_EQ(r.edit_a, c.edit) << c.name;
    EXPECT_EQ(r.help, 0) << c.name;
  }
  // Under code 0x10 kCatNewAfter gets no entry at all, so its menu state is left as it was rather
  // than grayed.
  EXPECT_EQ(as_map(MainMenuStates(code10)).count(kCatNewAfter), 0u);
}

TEST(MainMenuStates, EditorItems) {
  EditInput in;
  // With every input false, every item returned is grayed whatever the two passed-in states are.
  for (const auto& [id, state] : EditMenuStates(in, 0, 0)) EXPECT_EQ(state, kGrayed) << id;
  in.editable_data = true;
  // With editable data, kCatImport takes the third argument (3 here) and kDataEdit the second (0).
  // kDrawEdit stays grayed until data is loaded and a drawing view exists. kDraw3dEdit further
  // needs excmd3d_named.
  auto s = EditMenuStates(in, 0, 3);
  std::map<int, int> m(s.begin(), s.end());
  EXPECT_EQ(m[kCatImport], 3);
  EXPECT_EQ(m[kDataEdit], 0);
  EXPECT_EQ(m[kDrawEdit], kGrayed);
  in.data_loaded = in.has_draw_view = true;
  s = EditMenuStates(in, 0, 0);
  m = std::map<int, int>(s.begin(), s.end());
  EXPECT_EQ(m[kDrawEdit], 0);
  EXPECT_EQ(m[kDraw3dEdit], kGrayed);
  in.excmd3d_named = true;
  s = EditMenuStates(in, 0, 0);
  m = std::map<int, int>(s.begin(), s.end());
  EXPECT_EQ(m[kDraw3dEdit], 0);
}

TEST(UserMenuCmds, ParsedFieldByField) {
  // Fields are split on ";" as id, menu_pos, item_pos, kind, an unchecked fifth field, flags,
  // title, path and func.
  const UserMenuCmd c = krbrowser::usermenu::ParseUserMenuCmd("101;2;0;1;0;4;Run;tool.dll;RunTool");
  EXPECT_EQ(c.id, 101);
  EXPECT_EQ(c.menu_pos, 2);
  EXPECT_EQ(c.kind, 1);
  EXPECT_EQ(c.flags, 4);
  EXPECT_EQ(c.title, "Run");
  EXPECT_EQ(c.path, "tool.dll");
  EXPECT_EQ(c.func, "RunTool");
  // A short value leaves the missing fields at 0 or empty. The non-numeric "x" in item_pos also
  // parses as 0.
  const UserMenuCmd shortv = krbrowser::usermenu::ParseUserMenuCmd("7;-1;x");
  EXPECT_EQ(shortv.menu_pos, -1);
  EXPECT_EQ(shortv.item_pos, 0);
  EXPECT_EQ(shortv.title, "");
  EXPECT_EQ(shortv.func, "");
  // A ";" as second byte of a double-byte character does not separate
  // (code page 932 "\x83;" stands for no real letter, but shows the rule);
  // fields past the ninth are ignored.
  const int codepage = kr_get_mbcp();
  kr_set_mbcp(932);
  const UserMenuCmd dbcs =
      krbrowser::usermenu::ParseUserMenuCmd("5;0;0;1;0;0;\x83;A;p.dll;F;extra");
  kr_set_mbcp(codepage);
  EXPECT_EQ(dbcs.title, "\x83;A");
  EXPECT_EQ(dbcs.func, "F");
  const UserMenuCmd longv =
      krbrowser::usermenu::ParseUserMenuCmd("5;0;0;1;0;0;" + std::string(300, 'T'));
  EXPECT_EQ(longv.title.size(), 255u);
}

TEST(UserMenuCmds, ReadingStopsAtTheFirstMissingKey) {
  // Key 3 is missing, so reading stops there and key 4 is never asked for. The first row has an
  // empty item_pos field and still counts.
  const std::map<int, std::string> ini = {{1, "100;2;;0;0;0;Tools"},
                                          {2, "101;2;0;1;0;4;Run;tool.dll;RunTool"},
                                          {4, "102;1;0;1;0;0;Lost"}};
  // The callback receives the key number and returns an empty string for a missing key, which ends
  // the table.
  const auto table = krbrowser::usermenu::ReadUserMenuCmds([&](int key) {
    auto it = ini.find(key);
    return it == ini.end() ? std::string() : it->second;
  });
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[1].id, 101);
}

TEST(UserMenuCmds, InsertedAtLoweredPositionsAndHiddenByFlag1) {
  MenuModel m = browser_menu();
  // Rows of kind 0 become top-level menus and rows of kind 1 become commands placed in the menu at
  // menu_pos. 101 goes into the new menu 100 and is grayed by flag 4. 102 asks for position 99,
  // which is lowered to 6, the count before any insertion; with 100 already at index 2 it lands
  // just before the help menu. 103 is hidden by flag 1 under application type 0, and 104 with
  // menu_pos -1 is left out.
  std::vector<UserMenuCmd> table = {
      krbrowser::usermenu::ParseUserMenuCmd("100;2;;0;0;0;Tools"),
      krbrowser::usermenu::ParseUserMenuCmd("101;2;0;1;0;4;Run;tool.dll;RunTool"),
      krbrowser::usermenu::ParseUserMenuCmd("102;99;;0;0;0;Far"),
      krbrowser::usermenu::ParseUserMenuCmd("103;1;0;1;0;1;Type1;a.dll;F"),
      krbrowser::usermenu::ParseUserMenuCmd("104;-1;0;1;0;0;None;b.dll;F"),
      krbrowser::usermenu::ParseUserMenuCmd("105;99;0;1;0;0;NoMenu;c.dll;F")};
  krbrowser::usermenu::InsertUserMenuCmds(m, &table, 0);
  // Six menus plus 100 and 102.
  ASSERT_EQ(m.TopCount(), 8);
  EXPECT_EQ(m.tops[2].id, 100);
  ASSERT_EQ(m.tops[2].items.size(), 1u);
  EXPECT_EQ(m.tops[2].items[0].id, 101);
  EXPECT_EQ(m.tops[2].items[0].state, kGrayed);
  EXPECT_EQ(table[2].menu_pos, 6);  // lowered to the count at the start
  EXPECT_EQ(m.tops[6].id, 102);
  EXPECT_FALSE(has(m, 103));
  EXPECT_FALSE(has(m, 104));
  // 105 also asked for 99 and was lowered to 6, where menu 102 now stands, so the command is
  // placed in that new menu.
  EXPECT_EQ(table[5].menu_pos, 6);  // lands in the new empty menu
  EXPECT_TRUE(has(m, 105));
  EXPECT_FALSE(krbrowser::usermenu::Visible(table[3], 0));
  EXPECT_TRUE(krbrowser::usermenu::Visible(table[3], 1));
}

TEST(UserMenuCmds, StatesByPathAndFlags) {
  struct Case {
    const char* value;
    int edit_state;
    bool online, loaded;
    int want;
    bool func_kept;
  };
  // The second argument is the edit state, then online and loaded. Link paths are enabled. A
  // program path of at least 5 bytes ending in ".exe", in any case, is enabled and loses its func,
  // so "httptool.exe" counts as a program and not a link. A bare ".exe" is too short and is
  // grayed. For a library, flags 2 is grayed offline with edit state 3 but enabled online with 0.
  // Flags 10 is enabled offline when loaded with edit state 3. Flags 0 follows the edit state
  // online and is enabled offline.
  const Case cases[] = {
      {"1;0;0;1;0;0;T;HTTPS://parts.example/;F", 3, true, false, kEnabled, true},
      {"1;0;0;1;0;0;T;MailTo:a@b;", 3, true, false, kEnabled, false},
      {"1;0;0;1;0;0;T;tools\\Run.EXE;F", 3, true, false, kEnabled, false},
      {"1;0;0;1;0;0;T;.exe;F", 3, true, false, kGrayed, true},  // shorter than 5 bytes
      {"1;0;0;1;0;4;T;a.dll;F", 3, true, false, kEnabled, true},
      {"1;0;0;1;0;2;T;a.dll;F", 3, false, true, kGrayed, true},
      {"1;0;0;1;0;2;T;a.dll;F", 0, true, false, kEnabled, true},
      {"1;0;0;1;0;10;T;a.dll;F", 3, false, true, kEnabled, true},
      {"1;0;0;1;0;10;T;a.dll;F", 0, false, false, kGrayed, true},
      {"1;0;0;1;0;0;T;a.dll;F", 0, true, false, kGrayed, true},
      {"1;0;0;1;0;0;T;a.dll;F", 3, false, false, kEnabled, true},
      {"1;0;0;1;0;0;T;httptool.exe;F", 3, true, false, kEnabled, false},
  };
  for (const Case& c : cases) {
    UserMenuCmd cmd = krbrowser::usermenu::ParseUserMenuCmd(c.value);
    EXPECT_EQ(krbrowser::usermenu::UserMenuState(&cmd, c.edit_state, c.online, c.loaded), c.want)
        << c.value << " " << c.online;
    EXPECT_EQ(!cmd.func.empty(), c.func_kept) << c.value;
  }
}

TEST(UserMenuCmds, LinksAndCommandFiles) {
  using krbrowser::usermenu::CommandFile;
  using krbrowser::usermenu::IsLinkPath;
  // A link needs the scheme followed by "//" for http and https, or "mailto:", in any case;
  // "http:x" is not one.
  EXPECT_TRUE(IsLinkPath("http://x"));
  EXPECT_TRUE(IsLinkPath("HTTPS://x"));
  EXPECT_TRUE(IsLinkPath("mailto:a@b"));
  EXPECT_FALSE(IsLinkPath("httptool.exe"));
  EXPECT_FALSE(IsLinkPath("http:x"));
  // CommandFile appends the path to the application folder. It returns "" for any ".." segment, a
  // rooted, drive-relative or drive-qualified path, an empty path, or an empty folder; ".." inside
  // a name is allowed.
  const std::string app = "C:\\Kestrel\\";
  EXPECT_EQ(CommandFile(app, "httptool.exe"), "C:\\Kestrel\\httptool.exe");
  EXPECT_EQ(CommandFile(app, "tools\\a..b.dll"), "C:\\Kestrel\\tools\\a..b.dll");
  for (const char* bad : {"..\\x.dll", "tools\\..\\..\\x.dll", "a/..", "\\x.dll", "/x.dll",
                          "D:x.dll", "C:\\x.dll", ""})
    EXPECT_EQ(CommandFile(app, bad), "") << bad;
  EXPECT_EQ(CommandFile("", "x.dll"), "");
  // The joined path may be 255 bytes long but not 256.
  EXPECT_EQ(CommandFile(app, std::string(255 - app.size(), 'a')).size(), 255u);
  EXPECT_EQ(CommandFile(app, std::string(256 - app.size(), 'a')), "");
}

TEST(VersionTexts, HostThenIniThenLayerAlone) {
  // A host name wins over the ini text, and the layer's own version follows either in parentheses
  // after two spaces; with neither, the layer version stands alone.
  EXPECT_EQ(krbrowser::VersionText("", ""), "2.19.01");
  EXPECT_EQ(krbrowser::VersionText("", "5.0"), "5.0  (2.19.01)");
  EXPECT_EQ(krbrowser::VersionText("MORVIK BXR", "5.0"), "MORVIK BXR  (2.19.01)");
  EXPECT_EQ(krbrowser::VersionBoxText("Kestrel", "X64", "2.19.01"), "Kestrel (X64)\n\n  2.19.01  ");
  // The stored interface version is cut to 1023 bytes and its length returned; nullptr clears it
  // and returns 0.
  EXPECT_EQ(krbrowser::SetHostInterfaceVersion(std::string(2000, 'v').c_str()), 1023);
  EXPECT_EQ(krbrowser::HostInterfaceVersion().size(), 1023u);
  EXPECT_EQ(krbrowser::SetHostInterfaceVersion(nullptr), 0);
  EXPECT_EQ(krbrowser::HostInterfaceVersion(), "");
}

TEST(CalcHistory, EqualMovesUpAndTwentyAreStored) {
  std::vector<std::string> h;
  // Push puts each expression at the front and keeps all of them, so 25 pushes leave 25 entries.
  for (int i = 0; i < 25; ++i) krbrowser::calc::Push(&h, "W" + std::to_string(i) + "*2");
  // "w3*2" matches "W3*2" ignoring case, so the old entry moves to the front in the new spelling
  // and the size stays 25.
  krbrowser::calc::Push(&h, "w3*2");
  ASSERT_EQ(h.size(), 25u);
  EXPECT_EQ(h[0], "w3*2");
  EXPECT_EQ(h[1], "W24*2");
  // The first 20 entries clear the keys with empty values. Then up to 20 CALCn keys follow from
  // the front of the history: w3 is CALC1, W24 is CALC2, and so down to W6 as CALC20. W5 through
  // W0 are not stored.
  const auto entries = krbrowser::calc::StoreEntries(h);
  ASSERT_EQ(entries.size(), 40u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(entries[static_cast<size_t>(i)].second, "");
  EXPECT_EQ(entries[20], std::make_pair(std::string("CALC1"), std::string("w3*2")));
  EXPECT_EQ(entries[39].first, "CALC20");
  EXPECT_EQ(entries[39].second, "W6*2");
  // An empty entry is skipped; an empty history only clears.
  const auto gaps = krbrowser::calc::StoreEntries({"a", "", "b"});
  ASSERT_EQ(gaps.size(), 22u);
  EXPECT_EQ(gaps[21].first, "CALC3");
  EXPECT_EQ(krbrowser::calc::StoreEntries({}).size(), 20u);
  // Results are printed with six decimals, like printf's "%f".
  EXPECT_EQ(krbrowser::calc::FormatResult(2.5), "2.500000");
  EXPECT_EQ(krbrowser::calc::FormatResult(12), "12.000000");
}

#ifdef KR_APP_INI
// One key of the main ini that tools/app-folder.sh writes for run.sh and the
// journey tests ("" when missing).
std::string app_ini(const std::string& section, const std::string& key) {
  // The file is read in binary, so Windows line ends keep their "\r", which is stripped from each
  // line below.
  FILE* f = std::fopen(KR_APP_INI, "rb");
  if (!f) return "";
  std::string text;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  std::fclose(f);
  std::string current;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A line starting with "[" sets the current section to the text up to "]". A key matches only
    // as an exact "key=" prefix with no spaces trimmed, and the first match in the section wins.
    if (!line.empty() && line[0] == '[') current = line.substr(1, line.find(']') - 1);
    else if (current == section && line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return "";
}

// The edition run.sh starts the standalone program in (application type 0)
// keeps the data editor on the menu: grayed on the bundled system catalog,
// enabled on a data item of the user database, where a copied part goes.
TEST(MainMenuTrim, TheRunEditionOffersTheDataEditorThroughTheUserDatabase) {
  const std::string code_text = app_ini("SET", "APPCODE");
  ASSERT_FALSE(code_text.empty()) << KR_APP_INI;
  // Base 0 lets APPCODE be written in hex with "0x" as well as in decimal.
  const int code = static_cast<int>(std::strtol(code_text.c_str(), nullptr, 0));
  const krbrowser::EditionRights rights = krbrowser::RightsFromCode(code, nullptr);
  TrimInput in;
  // The editing and DXF export switches need both the ini's FUNC setting of "1" and a clear bit in
  // the edition's edit rights, 0x1 and 0x2 respectively.
  in.editing = app_ini("FUNC", "EDIT") == "1" && !(rights.edit & 0x1);
  in.dxf_export = app_ini("FUNC", "DXF_EX") == "1" && !(rights.edit & 0x2);
  in.product_type = code;
  in.app_code = in.product_code = code;
  in.app_type = 0;  // the standalone program's
  MenuModel m = browser_menu();
  EXPECT_FALSE(TrimMainMenu(m, in));
  EXPECT_TRUE(has(m, kDataEdit));
  EXPECT_TRUE(has(m, kDrawEdit));
  EXPECT_TRUE(has(m, kDxfOut));
  EXPECT_TRUE(has(m, kDbSwitch));
  // By the OfflineBranches test, app code 0x10 would gray kDbSwitch, and with it the way into the
  // user database.
  EXPECT_FALSE(code & 0x10) << "the data-output bit grays the user database switch";

  StateInput system_db;
  system_db.app_code = code;
  system_db.product_type = code;
  system_db.catalog_exists = system_db.selected = system_db.selected_data = true;
  StateInput user_db = system_db;
  user_db.db_status = 1;
  user_db.catalog_edit = true;  // the user database's own catalog
  // edit_a comes out enabled for both databases. The data editor is then grayed on the system
  // catalog, where catalog_edit is false, and enabled on the user database, through EditMenuStates
  // fed with that edit_a.
  for (const StateInput& s : {system_db, user_db}) {
    const StateResult r = MainMenuStates(s);
    EXPECT_EQ(r.edit_a, kEnabled);
    EditInput e;
    e.editable_data = s.catalog_edit;
    const auto states = EditMenuStates(e, r.edit_a, r.edit_b);
    const auto edit = std::find(states.begin(), states.end(),
                                std::make_pair(static_cast<int>(kDataEdit),
                                               s.catalog_edit ? kEnabled : kGrayed));
    EXPECT_NE(edit, states.end()) << "database status " << s.db_status;
  }
}
#endif

}  // namespace
