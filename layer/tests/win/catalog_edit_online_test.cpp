// The catalog edits online under Wine against the fake parts service: each
// edit sends exactly the fields of its request (read back from the service's
// request log), and a refused edit changes nothing in the tree.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browser_services.h"
#include "catalog_path.h"
#include "bxrbase/settings.h"
#include "catalog_edit_internal.h"
#include "paste_box_driver.h"
#include "catalog_tree.h"
#include "core_api.h"
#include "kr_win_harness.h"
#include "krres_ids.h"
#include "layer_settings.h"
#include "main_dialog.h"
#include "online_edit.h"
#include "online_host.h"
#include "online_requests.h"
#include "online_session.h"
#include "online_test_util.h"

namespace {

using onlinetest::hex;
using onlinetest::le32;
using onlinetest::slurp;
using onlinetest::spit;

// The service's catalog in the text transfer form: ACME > Hex Bolts > M8.
std::string edit_catalog_buffer() {
  // Each record links to its parent by PID equal to the parent's BID: Hex Bolts' PID 248 is ACME's
  // BID, and M8's PID 496 is Hex Bolts' BID.
  std::string b = "BXRCATINFO" + le32(1) + le32(3);
  // ACME carries no PID, which makes it the top-level item.
  b += "<KMPARTS_INFO>KRINFO_ID=100\tKRINFO_BID=248\tKRINFO_ATTR=67\tKRINFO_TITLE=ACME</KMPARTS_INFO>";
  b += "<KMPARTS_INFO>KRINFO_ID=101\tKRINFO_BID=496\tKRINFO_PID=248\tKRINFO_TITLE=Hex Bolts</KMPARTS_INFO>";
  b += "<KMPARTS_INFO>KRINFO_ID=102\tKRINFO_BID=744\tKRINFO_PID=496\tKRINFO_TITLE=M8</KMPARTS_INFO>";
  return b;
}

using PasteBox = layertest::PasteBoxDriver;

// Runs each edit against the scripted service: SetUp saves the application type, database path and
// catalog file name, which the tests change, and TearDown restores them after emptying the catalog
// clipboard and dropping the shown path.
class CatalogEditOnline : public onlinetest::ServiceTest {
 protected:
  // Attach must succeed first; the host's message, text and login hooks are replaced so no dialog
  // can block a test, and login always reports 1.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Attach("krtest_catedit"));
    Ini("FUNC", "EDIT", "1");
    KRsetSpecifiedMakerFileName("");
    krlayer::OnlineHost& h = krlayer::Host();
    h.dialogs.message = [](int, int, int) {};
    h.dialogs.message_arg = [](int, int, int, const char*) {};
    h.dialogs.message_text = [](const char*, int) {};
    h.dialogs.login_dialog = [] { return 1; };
    bxrOnLineInit(0, 0);
    app_type_ = BxrgAppType(nullptr);
    // An empty clipboard at both ends keeps a copy or cut from one test out of the next.
    krbrowser::Clipboard() = krbrowser::CatClipboard();
    bxrGetDataBasePath(db_path_);
    bxrGetCatInfoFileName(0, db_name_, sizeof db_name_);
  }
  void TearDown() override {
    krbrowser::Clipboard() = krbrowser::CatClipboard();
    BxrgAppType(&app_type_);
    bxrSetDataBasePath(db_path_);
    bxrSetDataBaseCatfileName(db_name_);
    path_.Drop();
    KRsetSpecifiedMakerFileName("");
    Detach();
  }

