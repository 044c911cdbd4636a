// Process-wide settings, database location and the data-file callback.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bxrsettings.h"

namespace bxrsettings_test {

// Resets before and after each test, so the process-wide settings always start from their
// defaults.
class Settings : public ::testing::Test {
 protected:
  void SetUp() override { bxr::reset_settings_for_test(); }
  void TearDown() override { bxr::reset_settings_for_test(); }
};

// Each of these stores *value when given a pointer and returns the value it had before; a null
// pointer only reads. All of them start at 0.
TEST_F(Settings, ValuesReturnTheOldValue) {
  using Fn = int (*)(int*);
  Fn fns[] = {BxrgAppType, BxrgAppCode, BxrgPartsAccessRight, BxrgEditRight, BxrgOutDataRight};
  for (Fn f : fns) {
    EXPECT_EQ(f(nullptr), 0);
    int five = 5;
    EXPECT_EQ(f(&five), 0);
    EXPECT_EQ(f(nullptr), 5);
  }
  // A first argument of 0 stores the second and returns the old value; nonzero only reads. (1,3)
  // reads the default -1, (0,3) stores 3 and returns -1, and (1,0) then reads 3.
  EXPECT_EQ(bxrSysCurrentDrawView(1, 3), -1);
  EXPECT_EQ(bxrSysCurrentDrawView(0, 3), -1);
  EXPECT_EQ(bxrSysCurrentDrawView(1, 0), 3);
  EXPECT_EQ(bxrSysCurrentDataIndex(0, 4), 0);
  EXPECT_EQ(bxrSysCurrentDataIndex(1, 0), 4);
  EXPECT_EQ(bxrSetDataBaseStatus(1), 0);
  EXPECT_EQ(bxrGetDataBaseStatus(), 1);
}

// Size 0 stores a non-blank key and returns its length, and a null key reads that length back.
// With a buffer, at most size-1 bytes are written and their count returned. A blank key clears the
// setting, and keys are cut to 255 bytes.
TEST_F(Settings, SectionKey) {
  char k[] = "23";
  EXPECT_EQ(BxrgSectionExKey(k, 0), 2);
  EXPECT_EQ(BxrgSectionExKey(nullptr, 0), 2);
  char out[8];
  EXPECT_EQ(BxrgSectionExKey(out, 2), 1);
  EXPECT_STREQ(out, "2");
  EXPECT_EQ(BxrgSectionExKey(out, 8), 2);
  EXPECT_STREQ(out, "23");
  char blank[] = "  ";
  EXPECT_EQ(BxrgSectionExKey(blank, 0), 0);
  EXPECT_EQ(BxrgSectionExKey(nullptr, 0), 0);
  std::string longkey(400, 'k');
  EXPECT_EQ(BxrgSectionExKey(longkey.data(), 0), 255);
}

// A setter returns the stored length; a null path returns 0 and keeps the old one. The default
// path is cut to 1023 bytes and a terminator.
TEST_F(Settings, DatabaseLocationIsBounded) {
  char buf[1024];
  EXPECT_EQ(bxrSetDataBasePath("C:\\db"), 5);
  EXPECT_EQ(bxrSetDataBasePath(nullptr), 0);
  EXPECT_EQ(bxrGetDataBasePath(buf), 5);
  EXPECT_STREQ(buf, "C:\\db");
  std::string longpath(2000, 'p');
  EXPECT_EQ(bxrSetDefaultDataBasePath(longpath.c_str()), 1023);
  EXPECT_EQ(bxrGetDefaultDataBasePath(buf), 1023);
  EXPECT_EQ(buf[1023], 0);
  EXPECT_EQ(bxrSetDataBaseCatfileName("cat.tdm"), 7);
  EXPECT_EQ(bxrGetDataBaseCatfileName(buf), 7);
  EXPECT_STREQ(buf, "cat.tdm");
  EXPECT_EQ(bxrGetDataBasePath(nullptr), 0);
}

// The low word counts as unsigned: low -1 and high 1 give 0x1FFFFFFFF, that is 8589934591. krhi64
// and krlo64 give back both halves signed.
TEST_F(Settings, SixtyFourBitHalves) {
  int64_t v = krmakei64(-1, 1);
  EXPECT_EQ(v, 8589934591LL);
  EXPECT_EQ(krhi64(v), 1);
  EXPECT_EQ(krlo64(v), -1);
  EXPECT_EQ(krhi64(krmakei64(5, -1)), -1);
  EXPECT_GT(bxr::current_time64(), 1600000000LL);
}

namespace {
// Counts host calls across the test, so it can show when the callback is skipped.
int g_calls = 0;
// Checks that maker was cleared and the section passed through. Only for CatID 42 does it fill
// datfile, and it fills maker with no terminator, to show that the library ends it.
int host(BxrDatFileRequest* r) {
  ++g_calls;
  EXPECT_EQ(r->maker[0], 0);  // cleared before the call
  EXPECT_STREQ(r->section, "BXRDATA");
  if (r->catid == 42) {
    std::strcpy(r->datfile, "C:\\db\\0000002a.dat");
    std::memset(r->maker, 'M', sizeof r->maker);  // not ended by the host
  }
  return 0;
}
}  // namespace

// Without a callback the request fails, yet datfile is still cleared and catid stored. With one,
// it succeeds only when the host fills datfile. Removing the callback stops further host calls.
TEST_F(Settings, DataFileRequestGoesToTheHost) {
  BxrDatFileRequest req;
  std::memset(&req, 'X', sizeof req);
  EXPECT_FALSE(bxr::request_datfile(&req, 42, "BXRDATA"));  // no callback yet
  EXPECT_EQ(req.datfile[0], 0);
  EXPECT_EQ(req.catid, 42);
  bxrSetGetDatFileNameByCatIDFunc(host);
  EXPECT_TRUE(bxr::request_datfile(&req, 42, "BXRDATA"));
  EXPECT_STREQ(req.datfile, "C:\\db\\0000002a.dat");
  EXPECT_EQ(std::strlen(req.maker), sizeof req.maker - 1);
  EXPECT_FALSE(bxr::request_datfile(&req, 7, "BXRDATA"));
  EXPECT_EQ(g_calls, 2);
  bxrSetGetDatFileNameByCatIDFunc(nullptr);
  EXPECT_FALSE(bxr::request_datfile(&req, 42, "BXRDATA"));
  EXPECT_EQ(g_calls, 2);
}

}  // namespace bxrsettings_test
