// The output entries under Wine: without the DXF output right message 70 and
// nothing else; in an embedding host no save dialog, the temporary DXF
// (read back by ezdxf) and krout started with mode 0, the owner, the
// temporary file and the proposal, the proposal's folder stored; no krout,
// no result and nothing stored.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dxf_output_fixture.h"
#include "dxf_win_fixture.h"
#include "kr_win_harness.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"

namespace {

using Entry = int (*)(HWND, int);

class OutputEntries : public dxftest::OutputTest {
 protected:
  void TearDown() override {
    SetEnvironmentVariableA("KR_STANDIN_LOG", nullptr);
    OutputTest::TearDown();
  }
};

TEST_F(OutputEntries, WithoutTheOutputRightMessage70AndNothingElse) {
  struct Case {
    Entry entry;
    int edit_right;
    bool refused;
  } cases[] = {{bxrDxfOutbyDlg, 2, true}, {bxrSetEleToCadDB, 6, true}, {bxrSetEleToCadDB, 1, false}};
  for (const Case& c : cases) {
    Reset();
    BxrgEditRight(const_cast<int*>(&c.edit_right));
    krtest::MessageBoxCatcher boxes;
    HWND dialog = nullptr;
    krtest::Later cancel([&] { krtest::DialogDriver::Click(dialog, IDCANCEL); });
    krtest::DialogDriver driver([&](HWND d) {
      dialog = d;
      cancel.Post();
    });
    EXPECT_EQ(c.entry(owner_.hwnd(), 1), 0) << c.edit_right;
    EXPECT_EQ(driver.seen(), c.refused ? 0 : 1) << c.edit_right;
    if (c.refused) {
      ASSERT_EQ(boxes.boxes().size(), 1u) << c.edit_right;
      EXPECT_EQ(boxes.boxes()[0].text, dxftest::ResourceText(KRRES_S_DXF_NO_RIGHT));
      EXPECT_EQ(boxes.boxes()[0].caption, dxftest::ResourceText(KRRES_S_APP_ERROR_CAPTION));
      // Refused before the dialog: not even the options are stored.
      EXPECT_EQ(Word("DXFSET", "MIRRORTYPE"), -99999);
    } else {
      EXPECT_TRUE(boxes.boxes().empty());
    }
    EXPECT_EQ(Text("DXFSET", "OUTPATHNAME"), "<missing>");
    EXPECT_TRUE(host_.calls().messages.empty());
  }
}

TEST_F(OutputEntries, AnEmbeddingHostHandsTheDrawingToKrout) {
  host_.host().embedding_host = [] { return 1; };
  struct Case {
    bool krout;  // krout.exe in the application folder
    int result;
    const char* stored;  // OUTPATHNAME afterwards
  } cases[] = {{true, 1, "C:\\out dir\\"}, {false, 0, "C:\\out dir"}};
  for (const Case& c : cases) {
    dxftest::AppFolder app("app");
    if (c.krout) app.Add("krout.exe", "krout.exe");
    SetEnvironmentVariableA("KR_STANDIN_LOG", app.Log().c_str());
    ASSERT_TRUE(bxrWriteSettingofStr("DXFSET", "OUTPATHNAME", "C:\\out dir"));
    DeleteFileA(dxftest::TempDxf().c_str());
    krtest::DialogDriver driver([](HWND dialog) { krtest::DialogDriver::Click(dialog, IDCANCEL); });
    EXPECT_EQ(bxrDxfOutbyDlg(owner_.hwnd(), 1), c.result) << c.krout;
    dxftest::WaitForPrograms("krout.exe");
    EXPECT_EQ(driver.seen(), 0);
    EXPECT_EQ(Text("DXFSET", "OUTPATHNAME"), c.stored) << c.krout;

    // The temporary DXF stays either way: CR LF line ends and the titles.
    const std::vector<unsigned char> bytes = krtest::read_file(dxftest::TempDxf());
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("  0\r\nTEXT\r\n"), std::string::npos);
    EXPECT_EQ(text.find("\n  0\n"), std::string::npos);
    if (c.krout) Keep(dxftest::TempDxf(), "handover", Current());

    const std::vector<std::string> log = dxftest::TakeLog(app.Log());
    if (!c.krout) {
      EXPECT_TRUE(log.empty());
      continue;
    }
    ASSERT_EQ(log.size(), 1u);
    const std::vector<std::string> args = dxftest::Arguments(log[0]);
    ASSERT_EQ(args.size(), 5u) << log[0];
    EXPECT_EQ(args[1], "0");
    EXPECT_EQ(args[2], std::to_string(static_cast<int>(reinterpret_cast<intptr_t>(owner_.hwnd()))));
    EXPECT_EQ(args[3], dxftest::TempDxf());
    EXPECT_EQ(args[4], "C:\\out dir\\" + Model());
  }
}

}  // namespace
