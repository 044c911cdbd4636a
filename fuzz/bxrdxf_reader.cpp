// fuzz-runs: 4000
// Fuzz target: the DXF reader over a file of any bytes, the whole way into
// the current drawing: pairs and records, layer table, planes of entities,
// program lines through the core's setters, and the run of the program. The
// same file is parsed once more under small bounds, so that inputs of fuzzing
// size reach the refusals of elements, layers and memory.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "bxrdxf/bxrdxf.h"
#include "bxrbase/context.h"
#include "bxrbase/facade.h"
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
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    krdxf::DxfProgram program;
    krdxf::ParseDxf(f, &program, krdxf::DxfLimits{16, 4, 16, 1024});
    std::fclose(f);
  }
  return 0;
}
