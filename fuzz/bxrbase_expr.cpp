// Expressions come from data files: evaluate any text against a current data
// with cells, program variables and scratch names, and check the result is
// a finite number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bxrbase/data_records.h"
#include "bxrbase/strings.h"
#include "programs/bxrexpr.h"

namespace {

// A current data with a few cells and program variables, made once.
bxrcurrentdata* values() {
  static bxrcurrentdata cur = [] {
    bxrcurrentdata c = {};
    static const char* const names[] = {"D", "H", "LEN", "P2"};
    static const int ids[] = {3, 5, 0, 12};
    static const char* const texts[] = {"12.5", "-7", "1E300", "abc"};
    c.cellCount = 4;
    c.cells = static_cast<CurrentDataCell*>(std::calloc(5, sizeof(CurrentDataCell)));
    for (int i = 0; i < 4; ++i) {
      c.cells[i].varID = ids[i];
      c.cells[i].name = const_cast<char*>(names[i]);
      c.cells[i].entry.value = bxrsetstr(nullptr, texts[i]);
    }
    c.prgVarCount = 1;
    c.prgVars = static_cast<ProgramVar*>(std::calloc(1, sizeof(ProgramVar)));
    c.prgVars[0].name = bxrsetstr(nullptr, "X1");
    c.prgVars[0].value = bxrsetstr(nullptr, "0.25");
    return c;
  }();
  return &cur;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A data file line holds at most 16383 bytes.
  if (size > 16383) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  const char* s = text.c_str();  // stops at the first zero byte, as stored texts do
  bxrCalcTempVars(0, "UA", 3.0);
  double a = bxrgetcalc_value(s, values());
  double b = bxrgetcalc_value(s, nullptr);
  if (!std::isfinite(a) || !std::isfinite(b)) std::abort();
  return 0;
}
