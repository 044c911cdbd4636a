// Evaluating a typical dimension expression of a drawing program (the thread
// root of a bolt's side view) against a current data, beside the same
// expression in muparser. Our evaluator works on the text at every call, as
// stored drawings need; muparser is measured both parsing every time (one
// parser, the expression set anew) and evaluating a parsed expression.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bxrbase/data_records.h"
#include "bxrbase/strings.h"
#include "bxrbase/expr.h"

#ifdef KR_HAVE_MUPARSER
#include <muParser.h>
#endif

namespace {

const char kExpr[] = "W1/2-W2*0.6134+SQR(W1*W1+W2*W2)/4";

struct Values {
  Values() {
    cur.cellCount = 2;
    cur.cells = static_cast<CurrentDataCell*>(std::calloc(3, sizeof(CurrentDataCell)));
    cur.cells[0].varID = 1;
    cur.cells[0].name = const_cast<char*>("d");
    cur.cells[0].entry.value = bxrsetstr(nullptr, "12.0");
    cur.cells[1].varID = 2;
    cur.cells[1].name = const_cast<char*>("P");
    cur.cells[1].entry.value = bxrsetstr(nullptr, "1.75");
  }
  ~Values() { bxrcurrentdata_free(&cur); }
  bxrcurrentdata cur = {};
};

void BM_Bxr_Evaluate(benchmark::State& state) {
  Values v;
  for (auto _ : state) benchmark::DoNotOptimize(bxrgetcalc_value(kExpr, &v.cur));
}
BENCHMARK(BM_Bxr_Evaluate);

void BM_Bxr_PlainNumber(benchmark::State& state) {
  Values v;
  for (auto _ : state) benchmark::DoNotOptimize(bxrgetcalc_value("12.75", &v.cur));
}
BENCHMARK(BM_Bxr_PlainNumber);

#ifdef KR_HAVE_MUPARSER
const char kMuExpr[] = "W1/2-W2*0.6134+sqrt(abs(W1*W1+W2*W2))/4";

// One parser, the expression set again at every iteration: each Eval parses
// the text, so this measures parsing and evaluation, not the construction of
// the parser and its tables.
void BM_MuParser_ParseAndEvaluate(benchmark::State& state) {
  double w1 = 12.0, w2 = 1.75;
  mu::Parser p;
  p.DefineVar("W1", &w1);
  p.DefineVar("W2", &w2);
  for (auto _ : state) {
    p.SetExpr(kMuExpr);
    benchmark::DoNotOptimize(p.Eval());
  }
}
BENCHMARK(BM_MuParser_ParseAndEvaluate);

void BM_MuParser_EvaluateParsed(benchmark::State& state) {
  double w1 = 12.0, w2 = 1.75;
  mu::Parser p;
  p.DefineVar("W1", &w1);
  p.DefineVar("W2", &w2);
  p.SetExpr(kMuExpr);
  p.Eval();
  for (auto _ : state) benchmark::DoNotOptimize(p.Eval());
}
BENCHMARK(BM_MuParser_EvaluateParsed);
#endif

}  // namespace
