// The CAD type selector in a real combo box: filling by the stored id and
// the Dravon converter's registered name, storing, adding and removing one
// type, and the selection dialog.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cadout_fixture.h"
#include "krcad/krcad.h"
#include "krcad_state.h"
#include "krres_ids.h"
#include "bxrlayer/settings.h"

namespace {

struct Item {
  std::string text;
  int id;
  bool operator==(const Item& o) const { return text == o.text && id == o.id; }
};

std::ostream& operator<<(std::ostream& out, const Item& item) {
  return out << "{" << item.text << ", " << item.id << "}";
}

class Selector : public cadtest::CadOutTest {
 protected:
  void SetUp() override {
    CadOutTest::SetUp();
    combo_ = CreateWindowA("COMBOBOX", "", WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0, 100, 200,
                           owner(), nullptr, nullptr, nullptr);
    ASSERT_NE(combo_, nullptr);
  }
  void TearDown() override {
    DestroyWindow(combo_);
    CadOutTest::TearDown();
  }
  std::vector<Item> items() const {
    std::vector<Item> out;
    const LRESULT n = SendMessageA(combo_, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
      char text[256] = {};
      SendMessageA(combo_, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      out.push_back({text, static_cast<int>(SendMessageA(combo_, CB_GETITEMDATA, static_cast<WPARAM>(i), 0))});
    }
    return out;
  }
  int selected() const { return static_cast<int>(SendMessageA(combo_, CB_GETCURSEL, 0, 0)); }
  int selected_id() const {
    return static_cast<int>(SendMessageA(combo_, CB_GETITEMDATA, static_cast<WPARAM>(selected()), 0));
  }

  HWND combo_ = nullptr;
};

const std::vector<Item> kWithoutDravon = {{"DXF (2D)", 1},  {"AutoCAD LT", 2}, {"AutoCAD", 6},
                                          {"ZWCAD+", 203},  {"IGES (3D)", 301}, {"STEP (3D)", 302}};

TEST_F(Selector, FillSelectsTheStoredRowOrTheFirstAndMakesItCurrent) {
  const struct {
    int stored;  // 0: nothing stored
    int selected;
    int current;
  } cases[] = {
      {0, 0, 1},      // nothing stored: DXF, current stays 1
      {203, 3, 203},  // a stored row is selected
      {302, 5, 302},
      {5, 0, 1},      // in no row: nothing selected of itself, so the first
  };
  for (const auto& c : cases) {
    SendMessageA(combo_, CB_RESETCONTENT, 0, 0);
    cadtest::ClearRegistry();
    krcad::SetCurrentId(1);
    if (c.stored) cadtest::StoreCadTypeId(c.stored);
    EXPECT_EQ(KRCADSettingAddCADType(combo_), 6) << "stored " << c.stored;
    EXPECT_EQ(items(), kWithoutDravon);
    EXPECT_EQ(selected(), c.selected) << "stored " << c.stored;
    EXPECT_EQ(krcad::CurrentId(), c.current) << "stored " << c.stored;
    EXPECT_EQ(SendMessageA(combo_, CB_GETDROPPEDWIDTH, 0, 0), 150);
  }
  // Without a stored value the current id stays what it was.
  SendMessageA(combo_, CB_RESETCONTENT, 0, 0);
  cadtest::ClearRegistry();
  krcad::SetCurrentId(6);
  KRCADSettingAddCADType(combo_);
  EXPECT_EQ(selected_id(), 6);
  EXPECT_EQ(KRCADSettingAddCADType(nullptr), 0);
  EXPECT_TRUE(Started().empty()) << "no converter, no process";
}

TEST_F(Selector, DravonRowShowsTheNameItsConverterRegistered) {
  // Registered already: shown without running the converter.
  cadtest::SetUserValue("Software\\Pellam\\Kestrel", "APL01", "Dravon CAD 7");
  AddConverter();
  EXPECT_EQ(KRCADSettingAddCADType(combo_), 7);
  EXPECT_EQ(items()[3], (Item{"Dravon CAD 7", 101}));
  EXPECT_TRUE(Started().empty());
}

TEST_F(Selector, BlankNameRunsTheConvertersRegistrationOncePerFill) {
  AddConverter();
  // A run that registers nothing leaves the row out, and the next fill runs
  // it again.
  EXPECT_EQ(KRCADSettingAddCADType(combo_), 6);
  EXPECT_EQ(items(), kWithoutDravon);
  ASSERT_EQ(Started().size(), 1u);
  // Its path is quoted, however the folder is named.
  EXPECT_EQ(cadtest::SplitCommandLine(Started()[0]),
            (std::vector<std::string>{app() + "QVP2DV.EXE", "/A"}));
  EXPECT_NE(Started()[0].find("\" /A"), std::string::npos) << Started()[0];

  SetEnvironmentVariableA("KR_STANDIN_APL01", "Dravon Pro 2024");
  SendMessageA(combo_, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(KRCADSettingAddCADType(combo_), 7);
  EXPECT_EQ(items()[3], (Item{"Dravon Pro 2024", 101}));
  EXPECT_EQ(Started().size(), 2u);
  // Registered now: no further run.
  SendMessageA(combo_, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(KRCADSettingAddCADType(combo_), 7);
  EXPECT_EQ(Started().size(), 2u);
}

TEST_F(Selector, StoringTakesTheSelectedItemsData) {
  EXPECT_EQ(KRCADSettingSetCADTypeID(nullptr), 0);
  EXPECT_EQ(KRCADSettingSetCADTypeID(combo_), 0) << "no selection";
  KRCADSettingAddCADType(combo_);
  SendMessageA(combo_, CB_SETCURSEL, 4, 0);
  EXPECT_EQ(KRCADSettingSetCADTypeID(combo_), 1);
  EXPECT_EQ(krcad::CurrentId(), 301);
  // Only in memory: the browser writes the setting itself.
  unsigned char stored[4] = {};
  EXPECT_EQ(bxrReadSettingofBinary("KRCAD", "CADTYPEID", stored, sizeof stored), 0);
}

TEST_F(Selector, ResetAddsOnlyRowsOtherThanDxfAndRemovingTheSelectedSelectsTheFirst) {
  KRCADSettingAddCADType(combo_);
  ASSERT_EQ(selected_id(), 1);
  // Removing the selected DXF item selects the first one left.
  EXPECT_EQ(KRCAD_ResetCADTypeStatus(combo_, 0, 1), 0);
  EXPECT_EQ(items().size(), 5u);
  EXPECT_EQ(selected(), 0);
  EXPECT_EQ(krcad::CurrentId(), 2);
  // The DXF row is never added back; nor is an id in no row.
  EXPECT_EQ(KRCAD_ResetCADTypeStatus(combo_, 1, 1), -1);
  EXPECT_EQ(KRCAD_ResetCADTypeStatus(combo_, 1, 5), -1);
  EXPECT_EQ(items().size(), 5u);
  // Dravon comes back with the table's name, at the end.
  EXPECT_EQ(KRCAD_ResetCADTypeStatus(combo_, 1, 101), 5);
  EXPECT_EQ(items()[5], (Item{"Dravon", 101}));
  EXPECT_EQ(KRCAD_ResetCADTypeStatus(combo_, 1, 101), 5) << "present: its index";
  EXPECT_EQ(items().size(), 6u);
  // Removing an item that is not selected keeps the selection.
  SendMessageA(combo_, CB_SETCURSEL, 2, 0);  // ZWCAD+
  EXPECT_EQ(KRCAD_ResetCADTypeStatus(combo_, 0, 6), 1);
  EXPECT_EQ(selected_id(), 203);
  EXPECT_EQ(krcad::CurrentId(), 203);
  // Removing the selected one.
  EXPECT_EQ(KRCAD_ResetCADTypeStatus(combo_, 0, 203), 1);
  EXPECT_EQ(selected(), 0);
  EXPECT_EQ(krcad::CurrentId(), 2);
  EXPECT_EQ(KRCAD_ResetCADTypeStatus(combo_, 0, 203), -1) << "absent";
  EXPECT_EQ(items(), (std::vector<Item>{{"AutoCAD LT", 2}, {"IGES (3D)", 301}, {"STEP (3D)", 302},
                                        {"Dravon", 101}}));
  EXPECT_EQ(KRCAD_ResetCADTypeStatus(nullptr, 1, 2), -1);
}

TEST_F(Selector, DialogStoresTheChoiceOnOkOnly) {
  const struct {
    int button;
    int result;
    int current;
  } cases[] = {{IDOK, 1, 6}, {IDCANCEL, 0, 1}};
  for (const auto& c : cases) {
    krcad::SetCurrentId(1);
    std::vector<Item> shown;
    std::string caption;
    krtest::DialogDriver driver([&](HWND dialog) {
      HWND combo = GetDlgItem(dialog, KRRES_C_CAD_TYPE_COMBO);
      caption = cadtest::WindowText(dialog);
      const LRESULT n = SendMessageA(combo, CB_GETCOUNT, 0, 0);
      for (LRESULT i = 0; i < n; ++i) {
        char text[256] = {};
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        shown.push_back({text, static_cast<int>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0))});
      }
      SendMessageA(combo, CB_SETCURSEL, 2, 0);  // AutoCAD
      if (c.button == IDOK) {
        krtest::PumpMessages();
        krtest::PixelProbe probe(dialog);
        probe.SaveArtifact("cadout_cad_type_dialog");
      }
      krtest::DialogDriver::Click(dialog, c.button);
    });
    EXPECT_EQ(KRCADSetting(owner()), c.result);
    EXPECT_EQ(driver.seen(), 1);
    EXPECT_EQ(shown, kWithoutDravon);
    EXPECT_FALSE(caption.empty());
    EXPECT_EQ(krcad::CurrentId(), c.current);
  }
}

}  // namespace
