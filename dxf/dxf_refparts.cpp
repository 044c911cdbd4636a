// A part's DXF file with the files of the parts it references: each
// referenced part is drawn for the row its parent uses and written into the
// folder "<parent file>files\" as "<product>_<model>.dxf", and its own
// references follow into a folder beside that file.
//
// The walk keeps the keys of the parts on its way down: a part that refers
// back to one of them is not written again (two parts that refer to each
// other would otherwise recurse without end), and the depth is bounded.
#include <cstdio>
#include <cstring>
#include <vector>

#include "bxrbase/context.h"
#include "bxrbase/data_records.h"
#include "bxrbase/facade.h"
#include "bxrbase/modelname.h"
#include "bxrbase/strings.h"
#include "dxf_host.h"
#include "dxf_writer.h"
#include "bxrlayer/window_utils.h"

namespace krdxf {
namespace {

constexpr int kPathSize = 260;
constexpr size_t kMaxDepth = 32;

struct Walk {
  uint64_t view;
  int flag;
  double angle;
  int mirror;
  std::vector<int> keys;  // data keys from the first part down to the current one
};

// Makes the context of the walk's current part current again: the first
// part's context is the default one, every later key a child of the one
// before it.
void restore_context(const Walk& walk) {
  bxrSetActiveDB(0);
  for (size_t i = 1; i < walk.keys.size(); ++i) bxrSetActiveDB(walk.keys[i]);
}

bool on_the_way(const Walk& walk, int key) {
  for (int k : walk.keys)
    if (k == key) return true;
  return false;
}

// "<path>files\" into folder; false when it does not fit.
bool files_folder(const char* path, char* folder) {
  const int n = std::snprintf(folder, kPathSize, "%sfiles", path);
  if (n < 0 || n >= kPathSize - 1) return false;
  return bxrAddDirMark(folder, kPathSize) != 0;
}

int write_part(const char* path, int row, Walk& walk);

// Writes the part of reference variable `var` of the current part, whose
// row `row` decides the referenced row.
void write_reference(int var, int row, const char* folder, Walk& walk) {
  const int key = bxr_GetVarReferPartsID(var);
  if (on_the_way(walk, key)) return;
  Host().make_folder(folder);
  const int data_id = bxr_GetPartsDataReferDataID(var, row);
  if (bxrSetActiveDB(key) == 0) {
    restore_context(walk);
    return;
  }
  char model[kPathSize] = {}, product[kPathSize] = {};
  bxrGetPartsModelName(model, sizeof model);
  bxr_getHinnMeiFromData(product, sizeof product);
  bxrCheckFileName(model);
  bxrCheckFileName(product);
  char file[kPathSize];
  const int n = std::snprintf(file, sizeof file, "%s%s_%s.dxf", folder, product, model);
  if (n > 0 && n < kPathSize) {
    const int child_row = bxr_GetPartsIndexByPartsID(data_id);
    Host().read_row(walk.view, child_row, walk.angle, walk.mirror);
    walk.keys.push_back(key);
    write_part(file, child_row, walk);
    walk.keys.pop_back();
    bxrgDelDrawDataByID(walk.view);
  }
  restore_context(walk);
}

int write_part(const char* path, int row, Walk& walk) {
  const int result = walk.view ? WriteDrawingDxfByID(path, walk.flag, walk.view)
                               : WriteCurrentDrawingDxf(path, walk.flag);
  char folder[kPathSize];
  if (walk.keys.size() > kMaxDepth || !files_folder(path, folder)) return result;
  for (int var = 0; var < bxr_GetVarCount(); ++var) {
    if (bxr_GetVarReferStatus(var) == 0 || bxr_GetVarReferVarID(var) != -1) continue;
    write_reference(var, row, folder, walk);
  }
  return result;
}

}  // namespace

int WriteDxfWithReferencedParts(uint64_t view, const char* path, int flag, int row, double angle,
                                int mirror) {
  bxrcurrentdb* db = bxrGetCurrentDB();
  Walk walk{view, flag, angle, mirror, {db ? db->key : 0}};
  // Only the default context can be made current again by key.
  if (db != bxrGetDefaultCurrentDB())
    return view ? WriteDrawingDxfByID(path, flag, view) : WriteCurrentDrawingDxf(path, flag);
  return write_part(path, row, walk);
}

}  // namespace krdxf
