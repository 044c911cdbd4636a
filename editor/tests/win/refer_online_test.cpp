// Reference variables read online, against the fake parts service: the
// referenced family (the ISO 4032 nuts, catalog 9) comes from the service's
// data download, never from the local catalog, for the target dialog's
// variable list, the row picker and the cells set from a chosen row; when
// the service refuses the download, every one of them stays empty although
// the local file is there.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bxrcode/bxrcode.h"
#include "dialog_chain.h"
#include "dialog_support.h"
#include "editor_online_fixture.h"
#include "editor_window_util.h"
#include "kr_packed_catalog.h"
#include "krres_ids.h"
#include "online_test_util.h"
#include "bxrlayer/readdraw.h"
#include "refer_dialogs.h"

namespace refer_online_test {

using edtest::Chain;
using edtest::Family;
using edtest::grid;
using edtest::press;
using edtest::run_window;
using edtest::text;
using krtest::WindowDriver;
using onlinetest::hex;
using onlinetest::le32;
using onlinetest::slurp;
using onlinetest::spit;

constexpr int kNuts = 9;  // catalog item B

// A: m refers to B's variable m (ID 4); nm to B's parts names. Rows M5, M8
// with parts IDs 5 and 6.
const char kText[] =
    "[DATA]\r\n[PROPERTY]\r\nV=3\r\nS=3\r\nL=01\r\nI=\r\n[PROPERTY_END]\r\n["
    "VAR]\r\n"
    "1=d,1,1,0,,,0,,,,0,0,-1,0,'\r\n2=m,0,1,0,,,0,,,,1,9,4,0,'\r\n"
    "3=nm,1,1,0,,,0,,,,1,9,-1,0,'\r\n[VAR_END]\r\n"
    "[PARTS_SET]\r\n,,,5,,0,\r\n,,,6,,0,\r\n[PARTS_SET_END]\r\n[PARTS_DATA]\r\n"
    "M5\t5\t\t\t\r\nM8\t8\t\t\t\r\n[PARTS_DATA_END]\r\n[DATA_END]\r\n";

constexpr int kM = 3, kNM = 4;  // whole-grid positions of m and nm

size_t count(const std::string &text, const std::string &what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class ReferencesOnline : public edtest::EditorServiceTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(AttachEditor());
    krtest::UsePackedCatalog();
    CatInfo info = {};
    ASSERT_NE(bxrGetCatInfoByCatID(kNuts, &info), nullptr) << "the sample catalog is not packed";
    char path[1024] = {};
    ASSERT_GT(bxrGetDatFileName(1, &info, path, sizeof path), 0);
    nuts_ = slurp(path);
    ASSERT_FALSE(nuts_.empty()) << path;
  }
  void TearDown() override {
    bxrSetGetDatFileNameByCatIDFunc(nullptr);
    Detach();
    krtest::ForgetPackedCatalog();
  }
  // The service knows catalog 9 below its maker and hands out the nuts'
  // data file, or refuses every download.
  void Script(bool serve) {
    std::string catalog = "BXRCATINFO" + le32(1) + le32(2);
    catalog +=
        "<KMPARTS_INFO>KRINFO_ID=2\tKRINFO_BID=496\tKRINFO_ATTR="
        "83\tKRINFO_SDID=10001\t"
        "KRINFO_TITLE=JIS/ISO standard parts</KMPARTS_INFO>";
    catalog +=
        "<KMPARTS_INFO>KRINFO_ID=9\tKRINFO_BID=992\tKRINFO_PID="
        "496\tKRINFO_SDID=10001\t"
        "KRINFO_TITLE=Hexagon nuts ISO 4032</KMPARTS_INFO>";
    const std::string replies =
        R"("GetOnLineCatInfo": {"kind": "framed", "hex": ")" + hex(catalog) + R"("}, )" +
        (serve ? R"("GetOnLineData": {"kind": "raw", "hex": ")" + hex(nuts_) + R"("})"
               : R"("GetOnLineData": {"kind": "refused"})");
    spit(folder_ + "/script.json",
         R"({"users": {"alice": {"key": 77, "status": 26, "pairs": "ServerType=0;",
           "rights": ["GetOnLineData", "GetOnLineCatInfo"]}}, "replies": {)" +
             replies + "}}");
  }
  void Login() {
    bxrWriteUserIDofOnLineSetting("alice");
    bxrSetOnLineStatusByStatusAndMsgMode(1, 1, 1);
    ASSERT_EQ(BxrCheckOnLineStatus(), 1);
    spit(folder_ + "/requests.log", "");
  }
  size_t Downloads() { return count(Log(), "FUNCN=GetOnLineData&"); }

  std::string nuts_;
  krtest::MessageBoxCatcher boxes_{IDOK};
};

