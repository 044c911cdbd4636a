// fuzz-runs: 3000
// Fuzz target: the drawing program reader over program text (the plain text
// form of a data file: markers and command lines), then every command
// evaluated, queried and edited against an empty current data, so that the
// operand blocks of every shape are read back.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "programs/prg_internal.h"

namespace {

std::string temp_path() { return "/tmp/bxrbase_program_" + std::to_string(getpid()) + ".txt"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = temp_path();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  for (size_t n = size; n < 208; ++n) std::fputc('\n', f);
  std::fclose(f);

  bxrprg prg;
  bxrprg_ini(&prg);
  bxrprgread(&prg, path.c_str(), "[V_P_0]", "[V_P_0_END]");
  EleData store;
  bxrEleDataIni(&store);
  DrawData dd{};
  dd.program = &prg;
  dd.elements = &store;
  bxrcurrentdata_ini(&dd.current);
  store.built = 1;
  for (int i = 0; i < prg.count && i < 256; ++i) {
    EleAttr a{};
    lineEle l;
    arcEle arc;
    textEle t;
    bxrRectData r;
    ellarcEle ea;
    PrgCmd copy;
    bxrGetLineDataByPrg(&dd, i, &l, &a);
    bxraddline(i, BXR_ELE_LINE, a, l, &store);
    bxrGetArcDataByPrg(&dd, i, &arc, &a);
    bxraddarc(i, BXR_ELE_ARC, a, arc, &store);
    bxrGetTextDataByPrg(&dd, i, &t, &a);
    bxraddtext(i, BXR_ELE_TEXT, a, &t, &store);
    bxrGetRectDataByPrg(&dd, i, &r, &a);
    bxrGetEllArcDataByPrg(&dd, i, &ea, &a);
    bxraddellarc(i, BXR_ELE_ELLARC, a, ea, &store);
    bxrgetPrgData_GoToAddress(i, &dd);
    bxrGetPrgCmdData(&dd, i, &copy);
    prg.cmds[i].firstEle = i;
    prg.cmds[i].eleCount = 3;
    bxrEditPrgArc(&dd, i, "1", "2", "3", "4", "5");
    bxrEditPrgText(&dd, i, "1", "2", "3", "4", "5", "6", "t");
    bxrEditPrgAttrColor(&dd, i, 4);
  }
  bxrEleDataFree(&store);
  bxrprg_free(&prg);
  return 0;
}
