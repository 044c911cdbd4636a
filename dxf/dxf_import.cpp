// Reading a DXF file into the current drawing of a data context: the file
// is read whole first, and only a file read whole and within the bounds
// replaces the context's current draw data by a new one under the same
// identifier, whose program holds the file's commands and is run.
#include <cstdio>

#include "bxrbase/context.h"
#include "bxrbase/data_records.h"
#include "dxf_guard.h"
#include "dxf_host.h"
#include "dxf_reader.h"
#include "kr_port.h"
#include "krres_ids.h"
#include "bxrbase/interp.h"
#include "bxrbase/program_records.h"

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

// Builds the program in a draw data of its own with the element of each
// command, as running it makes them; true when every line became a command
// and every command its element.
bool build(DrawData* dd, const DxfProgram& program) {
  if (!dd || !dd->program || !dd->elements) return false;
  dd->program->loaded = 1;
  if (!bxrPrgAppendElementRecords(dd, program.size(), program.records())) return false;
  return dd->program->count == program.size() && dd->elements->count == program.size();
}

}  // namespace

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
      // The old drawing goes first, so that the new one reuses its memory.
      bxrDelDrawDataByID(db, id);
      DrawData* fresh = bxrNewDrawData(id, db, nullptr, &db->drawList);
      if (fresh) fresh->owner = db;
      bxrSetCurrentDrawDataByID(db, id);
      if (build(fresh, program)) return 1;
      // Only an exhausted heap comes here: what was built is let go, the
      // drawing stays empty, and the user is told.
      if (fresh) {
        bxrDelDrawDataByID(db, id);
        if (DrawData* empty = bxrNewDrawData(id, db, nullptr, &db->drawList)) empty->owner = db;
        bxrSetCurrentDrawDataByID(db, id);
      }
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
