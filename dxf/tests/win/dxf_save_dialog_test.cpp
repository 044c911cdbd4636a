// DXF output by the save dialog under Wine, with a bearing of the packed
// sample catalog as the current part: the proposal in the name box, the
// layout of the list, the preview and the option column, the preview read
// again mirrored and turned, the file written at file-OK (read back by ezdxf
// against the core's own drawing of the same row), the options stored also
// on cancel, a file that cannot be written, the settings button, the
// preview's colour by line type, and a screenshot.
#include <windows.h>
#include <commdlg.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bxrbase/settings.h"
#include "bxrbase/catalog_records.h"
#include "dxf_fixture.h"
#include "dxf_output_fixture.h"
#include "dxf_presets.h"
#include "dxf_save_dialog.h"
#include "dxf_settings.h"
#include "kr_win_harness.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"

extern "C" int bxrOrDrawFunction(HWND view, int bits);

namespace {

constexpr int kFileNameBox = 1148;  // the common dialog's file name box
constexpr int kFileList = 1120;     // the list the shell view takes its place from

class SaveDialog : public dxftest::OutputTest {
 protected:
  // Runs the output with the save dialog; `steps` run from the dialog's own
  // message loop once it has been laid out, and end it.
  int Run(const std::function<void(HWND common, HWND hook)>& steps) {
    HWND common = nullptr;
    krtest::Later later([&] { steps(common, dxftest::HookOf(common)); });
    krtest::DialogDriver driver([&](HWND dialog) {
      if (common) {
        nested_.push_back(dialog);
        if (on_nested_) on_nested_(dialog);
        return;
      }
      common = dialog;
      GetWindowRect(GetDlgItem(dialog, kFileList), &list_before_);
      MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&list_before_), 2);
      later.Post();
    });
    const int result = bxrDxfOutbyDlg(owner_.hwnd(), 1);
    dialogs_ = driver.seen();
    return result;
  }

  static void Tick(HWND hook, int id) {
    SendMessageA(GetDlgItem(hook, id), BM_CLICK, 0, 0);
  }
  static void SetAngle(HWND hook, const char* text) { SetDlgItemTextA(hook, KRRES_C_DXF_ANGLE, text); }
  static std::string NameBox(HWND common) { return krtest::DialogDriver::Text(common, kFileNameBox); }
  static void SetName(HWND common, const std::string& path) {
    SendMessageA(common, CDM_SETCONTROLTEXT, kFileNameBox, reinterpret_cast<LPARAM>(path.c_str()));
  }
  // The expectation of what the preview shows now.
  std::string Preview() {
    DrawData* dd = bxrGetCurrentDrawDataByID(
        bxrGetCurrentDB(), static_cast<uint64_t>(reinterpret_cast<uintptr_t>(krdxf::DxfSavePreview())));
    return dd ? dxftest::Expectation(dd, Titles()) : "<no preview drawing>";
  }

  RECT list_before_ = {};
  int dialogs_ = 0;
  std::vector<HWND> nested_;
  std::function<void(HWND)> on_nested_;
};

