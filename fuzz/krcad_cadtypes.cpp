// Fuzz target: the CAD type id as the settings store holds it (any 32-bit
// value) and the plan of the output and settings calls made for it; a plan
// always names a row of the table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "cad_types.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  int32_t id = 0;
  std::memcpy(&id, data + 1, sizeof id);
  const int row = KRCAD_FindCADType(id);
  if (row < 0 || row >= krcad::kCadTypeCount) std::abort();
  const krcad::Call out = krcad::PlanOutput(id, data[0] & 1);
  const krcad::Call settings = krcad::PlanSettings(id);
  for (const krcad::Call& c : {out, settings}) {
    if (c.row < 0 || c.row >= krcad::kCadTypeCount) std::abort();
    krcad::CadTypeAt(c.row);
  }
  return 0;
}
