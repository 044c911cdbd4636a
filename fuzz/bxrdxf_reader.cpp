// fuzz-runs: 4000
// Fuzz target: the DXF reader over a file of any bytes, the whole way into
// the current drawing: lines and records, layer table, program lines through
// the core's setters, and the run of the program.
#include <cstddef>
#include <cstdint>

#include "bxrcontext.h"
#include "bxrfacade.h"
#include "dxf_reader.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    bxr_currentdb_ini(0x4000);
    return true;
  }();
  (void)ready;
  static const std::string path = krfuzz::scratch("in.dxf");
  if (!krfuzz::put(path, data, size)) return 0;
  bxrDxfIn(path.c_str());
  return 0;
}
