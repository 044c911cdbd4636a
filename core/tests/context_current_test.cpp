// The current-context pointer and the wrappers on it: what an empty default
// context answers, switching to child contexts and back, the pointer never
// left on a released context, and the wrappers whose buffers have no size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "bxrcontext.h"
#include "bxrfacade.h"
#include "programs/bxrprg.h"
#include "values_test_util.h"

namespace context_current_test {

namespace {

// Makes a context current for one test and puts the default back.
struct Current {
  explicit Current(bxrcurrentdb* db) { bxr::set_current_db(db); }
  ~Current() { bxr::set_current_db(nullptr); }
};

// A context with one child context of key 5 (and its own key 1).
struct Parent {
  bxrcurrentdb db{};
  bxrcurrentdb* child = nullptr;
  Parent() {
    bxrcurrentdbini(1, &db);
    db.key = 1;
    child = static_cast<bxrcurrentdb*>(std::calloc(1, sizeof(bxrcurrentdb)));
    bxrcurrentdbini(0, child);
    child->key = 5;
    bxrlist_MoveLast(&db.childList);
    bxrlist_add(&db.childList, child);
  }
  ~Parent() {
    bxrcurrentdbfree(&db);
    bxr::set_current_db(nullptr);
  }
};

TEST(FacadeContext, AnEmptyContextAnswersWithTheFailureValues) {
  bxrcurrentdb empty{};
  Current use(&empty);  // as the default context is at load: all zero
  double a = 7, b = 7, c = 7, d = 7, e = 7, f = 7, g = 7;
  char text[1024] = "x";
  struct Case {
    const char* name;
    long long got;
    long long want;
  };
  const Case cases[] = {
      {"count", bxr_geteledata_count(), 0},
      {"type", bxr_geteledata_type(0), 0},
      {"status", bxr_geteledata_status(0), 0},
      {"colour", bxr_geteledata_color(0), 0},
      {"linetype", bxr_geteledata_linetype(0), 0},
      {"mark", bxr_geteledata_markstatus(0), 0},
      {"set mark", bxr_seteledata_markstatus(0, 1), 0},
      {"reset marks", bxr_eledata_resetmarkstatus(), 0},
      {"first unmarked", bxr_eledata_getfirstunmarkele(0), -1},
      {"limit", bxr_GetCurrentDrawLimit(&a, &b, &c, &d), 0},
      {"line", bxr_getline(0, &a, &b, &c, &d), 0},
      {"point", bxr_getpoint(0, &a, &b), 0},
      {"circle", bxr_getcircle(0, &a, &b, &c), 0},
      {"arc", bxr_getarc(0, &a, &b, &c, &d, &e), 0},
      {"ellipse", bxr_getellcir(0, &a, &b, &c, &d, &e), 0},
      {"elliptic arc", bxr_getellarc(0, &a, &b, &c, &d, &e, &f, &g), 0},
      {"text", bxr_gettext(0, &a, &b, &c, &d, &e, &f, text), 0},
      {"add line", bxr_addline(1, 0, 0, 0, 1, 1), 0},
      {"add point", bxr_addpoint(1, 0, 0), 0},
      {"add circle", bxr_addcircle(1, 0, 0, 0, 1), 0},
      {"origin", bxr_GetEledata_Org(&a, &b), 0},
      {"commattr", bxr_geteledata_commattrcode(0), 0},
      {"list commattr", bxr_geteledatalist_commattrcode(), 0},
      {"program row", bxr_getPrgData_EleIndex(0), 0},
      {"dist ini", BxrGDist_ini() == nullptr, 1},
      {"dist status", BxrGDist_GetStaus(), 0},
      {"add command", bxrAddPrgCmd(1, "1,1,0,0,,,0,0,1,1"), 0},
      {"message count", bxrgGetCurrentDataPrgMsgCount(), 0},
      {"value", bxr_GetCurrentDataValue(0) == nullptr, 1},
      {"rows", bxr_getdata_count(), 0},
      {"data", bxrDataIsExist(), 0},
      {"draw id", static_cast<long long>(bxrgGetCurrentDrawDataID()), 0},
  };
  for (const Case& k : cases) EXPECT_EQ(k.got, k.want) << k.name;
  EXPECT_EQ(a, 7.0);  // out pointers are written only on success
  EXPECT_EQ(std::string(bxr_getPartsName(0)), "");
  EXPECT_EQ(BxrGDist_GetDist(), 0.0);
  EXPECT_EQ(bxrGetCalcValue("2+3"), 5.0);  // evaluated without current data
}

TEST(FacadeContext, SwitchingToAChildAndBack) {
  Parent p;
  Current use(&p.db);
  EXPECT_EQ(bxrSetActiveDB(5), 5);
  EXPECT_EQ(bxrGetCurrentDB(), p.child);
  // A key that is no child of the context current at the call: 0, and the
  // default context is current, although a child was current before.
  EXPECT_EQ(bxrSetActiveDB(1), 0);
  EXPECT_EQ(bxrGetCurrentDB(), bxrGetDefaultCurrentDB());
  bxr::set_current_db(&p.db);
  EXPECT_EQ(bxrSetActiveDB(0), bxrGetDefaultCurrentDB()->key);
  EXPECT_EQ(bxrGetCurrentDB(), bxrGetDefaultCurrentDB());
}

TEST(FacadeContext, AReleasedContextIsNeverLeftCurrent) {
  struct Case {
    const char* name;
    void (*release)(Parent&);
  };
  const Case cases[] = {
      {"child deleted", [](Parent& p) { bxrdelchilddb(&p.db, 5); }},
      {"parent freed", [](Parent& p) { bxrcurrentdbfree(&p.db); }},
      {"child freed through the wrapper", [](Parent&) { bxr_currentdb_free(); }},
  };
  for (const Case& c : cases) {
    Parent p;
    bxr::set_current_db(&p.db);
    ASSERT_EQ(bxrSetActiveDB(5), 5) << c.name;
    c.release(p);
    EXPECT_EQ(bxrGetCurrentDB(), bxrGetDefaultCurrentDB()) << c.name;
    EXPECT_EQ(bxr_geteledata_count(), 0) << c.name;
  }
}

TEST(FacadeContext, SectionNameLosesItsBrackets) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {{"[V_M6_0]", "V_M6_0"}, {"[", ""}, {"", ""}, {"[A", ""}, {"[AB]", "AB"}};
  for (const Case& c : cases) {
    char out[1024] = "junk";
    EXPECT_EQ(bxr_getSectionName(out, c.in), 1) << c.in;
    EXPECT_STREQ(out, c.out) << c.in;
  }
  char out[8];
  EXPECT_EQ(bxr_getSectionName(nullptr, "[A]"), 0);
  EXPECT_EQ(bxr_getSectionName(out, nullptr), 0);
  // A marker longer than the documented buffer is cut at 1023 bytes.
  std::string longName = "[" + std::string(3000, 'A') + "]";
  std::string buffer(1200, '#');
  EXPECT_EQ(bxr_getSectionName(buffer.data(), longName.c_str()), 1);
  EXPECT_EQ(std::strlen(buffer.c_str()), 1023u);
  EXPECT_EQ(buffer[1024], '#');
}

TEST(FacadeContext, QuestionLimitStatus) {
  struct Case {
    double min, max, value;
    int minEx, maxEx;
    int want;
  };
  const Case cases[] = {
      {10, 20, 10.000001, 1, 0, 0},  // within the tolerance of an exclusive minimum
      {10, 20, 10.00002, 1, 0, 1},
      {10, 20, 20.000005, 1, 0, 1},  // within the tolerance of an inclusive maximum
      {10, 20, 10, 0, 0, 1},
      {10, 20, 20, 0, 1, 0},
      {10, 20, 9.9, 0, 0, 0},
      {10, 20, 20.1, 0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bxrGetAddQuestionDataStatus(c.min, c.max, c.value, c.minEx, c.maxEx), c.want)
        << c.value << " " << c.minEx << c.maxEx;
}

TEST(FacadeContext, PartsRowsAndVariablesOfTheCurrentContext) {
  valtest::Family f(valtest::family({"1=L,0,1,0,,,0,,,,0,0,-1,0,'Length'"}, {}, {"a\t10", "b\t20"}));
  ASSERT_TRUE(f.loaded);
  f.fill(0);
  Current use(&f.db);
  EXPECT_EQ(bxr_getdata_count(), 2);
  EXPECT_EQ(bxrDataIsExist(), 1);
  EXPECT_EQ(bxr_CurrentPartsIndex(0, 1), 1);
  EXPECT_EQ(bxr_CurrentPartsIndex(1, 0), 1);
  EXPECT_STREQ(bxr_getPartsName(1), "b");
  EXPECT_EQ(bxr_GetVarCount(), 1);
  EXPECT_STREQ(bxr_GetVarTitle(0), "Length");
  bxr_SetCurrentData(1);
  EXPECT_STREQ(bxr_GetCurrentDataValue(0), "20");
  EXPECT_EQ(bxr_GetCurrentDataValue(1), nullptr);
  EXPECT_EQ(bxrGetCalcValue("W1*2"), 40.0);
  EXPECT_EQ(bxrSetCurrentQData_NoResetStatus(0, 1), 1);
  EXPECT_EQ(bxrGetCurrentQData_NoResetStatus(0), 1);
  EXPECT_EQ(bxrSetCurrentQData_NoResetStatus(3, 1), 0);
  EXPECT_EQ(bxrGetCurrentQData_NoResetStatus(-1), 0);
}

}  // namespace

}  // namespace context_current_test
