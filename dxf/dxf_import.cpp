// Reading a DXF file into the current drawing of a data context: the file
// is read whole first, then the context's current draw data is replaced by a
// new one (made before the old one goes) whose program holds the file's
// commands, and the program is run.
#include <cstdio>

#include "bxrcontext.h"
#include "dxf_guard.h"
#include "dxf_host.h"
#include "dxf_reader.h"
#include "kr_port.h"
#include "programs/bxrinterp.h"
#include "programs/bxrprg.h"

namespace krdxf {

int AppendDxfCommand(bxrprg* prg, const DxfCommand& command) {
  const char* line = command.line.c_str();
  switch (command.type) {
    case BXR_PRG_LINE: return bxrPrg_LineSet(prg, line);
    case BXR_PRG_POINT: return bxrPrg_PointSet(prg, line);
    case BXR_PRG_CIRCLE: return bxrPrg_circleSet(prg, line);
    case BXR_PRG_ARC: return bxrPrg_arcSet(prg, line);
    case BXR_PRG_ELLIPSE: return bxrPrg_ellipseSet(prg, line);
    case BXR_PRG_ELLARC: return bxrPrg_ellArcSet(prg, line);
    default: return 0;
  }
}

int ReadDxfIntoCurrentDrawing(const char* path, bxrcurrentdb* db) {
  if (!db || !path || path[0] == '\0') return 0;
  FILE* file = kr_fopen(path, "rb");
  if (!file) return 0;
  const uint64_t id = bxrGetCurrentDrawDataID(db);
  if (id == 0) {
    std::fclose(file);
    return 0;
  }
  std::vector<DxfCommand> commands;
  const int read = ParseDxf(file, &commands);
  std::fclose(file);
  if (!read) return 0;

  // The new draw data goes behind the old one in the context's list, so the
  // delete by identifier takes the old one.
  DrawData* fresh = bxrNewDrawData(id, db, nullptr, &db->drawList);
  if (!fresh) return 0;
  fresh->owner = db;
  bxrDelDrawDataByID(db, id);
  bxrSetCurrentDrawDataByID(db, id);
  if (!fresh->program) return 0;
  fresh->program->loaded = 1;
  for (const DxfCommand& command : commands) AppendDxfCommand(fresh->program, command);
  bxrEleDataSet(fresh);
  return 1;
}

}  // namespace krdxf

extern "C" int bxrDxfIn(const char* path) {
  return krdxf::Guarded([&] {
    krdxf::Host().wait_cursor(true);
    const int result = krdxf::ReadDxfIntoCurrentDrawing(path, bxrGetCurrentDB());
    krdxf::Host().wait_cursor(false);
    return result;
  });
}
