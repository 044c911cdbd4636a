// The saves through the section container: section texts stored locally
// and online, the empty parts data, and the three save exports with their
// error flags, read back by the core and by the container's Python reader.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bxrcode/bxrcode.h"
#include "bxrbase/data_records.h"
#include "bxrbase/facade.h"
#include "bxrbase/strings.h"
#include "editor_test_util.h"
#include "kr_test_util.h"
#include "prg_text.h"
#include "bxrbase/program_records.h"
#include "bxrbase/context.h"
#include "save.h"

namespace {

using edtest::CheckedFiles;
using edtest::FakeHost;
using edtest::slurp;
using edtest::spit;

const char kSampleText[] = "iso4017_hexbolt/BXRDATA.txt";

// Passes the sample text through edtest::crlf so it can be compared byte for byte with the section
// texts the saves store.
std::string sample_text() {
  return edtest::crlf(slurp(krtest::data_path(KR_SAMPLE_SOURCE_DIR, kSampleText)));
}

// The buffer starts zeroed, so the result is empty if the call writes no title.
std::string title_of(const std::string& container) {
  char title[200] = {};
  bxrGetComPressFileTitle(container.c_str(), title, sizeof title);
  return title;
}

// The expanded bytes of a section, through the library.
std::string section_text(const std::string& container, const char* section) {
  // The temporary folder holds the expanded copy only until this function returns, after the copy
  // has been read.
  krtest::TempDir dir;
  if (!WriteBxrexpandedFile(container.c_str(), dir.file("out").c_str(), section)) return "<none>";
  return slurp(dir.file("out"));
}

// Each test works on its own copy of the sample catalog file in a temporary folder, so no save
// reaches the shared sample.
class Saves : public ::testing::Test {
 protected:
  void SetUp() override {
    bxrbase_setmbcp(932);
    // The trailing slash is needed because file names such as "bxrkrdat.tmp" are appended to
    // host_.temp directly.
    host_.temp = dir_.path() + "/";
    file_ = dir_.file("00000004.dat");
    spit(file_, slurp(krtest::data_path(KR_SAMPLE_CATALOG_DIR, "00010001/00000004.dat")));
  }
  // The current context is global state loaded by Drawing, so it is released after every test to
  // keep it from carrying into the next one.
  void TearDown() override { bxr_currentdb_free(); }

  // The sample family loaded into the current context with a drawing of
  // row `row`, view `view` under draw data ID 77.
  bxrcurrentdb* Drawing(int row, int view) {
    // Freeing first lets Drawing be called again on a loaded context, as the loop in
    // ProgramSaveFailuresAndTheErrorFlag does for each case.
    bxr_currentdb_free();
    bxr_currentdb_ini(1);
    EXPECT_EQ(bxr_getdatafromfile(file_.c_str(), "BXRDATA", 4), 1);
    bxr_CreateNewDrawData(77, row, view);
    EXPECT_EQ(bxrGetPRGData(77, row, view, 0, 0, file_.c_str()), 1);
    return bxrGetCurrentDB();
  }

