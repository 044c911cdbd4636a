// Output and settings by the current CAD type through the stand-in DXF
// library, the boxes when a library or function is missing, and the DXF
// browser window.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cadout_fixture.h"
#include "krcad/krcad.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "online_session.h"

namespace {

class Dispatch : public cadtest::CadOutTest {
 protected:
  std::string call(const char* name, int value) const {
    return std::string(name) + "|" + owner_text() + "|" + std::to_string(value);
  }
  // The library is freed after every call: its file can go.
  void ExpectDxfLibraryFreed() const {
    EXPECT_EQ(GetModuleHandleA((app() + "bxrdxf.dll").c_str()), nullptr);
  }
};

TEST_F(Dispatch, DxfRowOutputPassesTheCurrentIdToTheDxfLibrary) {
  AddDxfLibrary("full");
  krtest::MessageBoxCatcher boxes;
  EXPECT_EQ(bxrSetEleToCadDB(owner()), 42);
  // An item whose data is in no row: the DXF row, with that id passed on.
  MakeCurrent(5);
  EXPECT_EQ(bxrSetEleToCadDB(owner()), 42);
  EXPECT_EQ(DxfCalls(), (std::vector<std::string>{call("bxrSetEleToCadDB", 1),
                                                  call("bxrSetEleToCadDB", 5)}));
  EXPECT_TRUE(boxes.boxes().empty());
  ExpectDxfLibraryFreed();
}

TEST_F(Dispatch, AnOnlineProductOfTheDxfVariantOnlyOutputsDxfWithIdOne) {
  AddDxfLibrary("full");
  MakeCurrent(5);
  const struct {
    int online;
    int product_type;        // sent by the service at login
    int local_product_type;  // set by the program
    int id;                  // reaching the DXF library
  } cases[] = {
      {1, 1, 0, 1},                // the DXF variant only
      {1, 1 | (8 << 16), 2, 5},    // the CAD variant as well
      {1, 1 | (8 << 16), 0, 1},    // a CAD byte the program does not take
      {1, 0, 0, 5},
      {0, 1, 0, 5},                // offline
  };
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    krlayer::OnlineSession& session = krlayer::Session();
    session.online = c.online;
    session.product_type = c.product_type;
    session.local_product_type = c.local_product_type;
    EXPECT_EQ(bxrSetEleToCadDB(owner()), 42);
    expected.push_back(call("bxrSetEleToCadDB", c.id));
  }
  krlayer::ResetSession();
  EXPECT_EQ(DxfCalls(), expected);
}

TEST_F(Dispatch, SettingsOfEveryRowButTheThreeDRowsReachTheDxfPresetDialogWithTheirId) {
  AddDxfLibrary("full");
  krtest::MessageBoxCatcher boxes;
  std::vector<std::string> expected;
  for (int id : {1, 5, 2, 6, 101, 203}) {
    MakeCurrent(id);
    EXPECT_EQ(KRCADOutSetting(owner()), 41) << "id " << id;
    expected.push_back(call("bxrSetAttrDlg", id));
  }
  EXPECT_EQ(DxfCalls(), expected);
  EXPECT_TRUE(boxes.boxes().empty());
  ExpectDxfLibraryFreed();
}

TEST_F(Dispatch, MissingOutputOrSettingsShowsItsBoxWithTheCadOutputCaption) {
  const struct {
    const char* dxf_form;  // null: no DXF library
    int id;
    bool settings;
    int message;  // 0: none
  } cases[] = {
      {"full", 301, true, KRRES_S_CAD_SETTING_MISSING},   // IGES names no settings
      {"full", 302, true, KRRES_S_CAD_SETTING_MISSING},
      {"full", 301, false, KRRES_S_CAD_OUTPUT_MISSING},   // no kr3d.dll
      {"full", 302, false, KRRES_S_CAD_OUTPUT_MISSING},
      {nullptr, 1, false, KRRES_S_CAD_OUTPUT_MISSING},    // no bxrdxf.dll
      {nullptr, 1, true, KRRES_S_CAD_SETTING_MISSING},
      {"noattr", 1, true, KRRES_S_CAD_SETTING_MISSING},   // no bxrSetAttrDlg
      // The DDE and Dravon rows' own settings routine stays silent.
      {nullptr, 2, true, 0},
      {"noattr", 203, true, 0},
  };
  for (const auto& c : cases) {
    DeleteFileA((app() + "bxrdxf.dll").c_str());
    if (c.dxf_form) AddDxfLibrary(c.dxf_form);
    MakeCurrent(c.id);
    krtest::MessageBoxCatcher boxes;
    const std::string what = std::string(c.dxf_form ? c.dxf_form : "none") + " id " + std::to_string(c.id);
    EXPECT_EQ(c.settings ? KRCADOutSetting(owner()) : bxrSetEleToCadDB(owner()), 0) << what;
    if (c.message) {
      ASSERT_EQ(boxes.boxes().size(), 1u) << what;
      EXPECT_EQ(boxes.boxes()[0].text, cadtest::Resource(c.message)) << what;
      EXPECT_EQ(boxes.boxes()[0].caption, cadtest::Resource(KRRES_S_CAD_OUTPUT_CAPTION)) << what;
    } else {
      EXPECT_TRUE(boxes.boxes().empty()) << what;
    }
  }
  EXPECT_TRUE(DxfCalls().empty());
}

TEST_F(Dispatch, GetFromCadOpensTheDxfBrowserInModeZero) {
  krtest::MessageBoxCatcher boxes;
  EXPECT_EQ(bxrGetEleFromCadDB(owner()), 0) << "no DXF library";
  AddDxfLibrary("full");
  EXPECT_EQ(bxrGetEleFromCadDB(owner()), 43);
  EXPECT_EQ(DxfCalls(), std::vector<std::string>{call("bxrCreateFolderTreeWindow", 0)});
  EXPECT_TRUE(boxes.boxes().empty());
  ExpectDxfLibraryFreed();
}

}  // namespace
