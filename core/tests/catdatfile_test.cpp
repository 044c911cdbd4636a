// Data file names by catalog ID, sub-folder numbering and the data checks.

#include "catalog_fixture.h"

#ifdef _WIN32
#include <direct.h>
#else
#include <sys/stat.h>
#endif

namespace catdatfile_test {

using cattest::CatalogTest;
using cattest::kMaker;
using cattest::kShown;
using cattest::Node;

namespace {


#ifdef _WIN32
// Separator for the paths this test builds on the host file system; the names the library returns
// use a backslash on every host, as the cases below expect.
const char kSep[] = "\\";
#else
const char kSep[] = "/";
#endif

// The whole record is zeroed first, so every field other than ID and SDID holds zero instead of
// leftover stack bytes.
CatInfo record(int32_t id, int32_t sdid) {
  CatInfo info;
  std::memset(&info, 0, sizeof info);
  info.ID = id;
  info.SDID = sdid;
  return info;
}

// The result is not checked; on POSIX the folder is made owner-only (0700).
void make_dir(const std::string& path) {
#ifdef _WIN32
  _mkdir(path.c_str());
#else
  mkdir(path.c_str(), 0700);
#endif
}

}  // namespace

// File names are hex IDs and folder names decimal SDIDs. A system database pads both to eight
// digits (ID 300 = 0x12c gives 0000012c.dat, SDID 10001 gives 00010001). A user database writes U
// and pads to seven (U000012c.dat, U0010001). A number too long for its width is written whole, as
// 123456789 and U12345678 show. SDID 0 gives no folder.
TEST_F(CatalogTest, DataFileNames) {
  struct Case {
    int status;  // database kind: 0 system, 1 user
    int plain;
    int32_t id, sdid;
    const char* sub;
    const char* name;
  } cases[] = {
      {0, 0, 26, 0, "", "0000001a.dat"},
      {0, 0, 300, 10001, "00010001\\", "00010001\\0000012c.dat"},
      {1, 0, 300, 10001, "U0010001\\", "U0010001\\U000012c.dat"},
      {1, 1, 300, 10001, "00010001\\", "00010001\\0000012c.dat"},
      {1, 0, 26, 0, "", "U000001a.dat"},
      {0, 0, 0x7fffffff, 123456789, "123456789\\", "123456789\\7fffffff.dat"},
      {1, 0, 0x12345678, 12345678, "U12345678\\", "U12345678\\U12345678.dat"},
  };
  // Each case rebuilds the database with its status, since the name form follows the kind of
  // database that exists; plain 1 asks for the system form even in a user database.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    remove_database();
    bxrSetDataBaseStatus(c.status);
    build({});
    CatInfo info = record(c.id, c.sdid);
    char buf[1024];
    // The return value is the length written, without the terminator.
    EXPECT_EQ(static_cast<int>(std::strlen(c.sub)), bxrGetSubDirName(c.plain, &info, buf, 1024));
    EXPECT_STREQ(c.sub, buf);
    EXPECT_EQ(static_cast<int>(std::strlen(c.name)),
              bxrGetDatFileNameEx(c.plain, 0, &info, buf, 1024));
    EXPECT_STREQ(c.name, buf);
    // A second argument of 1 puts the database folder in front; what follows the folder must be a
    // backslash and the bare name.
    int n = bxrGetDatFileNameEx(c.plain, 1, &info, buf, 1024);
    std::string full(buf);
    EXPECT_EQ(static_cast<int>(full.size()), n);
    EXPECT_EQ(dir_.path(), full.substr(0, dir_.path().size()));
    EXPECT_EQ(std::string("\\") + c.name, full.substr(dir_.path().size()));
    // bxrGetDatFileName takes no plain flag, and its first argument of 1 asks for the folder, so
    // it is compared with the full Ex name only in the rows where plain is 0.
    if (c.plain == 0) {
      EXPECT_EQ(n, bxrGetDatFileName(1, &info, buf, 1024));
      EXPECT_EQ(full, std::string(buf));
    }
  }
}

// Nothing is built here, so status 1 names a user database that does not exist and the system form
// is used: 21 characters, nine for the folder and twelve for the file.
TEST_F(CatalogTest, DataFileNamesWithoutADatabaseArePlain) {
  CatInfo info = record(300, 10001);
  char buf[64];
  bxrSetDataBaseStatus(1);  // user database selected but missing
  EXPECT_EQ(21, bxrGetDatFileNameEx(0, 0, &info, buf, sizeof buf));
  EXPECT_STREQ("00010001\\0000012c.dat", buf);
}

// The name is 21 characters, so 21 bytes leave no room for the terminator and fail, 22 fit
// exactly, and a single byte can hold only the terminator, so it fails too.
TEST_F(CatalogTest, DataFileNameBuildersStayInsideTheBuffer) {
  CatInfo info = record(300, 10001);
  char buf[32];
  struct Case {
    int size, expected;
  } cases[] = {{21, 0}, {22, 21}, {1, 0}};
  for (const Case& c : cases) {
    // The '#' fill shows any byte written at or past the given size.
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(c.expected, bxrGetDatFileNameEx(1, 0, &info, buf, c.size)) << c.size;
    for (int i = c.size; i < 32; ++i) EXPECT_EQ('#', buf[i]) << c.size;
    // Even a refused call ends the buffer at its last byte.
    EXPECT_EQ(0, buf[c.size - 1]);
  }
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(0, bxrGetSubDirName(1, &info, buf, 9));  // "00010001\" needs 10 bytes
  // A refused folder name leaves all nine bytes zero.
  EXPECT_EQ(std::string(9, '\0'), std::string(buf, 9));
  EXPECT_EQ(0, bxrGetSubDirName(1, nullptr, buf, 9));
  EXPECT_EQ(0, bxrGetSubDirName(1, &info, nullptr, 9));
  EXPECT_EQ(0, bxrGetDatFileNameEx(1, 1, nullptr, buf, 32));
  EXPECT_EQ(0, bxrGetDatFileName(1, &info, buf, 0));
  // With the folder the whole path must fit, or nothing is written.
  EXPECT_EQ(0, bxrGetDatFileName(1, &info, buf, sizeof buf));
  EXPECT_STREQ("", buf);
}

