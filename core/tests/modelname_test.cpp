// Model names from the template and from the parts name of the row.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "bxrcontext.h"
#include "bxrmodelname.h"
#include "values_test_util.h"

namespace modelname_test {

namespace {

using valtest::Family;
using valtest::family;

// "なし" (none) in code page 932.
#define NASHI "\x82\xC8\x82\xB5"

std::string var(int id, const char* name, const char* prefix = "", const char* suffix = "",
                int visible = 1) {
  return std::to_string(id) + "=" + name + ",0," + std::to_string(visible) + ",0,,,0," + prefix +
         ",," + suffix + ",0,0,-1,0,'" + name + "'";
}

std::string expand(Family& f, const char* templ, const char* exclude = "") {
  char out[1300];
  std::memset(out, '#', sizeof out);
  int n = bxrModelNameExpand(&f.db, templ, exclude, out, sizeof out);
  EXPECT_EQ(n, static_cast<int>(std::strlen(out))) << templ;
  return out;
}

TEST(ModelName, TemplateTokens) {
  Family f(family({var(1, "D"), var(2, "L"), var(3, "K"), var(4, "H", "", "", 0)}, {},
                  {"M6\t6\t20\tL\t5", "M8\t8\t" NASHI "\tD\t5", "M8\t8\tnone\tQ\t5"}));
  ASSERT_TRUE(f.loaded);
  ASSERT_NE(f.fill(0), nullptr);
  struct Case {
    const char* templ;
    const char* exclude;
    const char* expected;
  } cases[] = {
      {"M?D", "", "M6"},
      {"M?Dx?L", "", "M6x20"},
      {"A?Q", "", "A?Q"},          // names nothing: stays
      {"M? x", "", "M? x"},        // "?" and a blank
      {"M?", "", "M?"},            // a "?" at the end
      {"M?Dx?L", "L,", "M6x?L"},   // excluded token stays
      {"M?Dx?L", "XL,", "M6x?L"},  // the exclude list is searched as text
      {"?D?L", "", "620"},         // a "?" after a name starts the next token
      {"?D_?L", "", "6_20"},       // "_" ends a name
      {"?DL?L", "", "6L20"},       // the longest start of a run that names a variable
      {"?QD?L", "", "?QD20"},      // a run that names nothing stays whole
      {"?K", "", "L20"},           // K's value names L: L's value follows
      {"M?H", "", "M"},            // an invisible variable disappears
  };
  for (const Case& k : cases) EXPECT_EQ(expand(f, k.templ, k.exclude), k.expected) << k.templ;

  ASSERT_NE(f.fill(1), nullptr);
  EXPECT_EQ(expand(f, "M?Dx?L"), "M8x");  // "なし" disappears with its token
  EXPECT_EQ(expand(f, "?K"), "D8");
  ASSERT_NE(f.fill(2), nullptr);
  EXPECT_EQ(expand(f, "M?Dx?L"), "M8x");  // so does the refer list's "none"
}

TEST(ModelName, PrefixSuffixAndProgramVariables) {
  Family f(family({var(1, "D", "(", ")"), var(2, "L")}, {}, {"M6\t6\t20"}));
  ASSERT_TRUE(f.loaded);
  ASSERT_NE(f.fill(0), nullptr);
  EXPECT_EQ(expand(f, "M?Dx?L"), "M(6)x20");

  bxrcurrentdata* cur = f.cur();
  cur->prgVars = static_cast<ProgramVar*>(std::calloc(2, sizeof(ProgramVar)));
  cur->prgVarCount = 2;
  cur->prgVars[0].name = bxrsetstr(nullptr, "PV");
  cur->prgVars[0].value = bxrsetstr(nullptr, "77");
  cur->prgVars[1].name = bxrsetstr(nullptr, "PB");
  cur->prgVars[1].value = bxrsetstr(nullptr, " ");
  EXPECT_EQ(expand(f, "A?PV-?PB"), "A77-PB");  // a blank value prints the name
}

TEST(ModelName, LengthAndRefusals) {
  Family f(family({var(1, "D")}, {}, {"M6\t6"}));
  ASSERT_TRUE(f.loaded);
  ASSERT_NE(f.fill(0), nullptr);
  std::string longTempl(1300, 'x');
  EXPECT_EQ(expand(f, longTempl.c_str()).size(), 1199u);
  std::string tokens;
  for (int i = 0; i < 700; ++i) tokens += "?D";  // 700 bytes expanding to 700 digits
  EXPECT_EQ(expand(f, (tokens + tokens).c_str()).size(), 1199u);

  char small[4];
  EXPECT_EQ(bxrModelNameExpand(&f.db, "M?Dx", "", small, sizeof small), 3);
  EXPECT_STREQ(small, "M6x");
  char out[16] = "keep";
  EXPECT_EQ(bxrModelNameExpand(&f.db, nullptr, "", out, sizeof out), 0);
  EXPECT_EQ(bxrModelNameExpand(&f.db, "M?D", "", out, 0), 0);
  EXPECT_EQ(bxrModelNameExpand(nullptr, "M?D", "", out, sizeof out), 0);
  DrawData* dd = f.db.currentDraw;
  f.db.currentDraw = nullptr;
  EXPECT_EQ(bxrModelNameExpand(&f.db, "M?D", "", out, sizeof out), 0);
  EXPECT_EQ(bxrModelNameGet(&f.db, out, sizeof out), 0);
  f.db.currentDraw = dd;
  EXPECT_STREQ(out, "");
}

TEST(ModelName, RowNameFormWithoutTemplate) {
  Family f(family({var(1, "?D"), var(2, "?L"), var(3, "X")}, {},
                  {"BOLT ?D-?L ?D\t6\t20\t1", "\t6\t20\t1"}));
  ASSERT_TRUE(f.loaded);
  ASSERT_NE(f.fill(0), nullptr);
  char out[64];
  EXPECT_EQ(bxrModelNameGet(&f.db, out, sizeof out), 12);
  EXPECT_STREQ(out, "BOLT 6-20 ?D");  // the first occurrence of each name only
  EXPECT_EQ(expand(f, "M??D"), "M6");  // "??D" names the variable ?D

  // With a template of the parts data the template wins.
  std::free(f.db.data.modelTemplate);
  f.db.data.modelTemplate = bxrsetstr(nullptr, "T?X");
  EXPECT_EQ(bxrModelNameGet(&f.db, out, sizeof out), 2);
  EXPECT_STREQ(out, "T1");
  std::free(f.db.data.modelTemplate);
  f.db.data.modelTemplate = nullptr;

  ASSERT_NE(f.fill(1), nullptr);  // an empty row name
  f.db.currentDraw->partsRow = 1;
  EXPECT_EQ(bxrModelNameGet(&f.db, out, sizeof out), 0);
  EXPECT_EQ(bxrModelNameGet(nullptr, out, sizeof out), 0);
}

TEST(ModelName, SampleFamilyThroughTheCurrentContext) {
  Family f(datatest::read_text(datatest::sample_dir() + "/BXRDATA.txt"));
  ASSERT_TRUE(f.loaded);
  ASSERT_NE(f.fill(3), nullptr);  // M6
  bxr::set_current_db(&f.db);
  char out[128];
  int n = bxrGetPartsModelName(out, sizeof out);
  // d keeps the size as the table writes it; l and PC are the row's first
  // choices.
  EXPECT_STREQ(out, "ISO 4017 M6x20-8.8");
  EXPECT_EQ(n, static_cast<int>(std::strlen(out)));
  EXPECT_EQ(bxrGetPartsModelNameEx("?d/?PC", "PC,", out, sizeof out), 5);
  EXPECT_STREQ(out, "6/?PC");
  bxr::set_current_db(nullptr);
}

// A size with a fraction keeps it in the designation (M1.6, M2.5).
TEST(ModelName, SampleFamilyKeepsAFractionalSize) {
  std::string text = datatest::read_text(datatest::sample_dir() + "/BXRDATA.txt");
  const std::string m6 = "\nM6\t6\t", m2_5 = "\nM2.5\t2.5\t";
  ASSERT_NE(text.find(m6), std::string::npos);
  text.replace(text.find(m6), m6.size(), m2_5);
  Family f(text);
  ASSERT_TRUE(f.loaded);
  ASSERT_NE(f.fill(3), nullptr);
  char out[128];
  EXPECT_GT(bxrModelNameGet(&f.db, out, sizeof out), 0);
  EXPECT_STREQ(out, "ISO 4017 M2.5x20-8.8");
}

}  // namespace

#undef NASHI

}  // namespace modelname_test
