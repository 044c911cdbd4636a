// The editor's online saves against the fake parts service: the data edit
// window's save uploads "<user>-<base>-BXRDATA" and asks the service to
// store it (the request log shows the fields), a temporary file that cannot
// be made shows message 246, a failed upload sends no store request, and
// the program export uploads its section.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "bxrcode/bxrcode.h"
#include "bxredit/bxredit.h"
#include "data_section_text.h"
#include "prg_text.h"
#include "editor_window_util.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "editor_online_fixture.h"
#include "online_test_util.h"

namespace online_saves_test {

using edtest::Family;
using edtest::run_window;
using krtest::WindowDriver;
using onlinetest::slurp;
using onlinetest::spit;

class OnlineSaves : public edtest::EditorServiceTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(AttachEditor());
  }
  void TearDown() override {
    SetEnvironmentVariableA("TMP", saved_tmp_.empty() ? nullptr : saved_tmp_.c_str());
    Detach();
  }

  // The user may edit below catalog 100, the maker of the family; uploads go
  // to `upload` (the service's own address unless a test breaks it).
  void Script(const std::string& upload = "") {
    const std::string write = upload.empty() ? base() + "/kr/upload.dll" : upload;
    spit(folder_ + "/script.json",
         R"({"users": {"alice": {"key": 77, "status": 26, "edit": [100],
          "pairs": "ServerType=0;AccessID=acc1;ProductType=32768;EditRightKey=100;URLForWriteData=)" +
             write + R"(;",
          "rights": ["GetOnLineData", "SaveSection"]}},
        "tree": {"4": 100, "21": 100},
        "replies": {"SaveSection": {"text": "reval=1;"}}})");
  }
  void Login() {
    bxrWriteUserIDofOnLineSetting("alice");
    bxrSetOnLineStatusByStatusAndMsgMode(1, 1, 1);
    ASSERT_EQ(BxrCheckOnLineStatus(), 1);
    spit(folder_ + "/requests.log", "");
  }
  void Select(int catalog) {
    edtest::selection().Show({{100, "ACME", 0x40, ""}, {catalog, "Bolts", 0, ""}});
  }
  // Points the temporary folder somewhere else for the rest of the test.
  void SetTemp(const std::string& folder) {
    char old[MAX_PATH] = {};
    if (saved_tmp_.empty() && GetEnvironmentVariableA("TMP", old, sizeof old)) saved_tmp_ = old;
    SetEnvironmentVariableA("TMP", folder.c_str());
  }
  // Saves once in the data edit window (the question answered Yes) and
  // closes it without a second question.
  void SaveOnceAndClose() {
    run_window(nullptr, "00000004.dat",
               {[&](HWND w) {
                  boxes_.set_answer(IDYES);
                  WindowDriver::Command(w, 40002);
                },
                [&](HWND w) {
                  kredit::SetDataChanged(0);
                  WindowDriver::Command(w, 40001);
                }});
  }
  std::string Uploaded(const std::string& name) { return slurp(folder_ + "/uploads/" + name); }

  krtest::ParentRecorder owner_;
  krtest::MessageBoxCatcher boxes_{IDYES};
  std::string saved_tmp_;
};

TEST_F(OnlineSaves, TheDataEditWindowUploadsAndStoresItsText) {
  Family family;
  Script();
  ASSERT_NO_FATAL_FAILURE(Login());
  Select(4);
  const std::string before = slurp(family.file());
  run_window(nullptr, "C:\\db\\00000004.dat",
             {[&](HWND w) { WindowDriver::Command(w, 40002); },
              [&](HWND w) {
                EXPECT_EQ(kredit::IsDataChanged(), 0);
                WindowDriver::Command(w, 40001);
              }});
  const std::string sample = edtest::crlf(
      slurp(krtest::data_path(KR_SAMPLE_SOURCE_DIR, "iso4017_hexbolt/BXRDATA.txt")));
  EXPECT_EQ(Uploaded("alice-00000004-BXRDATA"), sample);
  const std::string log = Log();
  EXPECT_NE(log.find("FUNCN=SaveSection&SaveDataPrgFileName=alice-00000004-BXRDATA"
                     "&SaveDataSectionName=BXRDATA&DatFileName=C%3A%5Cdb%5C00000004.dat"
                     "&DataTitle=%83%7B%83%8B%83%67&FileID=4&CheckDTSEC=0"),
            std::string::npos)
      << log;
  EXPECT_EQ(slurp(family.file()), before) << "the local file is not touched";
  EXPECT_EQ(boxes_.boxes().size(), 1u) << "only the save question";
}

TEST_F(OnlineSaves, ATemporaryFileThatCannotBeMadeShowsMessage246ThenTheRetryPrompt) {
  Family family;
  Script();
  ASSERT_NO_FATAL_FAILURE(Login());
  Select(4);
  SetTemp("C:\\no such folder\\");
  SaveOnceAndClose();
  // Save question, 246, then the retry question (Yes is not Retry: it gives up).
  ASSERT_GE(boxes_.boxes().size(), 3u);
  char expected[2048];
  KRResSprintfByID(expected, sizeof expected, KRRES_S_ED_TEMP_FAILED, "C:\\no such folder\\bxrkrdat.tmp");
  EXPECT_EQ(boxes_.boxes()[1].text, expected);
  char retry[2048];
  KRResSprintfByID(retry, sizeof retry, KRRES_S_ED_DATA_RETRY, "\x83\x7B\x83\x8B\x83\x67");
  EXPECT_EQ(boxes_.boxes()[2].text, retry);
  EXPECT_EQ(Log().find("FUNCN=SaveSection"), std::string::npos);
}

TEST_F(OnlineSaves, AFailedUploadSendsNoStoreRequest) {
  Family family;
  Script("http://127.0.0.1:1/kr/upload.dll");
  ASSERT_NO_FATAL_FAILURE(Login());
  Select(4);
  SaveOnceAndClose();
  EXPECT_EQ(Log().find("FUNCN=SaveSection"), std::string::npos);
}

TEST_F(OnlineSaves, TheProgramExportUploadsItsSection) {
  Family family;
  Script();
  ASSERT_NO_FATAL_FAILURE(Login());
  Select(4);
  bxr_CreateNewDrawData(77, 3, 0);
  ASSERT_EQ(bxrGetPRGData(77, 3, 0, 0, 0, family.file().c_str()), 1);
  char name[56] = {};
  int error = 0;
  EXPECT_EQ(bxrSavePrgEleFile(owner_.hwnd(), "00000004.dat", 3, 0, 0, 0, 77, name, &error), 4);
  EXPECT_EQ(error, 0);
  std::string expected;
  ASSERT_EQ(kredit::WritePrgCmdSection("V_HEXBOLT_0", bxrGetCurrentDB()->currentDraw->program,
                                       &expected),
            kredit::SectionText::Written);
  EXPECT_EQ(Uploaded("alice-00000004-V_HEXBOLT_0"), expected);
  const std::string log = Log();
  EXPECT_NE(log.find("FUNCN=SaveSection&SaveDataPrgFileName=alice-00000004-V_HEXBOLT_0"
                     "&SaveDataSectionName=V_HEXBOLT_0&DatFileName=00000004.dat&DataTitle="
                     "&FileID=4&CheckDTSEC=0"),
            std::string::npos)
      << log;
}

}  // namespace online_saves_test