// The first field names the parent by its place in this list, counted from zero, with -1 for the
// top level: the two makers hang below class 2, and item and group below the maker with CatID 4.
TEST_F(CatalogTest, SubFolderNumbersForNewRecords) {
  build({
      {-1, kShown, "class 1", 0, 1},         // 1
      {-1, kShown, "class 2", 0, 2},         // 2
      {-1, kShown, "class 4", 0, 4},         // 3
      {1, kMaker, "maker", 0, 10002},        // 4
      {1, kMaker, "maker", 0, 20002},        // 5
      {-1, kShown, "class 7", 0, 7},         // 6
      {3, kShown, "item", 0, 10002},         // 7
      {3, kShown, "group", 0, 10002},        // 8
      {1, kShown, "not a maker", 0, 0},      // 9
      {-1, kShown, "class 12345", 0, 12345}, // 10
      {7, kShown, "deep", 0, 0},             // 11
  });
  // A new child's folder number is the lowest free count placed before the parent class's number
  // padded to four digits. Class 2 already has counts 1 and 2 (10002, 20002), so count 3 gives
  // 30002. At the top level the lowest number not in use is 3.
  struct Case {
    int parent;
    int sdid;
  } cases[] = {
      {0, 3},        // the top level uses 1, 2, 4, 7 and 12345
      {2, 30002},    // children of class 2 use 10002 and 20002
      {6, 10007},    // first child of a childless class
      {4, 10002},    // below a maker: the maker's folder
      {8, 10002},    // deeper below the maker
      {11, 10002},
      {9, 0},        // below a second-level record that is not a maker
      {10, 112345},  // "0001" followed by "12345"
      {99, 0},       // not in the index
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.sdid, bxrGetNewChildCatInfoSubDirID(c.parent)) << c.parent;
  }
}

// An empty database gives the first top-level record folder 1; once the catalog file name points
// at no file, the answer is 0.
TEST_F(CatalogTest, SubFolderOfTheFirstTopLevelRecord) {
  build({});
  EXPECT_EQ(1, bxrGetNewChildCatInfoSubDirID(0));
  bxrSetDataBaseCatfileName("missing.tdm");
  EXPECT_EQ(0, bxrGetNewChildCatInfoSubDirID(0));
}

// Only record 3 gets a data file, 00000003.dat in folder 00010001, which matches its SDID of
// 10001.
TEST_F(CatalogTest, DataChecks) {
  build({
      {-1, kShown, "class", 0, 1},          // 1
      {0, kMaker, "maker", 0, 10001},       // 2
      {1, kShown, "with data", 0, 10001},   // 3
      {1, kShown, "without", 0, 10001},     // 4
      {-1, kShown, "empty class", 0, 2},    // 5
      {4, kShown, "empty group", 0, 2},     // 6
  });
  make_dir(dir_.file("00010001"));
  ASSERT_TRUE(krtest::write_file(dir_.file("00010001") + kSep + "00000003.dat", std::string("x")));

  CatInfo info;
  ASSERT_NE(nullptr, bxrGetCatInfoByCatID(3, &info));
  EXPECT_EQ(1, bxrCheckDataExist(&info));
  info.ATTR = kShown;
  // The recheck returns 1 both here and for record 4 below, with or without a file; its answer is
  // the data bit it leaves in the caller's copy.
  EXPECT_EQ(1, bxrreCheckCurPartsDataExist(&info));
  EXPECT_EQ(kShown | BXRCAT_ATTR_DATAEXIST, info.ATTR);

  ASSERT_NE(nullptr, bxrGetCatInfoByCatID(4, &info));
  // Record 4 is stored with the data bit although it has no file, so the recheck has a stale bit
  // to clear.
  info.ATTR |= BXRCAT_ATTR_DATAEXIST;
  ASSERT_EQ(1, BxrCatInfo_UpdateNew(&info, 0));
  EXPECT_EQ(0, bxrCheckDataExist(&info));
  EXPECT_EQ(1, bxrreCheckCurPartsDataExist(&info));
  EXPECT_EQ(kShown, info.ATTR) << "bit cleared in the caller's copy";
  CatInfo stored;
  ASSERT_NE(nullptr, bxrGetCatInfoByCatID(4, &stored));
  EXPECT_EQ(kShown | BXRCAT_ATTR_DATAEXIST, stored.ATTR) << "the file keeps its bit";
  EXPECT_EQ(0, bxrCheckDataExist(nullptr));
  EXPECT_EQ(0, bxrreCheckCurPartsDataExist(nullptr));

  struct Case {
    int catid, exists;
  } cases[] = {{1, 1}, {2, 1}, {3, 1}, {4, 0}, {5, 0}, {6, 0}, {0, 0}, {99, 0}};
  // Record 3 holds the file, and its parents 2 and 1 answer 1 through it. Record 4, the empty
  // class and group, CatID 0 and the unknown 99 answer 0.
  for (const Case& c : cases) EXPECT_EQ(c.exists, bxrCatInfo_ChildIsExist(c.catid)) << c.catid;
}

}  // namespace catdatfile_test
