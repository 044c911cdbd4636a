// Reading a DXF file into the current drawing of a data context: the file
// is read whole first; then a new draw data is built beside the current one
// and its program run, and only when every program line became an element
// does it take the place of the old one under the same identifier.
#include <cstdio>

#include "bxrcontext.h"
#include "dxf_guard.h"
#include "dxf_host.h"
#include "dxf_reader.h"
#include "kr_port.h"
#include "krres_ids.h"
#include "programs/bxrinterp.h"
#include "programs/bxrprg.h"

namespace krdxf {
namespace {

// The message that tells why a file was not taken.
int message_for(DxfRead read) {
  switch (read) {
    case DxfRead::TooManyElements: return KRRES_S_DXF_READ_ELEMENTS;
    case DxfRead::TooManyLayers: return KRRES_S_DXF_READ_LAYERS;
    case DxfRead::TooLarge: return KRRES_S_DXF_READ_SIZE;
    default: return KRRES_S_DXF_READ_ERROR;
  }
}

// An identifier no draw data of the context holds, for the drawing while it
// is built.
uint64_t unused_id(bxrcurrentdb* db, uint64_t id) {
  for (uint64_t candidate = id ^ (uint64_t{1} << 63);; ++candidate)
    if (candidate != 0 && !bxrGetCurrentDrawDataByID(db, candidate)) return candidate;
}

// Builds the program in a draw data of its own and runs it; true when every
// line became a command and every command its element.
bool build(DrawData* dd, const DxfProgram& program) {
  if (!dd || !dd->program || !dd->elements) return false;
  dd->program->loaded = 1;
  for (int i = 0; i < program.size(); ++i)
    if (!AppendDxfCommand(dd->program, program, i)) return false;
  bxrEleDataSet(dd);
  return dd->program->count == program.size() && dd->elements->count == program.size();
}

}  // namespace

int AppendDxfCommand(bxrprg* prg, const DxfProgram& program, int i) {
  const char* line = program.line(i);
  switch (program.type(i)) {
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
  DxfRead read;
  {
    DxfProgram program;
    read = ParseDxf(file, &program);
    std::fclose(file);
    if (read == DxfRead::Read) {
      // The new draw data goes behind the old one in the context's list
      // under an identifier of its own until it is whole.
      const uint64_t building = unused_id(db, id);
      DrawData* fresh = bxrNewDrawData(building, db, nullptr, &db->drawList);
      if (fresh) fresh->owner = db;
      if (!build(fresh, program)) {
        if (fresh) bxrDelDrawDataByID(db, building);
        bxrSetCurrentDrawDataByID(db, id);
        Host().message(KRRES_S_DXF_READ_ERROR, path);
        return 0;
      }
      bxrDelDrawDataByID(db, id);
      fresh->id = id;
      bxrSetCurrentDrawDataByID(db, id);
      return 1;
    }
  }
  Host().message(message_for(read), path);
  return 0;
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