  // Writes script.json: alice holds key 77 and every edit right, the unnamed user may only read
  // maker info, and "tree" maps each child ID to its parent (101 to 100; 102, 103 and 104 to 101).
  // The caller's replies are joined with a comma only when there are some, so an empty string
  // still gives valid JSON.
  void Script(const std::string& replies) {
    const std::string users =
        R"("users": {"alice": {"key": 77, "status": 26, "edit": [100],
          "pairs": "ServerType=0;AccessID=acc1;ProductType=32768;EditRightKey=100;",
          "rights": ["GetOnLineCatInfo", "GetOnLineCatInfoByCatTitle", "OnLineSearchPartsByID",
            "GetMakerInfo", "AddCatInfo", "WriteCatInfoTitle", "WriteCatInfoAttr",
            "MoveCatInfo", "DelCatInfo", "PasteCatInfoCut", "PasteCatInfoCopy", "ClearData"]},
         "": {"key": 77, "rights": ["GetMakerInfo"]}},
        "tree": {"101": 100, "102": 101, "103": 101, "104": 101})";
    const std::string lists =
        R"("GetOnLineCatInfo": {"kind": "framed", "hex": ")" + hex(edit_catalog_buffer()) + R"("},
        "OnLineSearchPartsByID": {"kind": "framed", "hex": ")" + hex(edit_catalog_buffer()) + R"("})";
    spit(folder_ + "/script.json",
         "{" + users + ", \"replies\": {" + lists + (replies.empty() ? "" : ", ") + replies + "}}");
  }
  // The request log is truncated after the login, so requests sent while logging in never count as
  // edits.
  void Login() {
    bxrWriteUserIDofOnLineSetting("alice");
    bxrSetOnLineStatusByStatusAndMsgMode(1, 1, 1);
    ASSERT_EQ(BxrCheckOnLineStatus(), 1);
    spit(folder_ + "/requests.log", "");
  }
  // Shows ACME > Hex Bolts > (104 "M6", 102 "M8") with `selected` chosen, in
  // a catalog dialog of the test's own; returns the dialog.
  HWND Show(int selected) {
    // The dialog is expected to have M8 selected after path_.Show; M6 is made from a copy of M8's
    // record, so the two differ only in ID and title.
    path_.Show({{100, "ACME", 0x40, ""}, {101, "Hex Bolts", 0, ""}, {102, "M8", 0, ""}});
    HWND dialog = krbrowser::CatalogDialog().GetHandle();
    HWND tree = krbrowser::TreeOfDialog(dialog);
    HTREEITEM m8 = TreeView_GetSelection(tree);
    auto m6 = std::make_unique<CatInfo>();
    *m6 = *bxrGetTreeItemCatInfo(tree, m8);
    m6->ID = 104;
    std::strcpy(m6->TITLE, "M6");
    // Inserted first under Hex Bolts, so M6 stands right before M8; this order gives the move-up
    // and move-down steps their NextCatID.
    HTREEITEM item = krbrowser::InsertCatItemAfter(tree, TreeView_GetParent(tree, m8), TVI_FIRST,
                                                   std::move(m6), false);
    // Sets each PID to the parent's BID, and to 0 for the root, whose parent has no record; if no
    // item's ID matches `selected`, the selection stays on M8.
    for (HTREEITEM i : {m8, item, TreeView_GetParent(tree, m8), TreeView_GetRoot(tree)}) {
      CatInfo* r = bxrGetTreeItemCatInfo(tree, i);
      // The parent links as the service's list gives them.
      const CatInfo* up = bxrGetTreeItemCatInfo(tree, TreeView_GetParent(tree, i));
      if (r) r->PID = up ? up->BID : 0;
      if (r && r->ID == selected) TreeView_SelectItem(tree, i);
    }
    return dialog;
  }
  // The edit requests of the log: FUNCN and the fields after it, without
  // the access key.
  std::vector<std::string> Edits() {
    std::vector<std::string> out;
    const std::string log = slurp(folder_ + "/requests.log");
    for (size_t at = 0; (at = log.find("FUNCN=", at)) != std::string::npos;) {
      const size_t end = log.find_first_of("\r\n", at);
      std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
      // Moving past "FUNCN=" before the skip below keeps the next search from finding the same
      // place again.
      at += 6;
      const size_t key = line.find("&ACCKEY=");
      if (key == std::string::npos) continue;  // not an edit
      out.push_back(line.substr(0, key));
    }
    return out;
  }
  // Ends any tree label edit with cancel (wParam 1) and clears the stored handle, so the next step
  // starts with no edit open.
  static void CancelRename() {
    HWND edit = bxrGetTreeLabelEdit();
    if (edit) SendMessageA(GetParent(edit), TVM_ENDEDITLABELNOW, 1, 0);
    bxrSetTreeLabelEdit(nullptr);
  }

  int app_type_ = 0;
  char db_path_[1024] = {}, db_name_[1024] = {};
  layertest::CatalogPath path_;
};

