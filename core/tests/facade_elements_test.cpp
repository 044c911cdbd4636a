// The element wrappers on a drawing started with bxr_NewDrawView: adders,
// readers, the text getter's value order, marks, the distance record, and
// the program lines appended through bxrAddPrgCmd.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bxrcontext.h"
#include "bxrfacade.h"
#include "programs/bxrprg.h"
#include "programs/prg_internal.h"

namespace facade_elements_test {

namespace {

// A context of its own, current for the test, with an empty drawing.
struct Drawing {
  // The context this fixture owns; tests reach its drawing through db.currentDraw.
  bxrcurrentdb db{};
  // Initialises the context and makes it current before creating draw data 77, because the bxr_
  // wrappers act on the current context.
  Drawing() {
    bxrcurrentdbini(1, &db);
    bxr::set_current_db(&db);
    ok = bxr_NewDrawView(77) == 1;
  }
  // Frees the context, then clears the current pointer, which puts the default context back in
  // place for later tests.
  ~Drawing() {
    bxrcurrentdbfree(&db);
    bxr::set_current_db(nullptr);
  }
  // False unless bxr_NewDrawView returned 1; each test asserts it before touching the drawing.
  bool ok = false;
};

// Each adder returns 1 and appends one element whose program row equals its element index, so six
// adders leave indices 0 to 5.
TEST(FacadeElements, NewDrawViewThenAddersBuildADrawing) {
  Drawing d;
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(bxrgGetCurrentDrawDataID(), 77u);
  EXPECT_EQ(bxr_addline(3, 1, 0, 0, 10, 5), 1);
  ASSERT_EQ(bxr_geteledata_count(), 1);
  EXPECT_EQ(bxr_getEledata_PrgIndex(0), 0);  // program row = own index
  EXPECT_EQ(bxr_geteledata_type(0), BXR_ELE_LINE);
  EXPECT_EQ(bxr_geteledata_color(0), 3);
  EXPECT_EQ(bxr_geteledata_linetype(0), 1);
  EXPECT_EQ(bxr_addpoint(2, 4, 4), 1);
  EXPECT_EQ(bxr_addcircle(1, 0, 5, 5, 2), 1);
  EXPECT_EQ(bxr_addarc(1, 0, 0, 0, 3, 0, 90), 1);
  EXPECT_EQ(bxr_addellcir(1, 0, 1, 2, 4, 2, 30), 1);
  EXPECT_EQ(bxr_addellarc(1, 0, 1, 2, 4, 2, 30, 10, 80), 1);
  EXPECT_EQ(bxr_geteledata_count(), 6);
  EXPECT_EQ(bxr_getEledata_PrgIndex(5), 5);
  EXPECT_EQ(bxr_geteledata_linetype(1), 0);  // points have line type 0

  double v[8] = {};
  EXPECT_EQ(bxr_getline(0, &v[0], &v[1], &v[2], &v[3]), 1);
  EXPECT_EQ(v[2], 10.0);
  EXPECT_EQ(bxr_getline(1, &v[0], &v[1], &v[2], &v[3]), 0);  // a point is no line
  // A null output pointer also makes the reader return 0.
  EXPECT_EQ(bxr_getline(0, &v[0], nullptr, &v[2], &v[3]), 0);
  EXPECT_EQ(bxr_getarc(3, &v[0], &v[1], &v[2], &v[3], &v[4]), 1);
  EXPECT_EQ(v[4], 90.0);
  EXPECT_EQ(bxr_getellarc(5, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]), 1);
  EXPECT_EQ(v[4], 30.0);
  double maxX, maxY, minX, minY;
  // The expected maximum x of 10 is the end point of the line added first.
  EXPECT_EQ(bxr_GetCurrentDrawLimit(&maxX, &maxY, &minX, &minY), 1);
  EXPECT_EQ(maxX, 10.0);
  // The origin set here is read back through a getter that takes no index.
  EXPECT_EQ(bxr_SetEledata_Org(2, 3), 1);
  EXPECT_EQ(bxr_GetEledata_Org(&v[0], &v[1]), 1);
  EXPECT_EQ(v[1], 3.0);

