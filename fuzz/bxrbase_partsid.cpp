// Parts-ID strings arrive on command lines and from other processes: parse
// any bytes, read every field back and compare two halves as parts IDs.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "bxrbase/partsid.h"
#include "bxrbase/strings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the code page, so trail-byte cases are explored.
  static const int pages[] = {0, 932, 936};
  bxrbase_setmbcp(pages[data[0] % 3]);
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const char* s = text.c_str();  // stops at the first zero byte, as callers' texts do
  bxrPartsIDAnalysis(s);
  bxrPartsIDAnalysis_GetDataBaseStatus();
  bxrPartsIDAnalysis_GetOnLineStatus();
  bxrPartsIDAnalysis_GetCatID();
  bxrPartsIDAnalysis_GetMakerID();
  bxrPartsIDAnalysis_GetPartsID();
  bxrPartsIDAnalysis_GetDrawViewID();
  bxrPartsIDAnalysis_GetDrawView3DStatus();
  char buf[8];
  bxrPartsIDAnalysis_init();
  bxrPartsIDAnalysis(s);
  for (int id : {0, 1, 2, 3, 12, -1}) {
    for (int sz : {1, 3, 8}) {
      int n = bxrPartsIDAnalysis_GetVarValueByVarID(id, buf, sz);
      if (n < 0 || n >= sz || buf[sz - 1] != 0) __builtin_trap();
    }
  }
  size_t half = text.size() / 2;
  std::string a = text.substr(0, half), b = text.substr(half);
  int view = 0, same = 0;
  bxrIsSameParts(a.c_str(), b.c_str(), &view, &same);
  if (bxrIsSameParts(s, s, nullptr, nullptr) != bxrIsSameParts(s, s, &view, &same)) __builtin_trap();
  bxrPartsIDAnalysis_UnLoad();
  return 0;
}
