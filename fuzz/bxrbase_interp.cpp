// fuzz-runs: 500
// Fuzz target: a fuzzed drawing program run against a small fixed parts
// data (two numeric variables and a text one), in one view and in all views
// side by side; the run works under reduced bounds so every input ends fast.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "bxrbase/data_records.h"
#include "bxrdrawing.h"
#include "programs/interp_internal.h"

namespace {

const char kData[] =
    "[DATA]\n[PROPERTY]\nV=3\nS=1\nL=01\nI=\n[PROPERTY_END]\n[VAR]\n"
    "1=A,0,1,0,,,0,,,,0,0,-1,0,'A'\n2=B,0,1,0,0.1,,0,,,,0,0,-1,0,'B'\n"
    "3=S,0,1,0,,,0,,,,0,0,-1,0,'S'\n[VAR_END]\n[PARTS_SET]\nP,,,1,,0,\n[PARTS_SET_END]\n"
    "[PARTS_DATA]\nR1\t10\t2.5\tM8\t\n[PARTS_DATA_END]\n[DATA_END]\n";

std::string temp_path() { return "/tmp/bxrbase_interp_" + std::to_string(getpid()) + ".txt"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = temp_path();
  static const bxr::RunLimits limits = {4000, 1000, 4};
  bxr::set_run_limits(&limits);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fputs(kData, f);
  std::fputs("[V_P_0]\n", f);
  std::fwrite(data, 1, size, f);
  std::fputs("\n[V_P_0_END]\n[V_P_1]\n1,8,1,,2,0,5,0,0,1,1\n[V_P_1_END]\n", f);
  std::fclose(f);

  bxrcurrentdb db;
  bxrcurrentdbini(1, &db);
  if (bxrgetdatafromfile(&db, path.c_str(), "BXRDATA", 1)) {
    bxrTranslate place;
    bxrTranslate_ini(&place);
    bxrCreateNewDrawData(1000, &db, 0, 0);
    bxrBuildRowDrawing(&db, nullptr, 1000, 0, 0, &place);
    bxrcurrentdatasetex(nullptr, &db, 0, 0);
    place.mirror = 1;
    place.angle = 30;
    bxrBuildRowDrawing(&db, nullptr, 1000, 0, 8, &place);
  }
  bxrcurrentdbfree(&db);
  return 0;
}