  // Marks.
  EXPECT_EQ(bxr_seteledata_markstatus(0, 1), 1);
  EXPECT_EQ(bxr_geteledata_markstatus(0), 1);
  // An index past the six elements gives -1, not 0.
  EXPECT_EQ(bxr_geteledata_markstatus(99), -1);
  // With element 0 marked, the search from 0 finds element 1; after the reset returns 0, it finds
  // element 0 again.
  EXPECT_EQ(bxr_eledata_getfirstunmarkele(0), 1);
  EXPECT_EQ(bxr_eledata_resetmarkstatus(), 0);
  EXPECT_EQ(bxr_eledata_getfirstunmarkele(0), 0);
  // The common attribute code of the element list is the current drawing's stamp.
  EXPECT_EQ(bxr_geteledatalist_commattrcode(), d.db.currentDraw->stamp);
}

// The getter hands out valueB, valueA, valueD and valueC, in that order, as its third to sixth
// outputs.
TEST(FacadeElements, TextGetterHandsOutBThenA) {
  Drawing d;
  ASSERT_TRUE(d.ok);
  textEle t{};
  t.x = 1;
  t.y = 2;
  t.valueA = 10;
  t.valueB = 20;
  t.valueC = 30;
  t.valueD = 40;
  // Every byte but the last becomes 'T'; the last stays zero from t{}, so the text fills the whole
  // field.
  std::memset(t.text, 'T', sizeof t.text - 1);
  // The text goes straight into the current drawing's store as element 0.
  ASSERT_EQ(bxraddtext(0, BXR_ELE_TEXT, EleAttr{}, &t, d.db.currentDraw->elements), 1);
  double x, y, p3, p4, p5, p6;
  // Longer than the 1024 bytes the getter may write, so any write past them would show on a '#'.
  std::string buffer(1100, '#');
  EXPECT_EQ(bxr_gettext(0, &x, &y, &p3, &p4, &p5, &p6, buffer.data()), 1);
  EXPECT_EQ(p3, 20.0);
  EXPECT_EQ(p4, 10.0);
  EXPECT_EQ(p5, 40.0);
  EXPECT_EQ(p6, 30.0);
  EXPECT_EQ(std::strlen(buffer.c_str()), 1023u);  // the 1024-byte buffer, no more
  EXPECT_EQ(buffer[1024], '#');
  // A null text buffer makes the whole call return 0.
  EXPECT_EQ(bxr_gettext(0, &x, &y, &p3, &p4, &p5, &p6, nullptr), 0);
}

TEST(FacadeElements, DistanceRecordOfTheStore) {
  Drawing d;
  ASSERT_TRUE(d.ok);
  // The distance record belongs to the current drawing's element store.
  EXPECT_EQ(BxrGDist_ini(), &d.db.currentDraw->elements->dist);
  // From (1, 1) to (4, 5): dx 3 and dy 4 give a distance of 5, and the status reads 2 once both
  // ends are set.
  EXPECT_EQ(BxrGDist_SetStartPos(1, 1), 1);
  EXPECT_EQ(BxrGDist_SetEndPos(4, 5), 1);
  EXPECT_EQ(BxrGDist_GetStaus(), 2);
  EXPECT_DOUBLE_EQ(BxrGDist_GetDist(), 5.0);
  double dx = 0, dy = 0, dist = 0, angle = 0;
  EXPECT_EQ(BxrGDist_GetDistInfo(&dx, &dy, &dist, &angle), 0);  // always 0
  EXPECT_EQ(dx, 3.0);
  EXPECT_EQ(dy, 4.0);
  double sx, sy;
  EXPECT_EQ(BxrGDist_GetStartPos(&sx, &sy), 1);
  EXPECT_EQ(sx, 1.0);
}

// bxrAddPrgCmd picks the setter by its type argument, not the type written in the line: 16 goes to
// the extended setter, and -1 keeps the line's own 301.
TEST(FacadeElements, ProgramLinesGoThroughTheSetterOfTheirType) {
  Drawing d;
  ASSERT_TRUE(d.ok);
  bxrprg* prg = d.db.currentDraw->program;
  struct Case {
    int type;
    const char* line;
    int storedType;  // the type the chosen setter stores
  };
  const Case cases[] = {
      {1, "1,1,0,0,,,0,0,10,0", BXR_PRG_LINE},
      {7, "2,7,0,0,1,,0,0,10,10,2", BXR_PRG_RECT_ROUND},
      {16, "3,1,0,0,,,0,0,10,0", BXR_PRG_EXTENDED},  // extended setter, not the line one
      {-1, "4,301,4096,0,,,0,0,0,0,0,5", 301},
  };
  for (const Case& c : cases) {
    // Each call must append exactly one command, checked through the count before and after.
    const int before = prg->count;
    EXPECT_EQ(bxrAddPrgCmd(c.type, c.line), 1) << c.line;
    ASSERT_EQ(prg->count, before + 1) << c.line;
    EXPECT_EQ(prg->cmds[before].type, c.storedType) << c.line;
  }
  // Adding lines marks the program loaded; a null line adds nothing and returns 0.
  EXPECT_EQ(prg->loaded, 1);
  EXPECT_EQ(bxrAddPrgCmd(1, nullptr), 0);
}

}  // namespace

namespace {

// A line and a circle added as commands 0 and 1 run into one element each.
TEST(FacadeElements, ProgramAddedLineByLineRunsAndRebuilds) {
  Drawing d;
  ASSERT_TRUE(d.ok);
  ASSERT_EQ(bxrAddPrgCmd(1, "1,1,0,0,,,0,0,10,0"), 1);
  ASSERT_EQ(bxrAddPrgCmd(3, "2,3,0,0,,,5,5,2"), 1);
  EXPECT_EQ(bxr_SetCurrentEleData(), 1);
  EXPECT_EQ(bxr_geteledata_count(), 2);
  // Program row 1 maps to element 1 with a count of 1.
  EXPECT_EQ(bxr_getPrgData_EleIndex(1), 1);
  EXPECT_EQ(bxr_getPrgData_EleCount(1), 1);
  // A rebuild empties the store first; a second run would append a copy.
  EXPECT_EQ(bxr_ReSetCurrentEleData(), 1);
  EXPECT_EQ(bxr_geteledata_count(), 2);
  EXPECT_EQ(bxr_SetCurrentEleData(), 1);
  EXPECT_EQ(bxr_geteledata_count(), 4);
  // Once draw data 77 is deleted, the run, the rebuild and the setter all return 0.
  bxrgDelDrawDataByID(77);
  EXPECT_EQ(bxr_SetCurrentEleData(), 0);
  EXPECT_EQ(bxr_ReSetCurrentEleData(), 0);
  EXPECT_EQ(bxr_currentdatasetex(0, 0, 0, 0, 0, nullptr), 0);
}

}  // namespace

}  // namespace facade_elements_test