TEST_F(ReferencesOnline, TheReferencedFamilyIsDownloadedAndOnlyFromTheService) {
  struct Case {
    bool serve;
    int combo_count;    // 226 and B's five variables, or nothing
    int combo_sel;      // the entry of B's variable m
    int picker_rows;    // B's ten parts rows, or none
    std::string m, nm;  // the cells of M8's row after choosing B's row 6 (M10)
  } cases[] = {
      {true, 6, 4, 10, "8.4", "M10"},
      {false, 0, -1, 0, "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.serve ? "served" : "refused");
    Script(c.serve);
    ASSERT_NO_FATAL_FAILURE(Login());
    Family family(kText);
    int combo_count = -1, combo_sel = -2, picker_rows = -1;
    std::unique_ptr<Chain> chain;
    run_window(nullptr, family.file(),
               {[&](HWND w) {
                  // Dialog 189 on m's target: its variable list is B's, downloaded.
                  kredit::ReferVarInfo info;
                  info.referStatus = 1;
                  info.referPartsID = kNuts;
                  info.referVarID = 4;
                  krtest::DialogDriver target([&](HWND d) {
                    HWND combo = GetDlgItem(d, KRRES_C_RT_VARS);
                    combo_count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
                    combo_sel = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
                    press(d, IDCANCEL);
                  });
                  EXPECT_EQ(kredit::ReferTargetDialog(w, edtest::kSampleID, &info), 0);
                  EXPECT_EQ(target.seen(), 1);
                },
                [&](HWND) {
                  // The picker on M8's cell of nm lists B's rows.
                  chain = std::make_unique<Chain>(std::vector<Chain::Step>{
                      [&](HWND d) {
                        HWND list = GetDlgItem(d, KRRES_C_RR_LIST);
                        picker_rows = ListView_GetItemCount(list);
                        if (picker_rows > 5) {
                          ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
                          ListView_SetItemState(list, 5, LVIS_SELECTED,
                                                LVIS_SELECTED);  // M10
                        }
                        press(d, IDOK);
                      },
                  });
                  chain->Start();
                  edtest::double_click(grid(), edtest::click, 3, kNM);
                },
                [&](HWND w) {
                  chain.reset();
                  // Both reference variables to B took the row read from the
                  // download; without it nothing was set.
                  EXPECT_EQ(text(3, kNM), c.nm);
                  EXPECT_EQ(text(3, kM), c.m);
                  kredit::SetDataChanged(0);
                  WindowDriver::Command(w, KRRES_CMD_ED_CLOSE);
                }});
    EXPECT_EQ(combo_count, c.combo_count);
    EXPECT_EQ(combo_sel, c.combo_sel);
    EXPECT_EQ(picker_rows, c.picker_rows);
    // The data of B came from the service under its online name (its
    // sub-folder and file).
    const std::string log = Log();
    EXPECT_GE(Downloads(), 1u) << log;
    EXPECT_NE(log.find("FUNCN=GetOnLineData&dataid=00010001%5C00000009.dat&"
                       "section=BXRDATA"),
              std::string::npos)
        << log;
    bxrSetOnLineStatusByStatusAndMsgMode(0, 1, 1);
  }
}

}  // namespace refer_online_test
