// The variable dialog's rules: the mode stored from entries, type, unit step
// and the free-input check; checks left indeterminate; what a numeric entry
// must begin with; the entry buttons by text, count and selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "var_dialog_rules.h"

namespace {

using kredit::Check;
using kredit::EntryButtons;
using kredit::EntryCheck;
using kredit::VarDialogInput;
using kredit::VarRecord;

// Mode is 2 when there are entries, or when a type 0 variable has unit steps, plus 1 for free
// input. For example, type 0 with two entries and free input On gives 2 + 1 = 3. A Mixed
// free-input check keeps the old mode whole.
TEST(VarDialogStore, ModeFromEntriesTypeUnitStepAndFreeInput) {
  struct Case {
    int type;
    Check unit_step, free_input;
    int entries;
    int old_mode, mode;
  };
  const Case cases[] = {
      {0, Check::Off, Check::Off, 0, 3, 0}, {0, Check::Off, Check::On, 0, 0, 1},
      {0, Check::Off, Check::Off, 2, 0, 2}, {0, Check::Off, Check::On, 2, 0, 3},
      {0, Check::On, Check::Off, 0, 0, 2},  {0, Check::On, Check::On, 0, 0, 3},
      {1, Check::On, Check::Off, 0, 3, 0},  // unit steps count for numbers only
      {1, Check::Off, Check::On, 1, 0, 3},  {2, Check::Off, Check::Off, 1, 0, 2},
      {0, Check::Off, Check::Mixed, 2, 1, 1},  // indeterminate: the mode stays
      {1, Check::Off, Check::Mixed, 0, 2, 2},
  };
  for (const Case& c : cases) {
    VarDialogInput in;
    in.type = c.type;
    in.unitStep = c.unit_step;
    in.freeInput = c.free_input;
    // Only the number of entries matters to the mode, so each entry is "1".
    in.entries.assign(static_cast<size_t>(c.entries), "1");
    VarRecord r;
    r.mode = c.old_mode;
    std::string name = "x";
    std::vector<std::string> entries;
    kredit::StoreVarDialog(in, &r, &name, &entries);
    EXPECT_EQ(r.mode, c.mode) << "type " << c.type << " entries " << c.entries << " old "
                              << c.old_mode;
  }
}

// Mixed checks keep the stored visible and unit-step values. Limit texts are stored whole as
// expressions, with the operators cleared. While unit steps are on, no entries are stored.
TEST(VarDialogStore, FieldsLimitsUnitStepAndIndeterminateChecks) {
  VarRecord r;
  r.visible = 1;
  r.unitStepMode = 1;
  r.stepText = "0.5";
  r.minOperator = ">";
  r.maxOperator = "<";
  r.type = 1;
  std::string name = "old";
  std::vector<std::string> entries = {"stale"};

  VarDialogInput in;
  in.title = "T";
  in.calcFunc = "W1*2";
  in.prefix = "M";
  in.unitFormat = "0.1";
  in.minText = ">0";
  in.maxText = "<=W2";
  in.visible = Check::Mixed;
  in.unitStep = Check::Mixed;
  in.stepText = "0.25";
  in.refer = false;
  // The second, third and fourth values become the reference parts ID, variable ID and list mode.
  in.info = {1, 7, 3, 1};
  in.entries = {"1", "2"};
  kredit::StoreVarDialog(in, &r, &name, &entries);
  EXPECT_EQ(name, "old") << "an empty name edit keeps the header text";
  EXPECT_EQ(r.type, 0);
  EXPECT_EQ(r.minExpr, ">0");
  EXPECT_EQ(r.minOperator, "");
  EXPECT_EQ(r.maxExpr, "<=W2");
  EXPECT_EQ(r.maxOperator, "");
  EXPECT_EQ(r.visible, 1) << "indeterminate visible check";
  EXPECT_EQ(r.unitStepMode, 1) << "indeterminate unit-step check";
  EXPECT_EQ(r.stepText, "0.25");
  EXPECT_TRUE(entries.empty()) << "unit steps store no entries";
  EXPECT_EQ(r.referStatus, 0) << "the reference check decides the status";
  EXPECT_EQ(r.referPartsID, 7);
  EXPECT_EQ(r.referVarID, 3);
  EXPECT_EQ(r.referListMode, 1);
  EXPECT_EQ(r.title, "T");
  EXPECT_EQ(r.calcFunc, "W1*2");
  EXPECT_EQ(r.prefix, "M");
  EXPECT_EQ(r.suffix, "");
  EXPECT_EQ(r.unitFormat, "0.1");

  in.name = "new";
  // Once unit steps are off, the dialog's entries are stored again.
  in.unitStep = Check::Off;
  in.visible = Check::Off;
  in.refer = true;
  kredit::StoreVarDialog(in, &r, &name, &entries);
  EXPECT_EQ(name, "new");
  EXPECT_EQ(r.unitStepMode, 0);
  EXPECT_EQ(r.visible, 0);
  EXPECT_EQ(r.referStatus, 1);
  EXPECT_EQ(entries, (std::vector<std::string>{"1", "2"}));

  in.type = 2;  // a choice type keeps its limits untouched
  in.minText = "9";
  kredit::StoreVarDialog(in, &r, &name, &entries);
  EXPECT_EQ(r.type, 2);
  EXPECT_EQ(r.minExpr, ">0");
  EXPECT_EQ(entries.size(), 2u);
}

// Empty text is ignored and blanks alone beep. For a numeric variable the text must start, after
// any blanks, with a decimal number. Text that does not start with one beeps and is selected, and
// any text is accepted for a non-numeric variable.
TEST(VarDialogEntries, WhatTheEntryEditMayAdd) {
  struct Case {
    const char* text;
    bool numeric;
    EntryCheck check;
  };
  const Case cases[] = {
      {"", true, EntryCheck::Ignore},        {"", false, EntryCheck::Ignore},
      {"   ", false, EntryCheck::Beep},      {"  ", true, EntryCheck::Beep},
      {"abc", true, EntryCheck::SelectBeep}, {"abc", false, EntryCheck::Accept},
      {"10mm", true, EntryCheck::Accept},    {"-.5", true, EntryCheck::Accept},
      {"1e3", true, EntryCheck::Accept},     {" 2", true, EntryCheck::Accept},
      {"0x10", true, EntryCheck::Accept},    // the number 0 followed by text
      {"inf", true, EntryCheck::SelectBeep}, {"nan", true, EntryCheck::SelectBeep},
      {".", true, EntryCheck::SelectBeep},   {"+", true, EntryCheck::SelectBeep},
      {"M8", true, EntryCheck::SelectBeep},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kredit::CheckEntry(c.text, c.numeric), c.check)
        << "'" << c.text << "' numeric " << c.numeric;
}

// Empty edit text disables every button but clear and sort. Clear needs at least 1 entry and sort
// at least 2. Up, down, delete and change need a selection. For example, with 3 entries and entry
// 2 selected, up is on and down is off.
TEST(VarDialogEntries, ButtonsByTextCountAndSelection) {
  struct Case {
    bool empty;
    int count, selected;
    EntryButtons b;  // up, down, delete, add, change, clear, sort
  };
  const Case cases[] = {
      {true, 0, -1, {false, false, false, false, false, false, false}},
      {true, 3, 1, {false, false, false, false, false, true, true}},
      {false, 0, -1, {false, false, false, true, false, false, false}},
      {false, 1, -1, {false, false, false, true, false, true, false}},
      {false, 1, 0, {false, false, true, true, true, true, false}},
      {false, 3, -1, {false, false, false, true, false, true, true}},
      {false, 3, 0, {false, true, true, true, true, true, true}},
      {false, 3, 1, {true, true, true, true, true, true, true}},
      {false, 3, 2, {true, false, true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    const EntryButtons b = kredit::EntryButtonState(c.empty, c.count, c.selected);
    EXPECT_TRUE(b == c.b) << "empty " << c.empty << " count " << c.count << " selected "
                          << c.selected << ": up " << b.up << " down " << b.down << " del "
                          << b.del << " add " << b.add << " change " << b.change << " clear "
                          << b.clear << " sort " << b.sort;
  }
}

}  // namespace
