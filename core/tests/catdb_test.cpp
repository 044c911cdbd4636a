// The catalog database and index files: creation, names, record reads and
// writes, the index and the header's language and kind.

#include <cstdlib>
#include <ctime>
#include <functional>

#include "catalog_fixture.h"

#ifdef _WIN32
#include <direct.h>
#else
#include <sys/stat.h>
#endif

namespace catdb_test {

using cattest::CatalogTest;
using cattest::kShown;
using cattest::Node;
using cattest::pos_of;

namespace {

// Reads a signed little-endian 32-bit value at a byte offset of a file image; nothing checks the
// bounds, so callers assert the image size first.
int32_t le32(const std::vector<unsigned char>& b, size_t at) { return kr_get_le32s(b.data() + at); }

}  // namespace

// A new catalog file is a single 248-byte header. It holds 0 at offset 0 and 248 at offset 4,
// where the first record will go. The magic BXR1 sits at 20. The creation time is split into low
// halves at 24 and 28 and high halves at 32 and 36. The language ID is the top byte at 40, the
// system flag is at 64, and the title runs from 68 to the final zero at 247. The new index holds
// only a count of 0 and the same magic.
TEST_F(CatalogTest, NewDatabaseFilesByteForByte) {
  struct Case {
    int status;
    int codepage;
    const char* title;
    const char* tdm;
    uint32_t lang;
    int32_t system;
    std::string stored;
  };
  // Code page 936 gives language 1 and any other gives 0. A null or all-space title is stored
  // empty. Status 1 makes a user database named kestrel_u with a system flag of 0.
  const Case cases[] = {
      {0, 932, "System", "kestrel.tdm", 0, 1, "System"},
      {0, 936, nullptr, "kestrel.tdm", 1, 1, ""},
      {1, 932, "   ", "kestrel_u.tdm", 0, 0, ""},
      {1, 1252, "User", "kestrel_u.tdm", 0, 0, "User"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tdm + std::to_string(c.codepage));
    krtest::TempDir dir;
    bxrSetDataBasePath(dir.path().c_str());
    bxrSetDataBaseStatus(c.status);
    // The two clock reads bracket the creation, so the stored time must lie between them.
    int64_t before = std::time(nullptr);
    ASSERT_EQ(1, BxrCreateNewCatInfoFile(c.title, c.codepage));
    int64_t after = std::time(nullptr);
    std::string base(c.tdm);
    std::vector<unsigned char> m = krtest::read_file(dir.file(base));
    std::vector<unsigned char> x =
        krtest::read_file(dir.file(base.substr(0, base.size() - 4) + ".tdi"));
    ASSERT_EQ(248u, m.size());
    ASSERT_EQ(8u, x.size());
    EXPECT_EQ(0, le32(m, 0));
    EXPECT_EQ(248, le32(m, 4));
    EXPECT_EQ(0, le32(m, 8) | le32(m, 12) | le32(m, 16));
    EXPECT_EQ(0, std::memcmp(m.data() + 20, "BXR1", 4));
    // The low word at 24 and the high word at 32 are joined into one 64-bit time; the copies at 28
    // and 36 must match them.
    int64_t t = static_cast<int64_t>(kr_get_le32(m.data() + 24)) |
                (static_cast<int64_t>(kr_get_le32(m.data() + 32)) << 32);
    EXPECT_GE(t, before);
    EXPECT_LE(t, after);
    EXPECT_EQ(le32(m, 24), le32(m, 28));
    EXPECT_EQ(le32(m, 32), le32(m, 36));
    EXPECT_EQ(c.lang << 24, kr_get_le32(m.data() + 40));
    for (size_t off = 44; off < 64; off += 4) EXPECT_EQ(0, le32(m, off)) << off;
    EXPECT_EQ(c.system, le32(m, 64));
    EXPECT_EQ(c.stored, std::string(reinterpret_cast<const char*>(m.data() + 68)));
    EXPECT_EQ(0, m[247]);
    EXPECT_EQ(0, le32(x, 0));
    EXPECT_EQ(0, std::memcmp(x.data() + 4, "BXR1", 4));
    // The code page is derived from the language ID alone, so a database created with 1252 reads
    // back as 932.
    EXPECT_EQ(c.codepage == 936 ? 936 : 932, bxrGetCodePageByDataBaseLangID());
    EXPECT_EQ(c.status != 0 ? 1 : 0, bxrIsUserCatInfo());
    EXPECT_EQ(0, bxrGetRootCatInfoCatID());  // the record at 248 is not there yet
  }
}

// Whichever of the two files already exists, creation fails, leaves that file's bytes alone and
// does not make the other one.
TEST_F(CatalogTest, CreationNeverOverwritesEitherFile) {
  for (const char* existing : {"kestrel.tdm", "kestrel.tdi"}) {
    SCOPED_TRACE(existing);
    krtest::TempDir dir;
    bxrSetDataBasePath(dir.path().c_str());
    ASSERT_TRUE(krtest::write_file(dir.file(existing), std::string("keep")));
    EXPECT_EQ(0, BxrCreateNewCatInfoFile("x", 932));
    EXPECT_EQ(std::vector<unsigned char>({'k', 'e', 'e', 'p'}),
              krtest::read_file(dir.file(existing)));
    std::string other = std::string(existing) == "kestrel.tdm" ? "kestrel.tdi" : "kestrel.tdm";
    EXPECT_FALSE(kr_file_exists(dir.file(other).c_str()));
  }
  bxrSetDataBasePath("");
  EXPECT_EQ(0, BxrCreateNewCatInfoFile("x", 932));  // no folder
}

// The index is an 8-byte head (count, magic) followed by 8-byte slots of CatID and record
// position. One record makes the count 1 and slot 1 {1, 248}, and the catalog file grows to 496
// bytes: the header plus one record.
TEST_F(CatalogTest, FirstRecordAndIndexSlot) {
  build({{-1, kShown, "Bolts"}});
  EXPECT_EQ(std::vector<unsigned char>({1, 0, 0, 0, 'B', 'X', 'R', '1', 1, 0, 0, 0, 248, 0, 0, 0}),
            krtest::read_file(tdi()));
  EXPECT_EQ(496u, krtest::read_file(tdm()).size());
  EXPECT_EQ(1, bxrGetRootCatInfoCatID());
  // A lookup by position answers only positions that the index holds.
  EXPECT_EQ(1, bxrGetCatIDByBaseID(248));
  EXPECT_EQ(0, bxrGetCatIDByBaseID(0));
  EXPECT_EQ(0, bxrGetCatIDByBaseID(100));  // not a record boundary
  // The next slot added gets CatID 2, one past the count.
  EXPECT_EQ(2, bxrCatIndexAddID(496));     // CatIDs are dense and increasing
}

TEST_F(CatalogTest, LookupByCatID) {
  build({{-1, kShown, "A"}, {0, kShown, "B"}, {0, kShown, "C"}});
  // Clearing slot 3 makes CatID 3 unknown to lookups by CatID.
  ASSERT_EQ(1, bxrCatIndexClearSlot(3));  // record 3 deleted
  struct Case {
    int catid;
    bool found;
  } cases[] = {{0, false}, {-1, false}, {4, false}, {1000000, false},
               {3, false}, {2, true},   {1, true}};
  for (const Case& c : cases) {
    CatInfo info;
    // The 0x5a fill shows whether a failed lookup wrote anything into the record.
    std::memset(&info, 0x5a, sizeof info);
    CatInfo* r = bxrGetCatInfoByCatID(c.catid, &info);
    EXPECT_EQ(c.found, r == &info) << c.catid;
    if (c.found) {
      EXPECT_EQ(c.catid, info.ID);
      // A hit puts the record's position in BID and zeroes HSLOT and TSEL.
      EXPECT_EQ(pos_of(c.catid - 1), info.BID);
      EXPECT_EQ(0, info.HSLOT);
      EXPECT_EQ(0, info.TSEL);
    } else {
      EXPECT_EQ(0x5a5a5a5a, info.TSEL) << "untouched before the read";
    }
  }
  EXPECT_EQ(nullptr, bxrGetCatInfoByCatID(1, nullptr));
  // A restore needs the slot's own CatID and a position.
  EXPECT_EQ(0, bxrCatIndexRestoreSlot(3, 0));
  EXPECT_EQ(0, bxrCatIndexRestoreSlot(4, pos_of(2)));
  EXPECT_EQ(1, bxrCatIndexRestoreSlot(3, pos_of(2)));
  CatInfo info;
  EXPECT_NE(nullptr, bxrGetCatInfoByCatID(3, &info));
  // The scan finds a record's position by its CatID, here the restored one; no record holds CatID
  // 9, so the scan answers 0.
  EXPECT_EQ(pos_of(2), bxrCatInfoScanForCatID(3));
  EXPECT_EQ(0, bxrCatInfoScanForCatID(9));
}

// The title field holds 179 bytes and a terminator. A double-byte character that would straddle
// byte 179 is dropped whole: 178 c's plus the two-byte character make 180, so only the c's stay,
// while 177 d's plus it make 179 and fit. Spaces at both ends are trimmed.
TEST_F(CatalogTest, TitlesAreCutWholeAndTrimmed) {
  // 0x95 0x5C is a code page 932 character whose trail byte is a backslash.
  const std::string hyo = "\x95\x5c";  // 表
  struct Case {
    std::string in;
    std::string stored;
  };
  const Case cases[] = {
      {std::string(180, 'a'), std::string(179, 'a')},
      {std::string(200, 'b'), std::string(179, 'b')},
      {std::string(178, 'c') + hyo, std::string(178, 'c')},
      {std::string(177, 'd') + hyo + "e", std::string(177, 'd') + hyo},
      {"  " + hyo + "\x83\x5c" + "  ", hyo + "\x83\x5c"},  // 表ソ
  };
  for (const Case& c : cases) {
    krtest::TempDir dir;
    bxrSetDataBasePath(dir.path().c_str());
    ASSERT_EQ(1, BxrCreateNewCatInfoFile(c.in.c_str(), 932));
    CatDbFile db;
    ASSERT_TRUE(db.open());
    CatInfo head;
    ASSERT_TRUE(db.readAt(0, &head));
    // Offset 0 is the header, read as a record whose TITLE holds the database title.
    EXPECT_EQ(c.stored, std::string(head.TITLE)) << c.in.size();
  }
}

TEST_F(CatalogTest, TitleOnFileWithoutTerminatorIsEndedOnRead) {
  build({{-1, kShown, "x"}});
  std::vector<unsigned char> bytes = krtest::read_file(tdm());
  // The 180-byte field gets a space and 179 z's with no terminator; a read ends it after 179 bytes
  // and trims the leading space, leaving 178 z's.
  std::memset(bytes.data() + 248 + 68, 'z', 180);
  bytes[248 + 68] = ' ';
  ASSERT_TRUE(krtest::write_file(tdm(), bytes));
  CatInfo info;
  ASSERT_NE(nullptr, bxrGetCatInfoByCatID(1, &info));
  EXPECT_EQ(std::string(178, 'z'), std::string(info.TITLE));
}

TEST_F(CatalogTest, RecordWriteStampsTimes) {
  build({{-1, kShown, "x"}});
  // A write sets the update time when it is zero or when force is 1, and sets the creation time
  // only when that is zero. The high halves are zeroed first, so HICTIME shows whether the
  // creation time was copied from the new update time.
  struct Case {
    uint32_t ctime, utime;
    int force;
    bool stamped, created;
  } cases[] = {
      {0, 0, 0, true, true},         // never stamped: both times set
      {100, 0, 0, true, false},      // update time missing
      {100, 200, 0, false, false},   // kept without force
      {100, 200, 1, true, false},    // forced
      {0, 200, 1, true, true},
  };
  for (const Case& c : cases) {
    CatInfo info;
    ASSERT_NE(nullptr, bxrGetCatInfoByCatID(1, &info));
    info.CTIME = c.ctime;
    info.UTIME = c.utime;
    info.HICTIME = info.HIUTIME = 0;
    int64_t before = std::time(nullptr);
    ASSERT_EQ(1, BxrCatInfo_UpdateNew(&info, c.force));
    CatInfo back;
    ASSERT_NE(nullptr, bxrGetCatInfoByCatID(1, &back));
    EXPECT_EQ(info.UTIME, back.UTIME);  // the caller's copy was stamped too
    EXPECT_EQ(info.CTIME, back.CTIME);
    if (c.stamped) {
      // Only the low 32 bits are compared with the clock, as UTIME holds that half.
      EXPECT_GE(static_cast<int64_t>(back.UTIME), before & 0xffffffff);
    } else {
      EXPECT_EQ(c.utime, back.UTIME);
    }
    EXPECT_EQ(c.created ? back.UTIME : c.ctime, back.CTIME);
    EXPECT_EQ(c.created ? back.HIUTIME : 0u, back.HICTIME);
  }
}

// A write position must be a non-negative multiple of 248 no further than the end of the file. The
// values -248, 100 and 744 (past the 496-byte end) are refused and leave the file unchanged.
TEST_F(CatalogTest, RecordWriteRefusesPositionsOffTheRecordGrid) {
  build({{-1, kShown, "x"}});
  std::vector<unsigned char> before = krtest::read_file(tdm());
  CatInfo info;
  ASSERT_NE(nullptr, bxrGetCatInfoByCatID(1, &info));
  for (int32_t bid : {-248, 100, 248 * 3}) {
    info.BID = bid;
    EXPECT_EQ(0, BxrCatInfo_UpdateNew(&info, 0)) << bid;
  }
  EXPECT_EQ(before, krtest::read_file(tdm()));
  EXPECT_EQ(0, BxrCatInfo_UpdateNew(nullptr, 0));
  info.BID = 496;  // right at the end: an appended record
  // 496 is exactly the file's end, so the write appends a third 248-byte block.
  EXPECT_EQ(1, BxrCatInfo_UpdateNew(&info, 0));
  EXPECT_EQ(744u, krtest::read_file(tdm()).size());
}

// The CatID after the count: past 2147483646 nothing is handed out, so no
// slot is ever written twice (and the count never wraps).
TEST(CatIndex, NextCatIDStopsAtTheTopOfTheRange) {
  // Besides the top of the range, any negative count also yields 0.
  struct Case {
    int32_t count, next;
  } cases[] = {{0, 1},          {1, 2},  {41, 42}, {2147483646, 2147483647},
               {2147483647, 0}, {-1, 0}, {INT32_MIN, 0}};
  for (const Case& c : cases) EXPECT_EQ(c.next, bxrCatNextID(c.count)) << c.count;
}

TEST_F(CatalogTest, CatIDAllocationStopsAtTheTopOfTheRange) {
  build({});
  std::vector<unsigned char> idx = krtest::read_file(tdi());
  // With the count at the top of the range no further CatID exists, so both additions return 0 and
  // the index bytes stay as they were.
  kr_put_le32(idx.data(), 2147483647u);
  ASSERT_TRUE(krtest::write_file(tdi(), idx));
  EXPECT_EQ(0, bxrCatIndexAddID(248));
  EXPECT_EQ(idx, krtest::read_file(tdi()));
  EXPECT_EQ(0, bxrCatIndexAddID(0));
}

// An index whose count disagrees with its own size or with the records of
// the catalog file is corrupt: an addition trusting a count of 2e8 would
// write its slot 1.6 GB into the file. The addition is refused and neither
// file changes.
TEST_F(CatalogTest, IndexCountThatDisagreesIsRefused) {
  // Three records give an index of three slots after the 8-byte head. Each case edits only the
  // index and then tries all three ways of adding.
  struct Case {
    const char* what;
    int32_t count;
    int slots;  // slots the file holds after the header
  } cases[] = {
      {"count of 2e8 in a file of 3 slots", 200000000, 3},
      {"count at the top of the range", 2147483647, 3},
      {"negative count", -1, 3},
      {"count above the records, file grown to match", 4, 4},
      {"extra bytes after the last slot", 3, 4},
      {"file shorter than its count", 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    remove_database();
    build({{-1, kShown, "a"}, {0, kShown, "b"}, {-1, kShown, "c"}});
    std::vector<unsigned char> idx = krtest::read_file(tdi());
    // The index is resized to the head plus the case's slots, cut short or padded with zero bytes.
    idx.resize(8 * (static_cast<size_t>(c.slots) + 1));
    // Slot 4 begins at byte 32, so a grown file carries a plausible CatID there and the mismatch
    // lies only in the count, the length or the number of records.
    if (c.slots > 3) kr_put_le32(&idx[32], 4);  // slot 4 carries its CatID
    kr_put_le32(idx.data(), static_cast<uint32_t>(c.count));
    ASSERT_TRUE(krtest::write_file(tdi(), idx));
    std::vector<unsigned char> db = krtest::read_file(tdm());
    EXPECT_EQ(0, BxrAddCatInfo_ByCatID(BXRCAT_PLACE_LASTCHILD, 1, "new", 0, 0));
    EXPECT_EQ(0, BxrAddCatInfo_ByCatID(BXRCAT_PLACE_AFTER, 3, "new", 0, 0));
    EXPECT_EQ(0, bxrCatIndexAddID(static_cast<int32_t>(db.size())));
    // Comparing with the edited images shows that nothing was written to either file.
    EXPECT_EQ(idx, krtest::read_file(tdi()));
    EXPECT_EQ(db, krtest::read_file(tdm()));
  }
}

// The same magic is put in both files. KRS1 and BXR1 are accepted; any other, lower case included,
// makes all three reads treat the database as missing.
TEST_F(CatalogTest, MagicDecidesWhetherTheFilesExist) {
  build({{-1, kShown, "x"}});
  struct Case {
    const char* magic;
    int exists;
  } cases[] = {{"KRS1", 1}, {"BXR1", 1}, {"BXR2", 0}, {"krs1", 0}};
  for (const Case& c : cases) {
    std::vector<unsigned char> m = krtest::read_file(tdm());
    std::memcpy(m.data() + 20, c.magic, 4);
    ASSERT_TRUE(krtest::write_file(tdm(), m));
    std::vector<unsigned char> x = krtest::read_file(tdi());
    std::memcpy(x.data() + 4, c.magic, 4);
    ASSERT_TRUE(krtest::write_file(tdi(), x));
    EXPECT_EQ(c.exists, bxrCatInfoIsExist()) << c.magic;
    CatInfo info;
    EXPECT_EQ(c.exists == 1, bxrGetCatInfoByCatID(1, &info) != nullptr) << c.magic;
    EXPECT_EQ(c.exists, bxrGetRootCatInfoCatID()) << c.magic;
  }
}

// A system database uses the name given to bxrSetDataBaseCatfileName; status 1 switches to
// kestrel_u.tdm whatever that name is.
TEST_F(CatalogTest, FileNamesFollowTheDatabaseStatus) {
  char buf[1024];
  bxrSetDataBaseCatfileName("system.tdm");
  EXPECT_EQ(10, bxrGetCatInfoFileName(0, buf, sizeof buf));
  EXPECT_STREQ("system.tdm", buf);
  // The new extension replaces the old one, whether it is given with or without its dot.
  EXPECT_STREQ("system.tdi", bxrGetCatInfoExFileNameByNewExpand(buf, sizeof buf, ".tdi"));
  EXPECT_STREQ("system.xyz", bxrGetCatInfoExFileNameByNewExpand(buf, sizeof buf, "xyz"));
  bxrSetDataBaseStatus(1);
  EXPECT_EQ(13, bxrGetCatInfoFileName(0, buf, sizeof buf));
  EXPECT_STREQ("kestrel_u.tdm", buf);
  EXPECT_STREQ("kestrel_u.tdi", bxrGetCatInfoExFileNameByNewExpand(buf, sizeof buf, ".tdi"));
  // A first argument of 1 adds the database folder in front.
  int n = bxrGetCatInfoFileName(1, buf, sizeof buf);
  std::string full(buf);
  EXPECT_EQ(static_cast<int>(full.size()), n);
  EXPECT_EQ("kestrel_u.tdm", full.substr(full.size() - 13));
  EXPECT_EQ(dir_.path(), full.substr(0, dir_.path().size()));
  bxrSetDataBaseStatus(0);
  // With no name set, every query answers its empty value: 0, 932 for the code page, and null for
  // a null extension or a zero-size buffer.
  bxrSetDataBaseCatfileName("");
  EXPECT_EQ(0, bxrGetCatInfoFileName(1, buf, sizeof buf));
  EXPECT_EQ(0, bxrGetCatFileMTime());
  EXPECT_EQ(0, bxrCatInfoIsExist());
  EXPECT_EQ(932, bxrGetCodePageByDataBaseLangID());  // no database
  EXPECT_EQ(0, bxrIsUserCatInfo());
  EXPECT_EQ(0, bxrGetCatInfoFileName(1, nullptr, 10));
  EXPECT_EQ(nullptr, bxrGetCatInfoExFileNameByNewExpand(buf, sizeof buf, nullptr));
  EXPECT_EQ(nullptr, bxrGetCatInfoExFileNameByNewExpand(buf, 0, ".tdi"));
}

// kestrel.tdm needs 12 bytes with its terminator, so only size 12 succeeds. Smaller buffers are
// refused but still ended at their last byte, and nothing past the size is touched.
TEST_F(CatalogTest, NameBuildersStayInsideTheBuffer) {
  char buf[16];
  for (int size : {1, 5, 11, 12}) {
    std::memset(buf, '#', sizeof buf);
    int n = bxrGetCatInfoFileName(0, buf, size);
    EXPECT_EQ(size == 12 ? 11 : 0, n) << size;  // "kestrel.tdm" needs 12 bytes
    for (int i = size; i < 16; ++i) EXPECT_EQ('#', buf[i]) << size;
    EXPECT_EQ(0, buf[size - 1]);
  }
}

// The time is in seconds: positive once the file exists, and at most five seconds ahead of the
// clock.
TEST_F(CatalogTest, ModificationTimeOfTheDatabaseFile) {
  EXPECT_EQ(0, bxrGetCatFileMTime());  // not created yet
  build({});
  int64_t t = bxrGetCatFileMTime();
  EXPECT_GT(t, 0);
  EXPECT_LE(t, static_cast<int64_t>(std::time(nullptr)) + 5);
}

// Only code page 936 maps to language 1; everything else, including 0 and negative values, maps to
// 0.
TEST_F(CatalogTest, LanguageIdOfCodePage) {
  struct Case {
    int cp, lang;
  } cases[] = {{936, 1}, {932, 0}, {0, 0}, {1252, 0}, {-936, 0}};
  for (const Case& c : cases) EXPECT_EQ(c.lang, bxrgetDataBaseLangIDByCodePage(c.cp)) << c.cp;
}

TEST_F(CatalogTest, DatabaseInAFolderWhoseNameEndsInTrailByte5C) {
  // A folder named 表 (0x95 0x5C): its trail byte must not be taken for a
  // folder mark, or the database would land in the parent folder.
  std::string folder = dir_.file("\x95\x5c");
#ifdef _WIN32
  ASSERT_EQ(0, _mkdir(folder.c_str()));
#else
  ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
#endif
  bxrSetDataBasePath(folder.c_str());
  build({{-1, kShown, "\x95\x5c"}});
  std::string sep =
#ifdef _WIN32
      "\\";
#else
      "/";
#endif
  // 496 bytes is the header plus one record, and 16 is the index head plus one slot.
  EXPECT_EQ(496u, krtest::read_file(folder + sep + "kestrel.tdm").size());
  EXPECT_EQ(16u, krtest::read_file(folder + sep + "kestrel.tdi").size());
  CatInfo info;
  ASSERT_NE(nullptr, bxrGetCatInfoByCatID(1, &info));
  EXPECT_STREQ("\x95\x5c", info.TITLE);
}

// info points at the list itself, not at an allocation, so Init may only clear it. Free then
// resets the count and the pointer, and it accepts null.
TEST(CatInfoList, InitAndFree) {
  BxrCatInfoList list;
  list.count = 7;
  list.cfmtime = 9;
  list.info = reinterpret_cast<CatInfo*>(&list);
  EXPECT_EQ(&list, BxrCatInfoList_Init(&list));
  EXPECT_EQ(0, list.count);
  EXPECT_EQ(0, list.cfmtime);
  EXPECT_EQ(nullptr, list.info);
  EXPECT_EQ(nullptr, BxrCatInfoList_Init(nullptr));
  std::vector<CatInfo> recs(3);
  ASSERT_TRUE(bxrCatInfoListAppend(&list, recs));
  EXPECT_EQ(3, list.count);
  BxrCatInfoList_Free(&list);
  EXPECT_EQ(0, list.count);
  EXPECT_EQ(nullptr, list.info);
  BxrCatInfoList_Free(nullptr);
}

// The library's files, decoded by an independent reader written from the
// byte layout alone (core/tests/tdm_reader.py).
TEST_F(CatalogTest, IndependentReaderDecodesWhatTheLibraryWrote) {
#ifdef _WIN32
  GTEST_SKIP() << "the reader runs on the build machine";
#else
  // The test is skipped when python3 cannot run.
  if (std::system("python3 -c pass >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  build({{-1, kShown, "Bolts", 0, 1},
         {0, kShown | BXRCAT_ATTR_MAKER, "\x95\x5c\x83\x5c", 4, 10001},  // 表ソ
         {-1, kShown, "Pins", 0, 2}});
  // Pins deleted: unlinked, not live, its slot empty.
  ASSERT_EQ(1, BxrCatInfo_DelAllChildByCatID(3));
  // Titles are compared as lowercase hex of their bytes, so the double-byte title passes through
  // the reader's output unchanged.
  auto hex = [](const std::string& s) {
    std::string out;
    char b[3];
    for (unsigned char c : s) {
      std::snprintf(b, sizeof b, "%02x", c);
      out += b;
    }
    return out;
  };
  // The expected text is the header, then the index with slot 3 at position 0 after the deletion,
  // then one line per record.
  std::string expected = "header root=248 magic=BXR1 lang=0 system=1 title=" + hex("test") +
                         "\nindex count=3 magic=BXR1\nslot 1 id=1 pos=248\n"
                         "slot 2 id=2 pos=496\nslot 3 id=3 pos=0\n";
  struct Rec {
    int pos, fcid, pid, nid, preid, attr, id, acr, sdid;
    std::string title;
  } recs[] = {{248, 496, 0, 0, 0, 3, 1, 0, 1, "Bolts"},
              {496, 0, 248, 0, 0, 0x43, 2, 4, 10001, "\x95\x5c\x83\x5c"},
              {744, 0, 0, 0, 248, 2, 3, 0, 2, "Pins"}};
  for (const Rec& r : recs) {
    CatDbFile db;
    ASSERT_TRUE(db.open());
    CatInfo info;
    ASSERT_TRUE(db.readAt(r.pos, &info));
    // The times come from the library's own read of each record, as they cannot be known in
    // advance; the table fixes every other field.
    int64_t ct = (static_cast<int64_t>(info.HICTIME) << 32) | info.CTIME;
    int64_t ut = (static_cast<int64_t>(info.HIUTIME) << 32) | info.UTIME;
    char line[512];
    std::snprintf(line, sizeof line,
                  "record %d fcid=%d pid=%d nid=%d preid=%d attr=%d id=%d acr=%d sdid=%d "
                  "ctime=%lld utime=%lld title=%s\n",
                  r.pos, r.fcid, r.pid, r.nid, r.preid, r.attr, r.id, r.acr, r.sdid,
                  static_cast<long long>(ct), static_cast<long long>(ut), hex(r.title).c_str());
    expected += line;
  }
  // The paths are put in single quotes for the shell.
  std::string cmd = std::string("python3 ") + KR_TEST_SOURCE_DIR + "/tests/tdm_reader.py '" +
                    tdm() + "' '" + tdi() + "'";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(nullptr, p);
  std::string out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  // pclose gives the reader's exit status, which must be 0.
  EXPECT_EQ(0, pclose(p));
  EXPECT_EQ(expected, out);
#endif
}

namespace {

namespace fs = std::filesystem;
using cattest::overwrite;
using cattest::written_ago;

// A failed lookup yields "(none)", so a missing record compares as text.
std::string title_of(int catid) {
  CatInfo info;
  return bxrGetCatInfoByCatID(catid, &info) ? info.TITLE : "(none)";
}

// What the reading operations answer on the whole database.
std::string answers() {
  // All answers are joined into one string, so a stale read shows as a single difference; the walk
  // from the top adds its return value and then each CatID it visited.
  std::string out;
  for (int catid = 0; catid <= 4; ++catid) out += title_of(catid) + ";";
  out += std::to_string(bxrGetRootCatInfoCatID()) + ";";
  out += std::to_string(bxrGetCatIDByBaseID(pos_of(2))) + ";";
  out += std::to_string(bxrCatInfoScanForCatID(3)) + ";";
  out += std::to_string(bxrCatIndexFirstLiveSlot()) + ";";
  out += std::to_string(bxrIsUserCatInfo()) + ";";
  out += std::to_string(bxrGetCodePageByDataBaseLangID()) + ";";
  std::vector<cattest::Visit> seen;
  out += std::to_string(BxrSearchReadCatInfo(0, 0, nullptr, 0, 0, 0, cattest::collect, &seen));
  for (const cattest::Visit& v : seen) out += "," + std::to_string(v.id);
  return out;
}

}  // namespace

// The blocks of the files that reads fetched are kept between operations while
// the files keep their stamps (size and last write time) and this process
// writes neither; every change by this process, and every change by another
// one that gives a new stamp or comes within seconds of the last write, is
// seen by the next operation.
TEST_F(CatalogTest, ReadsOfAnUnchangedFileAreKeptUntilItChanges) {
  struct Case {
    const char* name;
    std::chrono::seconds ago;  // last write of the files before the first read
    std::function<void(const std::string& tdm, const std::string& tdi)> change;
    const char* title;  // of CatID 2 afterwards
  } cases[] = {
      {"another program, same stamp: the kept bytes answer", std::chrono::hours(1),
       [](const std::string& tdm, const std::string&) { overwrite(tdm, pos_of(1) + BXRCAT_RECORD_TITLE, "X"); }, "B"},
      {"another program, new write time", std::chrono::hours(1),
       [](const std::string& tdm, const std::string&) {
         // The overwrite keeps the file size, so only the new write time reveals the change.
         overwrite(tdm, pos_of(1) + BXRCAT_RECORD_TITLE, "X");
         written_ago(tdm, std::chrono::hours(2));
       },
       "X"},
      {"another program, same time within seconds of the last write", std::chrono::seconds(1),
       [](const std::string& tdm, const std::string&) { overwrite(tdm, pos_of(1) + BXRCAT_RECORD_TITLE, "X"); }, "X"},
      {"another program clears the index slot", std::chrono::hours(1),
       [](const std::string&, const std::string& tdi) {
         // Slot 2 starts at byte 16, after the 8-byte head and slot 1; its position field, 4 bytes
         // in, is zeroed.
         overwrite(tdi, 2 * 8 + 4, std::string(4, '\0'));
         written_ago(tdi, std::chrono::hours(2));
       },
       "(none)"},
      {"this process writes, the stamp stays", std::chrono::hours(1),
       [](const std::string& tdm, const std::string&) {
         const fs::file_time_type time = fs::last_write_time(tdm);
         CatInfo info;
         ASSERT_NE(nullptr, bxrGetCatInfoByCatID(2, &info));
         std::strcpy(info.TITLE, "W");
         ASSERT_EQ(1, BxrCatInfo_UpdateNew(&info, 0));
         // Restoring the old write time hides the change from the stamp, so the library has to
         // notice its own write.
         fs::last_write_time(tdm, time);
       },
       "W"},
      {"this process writes the index, the stamp stays", std::chrono::hours(1),
       [](const std::string&, const std::string& tdi) {
         const fs::file_time_type time = fs::last_write_time(tdi);
         ASSERT_EQ(1, bxrCatIndexClearSlot(2));
         fs::last_write_time(tdi, time);
       },
       "(none)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    remove_database();
    build({{-1, kShown, "A"}, {0, kShown, "B"}, {0, kShown, "C"}});
    const std::string fresh = answers();
    // Both stamps are set an hour or a second in the past before the first read; a write only a
    // second ago is not kept on trust.
    written_ago(tdm(), c.ago);
    written_ago(tdi(), c.ago);
    // Read through the kept blocks, twice: once fetched, once kept.
    EXPECT_EQ(fresh, answers());
    EXPECT_EQ(fresh, answers());
    c.change(tdm(), tdi());
    EXPECT_EQ(c.title, title_of(2));
  }
  // An operation under way (a walk whose visitor edits the catalog) reads what
  // this process wrote meanwhile.
  remove_database();
  build({{-1, kShown, "A"}, {0, kShown, "B"}});
  written_ago(tdm(), std::chrono::hours(1));
  written_ago(tdi(), std::chrono::hours(1));
  // One read fills the kept blocks, and the newly opened db then reports them as kept.
  title_of(2);
  CatDbFile db;
  ASSERT_TRUE(db.open());
  EXPECT_TRUE(db.file().kept());
  CatInfo info;
  ASSERT_TRUE(db.readAt(pos_of(1), &info));
  EXPECT_STREQ("B", info.TITLE);
  std::strcpy(info.TITLE, "W");
  // The write happens while db is open, and the next read through db must show it.
  ASSERT_EQ(1, BxrCatInfo_UpdateNew(&info, 0));
  ASSERT_TRUE(db.readAt(pos_of(1), &info));
  EXPECT_STREQ("W", info.TITLE);
}

}  // namespace catdb_test
