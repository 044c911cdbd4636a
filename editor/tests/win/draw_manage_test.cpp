// The draw manage dialog under Wine on a copy of the sample bolt family's
// data file with the real container library: the list and its selection,
// export, delete, import and rename back to the former name (the section's
// text comes back as it was), copy to a name with a double-byte character,
// renames that do nothing or collide, a parts data import, the buttons of an
// empty list, a failed import. The container's Python reader checks the
// final file.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bxrcode/bxrcode.h"
#include "bxredit/bxredit.h"
#include "bxrbase/facade.h"
#include "bxrbase/data_records.h"
#include "dialog_chain.h"
#include "draw_manage.h"
#include "editor_window_util.h"
#include "krres_ids.h"
#include "editor_online_fixture.h"
#include "online_test_util.h"


namespace draw_manage_test {

using edtest::Chain;
using edtest::enabled;
using edtest::press;
using edtest::res;
using onlinetest::spit;

// The path the next file choice returns; an empty value makes pick report a cancelled choice, and
// TearDown clears it so no choice carries over into the next test.
std::string g_pick;  // the file the next open or save choice gives
// The picker hook given to SetDrawManageFilePickerForTest; it ignores its bool, so open and save
// choices get the same path. It copies g_pick into path, bounded by size, and returns 1, or
// returns 0 when g_pick is empty.
int pick(bool, char* path, int size) {
  if (g_pick.empty()) return 0;
  bxr_strncpy(path, g_pick.c_str(), size);
  return 1;
}

// Reads each list box item by index, so the result keeps the dialog's display order.
std::vector<std::string> list_of(HWND d) {
  std::vector<std::string> out;
  HWND list = GetDlgItem(d, KRRES_C_DM_LIST);
  const int n = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char name[64] = {};
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
    out.push_back(name);
  }
  return out;
}
std::string selected(HWND d) {
  HWND list = GetDlgItem(d, KRRES_C_DM_LIST);
  const int sel = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
  // LB_GETCURSEL gives a negative value when nothing is selected, which maps to an empty string;
  // otherwise the whole list is re-read and indexed.
  return sel < 0 ? std::string() : list_of(d)[static_cast<size_t>(sel)];
}
void select(HWND d, const std::string& name) {
  HWND list = GetDlgItem(d, KRRES_C_DM_LIST);
  const std::vector<std::string> names = list_of(d);
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) SendMessageA(list, LB_SETCURSEL, i, 0);
  // LB_SETCURSEL does not notify the parent, so the LBN_SELCHANGE a click would send is sent by
  // hand to make the dialog update its buttons.
  SendMessageA(d, WM_COMMAND, MAKEWPARAM(KRRES_C_DM_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}
// Renames or copies the selected section through the name dialog.
std::vector<Chain::Step> name_steps(int button, const std::string& name) {
  // Two steps that must stay adjacent: the first presses the button and waits for the name dialog;
  // the second fills the name field and confirms it.
  return {[=](HWND d) { edtest::press_open(d, button); },
          [=](HWND d) {
            edtest::set_text(d, KRRES_C_DM_NAME, name);
            press(d, IDOK);
          }};
}
std::string section_text(const std::string& file, const std::string& name) {
  krtest::TempDir out;
  if (WriteBxrexpandedFile(file.c_str(), out.file("s").c_str(), name.c_str()) != 1) return "<none>";
  return edtest::slurp(out.file("s"));
}

class DrawManage : public ::testing::Test {
 protected:
  // Routes the dialog's import and export file choices to pick for the whole test.
  void SetUp() override { kredit::SetDrawManageFilePickerForTest(pick); }
  void TearDown() override {
    kredit::SetDrawManageFilePickerForTest(nullptr);
    g_pick.clear();
  }
  void Run(std::vector<Chain::Step> steps, const std::string& file) {
    // The closing OK is appended so bxrCreateDrawManageWindow, which runs until the dialog ends,
    // returns after the steps.
    steps.push_back([](HWND d) { press(d, IDOK); });
    Chain chain(std::move(steps));
    chain.Start();
    EXPECT_EQ(bxrCreateDrawManageWindow(nullptr, file.c_str()), 0);
  }
  // Answers every message box with IDYES, which confirms deletes; steps switch the answer to IDOK
  // before an error box is expected.
  krtest::MessageBoxCatcher boxes_{IDYES};
  krtest::TempDir dir_;
};

TEST_F(DrawManage, ExportDeleteImportRenameCopyAndDataImport) {
  edtest::Family family;
  const std::string file = family.file();
  const std::string original = edtest::crlf(
      edtest::slurp(krtest::data_path(KR_SAMPLE_SOURCE_DIR, "iso4017_hexbolt/V_HEXBOLT_0.txt")));
  ASSERT_EQ(section_text(file, "V_HEXBOLT_0"), original);
  const std::string view1 = section_text(file, "V_HEXBOLT_1");
  // Taken before any change; each change to the container raises it by one, and export raises it
  // by nothing (see the final count).
  const int update = bxrGetComPressFileUpdateID(file.c_str());
  const std::string exported = dir_.file("v0.prg"), data_text = dir_.file("d.etf");
  // A minimal data text whose import adds a section the list shows as NEW_DATA.
  edtest::spit(data_text, "[DATA]\r\n[PROPERTY]\r\nV=0\r\nS=0\r\n[PROPERTY_END]\r\n[DATA_END]\r\n");
  std::vector<std::string> first, after_delete, after_import, final_list;
  std::string first_selected, import_selected, rename_selected;
  std::string new_prg_text;
  std::vector<Chain::Step> steps = {
      [&](HWND d) {
        first = list_of(d);
        first_selected = selected(d);
        EXPECT_TRUE(edtest::dialog_screenshot(d, "draw_manage_dialog"));
        g_pick = exported;
        press(d, KRRES_C_DM_EXPORT);
      },
      [&](HWND d) { press(d, KRRES_C_DM_DELETE); },
      [&](HWND d) {
        after_delete = list_of(d);
        // After a delete nothing is selected, so rename has no target and is disabled.
        EXPECT_EQ(selected(d), "");
        EXPECT_FALSE(enabled(d, KRRES_C_DM_RENAME));
        g_pick = exported;
        // Importing the file just exported adds a section named NEW_PRG and selects it.
        press(d, KRRES_C_DM_IMPORT);
      },
      [&](HWND d) {
        after_import = list_of(d);
        import_selected = selected(d);
        // Read while NEW_PRG still exists, before the rename that follows.
        new_prg_text = section_text(file, "NEW_PRG");
      }};
  // The lowercase name comes back as V_HEXBOLT_0 (see rename_selected), so names are upper-cased
  // and the rename restores the deleted section's name.
  for (auto& s : name_steps(KRRES_C_DM_RENAME, "v_hexbolt_0")) steps.push_back(s);
  steps.push_back([&](HWND d) {
    rename_selected = selected(d);
    select(d, "V_HEXBOLT_1");
  });
  // Copies V_HEXBOLT_1; the list shows "cp" upper-cased while the second byte 0x61 of the
  // double-byte character stays as it is, so upper-casing leaves trail bytes alone.
  for (auto& s : name_steps(KRRES_C_DM_COPY, "\x83\x61" "cp")) steps.push_back(s);  // ヂcp
  steps.push_back([&](HWND d) { EXPECT_EQ(selected(d), "\x83\x61" "CP"); });
  // Differs from the copy's name only in case, so after upper-casing it is the same name: no box
  // appears and the selection stays.
  for (auto& s : name_steps(KRRES_C_DM_RENAME, "\x83\x61" "Cp")) steps.push_back(s);  // its own name
  steps.push_back([&](HWND d) {
    EXPECT_EQ(selected(d), "\x83\x61" "CP");
    // The one box so far is the delete confirmation.
    EXPECT_EQ(boxes_.boxes().size(), 1u) << "renaming to its own name asks nothing";
    boxes_.set_answer(IDOK);
  });
  // Upper-cased to BXRDATA, which already exists, so this gives the second box, the section-exists
  // error, answered with IDOK.
  for (auto& s : name_steps(KRRES_C_DM_RENAME, "bxrdata")) steps.push_back(s);
  steps.push_back([&](HWND d) {
    g_pick = data_text;
    press(d, KRRES_C_DM_IMPORT);
  });
  steps.push_back([&](HWND d) {
    EXPECT_EQ(selected(d), "NEW_DATA");
    final_list = list_of(d);
  });
  Run(steps, file);

  EXPECT_EQ(first_selected, "V_HEXBOLT_0") << "the current row's and view's section";
  ASSERT_FALSE(first.empty());
  std::vector<std::string> expected_after_delete;
  // The expected lists are built from the first list, so the test does not fix the sample's full
  // section list.
  for (const std::string& n : first)
    if (n != "V_HEXBOLT_0") expected_after_delete.push_back(n);
  EXPECT_EQ(after_delete, expected_after_delete);
  std::vector<std::string> expected_import = expected_after_delete;
  expected_import.push_back("NEW_PRG");
  EXPECT_EQ(after_import, expected_import);
  EXPECT_EQ(import_selected, "NEW_PRG");
  EXPECT_EQ(rename_selected, "V_HEXBOLT_0");

  // The export: display form, no bracket lines.
  const std::string prg = edtest::slurp(exported);
  // Export writes display form: no bracket line, and expressions use names such as k and e where
  // the stored form uses W4 and W5.
  EXPECT_EQ(prg.find("[V_HEXBOLT_0"), std::string::npos);
  EXPECT_NE(prg.find("1,1,0,7,,0,-k,-e/2,0,-e/2,,,//head: lower edge\r\n"), std::string::npos) << prg;
  EXPECT_EQ(prg.find("W4"), std::string::npos);
  // The import in stored form, without bracket lines; renamed back, the
  // section is the sample's text again.
  EXPECT_EQ(new_prg_text.rfind("1,1,0,7,,0,-W4,-W5/2,0,-W5/2,,,//head: lower edge\r\n", 0), 0u)
      << new_prg_text;
  EXPECT_EQ(new_prg_text.find('['), std::string::npos);
  EXPECT_EQ(section_text(file, "V_HEXBOLT_0"), original);
  EXPECT_EQ(section_text(file, "NEW_PRG"), "<none>");

  ASSERT_EQ(boxes_.boxes().size(), 2u);
  char ask[1024];
  KRResSprintfByID(ask, sizeof ask, KRRES_S_ED_SECTION_DELETE_ASK, "V_HEXBOLT_0");
  EXPECT_EQ(boxes_.boxes()[0].text, ask);
  EXPECT_EQ(boxes_.boxes()[0].caption, res(KRRES_S_ED_QUESTION));
  char exists[1024];
  KRResSprintfByID(exists, sizeof exists, KRRES_S_ED_SECTION_EXISTS, "BXRDATA");
  EXPECT_EQ(boxes_.boxes()[1].text, exists);
  EXPECT_EQ(boxes_.boxes()[1].caption, res(KRRES_S_APP_ERROR_CAPTION));
  // Five changes: delete, import, rename, copy and the data import; export, the no-op rename and
  // the refused rename add nothing.
  EXPECT_EQ(bxrGetComPressFileUpdateID(file.c_str()), update + 5) << "delete, import, rename, copy, import";

  // The sections in directory order with their texts, read by the
  // container's own Python reader after the tests.
  std::vector<edtest::CheckedFiles::Section> sections;
  for (const std::string& n : final_list) {
    std::string text;
    if (n == "V_HEXBOLT_0") {
      text = original;
    } else if (n == "\x83\x61" "CP") {
      // The copy is V_HEXBOLT_1's text from its first CRLF on under a new header; 17 is the length
      // of "[V_HEXBOLT_1_END]", which is swapped for the copy's end tag.
      text = "[\x83\x61" "CP]" + view1.substr(view1.find("\r\n"));
      text.replace(text.rfind("[V_HEXBOLT_1_END]"), 17, "[\x83\x61" "CP_END]");
    } else if (n == "NEW_DATA") {
      text = edtest::slurp(data_text);
    } else {
      // Sections the test never touched are read back from the file itself.
      text = section_text(file, n);
    }
    sections.push_back({n, text});
  }
  // Relies on the copy being second to last in the final list, with the imported NEW_DATA last.
  EXPECT_EQ(section_text(file, "\x83\x61" "CP"), sections[final_list.size() - 2].text);
  char title[200] = {};
  bxrGetComPressFileTitle(file.c_str(), title, sizeof title);
  // Records the file, its id, the expected update id, title and sections for the later check.
  edtest::CheckedFiles::Add(file, bxrGetComPressFileID(file.c_str()), update + 5, title, sections);
}

TEST_F(DrawManage, TheLastSectionGoneDisablesAllButImport) {
  const std::string file = edtest::in_container(dir_.file("one.dat"), "[V_X]\r\n1,1\r\n[V_X_END]\r\n", "V_X");
  bool enabled_before = false;
  Run({[&](HWND d) {
         select(d, "V_X");
         enabled_before = enabled(d, KRRES_C_DM_DELETE) && enabled(d, KRRES_C_DM_EXPORT);
         // Removes the container's one section; the IDYES answer confirms it.
         press(d, KRRES_C_DM_DELETE);
       },
       [&](HWND d) {
         EXPECT_TRUE(list_of(d).empty());
         for (int id : {KRRES_C_DM_DELETE, KRRES_C_DM_RENAME, KRRES_C_DM_COPY, KRRES_C_DM_EXPORT})
           EXPECT_FALSE(enabled(d, id)) << id;
         // Import stays enabled, as it needs no selection.
         EXPECT_TRUE(enabled(d, KRRES_C_DM_IMPORT));
         // A file that cannot be read is not imported: message 14.
         boxes_.set_answer(IDOK);
         // A path that does not exist: the import fails and the list stays empty.
         g_pick = dir_.file("missing.prg");
         press(d, KRRES_C_DM_IMPORT);
       },
       [&](HWND d) { EXPECT_TRUE(list_of(d).empty()); }},
      file);
  EXPECT_TRUE(enabled_before);
  ASSERT_EQ(boxes_.boxes().size(), 2u);
  EXPECT_EQ(boxes_.boxes()[1].text, res(KRRES_S_ED_SECTION_NOT_WRITTEN));
  // -1 from the search shows the delete reached the file, not just the list.
  EXPECT_EQ(bxrsearchsection(file.c_str(), "V_X"), -1);
}

// The same dialog online: the list comes from the service, and delete,
// rename, copy, import and export are requests to it.
class DrawManageOnline : public edtest::EditorServiceTest {
 protected:
  void SetUp() override {
    // Stops SetUp when attaching fails, before the picker is installed.
    ASSERT_NO_FATAL_FAILURE(AttachEditor());
    kredit::SetDrawManageFilePickerForTest(pick);
  }
  void TearDown() override {
    kredit::SetDrawManageFilePickerForTest(nullptr);
    g_pick.clear();
    Detach();
  }
  krtest::MessageBoxCatcher boxes_{IDYES};
};

TEST_F(DrawManageOnline, ListDeleteRenameCopyImportAndExportGoToTheService) {
  edtest::Family family;
  // The family lies below maker 100, which alice may edit.
  edtest::selection().Show({{100, "ACME", 0x40, ""}, {4, "Bolts", 0, ""}});
  // The script gives alice the five rights the dialog's requests need and fixes each reply;
  // GetOnLineData returns a raw section with its bracket lines.
  spit(folder_ + "/script.json",
       R"({"users": {"alice": {"key": 77, "status": 26, "edit": [100],
          "pairs": "ServerType=0;AccessID=acc1;ProductType=32768;EditRightKey=100;URLForWriteData=)" +
           base() + R"(/kr/upload.dll;",
          "rights": ["GetOnLineData", "GetSectionListInfo", "DelSection", "EditSection", "ImportSection"]}},
        "tree": {"4": 100},
        "replies": {
          "GetSectionListInfo": {"kind": "framed", "text": "SECNAME=BXRDATA\r\nSECNAME=V_HEXBOLT_0\r\nSECNAME=V_HEXBOLT_1\r\n"},
          "GetOnLineData": {"kind": "raw", "text": "[V_HEXBOLT_0]\r\n1,1,0,7,,0,-W4,-W5/2,0,-W5/2,,,//head: lower edge\r\n2,1,0,7,,0,-W4,-W5/2,0,-W5/2,,,//head: lower edge\r\n3,1,0,7,,0,-W4,-W5/2,0,-W5/2,,,//head: lower edge\r\n4,1,0,7,,0,-W4,-W5/2,0,-W5/2,,,//head: lower edge\r\n5,1,0,7,,0,-W4,-W5/2,0,-W5/2,,,//head: lower edge\r\n[V_HEXBOLT_0_END]\r\n"},
          "DelSection": {"text": "reval=1;"}, "EditSection": {"text": "reval=1;"},
          "ImportSection": {"text": "reval=1;"}}})");
  bxrWriteUserIDofOnLineSetting("alice");
  bxrSetOnLineStatusByStatusAndMsgMode(1, 1, 1);
  // The dialog is opened only once the online check reports 1.
  ASSERT_EQ(BxrCheckOnLineStatus(), 1);
  // Emptied so Log holds only this test's requests.
  spit(folder_ + "/requests.log", "");
  krtest::TempDir out;
  const std::string exported = out.file("v0.prg"), imported = out.file("mine.prg");
  spit(imported, "1,1,0,7,,0,k\r\n");
  std::vector<std::string> names;
  std::string first_selected;
  std::vector<Chain::Step> steps = {[&](HWND d) {
                                      names = list_of(d);
                                      first_selected = selected(d);
                                      select(d, "V_HEXBOLT_1");
                                      press(d, KRRES_C_DM_DELETE);
                                    },
                                    [&](HWND d) { select(d, "V_HEXBOLT_0"); }};
  for (auto& s : name_steps(KRRES_C_DM_RENAME, "v_new")) steps.push_back(s);
  steps.push_back([&](HWND d) { select(d, "V_HEXBOLT_0"); });
  for (auto& s : name_steps(KRRES_C_DM_COPY, "V_COPY")) steps.push_back(s);
  steps.push_back([&](HWND d) {
    g_pick = imported;
    press(d, KRRES_C_DM_IMPORT);
  });
  steps.push_back([&](HWND d) {
    select(d, "V_HEXBOLT_0");
    g_pick = exported;
    press(d, KRRES_C_DM_EXPORT);
  });
  // This fixture has no Run, so the closing OK is added by hand.
  steps.push_back([](HWND d) { press(d, IDOK); });
  {
    Chain chain(std::move(steps));
    chain.Start();
    // Online, the dialog gets the bare data file name, which the requests pass on as DTFILENAME
    // and DatFileName.
    EXPECT_EQ(bxrCreateDrawManageWindow(nullptr, "00000004.dat"), 0);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"BXRDATA", "V_HEXBOLT_0", "V_HEXBOLT_1"}));
  EXPECT_EQ(first_selected, "V_HEXBOLT_0");
  const std::string log = Log();
  // Each request is found by substring in the log, so their order is not checked; rename sends
  // EditMode=1 and copy EditMode=0, both with the upper-cased new name.
  for (const char* request :
       {"FUNCN=GetSectionListInfo&DTFILENAME=00000004.dat",
        "FUNCN=DelSection&SectionName=V_HEXBOLT_1&DatFileName=00000004.dat",
        "FUNCN=EditSection&OldSectionName=V_HEXBOLT_0&NewSectionName=V_NEW&DatFileName=00000004.dat&EditMode=1",
        "FUNCN=EditSection&OldSectionName=V_HEXBOLT_0&NewSectionName=V_COPY&DatFileName=00000004.dat&EditMode=0",
        "FUNCN=ImportSection&ImportDataPrgFileName=alice-00000004-mine&DatFileName=00000004.dat",
        "FUNCN=GetOnLineData&dataid=00000004.dat&section=V_HEXBOLT_0"})
    EXPECT_NE(log.find(request), std::string::npos) << request << "\n" << log;
  // The upload is named after the user, the data id and the imported file's stem, and holds that
  // file's bytes.
  EXPECT_EQ(onlinetest::slurp(folder_ + "/uploads/alice-00000004-mine"), "1,1,0,7,,0,k\r\n");
  // The online export keeps the bracket lines and the stored expressions.
  std::string section = "[V_HEXBOLT_0]\r\n";
  for (int i = 1; i <= 5; ++i)
    section += std::to_string(i) + ",1,0,7,,0,-W4,-W5/2,0,-W5/2,,,//head: lower edge\r\n";
  // The export is the service's GetOnLineData reply unchanged, bracket lines included.
  EXPECT_EQ(onlinetest::slurp(exported), section + "[V_HEXBOLT_0_END]\r\n");
}

}  // namespace draw_manage_test
