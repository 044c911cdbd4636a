// Writing one drawing to a DXF file, and the entries that pick the drawing.
#include "dxf_writer.h"

#include "bxrbase/context.h"
#include "bxrbase/data_records.h"
#include "bxrbase/settings.h"
#include "bxrbase/strings.h"
#include "dxf_guard.h"
#include "dxf_host.h"
#include "kr_port.h"
#include "krres_ids.h"

namespace krdxf {
namespace {

constexpr int kNoOutputRight = 2;  // edit right bit: DXF output not allowed

bool g_crlf = false;

}  // namespace

void SetDxfLineEnd(int flag) { g_crlf = flag == 1; }
bool DxfLineEndIsCrLf() { return g_crlf; }

int WriteDrawingDxf(const char* path, DrawData* dd) {
  if (BxrgEditRight(nullptr) & kNoOutputRight) return 0;
  if (!path || path[0] == '\0') return 0;
  DxfPlan plan;
  if (!MakePlan(dd, &plan)) return 0;
  // An infinity or NaN cannot be written as a DXF number: no file at all.
  if (!plan.finite) {
    Host().message(KRRES_S_DXF_NOT_FINITE, path);
    return 0;
  }

  DxfStream out;
  if (!out.Open(path, g_crlf)) {
    Host().message(KRRES_S_DXF_CANNOT_CREATE, path);
    return 0;
  }
  DxfHandles handles;
  WriteHeader(out, plan);
  WriteTables(out, handles, plan);
  WriteBlocks(out, handles);
  WriteEntities(out, handles, plan);
  WriteObjects(out, handles, plan);
  out.Pair("  0", "EOF");
  // A file that did not reach the disk whole is a failure, not an output.
  if (!out.Close()) {
    // A number the plan let through that is not finite after all: the
    // file lacks it and is no drawing.
    if (out.RefusedNumber()) {
      kr_remove(path);
      Host().message(KRRES_S_DXF_NOT_FINITE, path);
    }
    return 0;
  }

  Host().report_output();
  return 1;
}

int WriteCurrentDrawingDxf(const char* path, int flag) {
  bxrcurrentdb* db = bxrGetCurrentDB();
  if (!db || !db->currentDraw || !db->currentDraw->elements) return 0;
  SetDxfLineEnd(flag);
  return WriteDrawingDxf(path, db->currentDraw);
}

int WriteDrawingDxfByID(const char* path, int flag, uint64_t id) {
  bxrcurrentdb* db = bxrGetCurrentDB();
  if (!db) return 0;
  DrawData* dd = bxrGetCurrentDrawDataByID(db, id);
  if (!dd || !dd->elements) return 0;
  SetDxfLineEnd(flag);
  return WriteDrawingDxf(path, dd);
}

}  // namespace krdxf

extern "C" int bxrDxfOutByID(const char* path, int flag, uint64_t id) {
  return krdxf::Guarded([&] { return krdxf::WriteDrawingDxfByID(path, flag, id); });
}
