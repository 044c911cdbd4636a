// krcad.dll itself, loaded from an application folder by the layer's
// run-time binding as the browser loads it: the selector and settings
// through the bound names, its own copy of the selection dialog, and the
// sample part inserted into the DDE CAD stand-in with its DXF read back.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "bxrlayer/cadbind.h"
#include "bxrbase/facade.h"
#include "cadout_fixture.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "read_drawing.h"
#include "sample_part.h"

namespace {

// The library's layer is the layer DLL (the test program has the layer's
// objects of its own): its application folder is set to the test's by the
// layer's exported setter, as a host names its main module.
using SetMainModule = int (*)(const char*);

class RealLibrary : public cadtest::CadOutTest {
 protected:
  void SetUp() override {
    CadOutTest::SetUp();
    ASSERT_TRUE(CopyFileA((cadtest::BinFolder() + "krcad.dll").c_str(), (app() + "krcad.dll").c_str(), FALSE));
    KRCADLink_Free();
    ASSERT_EQ(KRCADLink_Load(), 1);
    library_ = GetModuleHandleA((app() + "krcad.dll").c_str());
    ASSERT_NE(library_, nullptr);
    set_main_module_ = reinterpret_cast<SetMainModule>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("bxrlayer.dll"), "KRSetKRMainModuleFileName")));
    ASSERT_NE(set_main_module_, nullptr);
    set_main_module_((app() + "krcad.dll").c_str());
    combo_ = CreateWindowA("COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 200, owner(), nullptr,
                           nullptr, nullptr);
  }
  void TearDown() override {
    DestroyWindow(combo_);
    if (set_main_module_) set_main_module_("bxrlayer.dll");
    KRCADLink_Free();
    CadOutTest::TearDown();
  }
  int selected_id() const {
    const LRESULT item = SendMessageA(combo_, CB_GETCURSEL, 0, 0);
    return static_cast<int>(SendMessageA(combo_, CB_GETITEMDATA, static_cast<WPARAM>(item), 0));
  }

  HMODULE library_ = nullptr;
  SetMainModule set_main_module_ = nullptr;
  HWND combo_ = nullptr;
};

TEST_F(RealLibrary, TheLayersBindingDrivesTheSelectorAndSettings) {
  EXPECT_EQ(KRCADLink_AddCADType(combo_), 6);
  EXPECT_EQ(selected_id(), 1);
  SendMessageA(combo_, CB_SETCURSEL, 4, 0);  // IGES (3D)
  EXPECT_EQ(KRCADLink_SetCADTypeID(combo_), 1);
  {
    krtest::MessageBoxCatcher boxes;
    EXPECT_EQ(KRCADLink_OutSetting(owner()), 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, cadtest::Resource(KRRES_S_CAD_SETTING_MISSING));
    EXPECT_EQ(boxes.boxes()[0].caption, cadtest::Resource(KRRES_S_CAD_OUTPUT_CAPTION));
  }
  // Removing the selected IGES item makes the first item current again: the
  // DXF settings reach the stand-in library with id 1.
  EXPECT_EQ(KRCADLink_ResetCADTypeStatus(combo_, 0, 301), 4);
  EXPECT_EQ(selected_id(), 1);
  AddDxfLibrary("full");
  EXPECT_EQ(KRCADLink_OutSetting(owner()), 41);
  EXPECT_EQ(DxfCalls(), std::vector<std::string>{"bxrSetAttrDlg|" + owner_text() + "|1"});
  // The library has no help: the binding's help call does nothing.
  EXPECT_EQ(KRCADLink_RunHelp(owner()), 0);
}

