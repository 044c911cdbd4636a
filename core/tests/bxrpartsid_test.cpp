// The parts-ID parser, its process-wide record and the same-part test.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bxrpartsid.h"
#include "codepage_fixture.h"

namespace bxrpartsid_test {

namespace {

// Fixture for tests that parse into the single process-wide record. TearDown has to leave that
// record empty, or one test's items would show up in the next.
class PartsID : public ::testing::Test {
 protected:
  // Unload alone keeps stored origin coordinates (see OriginCoordinatesSurviveParsing). So the
  // flag is cleared on the record itself, then init runs again to bring back the reset state.
  void TearDown() override {
    bxrPartsIDAnalysis_UnLoad();
    // Forget stored coordinates as well, so tests do not see each other's.
    PartsIDAnalysis* r = bxrPartsIDAnalysis_init();
    r->origflag = 0;
    bxrPartsIDAnalysis_init();
  }
  // Reads a VAR value into a 64-byte buffer and checks that the returned count equals the text's
  // length. An ID that was never parsed gives "", as var(4) shows below.
  static std::string var(int id) {
    char buf[64];
    int n = bxrPartsIDAnalysis_GetVarValueByVarID(id, buf, sizeof buf);
    EXPECT_EQ(n, static_cast<int>(std::strlen(buf)));
    return buf;
  }
};

// Items are NAME=value pairs ended by tabs. Each key fills its own getter, and VARn items are kept
// by their number n.
TEST_F(PartsID, ParsesEveryItem) {
  const char* text = "DBS=1\tOLS=0\tCATID=123\tDTID=7\tVIEWID=2\tVIEW3DSS=1\tMAKERID=9\tVAR3=10\tVAR12=M8\t";
  ASSERT_EQ(bxrPartsIDAnalysis(text), 1);
  EXPECT_EQ(bxrPartsIDAnalysis_GetDataBaseStatus(), 1);
  EXPECT_EQ(bxrPartsIDAnalysis_GetOnLineStatus(), 0);
  EXPECT_EQ(bxrPartsIDAnalysis_GetCatID(), 123);
  EXPECT_EQ(bxrPartsIDAnalysis_GetPartsID(), 7);
  EXPECT_EQ(bxrPartsIDAnalysis_GetDrawViewID(), 2);
  EXPECT_EQ(bxrPartsIDAnalysis_GetDrawView3DStatus(), 1);
  EXPECT_EQ(bxrPartsIDAnalysis_GetMakerID(), 9);
  EXPECT_EQ(var(3), "10");
  EXPECT_EQ(var(12), "M8");
  EXPECT_EQ(var(4), "");
  // init returns the record and resets it, so varcount drops to 0 and ols goes back to -1.
  PartsIDAnalysis* r = bxrPartsIDAnalysis_init();
  EXPECT_EQ(r->varcount, 0);  // init resets the record
  EXPECT_EQ(r->ols, -1);
}

// A last item with no tab after it is still read. A key given twice (VIEWID 1, then 3) keeps the
// later value.
TEST_F(PartsID, TrailingTabIsOptionalAndLaterItemsWin) {
  ASSERT_EQ(bxrPartsIDAnalysis("CATID=5\tVIEWID=1\tVIEWID=3\tVAR1=a"), 1);
  EXPECT_EQ(bxrPartsIDAnalysis_GetDrawViewID(), 3);
  EXPECT_EQ(var(1), "a");
}

// A text loads only with a nonzero CATID. Otherwise the record keeps its defaults: -1 for the
// statuses and the view, 0 for the parts ID. Every setter then returns 0.
TEST_F(PartsID, NotLoadedWithoutCatalogID) {
  for (const char* text : {"VIEWID=2\tDTID=4\t", "CATID=0\tVIEWID=2\t", "", "garbage"}) {
    EXPECT_EQ(bxrPartsIDAnalysis(text), 0) << text;
    EXPECT_EQ(bxrPartsIDAnalysis_GetDrawViewID(), -1);
    EXPECT_EQ(bxrPartsIDAnalysis_GetDrawView3DStatus(), -1);
    EXPECT_EQ(bxrPartsIDAnalysis_GetDataBaseStatus(), -1);
    EXPECT_EQ(bxrPartsIDAnalysis_GetOnLineStatus(), -1);
    EXPECT_EQ(bxrPartsIDAnalysis_GetPartsID(), 0);
    EXPECT_EQ(bxrPartsIDAnalysis_SetPartsID(3), 0);
    EXPECT_EQ(bxrPartsIDAnalysis_SetDrawViewID(3), 0);
    EXPECT_EQ(bxrPartsIDAnalysis_SetDrawView3DStatus(1), 0);
    double x = 7;
    // Coordinates are refused while nothing is loaded, even with a null y pointer.
    EXPECT_EQ(bxrPartsIDAnalysis_GetOrigCoordinates(&x, nullptr), 0);
  }
  EXPECT_EQ(bxrPartsIDAnalysis(nullptr), 0);
}

// "VAR12=5=6" keeps only "5". "VARX" has no number and is filed under ID 0. "VAR7" with no '=' and
// "VAR8=" both give an empty value.
TEST_F(PartsID, VarItems) {
  ASSERT_EQ(bxrPartsIDAnalysis("CATID=1\tVAR12=5=6\tVARX=1\tVAR7\tVAR8=\t"), 1);
  EXPECT_EQ(var(12), "5");
  EXPECT_EQ(var(0), "1");  // VARX counts as ID 0
  EXPECT_EQ(var(7), "");
  EXPECT_EQ(var(8), "");
  // A one-byte buffer has room only for the terminator, so the call returns 0 and writes a zero
  // there.
  char one[1] = {'Z'};
  EXPECT_EQ(bxrPartsIDAnalysis_GetVarValueByVarID(12, one, 1), 0);
  EXPECT_EQ(one[0], 0);
  EXPECT_EQ(bxrPartsIDAnalysis_GetVarValueByVarID(12, nullptr, 8), 0);
  // Setters succeed while a text is loaded; after Unload the VAR items are gone.
  EXPECT_EQ(bxrPartsIDAnalysis_SetPartsID(44), 1);
  EXPECT_EQ(bxrPartsIDAnalysis_GetPartsID(), 44);
  bxrPartsIDAnalysis_UnLoad();
  EXPECT_EQ(var(12), "");
}

// Under code page 932 a value is cut only between whole characters. A 4-byte buffer holds the 2
// bytes of CP932_HYO plus a terminator, but not half of CP932_SO, so the call returns 2.
TEST_F(PartsID, ValuesAreCutWholeAndTrailBytesAreNoSeparators) {
  CodePage cp(932);
  ASSERT_EQ(bxrPartsIDAnalysis("CATID=1\tVAR2=" CP932_HYO CP932_SO "\t"), 1);
  char buf[4];
  EXPECT_EQ(bxrPartsIDAnalysis_GetVarValueByVarID(2, buf, sizeof buf), 2);
  EXPECT_EQ(std::string(buf), CP932_HYO);
  // A lead byte in front of a tab takes the tab as its trail byte.
  ASSERT_EQ(bxrPartsIDAnalysis("CATID=1\tVAR2=\x95\tVAR3=x\t"), 1);
  // The tab became the trail byte of the VAR2 value, so "VAR3=x" was never read as an item of its
  // own.
  EXPECT_EQ(var(3), "");
}

// Coordinates set before parsing stay after a parse, and also after Unload followed by a new
// parse. This is why TearDown clears them by hand.
TEST_F(PartsID, OriginCoordinatesSurviveParsing) {
  EXPECT_EQ(bxrPartsIDAnalysis_SetOrigCoordinates(10.5, -2.0), 1);
  ASSERT_EQ(bxrPartsIDAnalysis("CATID=3\t"), 1);
  double x = 0, y = 0;
  EXPECT_EQ(bxrPartsIDAnalysis_GetOrigCoordinates(&x, &y), 1);
  EXPECT_EQ(x, 10.5);
  EXPECT_EQ(y, -2.0);
  bxrPartsIDAnalysis_UnLoad();
  ASSERT_EQ(bxrPartsIDAnalysis("CATID=4\t"), 1);
  EXPECT_EQ(bxrPartsIDAnalysis_GetOrigCoordinates(&x, &y), 1);
  EXPECT_EQ(x, 10.5);
}

// partsid_set_load_status returns the status it had before (1, then 0). Status 0 hides the loaded
// values without dropping them, and setting 1 again makes VAR1 visible.
TEST_F(PartsID, LoadStatusCanBeSuspended) {
  ASSERT_EQ(bxrPartsIDAnalysis("CATID=3\tVAR1=2\t"), 1);
  EXPECT_EQ(bxr::partsid_set_load_status(0), 1);
  EXPECT_EQ(var(1), "");
  EXPECT_EQ(bxr::partsid_set_load_status(1), 0);
  EXPECT_EQ(var(1), "2");
}

// Going by these cases, "same" needs equal CATID (nonzero), DTID and DBS, at least one VAR item,
// and the same VAR items in the same order with identical text ("10" is not "10.0"). OLS, MAKERID
// and VIEWID do not count. Here view holds the first text's VIEWID (0 when absent), and same_view
// is 1 when both VIEWIDs match, including when both are absent.
TEST(SameParts, ComparesKeysAndVarItems) {
  struct Case {
    const char* a;
    const char* b;
    int same;
    int view;
    int same_view;
  } cases[] = {
      {"CATID=1\tDTID=2\tVIEWID=0\tVAR3=10\t", "CATID=1\tDTID=2\tVIEWID=1\tVAR3=10", 1, 0, 0},
      {"CATID=1\tDTID=2\tVIEWID=4\t", "CATID=1\tDTID=2\tVIEWID=4\t", 0, 4, 1},  // no VAR item
      {"CATID=1\tDTID=2\tVAR3=10\t", "CATID=1\tDTID=2\tVAR3=10.0\t", 0, 0, 1},
      {"CATID=1\tDTID=2\tVAR3=10\t", "CATID=1\tDTID=3\tVAR3=10\t", 0, 0, 1},
      {"DBS=1\tCATID=1\tVAR3=10\t", "DBS=0\tCATID=1\tVAR3=10\t", 0, 0, 1},
      {"OLS=1\tMAKERID=5\tCATID=1\tVAR3=10\t", "CATID=1\tVAR3=10\t", 1, 0, 1},
      {"CATID=1\tVAR3=10\tVAR4=1\t", "CATID=1\tVAR4=1\tVAR3=10\t", 0, 0, 1},  // order counts
      {"CATID=1\tVAR3=10\t", "CATID=1\tVAR3=10\tVAR4=1\t", 0, 0, 1},
      {"CATID=0\tVAR3=10\t", "CATID=0\tVAR3=10\t", 0, 0, 1},
      {nullptr, "CATID=1\tVAR3=10\t", 0, 0, 1},
  };
  // Loading a record first lets the CatID check at the end show that comparing texts does not
  // touch it.
  ASSERT_EQ(bxrPartsIDAnalysis("CATID=77\tVAR1=x\t"), 1);
  for (const auto& c : cases) {
    int view = -9, same_view = -9;
    EXPECT_EQ(bxrIsSameParts(c.a, c.b, &view, &same_view), c.same) << (c.a ? c.a : "null");
    EXPECT_EQ(view, c.view);
    EXPECT_EQ(same_view, c.same_view);
    // Both output pointers may be null; the result is the same.
    EXPECT_EQ(bxrIsSameParts(c.a, c.b, nullptr, nullptr), c.same);
  }
  EXPECT_EQ(bxrPartsIDAnalysis_GetCatID(), 77);  // the process-wide record is untouched
  bxrPartsIDAnalysis_UnLoad();
}

}  // namespace

}  // namespace bxrpartsid_test
