// Fuzz target: a text file imported as a section by the draw manage dialog.
// A program without bracket lines is turned into stored form against a small
// parts data; any other text is stored as it is.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bxrbase/data_records.h"
#include "bxrbase/strings.h"
#include "section_manage.h"

namespace {

// Variables k (ID 4) and e (ID 5).
bxrdata* parts_data() {
  static bxrdata data;
  static VarData vars[2];
  static bool made = false;
  if (!made) {
    std::memset(&data, 0, sizeof data);
    std::memset(vars, 0, sizeof vars);
    vars[0].id = 4;
    vars[0].name = bxrsetstr(nullptr, "k");
    vars[1].id = 5;
    vars[1].name = bxrsetstr(nullptr, "e");
    data.loaded = 1;
    data.varCount = 2;
    data.vars = vars;
    made = true;
  }
  return &data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static const bool init = (bxrbase_setmbcp(932), true);
  (void)init;
  const std::string text(reinterpret_cast<const char*>(bytes), size);
  const std::string out = kredit::ImportText(text, parts_data());
  const auto lines = kredit::SplitLines(text);
  if (kredit::IsDataText(text) || kredit::HasBracketLines(lines)) {
    if (out != text) std::abort();
  } else if (kredit::SplitLines(out).size() != lines.size()) {
    std::abort();
  }
  return 0;
}