TEST_F(SaveDialog, ConfirmingWritesTheMirroredAndTurnedPreviewAndStoresTheFolder) {
  ASSERT_TRUE(bxrWriteSettingofStr("DXFSET", "OUTPATHNAME", target_.path().c_str()));
  const std::string plain = Reference(0.0, 0), turned = Reference(90.0, 1);
  ASSERT_NE(plain, turned);
  std::string shown, before, after;
  int pixels = 0;
  const int result = Run([&](HWND common, HWND hook) {
    shown = NameBox(common);
    before = Preview();
    Tick(hook, KRRES_C_DXF_MIRROR_X);
    SetAngle(hook, "90");
    after = Preview();
    HWND preview = krdxf::DxfSavePreview();
    krtest::PixelProbe probe(preview);
    RECT all = {0, 0, probe.width(), probe.height()};
    pixels = probe.CountOtherThan(all, RGB(0, 0, 0));
    krtest::PixelProbe(common).SaveArtifact("dxf_save_dialog");
    krtest::DialogDriver::Click(common, IDOK);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(dialogs_, 1);
  EXPECT_EQ(shown, Model());
  EXPECT_EQ(Shape(before), Shape(plain));
  EXPECT_EQ(Shape(after), Shape(turned));
  EXPECT_GT(pixels, 50) << "the preview shows nothing";

  const std::string file = target_.file(Model() + ".dxf");
  ASSERT_FALSE(krtest::read_file(file).empty()) << file;
  Keep(file, "turned", after);
  EXPECT_EQ(Text("DXFSET", "OUTPATHNAME"), target_.path() + "\\");
  EXPECT_EQ(Text("DXFSET", "OUTFILENAME"), "<missing>");
  EXPECT_EQ(Word("DXFSET", "MIRRORTYPE"), 1);
  EXPECT_EQ(Text("DXFSET", "ROTATEANGLE"), "90");
  // The preview and its drawing are gone with the dialog.
  EXPECT_EQ(krdxf::DxfSavePreview(), nullptr);
  EXPECT_TRUE(host_.calls().messages.empty());
}

TEST_F(SaveDialog, ThePreviewStandsBesideTheNarrowedListWithTheOptionsToItsRight) {
  RECT list = {}, preview = {};
  HWND preview_parent = nullptr, place = nullptr;
  std::vector<RECT> options;
  int bits = -1;
  Run([&](HWND common, HWND hook) {
    HWND view = FindWindowExA(common, nullptr, "SHELLDLL_DefView", nullptr);
    GetWindowRect(view, &list);
    MapWindowPoints(nullptr, common, reinterpret_cast<POINT*>(&list), 2);
    HWND p = krdxf::DxfSavePreview();
    preview_parent = GetParent(p);
    place = GetDlgItem(hook, KRRES_C_DXF_SAVE_PLACE);
    GetWindowRect(p, &preview);
    MapWindowPoints(nullptr, preview_parent, reinterpret_cast<POINT*>(&preview), 2);
    for (int id : {KRRES_C_DXF_MIRROR_X, KRRES_C_DXF_MIRROR_Y, KRRES_C_DXF_ANGLE_LABEL,
                   KRRES_C_DXF_ANGLE, KRRES_C_DXF_SAVE_SETTINGS}) {
      RECT r;
      GetWindowRect(GetDlgItem(hook, id), &r);
      MapWindowPoints(nullptr, hook, reinterpret_cast<POINT*>(&r), 2);
      options.push_back(r);
    }
    bits = bxrOrDrawFunction(p, 0);
    krtest::DialogDriver::Click(common, IDCANCEL);
  });
  const RECT& r = list_before_;  // where the common dialog put its list
  ASSERT_GT(r.right - r.left, 353);
  EXPECT_EQ(list.left, r.left);
  EXPECT_EQ(list.top, r.top);
  EXPECT_EQ(list.right - list.left, 350);
  EXPECT_EQ(list.bottom, r.bottom);
  EXPECT_EQ(preview_parent, place);
  EXPECT_EQ(preview.left, r.left + 352);
  EXPECT_EQ(preview.top, r.top - 10);
  EXPECT_EQ(preview.right - preview.left, r.right - r.left - 353);
  EXPECT_EQ(preview.bottom - preview.top, r.bottom - r.top);
  const int tops[] = {0, 25, 55, 80, 105};
  ASSERT_EQ(options.size(), 5u);
  for (size_t i = 0; i < options.size(); ++i) {
    EXPECT_EQ(options[i].left, r.right + 2) << i;
    EXPECT_EQ(options[i].top, r.top + tops[i]) << i;
    // One column, at least 64 wide (wider where a text needs it).
    EXPECT_EQ(options[i].right - options[i].left, options[0].right - options[0].left) << i;
    EXPECT_GE(options[i].right - options[i].left, 64) << i;
    EXPECT_EQ(options[i].bottom - options[i].top, 25) << i;
  }
  // A draw view of mode 95 with colour by line type as the browser has it
  // (on while nothing is stored).
  EXPECT_EQ(bits, 95);
}

// Every option control lies wholly inside the panel and the panel inside the
// dialog, and each shows its whole text; so does the common dialog's folder
// label.
TEST_F(SaveDialog, TheOptionsAndTheFolderLabelShowTheirWholeTexts) {
  struct Seen {
    int id;
    RECT r;   // in the dialog's client coordinates
    int need; // width the text takes with its check box or frame
  };
  std::vector<Seen> seen;
  RECT dialog = {}, panel = {};
  Run([&](HWND common, HWND hook) {
    GetClientRect(common, &dialog);
    GetWindowRect(hook, &panel);
    MapWindowPoints(nullptr, common, reinterpret_cast<POINT*>(&panel), 2);
    auto add = [&](HWND control, int extra) {
      RECT r;
      GetWindowRect(control, &r);
      MapWindowPoints(nullptr, common, reinterpret_cast<POINT*>(&r), 2);
      char text[256] = {};
      GetWindowTextA(control, text, sizeof text);
      HDC dc = GetDC(control);
      HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
      RECT t = {0, 0, 0, 0};
      DrawTextA(dc, text, -1, &t, DT_CALCRECT | DT_SINGLELINE);
      SelectObject(dc, old);
      ReleaseDC(control, dc);
      seen.push_back({GetDlgCtrlID(control), r, static_cast<int>(t.right - t.left) + extra});
    };
    const int box = GetSystemMetrics(SM_CXMENUCHECK) + 4;
    add(GetDlgItem(hook, KRRES_C_DXF_MIRROR_X), box);
    add(GetDlgItem(hook, KRRES_C_DXF_MIRROR_Y), box);
    add(GetDlgItem(hook, KRRES_C_DXF_ANGLE_LABEL), 0);
    add(GetDlgItem(hook, KRRES_C_DXF_SAVE_SETTINGS), 6);
    // The folder label in front of the folder box, as far as the box leaves
    // it to be seen.
    add(GetDlgItem(common, 1091), 0);
    RECT folder;
    GetWindowRect(GetDlgItem(common, 1137), &folder);
    MapWindowPoints(nullptr, common, reinterpret_cast<POINT*>(&folder), 2);
    seen.back().r.right = std::min(seen.back().r.right, folder.left);
    krtest::PixelProbe(common).SaveArtifact("dxf_save_dialog_options");
    krtest::DialogDriver::Click(common, IDCANCEL);
  });
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_LE(panel.right, dialog.right);
  for (const Seen& s : seen) {
    EXPECT_GE(s.r.right - s.r.left, s.need) << s.id;
    if (s.id == 1091) continue;
    EXPECT_GE(s.r.left, panel.left) << s.id;
    EXPECT_LE(s.r.right, panel.right) << s.id;
    EXPECT_LE(s.r.bottom, panel.bottom) << s.id;
  }
}

TEST_F(SaveDialog, ThePreviewTakesTheBrowsersColourByLineType) {
  struct Case {
    int stored;  // SELSET's choice: 1 is off
    int bits;
  } cases[] = {{1, 95 & ~0x40}, {0, 95}, {2, 95}};
  for (const Case& c : cases) {
    PutWord("SELSET", "SETCBYLT_STATUS", c.stored);
    int bits = -1;
    Run([&](HWND common, HWND) {
      bits = bxrOrDrawFunction(krdxf::DxfSavePreview(), 0);
      krtest::DialogDriver::Click(common, IDCANCEL);
    });
    EXPECT_EQ(bits, c.bits) << c.stored;
  }
}

TEST_F(SaveDialog, CancelKeepsTheTargetsButStoresTheOptions) {
  ASSERT_TRUE(bxrWriteSettingofStr("DXFSET", "OUTPATHNAME", target_.path().c_str()));
  PutWord("DXFSET", "MIRRORTYPE", 2);
  ASSERT_TRUE(bxrWriteSettingofStr("DXFSET", "ROTATEANGLE", "45"));
  const std::string restored = Reference(45.0, 2), empty_angle = Reference(0.0, 2);
  bool x = true, y = false;
  std::string angle, first, second;
  const int result = Run([&](HWND common, HWND hook) {
    x = IsDlgButtonChecked(hook, KRRES_C_DXF_MIRROR_X) == BST_CHECKED;
    y = IsDlgButtonChecked(hook, KRRES_C_DXF_MIRROR_Y) == BST_CHECKED;
    angle = krtest::DialogDriver::Text(hook, KRRES_C_DXF_ANGLE);
    first = Preview();
    SetAngle(hook, "");
    second = Preview();
    krtest::DialogDriver::Click(common, IDCANCEL);
  });
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(x);
  EXPECT_TRUE(y);
  EXPECT_EQ(angle, "45");
  EXPECT_EQ(Shape(first), Shape(restored));
  EXPECT_EQ(Shape(second), Shape(empty_angle));
  EXPECT_EQ(Text("DXFSET", "OUTPATHNAME"), target_.path());
  EXPECT_EQ(Text("DXFSET", "OUTFILENAME"), "<missing>");
  EXPECT_EQ(Word("DXFSET", "MIRRORTYPE"), 2);
  EXPECT_EQ(Text("DXFSET", "ROTATEANGLE"), "0.0");
  EXPECT_TRUE(krtest::read_file(target_.file(Model() + ".dxf")).empty());
}

TEST_F(SaveDialog, WithTheOptionOffPartsDxfIsProposedAndTheWholePathStored) {
  PutWord("DXFSET\\OPTION", "PIFN", 0);
  const std::string file = target_.file("chosen.dxf");
  std::string shown, drawing;
  const int result = Run([&](HWND common, HWND) {
    shown = NameBox(common);
    drawing = Preview();
    SetName(common, file);
    krtest::DialogDriver::Click(common, IDOK);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(shown, "parts.dxf");
  EXPECT_EQ(Text("DXFSET", "OUTFILENAME"), file);
  EXPECT_EQ(Text("DXFSET", "OUTPATHNAME"), "<missing>");
  ASSERT_FALSE(krtest::read_file(file).empty());
  EXPECT_EQ(Shape(drawing), Shape(Reference(0.0, 0)));
  Keep(file, "plain", drawing);
}

TEST_F(SaveDialog, AFileThatCannotBeWrittenGivesNoResultAndStoresNoTarget) {
  const std::string file = target_.file("held.dxf");
  ASSERT_TRUE(krtest::write_file(file, std::string("kept")));
  // Held open without sharing: the writer cannot open it.
  HANDLE held = CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  krtest::MessageBoxCatcher prompts(IDYES);  // the common dialog's overwrite question
  const int result = Run([&](HWND common, HWND) {
    SetName(common, file);
    krtest::DialogDriver::Click(common, IDOK);
  });
  CloseHandle(held);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(dialogs_, 1);
  ASSERT_EQ(host_.calls().messages.size(), 1u);
  EXPECT_EQ(host_.calls().messages[0].first, KRRES_S_DXF_CANNOT_CREATE);
  EXPECT_EQ(host_.calls().messages[0].second, file);
  EXPECT_EQ(Text("DXFSET", "OUTPATHNAME"), "<missing>");
  EXPECT_EQ(Text("DXFSET", "OUTFILENAME"), "<missing>");
  EXPECT_EQ(Word("DXFSET", "MIRRORTYPE"), 0);  // the dialog closed all the same
  const std::vector<unsigned char> left = krtest::read_file(file);
  EXPECT_EQ(std::string(left.begin(), left.end()), "kept");
}

TEST_F(SaveDialog, TheSettingsButtonOpensTheGeneralPresetOverTheDialog) {
  HWND top = nullptr, settings_owner = nullptr;
  bool settings = false;
  int settings_type = 0;
  on_nested_ = [&](HWND dialog) {
    settings = GetDlgItem(dialog, KRRES_C_DXF_SAVE) != nullptr;
    settings_owner = GetWindow(dialog, GW_OWNER);
    settings_type = krdxf::CurrentCadType();
    krtest::DialogDriver::Click(dialog, KRRES_C_DXF_CANCEL);
  };
  Run([&](HWND common, HWND hook) {
    top = GetAncestor(hook, GA_ROOT);
    krdxf::SetCurrentCadType(150);
    Tick(hook, KRRES_C_DXF_SAVE_SETTINGS);
    krtest::DialogDriver::Click(common, IDCANCEL);
  });
  ASSERT_EQ(nested_.size(), 1u);
  EXPECT_TRUE(settings) << "not the settings dialog";
  EXPECT_EQ(settings_type, 1);
  // A dialog's owner is the top-level window of the one it was opened over.
  EXPECT_EQ(settings_owner, top);
}

}  // namespace
