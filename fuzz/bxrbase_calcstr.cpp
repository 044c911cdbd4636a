// Expression texts typed by authors and stored texts read from data files:
// translate any text both ways, in every code page, and check that the
// exported forms stay within their documented maximum and the sized forms
// within their buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bxrbase/data_records.h"
#include "bxrbase/strings.h"
#include "programs/bxrexpr.h"

namespace {

bxrdata* parts() {
  static bxrdata d = [] {
    bxrdata x = {};
    static const char* const names[] = {"D", "H", "COLOR", "W1", "LONGNAMELONGNAME", "\x92\xB7"};
    static const int ids[] = {3, 5, 7, 1, 123456789, 0};
    x.loaded = 1;
    x.varCount = 6;
    x.vars = static_cast<VarData*>(std::calloc(7, sizeof(VarData)));
    for (int i = 0; i < 6; ++i) {
      x.vars[i].id = ids[i];
      x.vars[i].name = bxrsetstr(nullptr, names[i]);
    }
    return x;
  }();
  return &d;
}

void check_canary(const std::vector<char>& buf, size_t limit) {
  for (size_t i = limit; i < buf.size(); ++i)
    if (buf[i] != '#') std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 16384) return 0;
  static const int pages[] = {0, 932, 936};
  bxrbase_setmbcp(pages[data[0] % 3]);
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const char* s = text.c_str();

  std::vector<char> out(BXR_CALC_STR_MAX + 32, '#');
  bxrCalcStrChange(s, out.data(), parts());
  check_canary(out, BXR_CALC_STR_MAX);
  if (std::strlen(out.data()) >= static_cast<size_t>(BXR_CALC_STR_MAX)) std::abort();

  std::vector<char> back(BXR_CALC_TRANSLATE_MAX + 32, '#');
  int n = bxrCalcStr_Translate(out.data(), back.data(), parts());
  check_canary(back, BXR_CALC_TRANSLATE_MAX);
  if (n < 0 || n >= BXR_CALC_TRANSLATE_MAX || back[n] != 0) std::abort();
  bxrCalcStr_Translate(s, back.data(), parts());
  check_canary(back, BXR_CALC_TRANSLATE_MAX);

  std::vector<char> small(7 + 32, '#');
  bxr::calc_str_change(s, small.data(), 7, parts());
  check_canary(small, 7);
  n = bxr::calc_str_translate(s, small.data(), 7, parts());
  check_canary(small, 7);
  if (n < 0 || n > 6) std::abort();
  return 0;
}
