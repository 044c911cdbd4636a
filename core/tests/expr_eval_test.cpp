// The expression evaluator: plain numbers, terms and factors with the
// system's own precedence and sign rules, variable tokens, names, scratch
// registers, functions, groups and the limits that bound hostile texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "programs/bxrexpr.h"
#include "values_test_util.h"

namespace expr_eval_test {

namespace {

constexpr double kPi = 3.141592653589793;

struct EvalCase {
  const char* expr;
  double expected;
  double tolerance;  // 0: exact
};

class Evaluator : public ::testing::Test {
 protected:
  void SetUp() override {
    bxr::reset_scratch_for_test();
    bxrCalcTempVars(0, "UA", 2.5);
  }
  void TearDown() override { bxr::reset_scratch_for_test(); }

  // Cells: W7 = 3.5 (D), W3 = 7 (H), W1 = 0.5 (S); no variable of ID 0.
  valtest::CurrentData values{{{7, "D", "3.5"}, {3, "H", "7"}, {1, "S", "0.5"}},
                              {{"LEN", "12.5"}, {"D", "99"}}};
};

void check(const EvalCase& c, bxrcurrentdata* cur) {
  double v = bxrgetcalc_value(c.expr, cur);
  if (c.tolerance == 0)
    EXPECT_EQ(v, c.expected) << (c.expr ? c.expr : "(null)");
  else
    EXPECT_NEAR(v, c.expected, c.tolerance) << c.expr;
}

TEST_F(Evaluator, NumbersSignsAndOperators) {
  const EvalCase cases[] = {
      {nullptr, 0.0, 0},
      {"", 0.0, 0},
      {"12.5", 12.5, 0},
      {"1E-5", 0.00001, 0},
      {"1E-5*2", -9.0, 0},  // cut at the exponent's minus: 1 - 5*2
      {"8/0", 8.0, 0},      // division by (nearly) zero leaves the value
      {"0^0", 0.0, 0},
      {"2*-3", -3.0, 0},    // 2 * (empty) - 3
      {"2^-1", 0.0, 0},     // 2 ^ (empty) - 1
      {"-3+5", 2.0, 0},
      {"2^3^2", 64.0, 0},   // a chain of powers from the left
      {"2*3^2", 18.0, 0},
      {"8/2^2", 2.0, 0},
      {"2^3*2", 16.0, 0},
      {"1+2*3-4/2", 5.0, 0},
      {"10/4*2", 5.0, 0},
      {"(3+4)*2", 14.0, 0},
      {"((3+4))", 7.0, 0},
      {"2*(3+(4-1))", 12.0, 0},
      {"1E308*10", 0.0, 0},  // infinity becomes 0
      {"PI", kPi, 0},
      {"P*2", 2 * kPi, 0},
  };
  for (const auto& c : cases) check(c, &values.cur);
}

TEST_F(Evaluator, TokensNamesAndRegisters) {
  const EvalCase cases[] = {
      {"W7*2", 7.0, 0},
      {"W3/2", 3.5, 0},
      {"W99", 1.0, 0},      // no cell of that ID
      {"WW", 1.0, 0},
      {"W-1", 0.0, 0},      // W (ID 0: no cell, 1.0) minus 1
      {"ABC", 0.0, 0},
      {"3ABC", 3.0, 0},
      {"UA", 2.5, 0},
      {"UA*2", 5.0, 0},
      {"D", 3.5, 0},        // a cell name wins over a program variable
      {"LEN/5", 2.5, 0},
      {"H+W7", 10.5, 0},
  };
  for (const auto& c : cases) check(c, &values.cur);
}

TEST_F(Evaluator, WithoutCurrentDataNamesHaveNoValues) {
  const EvalCase cases[] = {
      {"W7", 0.0, 0}, {"WW", 1.0, 0}, {"D", 0.0, 0}, {"UA", 0.0, 0},
      {"3ABC+1", 4.0, 0}, {"(3+4)*2", 14.0, 0},
  };
  for (const auto& c : cases) check(c, nullptr);
}

TEST_F(Evaluator, VariableOfIdZeroTakesPartInNegativeTokens) {
  valtest::CurrentData zero{{{0, "Z", "4"}}};
  EXPECT_EQ(bxrgetcalc_value("W-1", &zero.cur), 3.0);
}

TEST_F(Evaluator, Functions) {
  const double s = std::sin(0.5);
  const EvalCase cases[] = {
      {"DSIN(30)", 0.5, 1e-12},
      {"DCOS(60)", 0.5, 1e-12},
      {"DTAN(45)", 1.0, 1e-12},
      {"ASIN(1)", 90.0, 1e-12},
      {"ACOS(0)", 90.0, 1e-12},
      {"ATAN(1)", 45.0, 1e-12},
      {"SIN(0)", 0.0, 1e-15},
      {"sin(0)", 0.0, 1e-15},
      {"COS(0)", 1.0, 1e-15},
      {"TAN(0)", 0.0, 1e-15},
      {"ASN(1)", kPi / 2, 1e-12},
      {"ACS(1)", 0.0, 1e-15},
      {"ATN(0)", 0.0, 1e-15},
      {"ABS(-2)", 2.0, 0},
      {"SQR(-16)", 4.0, 0},
      {"INT(-2.7)", -2.0, 0},
      {"INT(2.7)+1", 3.0, 0},
      {"LOG(5)", 5.0, 0},       // not a function: the content's value
      {"ASN(2)", 0.0, 0},       // NaN becomes 0
      {"SQR(ABS(-9)*4)", 6.0, 0},
      {"SIN(W1)+SIN(W1)", 2 * s, 1e-15},
      // A function's group is taken out only where it stands as a whole
      // name: ASIN keeps its own value beside SIN, and (W1) beside SIN(W1).
      {"SIN(W1)+ASIN(W1)", s + 30.0, 1e-12},
      {"ASIN(W1)+SIN(W1)", 30.0 + s, 1e-12},
      {"(W1)+SIN(W1)", 0.5 + s, 1e-15},
      {"SIN(W1)*(W1)", s * 0.5, 1e-15},
  };
  for (const auto& c : cases) check(c, &values.cur);
}

TEST_F(Evaluator, UnpairedParenthesesGiveSomeNumber) {
  const char* cases[] = {"(3+4", "3+4)", ")(", "((1)", "SIN(", ")))(((", "(()"};
  for (const char* c : cases) EXPECT_TRUE(std::isfinite(bxrgetcalc_value(c, &values.cur))) << c;
}

TEST_F(Evaluator, ReplacementsOfOneGroupStopAt250) {
  // (1) stands 300 times; after 250 replacements the groups are evaluated as
  // they stand, and the whole expression's content ends at the first ")"
  // left in it.
  std::string expr;
  for (int i = 0; i < 300; ++i) expr += i ? "+(1)" : "(1)";
  EXPECT_EQ(bxrgetcalc_value(expr.c_str(), &values.cur), 250.0);
  std::string few;
  for (int i = 0; i < 40; ++i) few += i ? "+(1)" : "(1)";
  EXPECT_EQ(bxrgetcalc_value(few.c_str(), &values.cur), 40.0);
}

TEST_F(Evaluator, DeepAndLongTextsStayBounded) {
  // Past 4001 marks no more parentheses are paired; the result is a number.
  std::string deep = std::string(5000, '(') + "1" + std::string(5000, ')');
  EXPECT_TRUE(std::isfinite(bxrgetcalc_value(deep.c_str(), &values.cur)));
  std::string nested = std::string(100, '(') + "2" + std::string(100, ')');
  EXPECT_EQ(bxrgetcalc_value(nested.c_str(), &values.cur), 2.0);
  std::string sum = "1";
  for (int i = 0; i < 5000; ++i) sum += "+1";
  // 4001 cuts: the last term holds the rest and reads as its leading number.
  EXPECT_EQ(bxrgetcalc_value(sum.c_str(), &values.cur), 4002.0);
}

TEST_F(Evaluator, ScratchRegisters) {
  struct {
    const char* name;
    double stored;
  } regs[] = {{"UA", 1}, {"UB", 2}, {"UX", 3}, {"UY", 4}, {"UR", 5}, {"UCM", 6}, {"UK1", 7}, {"UK2", 8}};
  for (const auto& r : regs) EXPECT_EQ(bxrCalcTempVars(0, r.name, r.stored), 1.0) << r.name;
  for (const auto& r : regs) {
    EXPECT_EQ(bxrCalcTempVars(1, r.name, 0), r.stored) << r.name;
    EXPECT_EQ(bxrgetcalc_value(r.name, &values.cur), r.stored) << r.name;
  }
  EXPECT_EQ(bxrCalcTempVars(0, "UZ", 9), 0.0);
  for (const char* near : {"U", "", "UAB", "UC", "UK", "UK3", "UKK2", "VA"})
    EXPECT_EQ(bxrCalcTempVars(0, near, 9), 0.0) << near;
  for (const auto& r : regs) EXPECT_EQ(bxrCalcTempVars(1, r.name, 0), r.stored) << r.name;
  EXPECT_EQ(bxrCalcTempVars(1, "12.5mm", 0), 12.5);
  EXPECT_EQ(bxrCalcTempVars(1, nullptr, 0), 0.0);
  EXPECT_EQ(bxrCalcTempVars(0, nullptr, 3), 0.0);
  EXPECT_EQ(bxrCalcTempVars(1, "ua", 0), 0.0);  // names are exact
}

TEST(Strtol32, ReadsAsThe32BitRuntime) {
  struct {
    const char* text;
    int value;
    int consumed;
  } cases[] = {{"12", 12, 2},          {" -7x", -7, 3},   {"+3", 3, 2},   {"x", 0, 0},
               {"99999999999", 2147483647, 11}, {"-99999999999", -2147483647 - 1, 12}, {"", 0, 0}};
  for (const auto& c : cases) {
    const char* end = nullptr;
    EXPECT_EQ(bxr::strtol32(c.text, &end), c.value) << c.text;
    EXPECT_EQ(end - c.text, c.consumed) << c.text;
  }
}

}  // namespace

}  // namespace expr_eval_test