TEST_F(CatalogEditOnline, EveryEditSendsExactlyItsFields) {
  Script(R"("AddCatInfo": {"text": "reval=103;BaseID=992;ParentId=496;IndexID=103;Title=New;"},
      "WriteCatInfoTitle": {"text": "reval=1;"}, "WriteCatInfoAttr": {"text": "reval=1;"},
      "MoveCatInfo": {"text": "reval=1;"}, "DelCatInfo": {"text": "reval=1;"},
      "PasteCatInfoCut": {"text": "reval=1;"}, "PasteCatInfoCopy": {"text": "reval=1;"},
      "ClearData": {"text": "reval=1;"})");
  ASSERT_NO_FATAL_FAILURE(Login());
  // Type 1 is the application type these edits run under; TearDown puts the saved one back.
  int type_one = 1;
  BxrgAppType(&type_one);
  // A cut needs the name of a catalog database.
  bxrSetDataBasePath(dir_.path().c_str());
  bxrSetDataBaseCatfileName("kestrel.tdm");
  // Every message box a step raises is answered Yes.
  krtest::MessageBoxCatcher yes(IDYES);
  struct Step {
    const char* what;
    std::function<int(HWND)> run;
    int selected;
    std::string request;
  };
  // Request values are URL-encoded: "#M8 hidden" goes out as %23M8+hidden. Moving 102 up names 104
  // in front of it (MoveFlg 1), and moving 104 down names 102 behind it (MoveFlg 2).
  const std::vector<Step> steps = {
      {"insert after", [](HWND d) { return BxrInsertNewCatInfo(d, "New", 2); }, 102,
       "FUNCN=AddCatInfo&CurCatID=102&CatTitle=New&CatInfoAttr=3&CatIDForSubDirID=101&AddMode=2"},
      {"insert below a folder", [](HWND d) { return BxrInsertNewCatInfo(d, "New", 3); }, 101,
       "FUNCN=AddCatInfo&CurCatID=101&CatTitle=New&CatInfoAttr=3&CatIDForSubDirID=101&AddMode=3"},
      {"insert below a top-level item", [](HWND d) { return BxrInsertNewCatInfo(d, "New", 3); },
       100,
       "FUNCN=AddCatInfo&CurCatID=100&CatTitle=New&CatInfoAttr=67&CatIDForSubDirID=100&AddMode=3"},
      {"rename",
       [](HWND d) {
         HWND tree = krbrowser::TreeOfDialog(d);
         return bxrRenameCatItem(tree, TreeView_GetSelection(tree), "#M8 hidden");
       },
       102, "FUNCN=WriteCatInfoTitle&CatID=102&CatTitle=%23M8+hidden&CatInfoAttr=1"},
      {"delete", bxrDeleteCurCatItem, 102, "FUNCN=DelCatInfo&CatID=102"},
      {"clear data", bxrClearCurCatItemData, 102, "FUNCN=ClearData&CatID=102"},
      {"move up", bxrMoveCurCatItemUp, 102, "FUNCN=MoveCatInfo&CurCatID=102&NextCatID=104&MoveFlg=1"},
      {"move down", bxrMoveCurCatItemDown, 104,
       "FUNCN=MoveCatInfo&CurCatID=104&NextCatID=102&MoveFlg=2"},
      {"3D flag", bxrUpdateCurCat3DAttr, 102, "FUNCN=WriteCatInfoAttr&CatID=102&CatInfoAttr=3&Parts3DAttr=1"},
  };
  // Each step empties the log and rebuilds the tree, so an earlier edit cannot shift this one; it
  // must return a positive value and send exactly one edit.
  for (const Step& s : steps) {
    spit(folder_ + "/requests.log", "");
    HWND dialog = Show(s.selected);
    EXPECT_GT(s.run(dialog), 0) << s.what;
    CancelRename();
    EXPECT_EQ(Edits(), std::vector<std::string>({s.request})) << s.what;
  }

  // Copy 102, paste over 104 (replace: PasteMode 4) and after 101 (2).
  EXPECT_EQ(bxrCopyCurCatItem(Show(102)), 1);
  EXPECT_EQ(bxrGetCatClipboardPasteID(), 102);
  // The answer is the choice the paste box returns: 8 gives PasteMode 4 and 2 gives PasteMode 2,
  // while 0 sends nothing and the paste returns 0.
  struct Paste {
    int target, answer;
    std::string request;
  } pastes[] = {
      {104, 8, "FUNCN=PasteCatInfoCopy&ResCatID=102&CurCatID=104&PasteMode=4"},
      {101, 2, "FUNCN=PasteCatInfoCopy&ResCatID=102&CurCatID=101&PasteMode=2"},
      {101, 0, ""},
  };
  for (const Paste& p : pastes) {
    spit(folder_ + "/requests.log", "");
    PasteBox box(p.answer);
    EXPECT_EQ(bxrPasteCatItem(Show(p.target)), p.request.empty() ? 0 : 1) << p.target;
    EXPECT_EQ(Edits(), p.request.empty() ? std::vector<std::string>{}
                                         : std::vector<std::string>({p.request}))
        << p.target;
  }
  // Cut 102 and paste it before the maker: PasteMode 1, old parent by its
  // position; the clipboard is empty afterwards.
  EXPECT_EQ(bxrCutCurCatItem(Show(102)), 1);
  spit(folder_ + "/requests.log", "");
  {
    PasteBox box(1);
    // Pasting the cut 102 onto ACME with answer 1 shows the box once, offering 7.
    EXPECT_EQ(bxrPasteCatItem(Show(100)), 1);
    EXPECT_EQ(box.offered(), std::vector<int>({7}));
  }
  // The old parent goes out as Hex Bolts' ID times the record size: 101 * BXRCAT_FILE_RECORD_SIZE.
  EXPECT_EQ(Edits(), std::vector<std::string>(
                         {"FUNCN=PasteCatInfoCut&ResCatID=102&CurCatID=100&OldParentID=" +
                          std::to_string(101 * BXRCAT_FILE_RECORD_SIZE) + "&PasteMode=1"}));
  EXPECT_EQ(bxrGetCatClipboardPasteID(), 0);
  // A cut onto itself sends nothing.
  EXPECT_EQ(bxrCutCurCatItem(Show(101)), 1);
  spit(folder_ + "/requests.log", "");
  {
    PasteBox box(1);
    EXPECT_EQ(bxrPasteCatItem(Show(102)), 0);
    EXPECT_TRUE(box.offered().empty());
  }
  EXPECT_TRUE(Edits().empty());
}

