// Fuzz target: the rewrite of a parts-data text for one parts row (the text
// comes from a data file or an online download). The first bytes choose the
// row, the mode and which texts are given; the rest is the text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bxrbase/strings.h"
#include "rewrite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool init = (bxrbase_setmbcp(932), true);
  (void)init;
  if (size < 2) return 0;
  kredit::RewriteArgs args;
  args.row = static_cast<int8_t>(data[0]);
  args.append = data[1] & 1;
  if (data[1] & 2) args.viewList = "01";
  if (data[1] & 4) args.sectionName = "S\x83\x5c";
  if (data[1] & 8) args.section3DName = "";
  args.partsText = "M\t8";
  args.partsID = 7;
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  size_t at = 0;
  std::string out;
  kredit::RewriteDataText(
      [&](std::string* line) {
        if (at >= text.size()) return false;
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        line->assign(text, at, end - at);
        at = end + 1;
        return true;
      },
      args, &out);
  // Every line written ends with CR LF.
  if (!out.empty() && out.compare(out.size() - 2, 2, "\r\n") != 0) std::abort();
  return 0;
}