  krtest::TempDir dir_;
  FakeHost host_;
  std::string file_;
};

// Two parts-data saves in a row: each one raises the update ID by 1, so it ends at update + 2. The
// file ID is taken from the host's selection only while it is 0, so the second save keeps 4 even
// though 9 is selected.
TEST_F(Saves, LocalDataSavesRaiseTheUpdateIDAndSetTitleAndID) {
  const int update = bxrGetComPressFileUpdateID(file_.c_str());
  // Clearing the ID to 0 here is what lets the first save adopt host_.selected.
  ASSERT_EQ(bxrSetComPressFileID(file_.c_str(), 0), 1);
  host_.selected = 4;
  // The fourth field is true for a parts-data save; ProgramSectionsLeaveTheIDAlone passes false
  // for a program section. The last field is the file ID that an online store sends.
  kredit::SectionSave s{file_, "BXRDATA", "\x83\x7B\x83\x8B\x83\x67", true, 0};  // ボルト
  ASSERT_TRUE(kredit::SaveSectionText(host_, s, sample_text()));
  host_.selected = 9;  // an ID once set stays
  ASSERT_TRUE(kredit::SaveSectionText(host_, s, sample_text()));
  EXPECT_EQ(bxrGetComPressFileUpdateID(file_.c_str()), update + 2);
  EXPECT_EQ(bxrGetComPressFileID(file_.c_str()), 4);
  char title[200];
  bxrGetComPressFileTitle(file_.c_str(), title, sizeof title);
  EXPECT_STREQ(title, "\x83\x7B\x83\x8B\x83\x67");
  // The .etf file next to the data file is left behind only when the local store fails, as
  // AFailedLocalStoreKeepsTheTemporaryFile shows.
  EXPECT_FALSE(kr_file_exists((file_ + ".etf").c_str()));
  // One wait per save, and depth back at 0 means every enter was matched by a leave.
  EXPECT_EQ(host_.waits, 2);
  EXPECT_EQ(host_.depth, 0);
  EXPECT_EQ(section_text(file_, "BXRDATA"), sample_text());
  edtest::ReadBack back(file_);
  EXPECT_EQ(back->rowCount, 10);
  // Records the expected file ID, update ID, title and every section text, for a later read-back
  // check of this container.
  CheckedFiles::Add(file_, 4, update + 2, "\x83\x7B\x83\x8B\x83\x67",
                    {{"V23_HEXBOLT_0", section_text(file_, "V23_HEXBOLT_0")},
                     {"V_HEXBOLT_0", section_text(file_, "V_HEXBOLT_0")},
                     {"V_HEXBOLT_1", section_text(file_, "V_HEXBOLT_1")},
                     {"BXRDATA", sample_text()}});
}

// A program section still raises the update ID by 1, but it leaves a file ID of 0 alone even when
// a catalog ID is selected.
TEST_F(Saves, ProgramSectionsLeaveTheIDAlone) {
  ASSERT_EQ(bxrSetComPressFileID(file_.c_str(), 0), 1);
  const int update = bxrGetComPressFileUpdateID(file_.c_str());
  host_.selected = 4;
  kredit::SectionSave s{file_, "V_NEW_0", "T", false, 0};
  ASSERT_TRUE(kredit::SaveSectionText(host_, s, "[V_NEW_0]\r\n1,1,,,,,0,0,1,1,,\r\n[V_NEW_0_END]\r\n"));
  EXPECT_EQ(bxrGetComPressFileID(file_.c_str()), 0);
  EXPECT_EQ(bxrGetComPressFileUpdateID(file_.c_str()), update + 1);
  // A positive result from bxrsearchsection means the new section was found in the container.
  EXPECT_GT(bxrsearchsection(file_.c_str(), "V_NEW_0"), 0);
}

// When the container cannot be written, the save fails, and the text is left in the .etf file
// beside the data file.
TEST_F(Saves, AFailedLocalStoreKeepsTheTemporaryFile) {
  spit(file_, "not a container");
  kredit::SectionSave s{file_, "BXRDATA", "", true, 0};
  EXPECT_FALSE(kredit::SaveSectionText(host_, s, sample_text()));
  EXPECT_EQ(slurp(file_ + ".etf"), sample_text());
  EXPECT_EQ(host_.depth, 0);
}

// Online nothing local is written; the Windows-style path only supplies names. The upload name
// joins a user part, the data file's base name without its extension, and the section, with
// hyphens between them.
TEST_F(Saves, OnlineSavesUploadThenStore) {
  host_.online = true;
  host_.selected = 12;
  kredit::SectionSave s{"C:\\db\\00000004.dat", "BXRDATA", "Bolts", true, 12};
  ASSERT_TRUE(kredit::SaveSectionText(host_, s, "text\r\n"));
  ASSERT_EQ(host_.stores.size(), 1u);
  const FakeHost::Store& st = host_.stores[0];
  EXPECT_EQ(st.upload, "alice-00000004-BXRDATA");
  EXPECT_EQ(st.dataFile, s.dataFile);
  EXPECT_EQ(st.section, "BXRDATA");
  EXPECT_EQ(st.title, "Bolts");
  EXPECT_EQ(st.fileID, 12);
  // A section save sends check 0; CreateEmptyDataSection sends 1.
  EXPECT_EQ(st.check, 0);
  EXPECT_EQ(st.text, "text\r\n");
  // The temporary upload file is removed after a successful save.
  EXPECT_FALSE(kr_file_exists((host_.temp + "bxrkrdat.tmp").c_str()));

  // A failed upload stops before the store request; a refused store fails.
  host_.uploadOK = false;
  EXPECT_FALSE(kredit::SaveSectionText(host_, s, "text\r\n"));
  EXPECT_EQ(host_.stores.size(), 1u);
  host_.uploadOK = true;
  // A store answer of 0 is a refusal; the store request was still made, so two stores are now
  // counted.
  host_.storeAnswer = 0;
  EXPECT_FALSE(kredit::SaveSectionText(host_, s, "text\r\n"));
  EXPECT_EQ(host_.stores.size(), 2u);

  // A temporary file that cannot be made is told to the user.
  host_.temp = dir_.path() + "/no such folder/";
  EXPECT_FALSE(kredit::SaveSectionText(host_, s, "text\r\n"));
  ASSERT_EQ(host_.tempFailures.size(), 1u);
  EXPECT_EQ(host_.tempFailures[0], host_.temp + "bxrkrdat.tmp");
  // An upload name that would not fit is refused before any request.
  host_.temp = dir_.path() + "/";
  // The host's user becomes part of the upload name, so 1100 characters make the name too long.
  host_.user = std::string(1100, 'u');
  EXPECT_FALSE(kredit::SaveSectionText(host_, s, "text\r\n"));
  // There are three upload requests in all: the success, the failed upload and the refused store.
  // The temporary-file failure and the oversized name send none.
  EXPECT_EQ(host_.uploads.size(), 3u);
}

// Locally, CreateEmptyDataSection returns 1 once the parts data is stored, and 0 when the file
// already has parts data or the store fails. Online it returns the service's answer.
TEST_F(Saves, EmptyPartsDataForANewFile) {
  // A data file with a drawing but no parts data: the update ID rises by 1.
  const std::string drawing = "[V_A_0]\r\n1,1,,,,,0,0,1,1,,\r\n[V_A_0_END]\r\n";
  // The container holds only the drawing section, with no BXRDATA.
  const std::string file = edtest::in_container(dir_.file("new.dat"), drawing, "V_A_0");
  const int update = bxrGetComPressFileUpdateID(file.c_str());
  ASSERT_EQ(kredit::CreateEmptyDataSection(host_, file), 1);
  EXPECT_EQ(bxrGetComPressFileUpdateID(file.c_str()), update + 1);
  EXPECT_EQ(section_text(file, "BXRDATA"), kredit::EmptyDataText());
  EXPECT_FALSE(kr_file_exists(dir_.file("new.dat.etf").c_str()));
  CheckedFiles::Add(file, 0, update + 1, "",
                    {{"V_A_0", drawing}, {"BXRDATA", kredit::EmptyDataText()}});
  // A file that has parts data already gets none.
  EXPECT_EQ(kredit::CreateEmptyDataSection(host_, file), 0);
  EXPECT_EQ(bxrGetComPressFileUpdateID(file.c_str()), update + 1);
  // A file that does not exist yet is made as a container (update ID 1),
  // then raised.
  ASSERT_EQ(kredit::CreateEmptyDataSection(host_, dir_.file("fresh.dat")), 1);
  EXPECT_EQ(bxrGetComPressFileUpdateID(dir_.file("fresh.dat").c_str()), 2);
  // A failed store is reported.
  spit(dir_.file("bad.dat"), "no container");
  EXPECT_EQ(kredit::CreateEmptyDataSection(host_, dir_.file("bad.dat")), 0);
  // Online the service's answer counts, with the selected catalog ID.
  host_.online = true;
  host_.selected = 33;
  host_.storeAnswer = 5;
  // The file name need not exist locally; online only the selected ID (33), check 1 and the empty
  // text are sent.
  EXPECT_EQ(kredit::CreateEmptyDataSection(host_, "00000021.dat"), 5);
  ASSERT_EQ(host_.stores.size(), 1u);
  EXPECT_EQ(host_.stores[0].fileID, 33);
  EXPECT_EQ(host_.stores[0].check, 1);
  EXPECT_EQ(host_.stores[0].text, kredit::EmptyDataText());
}

// SavePrgEleFile returns the row's parts ID (4 for row 3) and writes the base section name into
// name. Unlike SaveSectionText, it does not raise the update ID.
TEST_F(Saves, ProgramOfARowIsStoredUnderItsSectionAndReadsBack) {
  bxrcurrentdb* db = Drawing(3, 0);
  const DrawData* dd = db->currentDraw;
  ASSERT_NE(dd->program, nullptr);
  const int commands = dd->program->count;
  ASSERT_GT(commands, 0);
  const int update = bxrGetComPressFileUpdateID(file_.c_str());
  const std::string title = title_of(file_);
  char name[56] = {};
  int error = 0;
  EXPECT_EQ(kredit::SavePrgEleFile(host_, db, file_.c_str(), 3, 0, 0, 0, 77, name, &error), 4);
  EXPECT_STREQ(name, "HEXBOLT");
  EXPECT_EQ(error, 0);
  EXPECT_EQ(bxrGetComPressFileUpdateID(file_.c_str()), update);
  EXPECT_FALSE(kr_file_exists((file_ + ".etf").c_str()));
  // The stored text is the writer's text of this program, and the core
  // reads it back command by command.
  std::string expected;
  // The expected text is built by the same writer for the view 0 section of the row, V_HEXBOLT_0
  // in this sample.
  ASSERT_EQ(kredit::WritePrgCmdSection("V_HEXBOLT_0", dd->program, &expected),
            kredit::SectionText::Written);
  EXPECT_EQ(section_text(file_, "V_HEXBOLT_0"), expected);
  bxrprg back;
  bxrprg_ini(&back);
  bxrprgread(&back, file_.c_str(), "[V_HEXBOLT_0]", "[V_HEXBOLT_0_END]");
  ASSERT_EQ(back.count, commands);
  for (int i = 0; i < commands; ++i) {
    const int type = dd->program->cmds[i].type;
    // The core keeps only these command types when it reads the program back. Any other command
    // comes back with type 0, so colours are compared only for the drawn types.
    const bool drawn = type == 1 || type == 2 || type == 3 || type == 4 || type == 11 || type == 12;
    EXPECT_EQ(back.cmds[i].type, drawn ? type : 0) << i;
    if (drawn) {
      EXPECT_STREQ(back.cmds[i].colour, dd->program->cmds[i].colour) << i;
    }
  }
  bxrprg_free(&back);
  // Registering the other sections with their current texts, and BXRDATA as the sample, checks
  // that only V_HEXBOLT_0 changed.
  CheckedFiles::Add(file_, bxrGetComPressFileID(file_.c_str()), update, title,
                    {{"BXRDATA", sample_text()},
                     {"V23_HEXBOLT_0", section_text(file_, "V23_HEXBOLT_0")},
                     {"V_HEXBOLT_1", section_text(file_, "V_HEXBOLT_1")},
                     {"V_HEXBOLT_0", expected}});
}

// Without a usable draw data ID the call returns 0 and leaves the flag at 0. Once a store path was
// taken, a failure sets the flag to 1.
TEST_F(Saves, ProgramSaveFailuresAndTheErrorFlag) {
  struct Case {
    const char* what;
    void (*arrange)(FakeHost&, std::string& file, bxrcurrentdb* db);
    uint64_t draw_id;
    int result;  // -1: the parts ID
    int error;   // the flag after the call (it starts at 0)
    int stores;
  };
  const Case cases[] = {
      {"stored locally", [](FakeHost&, std::string&, bxrcurrentdb*) {}, 77, -1, 0, 0},
      {"no draw data ID", [](FakeHost&, std::string&, bxrcurrentdb*) {}, 0, 0, 0, 0},
      {"unknown draw data", [](FakeHost&, std::string&, bxrcurrentdb*) {}, 5, 0, 0, 0},
      {"local store fails", [](FakeHost&, std::string& f, bxrcurrentdb*) { spit(f, "x"); }, 77, 0,
       1, 0},
      {"online", [](FakeHost& h, std::string&, bxrcurrentdb*) { h.online = true; }, 77, -1, 0, 1},
      {"online store refused",
       [](FakeHost& h, std::string&, bxrcurrentdb*) {
         h.online = true;
         h.storeAnswer = 0;
       },
       77, 0, 1, 1},
      {"online upload fails",
       [](FakeHost& h, std::string&, bxrcurrentdb*) {
         h.online = true;
         h.uploadOK = false;
       },
       77, 0, 1, 0},
      {"section name of 56 bytes",
       [](FakeHost&, std::string&, bxrcurrentdb* db) {
         // The section file name becomes "V_" + 52 + "_0" = 56 bytes. That leaves no room for a
         // terminator in the 56-byte name buffer.
         db->data.rows[3].attr.sectionName =
             bxrStrReset(db->data.rows[3].attr.sectionName, std::string(52, 'N').c_str());
       },
       77, 0, 1, 0},
  };
  for (const Case& c : cases) {
    // Calling SetUp again writes a fresh copy of the data file and restores host_.temp, which the
    // reset at the end of the previous pass cleared.
    SetUp();
    bxrcurrentdb* db = Drawing(3, 0);
    c.arrange(host_, file_, db);
    char name[56] = {};
    int error = 0;
    const int got = kredit::SavePrgEleFile(host_, db, file_.c_str(), 3, 0, 0, 0, c.draw_id, name, &error);
    EXPECT_EQ(got, c.result < 0 ? 4 : c.result) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_EQ(host_.stores.size(), static_cast<size_t>(c.stores)) << c.what;
    EXPECT_EQ(host_.depth, 0) << c.what;
    // The drawing that was current before is current again.
    EXPECT_EQ(bxrGetCurrentDrawDataID(db), 77u) << c.what;
    // A fresh host starts the store and depth counts at zero for the next case.
    host_ = FakeHost();
  }
}

TEST_F(Saves, NewPartsGetANumberedSectionAndFreshFilesTheirPartsData) {
  bxrcurrentdb* db = Drawing(0, 1);
  // The data file of a new family: no parts data yet.
  const std::string fresh = dir_.file("fresh.dat");
  // Marking the parts data as not loaded makes the save first create empty parts data in the fresh
  // file.
  db->data.loaded = 0;
  // A new part gets one more than the highest parts ID, and that number also becomes its section
  // name.
  const int next = db->data.highestPartsID + 1;
  char name[56] = {};
  int error = 0;
  EXPECT_EQ(kredit::SavePrgEleFile(host_, db, fresh.c_str(), 0, 1, 0, 1, 77, name, &error), next);
  EXPECT_EQ(std::string(name), std::to_string(next));
  EXPECT_EQ(db->data.loaded, 1);
  // The empty parts data came first and raised the new container's update ID
  // (1 when made); the program did not.
  EXPECT_EQ(bxrGetComPressFileUpdateID(fresh.c_str()), 2);
  EXPECT_EQ(section_text(fresh, "BXRDATA"), kredit::EmptyDataText());
  char open[1024], close[1024];
  bxrGetSectionNamePair(db, name, 0, 1, open, close);
  // Strips the surrounding brackets: "[X]" becomes "X", taking strlen - 2 characters from open +
  // 1.
  const std::string section = std::string(open + 1, std::strlen(open) - 2);
  EXPECT_GT(bxrsearchsection(fresh.c_str(), section.c_str()), 0) << section;
}

TEST_F(Saves, RowRewriteNamesTheSectionsLocally) {
  bxrcurrentdb* db = Drawing(0, 0);
  const int update = bxrGetComPressFileUpdateID(file_.c_str());
  const std::string title = title_of(file_);
  // Passing 1 as the last argument with row 9 adds a new row, index 10, so the row count goes from
  // 10 to 11. A local success returns 1 and raises the update ID by 1.
  EXPECT_EQ(kredit::ReSaveDataFile(host_, db, file_.c_str(), 9, "01", "M30", 11, "NEWSEC", "N3D", 1),
            1);
  EXPECT_EQ(bxrGetComPressFileUpdateID(file_.c_str()), update + 1);
  // Keeping the row's own views needs a 3D section name.
  EXPECT_EQ(kredit::ReSaveDataFile(host_, db, file_.c_str(), 0, nullptr, "", 1, "FIRST", nullptr, 0),
            0);
  EXPECT_EQ(kredit::ReSaveDataFile(host_, db, file_.c_str(), 0, nullptr, "", 1, "FIRST", "F3D", 0),
            1);
  EXPECT_EQ(bxrGetComPressFileUpdateID(file_.c_str()), update + 2);
  edtest::ReadBack back(file_);
  ASSERT_EQ(back->rowCount, 11);
  EXPECT_STREQ(back->rows[10].partsName, "M30");
  EXPECT_EQ(back->rows[10].attr.partsID, 11);
  EXPECT_STREQ(back->rows[10].attr.sectionName, "NEWSEC");
  EXPECT_STREQ(back->rows[10].attr.section3DName, "N3D");
  EXPECT_STREQ(back->rows[10].attr.views.viewDigits, "01");
  EXPECT_STREQ(back->rows[0].attr.sectionName, "FIRST");
  EXPECT_STREQ(back->rows[0].attr.section3DName, "F3D");
  EXPECT_STREQ(back->rows[1].attr.section3DName, "HEXBOLT3D");
  // The new row's parts ID of 11 becomes the highest.
  EXPECT_EQ(back->highestPartsID, 11);
  CheckedFiles::Add(file_, bxrGetComPressFileID(file_.c_str()), update + 2, title,
                    {{"V23_HEXBOLT_0", section_text(file_, "V23_HEXBOLT_0")},
                     {"V_HEXBOLT_0", section_text(file_, "V_HEXBOLT_0")},
                     {"V_HEXBOLT_1", section_text(file_, "V_HEXBOLT_1")},
                     {"BXRDATA", section_text(file_, "BXRDATA")}});

  // Unusable arguments, and a store that fails.
  EXPECT_EQ(kredit::ReSaveDataFile(host_, db, file_.c_str(), 0, "0", "", 0, "S", "", 0), 0);
  EXPECT_EQ(kredit::ReSaveDataFile(host_, db, file_.c_str(), 0, "", "", 1, "S", "", 0), 0);
  EXPECT_EQ(kredit::ReSaveDataFile(host_, db, file_.c_str(), 0, "0", "", 1, "", nullptr, 0), 0);
  EXPECT_EQ(kredit::ReSaveDataFile(host_, db, file_.c_str(), 0, "0", "", 1,
                                   std::string(56, 'S').c_str(), "", 0),
            0);
  spit(dir_.file("plain.dat"), sample_text());
  // A file that is not a container makes the store itself fail, which returns -1 rather than 0.
  EXPECT_EQ(kredit::ReSaveDataFile(host_, db, dir_.file("plain.dat").c_str(), 0, "0", "", 1, "S",
                                   "", 0),
            -1);
}

// Online, the fetched file supplies the parts data text to rewrite. The store's answer is
// returned, and a success is followed by one unlock.
TEST_F(Saves, RowRewriteOnline) {
  bxrcurrentdb* db = Drawing(0, 0);
  host_.online = true;
  host_.fetched = dir_.file("fetched.txt");
  spit(host_.fetched, sample_text());
  host_.storeAnswer = 3;
  // With view digits given, a null 3D name is accepted, and row 1 keeps HEXBOLT3D in the rewritten
  // parts set.
  EXPECT_EQ(kredit::ReSaveDataFile(host_, db, "00000004.dat", 1, "1", "", 9, "NEW", nullptr, 0), 3);
  ASSERT_EQ(host_.stores.size(), 1u);
  const FakeHost::Store& st = host_.stores[0];
  EXPECT_EQ(st.section, "BXRDATA");
  EXPECT_EQ(st.upload, "alice-00000004-BXRDATA");
  EXPECT_EQ(st.title, "");
  EXPECT_EQ(st.fileID, 0);
  EXPECT_EQ(st.check, 0);
  EXPECT_NE(st.text.find("[PARTS_SET]\r\nHEXBOLT,,,1,HEXBOLT3D,0,\r\nNEW,1,,9,HEXBOLT3D,0,\r\n"),
            std::string::npos);
  EXPECT_EQ(host_.unlocks, 1);
  host_.storeAnswer = 0;
  // A refused store and a temporary file that cannot be made both return -1. Without a fetched
  // text the call returns 0.
  EXPECT_EQ(kredit::ReSaveDataFile(host_, db, "00000004.dat", 1, "1", "", 9, "NEW", nullptr, 0), -1);
  host_.temp = dir_.path() + "/missing/";
  EXPECT_EQ(kredit::ReSaveDataFile(host_, db, "00000004.dat", 1, "1", "", 9, "NEW", nullptr, 0), -1);
  EXPECT_EQ(host_.tempFailures.size(), 1u);
  host_.fetched.clear();
  EXPECT_EQ(kredit::ReSaveDataFile(host_, db, "00000004.dat", 1, "1", "", 9, "NEW", nullptr, 0), 0);
}

// Save3DDataFile copies the file's bytes unchanged into a section named from the row's 3D name and
// the type string. It returns 3 for row 2 here and leaves the update ID alone.
TEST_F(Saves, ThreeDFilesAreStoredAsTheirOwnSection) {
  bxrcurrentdb* db = Drawing(2, 0);
  spit(dir_.file("part.stp"), "ISO-10303-21;\r\n");
  char name[56] = {};
  int error = 0;
  const int update = bxrGetComPressFileUpdateID(file_.c_str());
  EXPECT_EQ(kredit::Save3DDataFile(host_, db, file_.c_str(), dir_.file("part.stp").c_str(), "STP",
                                   2, 0, 0, name, &error),
            3);
  EXPECT_EQ(error, 0);
  EXPECT_STREQ(name, "HEXBOLT3D");
  char section[1024];
  bxrGet3DSectionName(db, name, 2, section, "STP");
  EXPECT_EQ(section_text(file_, section), "ISO-10303-21;\r\n") << section;
  EXPECT_EQ(bxrGetComPressFileUpdateID(file_.c_str()), update);
  // A missing 3D file: 0 and the flag stays set.
  EXPECT_EQ(kredit::Save3DDataFile(host_, db, file_.c_str(), dir_.file("none.stp").c_str(), "STP",
                                   2, 0, 0, name, &error),
            0);
  EXPECT_EQ(error, 1);
  // A section name reaching 56 bytes is refused.
  error = 0;
  // The type string is part of the 3D section name, so 42 characters push that name to the 56-byte
  // limit.
  EXPECT_EQ(kredit::Save3DDataFile(host_, db, file_.c_str(), dir_.file("part.stp").c_str(),
                                   std::string(42, 'X').c_str(), 2, 0, 0, name, &error),
            0);
  EXPECT_EQ(error, 1);
}

}  // namespace