// The service refuses with reval=0. The rename and the insert each return 0 and leave the title,
// the item text and the item count as they were, yet both requests are still logged, which gives
// the two edits counted below.
TEST_F(CatalogEditOnline, RefusedEditsChangeNothing) {
  Script(R"("AddCatInfo": {"text": "reval=0;ERRMSG=refused;"},
      "WriteCatInfoTitle": {"text": "reval=0;ERRMSG=refused;"})");
  ASSERT_NO_FATAL_FAILURE(Login());
  HWND dialog = Show(102);
  HWND tree = krbrowser::TreeOfDialog(dialog);
  HTREEITEM item = TreeView_GetSelection(tree);
  EXPECT_EQ(bxrRenameCatItem(tree, item, "Renamed"), 0);
  EXPECT_STREQ(bxrGetTreeItemCatInfo(tree, item)->TITLE, "M8");
  EXPECT_EQ(krtest::TreeItemText(tree, item), "M8");
  const UINT count = TreeView_GetCount(tree);
  EXPECT_EQ(BxrInsertNewCatInfo(dialog, "New", 2), 0);
  EXPECT_EQ(TreeView_GetCount(tree), count);
  EXPECT_EQ(Edits().size(), 2u);
  // Import and export do nothing online.
  EXPECT_EQ(bxrImportCatalogDataFile(nullptr, nullptr), 0);
  EXPECT_EQ(bxrExportCatalogDataFile(nullptr, nullptr), 0);
}

}  // namespace