TEST_F(RealLibrary, ItsOwnSelectionDialogStandsInForTheLanguageLibrarys) {
  // No language library beside krcad.dll: the dialog comes from its own
  // resources.
  HRSRC own = FindResourceExA(library_, MAKEINTRESOURCEA(5), MAKEINTRESOURCEA(KRRES_D_CAD_TYPE),
                              MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
  EXPECT_NE(own, nullptr);
  using Setting = int (*)(HWND);
  auto setting = reinterpret_cast<Setting>(reinterpret_cast<void*>(GetProcAddress(library_, "KRCADSetting")));
  ASSERT_NE(setting, nullptr);
  int items = 0;
  std::string caption;
  krtest::DialogDriver driver([&](HWND dialog) {
    items = static_cast<int>(SendDlgItemMessageA(dialog, KRRES_C_CAD_TYPE_COMBO, CB_GETCOUNT, 0, 0));
    caption = cadtest::WindowText(dialog);
    krtest::DialogDriver::Click(dialog, IDOK);
  });
  EXPECT_EQ(setting(owner()), 1);
  EXPECT_EQ(driver.seen(), 1);
  EXPECT_EQ(items, 6);
  EXPECT_EQ(caption, "CAD \x82\xcc\x8e\xed\x97\xde");  // "CAD の種類"
}

// The DXF library that writes the sample part: the real one where it is
// built, else the stand-in (whose DXF holds one line of its own).
#ifdef KR_REAL_BXRDXF
constexpr bool kRealDxfLibrary = true;
#else
constexpr bool kRealDxfLibrary = false;
#endif

// The entities the DXF must hold: those of the core's element store.
std::string expected_entities() {
  if (!kRealDxfLibrary) return "LINE 1\n";
  std::map<std::string, int> counts;
  for (int i = 0; i < bxr_geteledata_count(); ++i) {
    switch (bxr_geteledata_type(i)) {
      case 1: ++counts["LINE"]; break;
      case 2: ++counts["POINT"]; break;
      case 3: ++counts["CIRCLE"]; break;
      case 4: ++counts["ARC"]; break;
      case 5: ++counts["TEXT"]; break;
      case 11:
      case 12: ++counts["ELLIPSE"]; break;
      default: ++counts["OTHER"]; break;
    }
  }
  std::string text;
  for (const auto& [type, n] : counts) text += type + " " + std::to_string(n) + "\n";
  return text;
}

// The received command and the DXF it names are left in <build>/cadout-out
// for the ezdxf check that runs after this program.
TEST_F(RealLibrary, SamplePartReachesTheCadByDdeAndItsDxfIsLeftForEzdxf) {
  if (kRealDxfLibrary)
    ASSERT_TRUE(CopyFileA((cadtest::BinFolder() + "bxrdxf.dll").c_str(), (app() + "bxrdxf.dll").c_str(), FALSE));
  else
    AddDxfLibrary("full");
  layertest::SamplePart part;
  ASSERT_TRUE(part.Load(layertest::kSampleHexBolts, 3));
  krlayer::ReadElementsByDataID(reinterpret_cast<void*>(0x5A), 3, 0, 0.0, 0, 1, 0, 0, "sample");
  ASSERT_GT(bxr_geteledata_count(), 0);
  cadtest::DdeCad cad("KestrelSampleCAD", "system");
  ASSERT_TRUE(cad.ready());
  WriteMainIni("[DDESERVICE]\r\nZWCAD=KestrelSampleCAD\r\n[DDETOPIC]\r\nZWCAD=system\r\n");
  KRCADLink_AddCADType(combo_);
  EXPECT_EQ(KRCADLink_ResetCADTypeStatus(combo_, 1, 203), 3);
  SendMessageA(combo_, CB_SETCURSEL, 3, 0);
  ASSERT_EQ(KRCADLink_SetCADTypeID(combo_), 1);
  krtest::MessageBoxCatcher boxes;
  EXPECT_EQ(KRCADLink_SetEleToCadDB(owner()), 1);
  const std::string command = cad.NextCommand();
  EXPECT_TRUE(boxes.boxes().empty());

  // "<ESC><ESC><ESC>-insert\n<block>=<path>\nX\n1\n\0"
  ASSERT_EQ(command.rfind("\x1b\x1b\x1b-insert\nKR_", 0), 0u) << command;
  const size_t equals = command.find('=');
  const size_t end = command.find("\nX\n1\n");
  ASSERT_NE(equals, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  const std::string block = command.substr(11, equals - 11);
  const std::string model = "_" + cadtest::SampleBlockModel(layertest::SamplePart::ModelName());
  EXPECT_EQ(block.size() > model.size() ? block.substr(block.size() - model.size()) : block, model);
  const std::string dxf = command.substr(equals + 1, end - equals - 1);
  EXPECT_EQ(dxf, TempDxf());

  const std::string out = cadtest::BinFolder() + "..\\cadout-out\\";
  CreateDirectoryA(out.c_str(), nullptr);
  ASSERT_TRUE(krtest::write_file(out + "command.bin", command));
  ASSERT_TRUE(CopyFileA(dxf.c_str(), (out + "sample.dxf").c_str(), FALSE));
  ASSERT_TRUE(krtest::write_file(out + "sample.expect", expected_entities()));
}

}  // namespace
