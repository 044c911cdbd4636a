// The start both journeys share: the standalone program started from the
// test's application folder as a first start, and the ISO 4017 bolt chosen
// in its catalog tree, its ten sizes listed.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "journey_driver.h"
#include "kr_win_harness.h"
#include "krres_ids.h"

namespace journey {

constexpr DWORD kWait = 60000;  // ms; a bound, not a pause
constexpr int kM10Row = 5;      // M3, M4, M5, M6, M8, M10, ...

class BoltJourney : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = EnvPath("KR_JOURNEY_APP");
    ASSERT_FALSE(app_.empty()) << "KR_JOURNEY_APP names no application folder";
    program_ = std::make_unique<Program>(app_, "");
    ASSERT_TRUE(program_->started()) << app_;
    main_ = program_->MainWindow();
    ASSERT_NE(main_, nullptr);
    tree_ = FindChild(main_, WC_TREEVIEWA, KRRES_C_CAT_TREE);
    ASSERT_NE(tree_, nullptr);
    bolt_ = FindTreeItem(tree_, "ISO 4017");
    ASSERT_NE(bolt_, nullptr) << "no ISO 4017 item in the catalog tree";
    ASSERT_TRUE(ClickTreeItem(tree_, bolt_));
    ASSERT_TRUE(krtest::WaitUntil([&] { return ShowsTheBolt(); }, kWait))
        << "the bolt's sizes are not listed";
  }
  void TearDown() override {
    if (main_ && IsWindow(main_)) {
      PostMessageA(main_, WM_CLOSE, 0, 0);
      EXPECT_EQ(program_->Ended(), 0);
    }
  }

  // A menu command, as the host's menu sends it; returns once it has run.
  // Another process's menu cannot be read, so the states the user sees are
  // checked by the menu rules' test of this edition (main_menu_rules_test).
  void Menu(int id) const {
    DWORD_PTR unused = 0;
    SendMessageTimeoutA(main_, WM_COMMAND, MAKEWPARAM(id, 0), 0, SMTO_NORMAL, kWait, &unused);
  }
  // The first visible dialog of the program with that control, once it
  // comes; null when none does.
  HWND WaitForDialogWith(int control) const {
    HWND found = nullptr;
    krtest::WaitUntil([&] {
      found = krtest::FindProcessWindow(program_->pid(), "#32770",
                                        [&](HWND w) { return GetDlgItem(w, control) != nullptr; });
      return found != nullptr;
    }, kWait);
    return found;
  }

  // The visible parts data list.
  HWND List() const { return FindChild(main_, WC_LISTVIEWA, KRRES_C_DATA_LIST, true); }
  bool ShowsTheBolt() const {
    const HWND list = List();
    return list && SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == 10 &&
           ListText(list, kM10Row) == "M10";
  }

  const Settings settings_;  // forgotten before the start and after the end
  std::string app_;
  std::unique_ptr<Program> program_;
  HWND main_ = nullptr;
  HWND tree_ = nullptr;
  HTREEITEM bolt_ = nullptr;
};

}  // namespace journey
