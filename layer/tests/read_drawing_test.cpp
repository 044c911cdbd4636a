// Reading a part's drawing from the packed sample catalog, offline and from
// a downloaded section, compared with the core's golden dump of the same
// rows and views; the data file names by online state and the core's
// data-file callback.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bxrfacade.h"
#include "bxrbase/settings.h"
#include "bxrbase/settings_records.h"
#include "bxrbase/strings.h"
#include "bxrbase/catalog_records.h"
#include "drawing_dump.h"
#include "kr_test_util.h"
#include "kr_packed_catalog.h"
#include "online_session.h"
#include "read_drawing.h"
#include "sample_catalog_ids.h"
#ifndef _WIN32
#include "kr_drawdump.h"
#endif

namespace {

// The layer's test build keeps a stand-in of the browser's release of the
// current data; the core's own release is called directly.
void free_current_data() { bxrcurrentdbfree(bxrGetCurrentDB()); }

// Tallies what the fake host callbacks saw; g_seen points at the fixture's instance only between
// SetUp and TearDown, so a callback running outside a test would dereference null.
struct Seen {
  int downloads = 0, draws = 0, grids = 0, captions = 0, unlocks = 0;
  std::vector<std::string> sections, data_ids;
  bool fail = false;
  std::string source;  // the data file a download copies
  std::string temp;    // the data temp file
};
Seen* g_seen = nullptr;

// Records the data ID and section, then deletes the temp file before deciding, so a failed
// download leaves no temp file behind; on success copies the source data file into the temp file
// and reports its path, cut to `size`.
bool fake_download(const char* data_id, const char* section, char* path, int size) {
  ++g_seen->downloads;
  g_seen->data_ids.push_back(data_id);
  g_seen->sections.push_back(section);
  std::remove(g_seen->temp.c_str());
  if (g_seen->fail) return false;
  if (!krtest::write_file(g_seen->temp, krtest::read_file(g_seen->source))) return false;
  std::snprintf(path, static_cast<size_t>(size), "%s", g_seen->temp.c_str());
  return true;
}

// Reports the temp file's path and whether it exists, so deleting the temp file makes the layer
// see no earlier download.
bool fake_downloaded(char* path, int size) {
  std::snprintf(path, static_cast<size_t>(size), "%s", g_seen->temp.c_str());
  FILE* f = std::fopen(path, "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

class ReadDrawing : public ::testing::Test {
 protected:
  // Points the core at the packed catalog first, since every catalog lookup below needs it, and
  // saves the host before swapping in the fakes so TearDown can restore it.
  void SetUp() override {
    krtest::UsePackedCatalog();
    krlayer::ResetSession();
    krlayer::ForgetProgramSection();
    saved_ = krlayer::ReadHost();
    krlayer::ReadDrawHost& host = krlayer::ReadHost();
    host.download = fake_download;
    host.downloaded = fake_downloaded;
    host.draw = [](void*) { ++g_seen->draws; };
    host.rebuild_grid = [](int) { ++g_seen->grids; };
    host.caption = [] { ++g_seen->captions; };
    host.unlock = [] { ++g_seen->unlocks; };
    g_seen = &seen_;
    seen_.temp = dir_.file("kestrel03.tmp");

    CatInfo info;
    ASSERT_NE(bxrGetCatInfoByCatID(kHexBolt, &info), nullptr) << "the sample catalog is not packed";
    char path[1024];
    ASSERT_GT(bxrGetDatFileNameByStatus(1, path, sizeof path, &info), 0);
    data_file_ = path;
    seen_.source = path;
#ifndef _WIN32
    // The core maps the folder marks of its paths; the test's copy does not.
    for (char& c : seen_.source)
      if (c == '\\') c = '/';
#endif
    // Frees any current data, then loads the BXRDATA section of the hex bolt's data file as the
    // current data, so the rows exist before any drawing is read.
    free_current_data();
    bxr_currentdb_ini(1);
    ASSERT_EQ(bxr_getdatafromfile(path, "BXRDATA", kHexBolt), 1);
    golden_ = layertest::golden_blocks(
        krtest::data_path(KR_CORE_TEST_DATA_DIR, "iso4017_hexbolt_drawings.golden"));
#ifndef _WIN32
    exact_ = layertest::golden_blocks(
        krtest::data_path(KR_CORE_TEST_DATA_DIR, "iso4017_hexbolt_drawings.golden"), true);
#endif
    // Ten rows times the three views 0, 1 and 8 that the offline test walks.
    ASSERT_EQ(golden_.size(), 30u);
  }
  // Undoes SetUp: frees the data, restores the saved host, then clears the section, session and
  // catalog path.
  void TearDown() override {
    free_current_data();
    krlayer::ReadHost() = saved_;
    krlayer::ForgetProgramSection();
    krlayer::ResetSession();
    krtest::ForgetPackedCatalog();
    g_seen = nullptr;
  }

  // Reads and checks the drawing against the golden block of row and view.
  void ReadAndCompare(int row, int view, int new_data, const char* data_id) {
    // The golden key is the row's parts name plus " view " and the view number; each key must name
    // exactly one block.
    krlayer::ReadElementsByDataID(view_key_, row, view, 0.0, 0, new_data, 0, 0, data_id);
    const std::string key = std::string(bxr_getPartsName(row)) + " view " + std::to_string(view);
    ASSERT_EQ(golden_.count(key), 1u) << key;
    EXPECT_EQ(layertest::dump_current_drawing(), golden_[key]) << key;
#ifndef _WIN32
    // Off Windows the stored elements and extents are also compared with the exact dump of the
    // same key.
    EleData* store = bxr::current_store();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(krtest::dump_elements(store) + krtest::dump_extents(store), exact_[key]) << key;
#endif
  }

  krtest::TempDir dir_;
  krlayer::ReadDrawHost saved_;
  Seen seen_;
  std::string data_file_;
  std::map<std::string, std::string> golden_, exact_;
  // An arbitrary non-null key for the draw data; the online test replaces it to stand for another
  // draw data.
  void* view_key_ = reinterpret_cast<void*>(static_cast<uintptr_t>(0x4000));
};

TEST_F(ReadDrawing, OfflineEveryRowAndViewMatchesTheGoldenDump) {
  const int rows = bxr_getdata_count();
  ASSERT_EQ(rows, 10);
  for (int view : {0, 1, 8}) {
    // The first row of a view reads the program; the others only evaluate
    // the current data again with the program already read.
    for (int row = 0; row < rows; ++row) ReadAndCompare(row, view, row == 0 ? 1 : 0, "x.dat");
  }
  // Offline nothing is downloaded; each of the 30 reads repaints, sets the caption and unlocks
  // once, and none rebuilds the grid.
  EXPECT_EQ(seen_.downloads, 0);
  EXPECT_EQ(seen_.draws, 3 * rows);
  EXPECT_EQ(seen_.captions, 3 * rows);
  EXPECT_EQ(seen_.unlocks, 3 * rows);
  EXPECT_EQ(seen_.grids, 0);

  // The grid flag rebuilds the variable grid before the elements.
  krlayer::ReadElementsByDataID(view_key_, 2, 0, 0.0, 0, 0, 1, 1, "x.dat");
  EXPECT_EQ(seen_.grids, 1);
  EXPECT_EQ(layertest::dump_current_drawing(), golden_[std::string(bxr_getPartsName(2)) + " view 0"]);

  // A null data ID does nothing, not even a repaint.
  const int draws = seen_.draws;
  // Draws and unlocks were equal before this call, so comparing unlocks with the saved draw count
  // checks that neither moved.
  krlayer::ReadElementsByDataID(view_key_, 3, 0, 0.0, 0, 1, 1, 1, nullptr);
  EXPECT_EQ(seen_.draws, draws);
  EXPECT_EQ(seen_.unlocks, draws);
}

// Online, the first read downloads the section; the layer's remembered section must match the one
// asked for, be non-empty and carry no brackets.
TEST_F(ReadDrawing, OnlineSectionIsDownloadedOnceAndReadAgainWhenItMustBe) {
  krlayer::Session().online = 1;
  ReadAndCompare(0, 0, 0, "00000004.dat");
  ASSERT_EQ(seen_.downloads, 1);
  const std::string section = seen_.sections[0];
  EXPECT_EQ(section, krlayer::CurrentProgramSection());
  EXPECT_FALSE(section.empty());
  EXPECT_EQ(section.find_first_of("[]"), std::string::npos) << section;
  EXPECT_EQ(seen_.data_ids[0], "00000004.dat");

  // The same section for another row is evaluated from the same file.
  ReadAndCompare(5, 0, 0, "00000004.dat");
  ReadAndCompare(5, 0, 0, "00000004.dat");
  // Three reads of one section and data ID cost a single download.
  EXPECT_EQ(seen_.downloads, 1);

  struct Case {
    const char* what;
    int new_data;
    const char* data_id;
    void* view;
    bool remove_temp;
  } cases[] = {
      {"the new-data flag reads again", 1, "00000004.dat", nullptr, false},
      {"another data file with the same section", 0, "00000099.dat", nullptr, false},
      {"back to the first data file", 0, "00000004.dat", nullptr, false},
      {"another draw data", 0, "00000004.dat", reinterpret_cast<void*>(0x5000), false},
      {"the data temp file was deleted", 0, "00000004.dat", nullptr, true},
  };
  // Starts at the first download; each case must add exactly one, through the new-data flag, a
  // changed data ID, changing it back, a new view key, or a missing temp file that fake_downloaded
  // reports as absent.
  int expected = 1;
  for (const Case& c : cases) {
    if (c.remove_temp) std::remove(seen_.temp.c_str());
    // The new view key stays in place for the cases after it.
    if (c.view) view_key_ = c.view;
    ReadAndCompare(3, 0, c.new_data, c.data_id);
    EXPECT_EQ(seen_.downloads, ++expected) << c.what;
  }
  // With nothing changed since the last case, row 4 is evaluated without a download.
  ReadAndCompare(4, 0, 0, "00000004.dat");
  EXPECT_EQ(seen_.downloads, expected);
}

// A failed download still repaints and unlocks once but sets no caption and rebuilds no grid, and
// it clears the remembered section, so the next read downloads again even without the new-data
// flag.
TEST_F(ReadDrawing, FailedDownloadRepaintsUnlocksAndTriesAgainNextTime) {
  krlayer::Session().online = 1;
  ReadAndCompare(0, 1, 1, "00000004.dat");
  seen_.fail = true;
  const Seen before = seen_;
  krlayer::ReadElementsByDataID(view_key_, 0, 1, 0.0, 0, 1, 1, 0, "00000004.dat");
  EXPECT_EQ(seen_.downloads, before.downloads + 1);
  EXPECT_EQ(seen_.draws, before.draws + 1);
  EXPECT_EQ(seen_.unlocks, before.unlocks + 1);
  EXPECT_EQ(seen_.captions, before.captions);
  EXPECT_EQ(seen_.grids, before.grids);
  EXPECT_STREQ(krlayer::CurrentProgramSection(), "");
  seen_.fail = false;
  ReadAndCompare(0, 1, 0, "00000004.dat");
  EXPECT_EQ(seen_.downloads, before.downloads + 2);
}

// The status 1 name ends with the status 0 name; online, status 1 gives the same name as
// bxrGetDatFileNameEx(1, 0); a null buffer or null info gives 0.
TEST_F(ReadDrawing, DataFileNamesFollowTheOnlineState) {
  CatInfo info;
  ASSERT_NE(bxrGetCatInfoByCatID(kHexBolt, &info), nullptr);
  char with[1024], without[1024], online[1024];
  ASSERT_GT(bxrGetDatFileNameByStatus(1, with, sizeof with, &info), 0);
  ASSERT_GT(bxrGetDatFileNameByStatus(0, without, sizeof without, &info), 0);
  EXPECT_EQ(std::string(with).substr(std::strlen(with) - std::strlen(without)), without);
  krlayer::Session().online = 1;
  ASSERT_GT(bxrGetDatFileNameByStatus(1, online, sizeof online, &info), 0);
  char expected[1024];
  bxrGetDatFileNameEx(1, 0, &info, expected, sizeof expected);
  EXPECT_STREQ(online, expected);
  EXPECT_EQ(bxrGetDatFileNameByStatus(1, nullptr, 10, &info), 0);
  EXPECT_EQ(bxrGetDatFileNameByStatus(1, online, sizeof online, nullptr), 0);
}

// The callback fills the request's data file, product and maker for the hex bolt; an unknown
// catalog ID returns 0 with an empty data file, and a null request returns 0.
TEST_F(ReadDrawing, DataFileCallbackFindsReferencedPartsOffline) {
  BxrDatFileRequest request;
  std::memset(&request, 0, sizeof request);
  request.catid = kHexBolt;
  std::strcpy(request.section, "BXRDATA");
  EXPECT_EQ(bxrGetPartsInfoByCatID(&request), 1);
  EXPECT_EQ(data_file_, request.datfile);
  EXPECT_STREQ(request.product, "Hexagon head screws ISO 4017 (JIS B 1180)");
  EXPECT_STREQ(request.maker, "JIS/ISO standard parts");

  std::memset(&request, 0, sizeof request);
  request.catid = 9999;
  EXPECT_EQ(bxrGetPartsInfoByCatID(&request), 0);
  EXPECT_STREQ(request.datfile, "");
  EXPECT_EQ(bxrGetPartsInfoByCatID(nullptr), 0);

  char out[1024];
  // The return value is the length written: the full path, or 7 characters when the buffer holds 8
  // with its NUL.
  EXPECT_EQ(bxrGetDatFileNameByCatID(kHexBolt, "BXRDATA", out, sizeof out),
            static_cast<int>(data_file_.size()));
  EXPECT_EQ(data_file_, out);
  char small[8];
  EXPECT_EQ(bxrGetDatFileNameByCatID(kHexBolt, "BXRDATA", small, sizeof small), 7);
  EXPECT_EQ(data_file_.substr(0, 7), small);
  EXPECT_EQ(bxrGetDatFileNameByCatID(kHexBolt, "BXRDATA", nullptr, 10), 0);

  // The parts data as child data of the current data, found through the
  // callback the layer registers.
  bxrSetGetDatFileNameByCatIDFunc(nullptr);
  // Adding the hex bolt as child data succeeds; activating it returns its ID and shows its 10
  // rows, and activating 0 goes back before the unknown ID 9999 is tried and refused.
  EXPECT_EQ(bxrAddChildDataFromDataBaseByCatID(kHexBolt), 1);
  EXPECT_EQ(bxrSetActiveDB(kHexBolt), kHexBolt);
  EXPECT_EQ(bxr_getdata_count(), 10);
  bxrSetActiveDB(0);
  EXPECT_EQ(bxrAddChildDataFromDataBaseByCatID(9999), 0);
  bxrSetGetDatFileNameByCatIDFunc(nullptr);
}

}  // namespace
