// The solid builder's command loop over the 3D command list.
#include "solid_model.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <Standard_Failure.hxx>
#include <TopLoc_Location.hxx>
#include <gp.hxx>
#include <gp_Trsf.hxx>

#include <new>

#include "bxrbase/facade.h"
#include "bxrbase/geometry_records.h"
#include "bxrbase/settings.h"
#include "kr3d_sink.h"
#include "solid_angles.h"
#include "solid_shapes.h"

namespace kr3d {
namespace {

// Extrudes and revolves are the bodies that make or change solids; patterns and vertices are
// handled by their own branches.
bool IsBody(const KRSolid_SolidInfoData* r) {
  return r->kind == KRSOLID_EXTRUDE || r->kind == KRSOLID_REVOLVE;
}

// Allocates the record's slots with one empty shape in each.
void InitSlots(KRSolid_SolidInfoData* record, KRSolid_SolidCmdList* list) {
  // The core allocates slots of sizeof(TopoDS_Shape) bytes. Placement new constructs an empty
  // shape in each non-null slot, so later assignments act on live objects. ReleaseSlotShapes runs
  // the matching destructors.
  KRSolid_SolidInfoData_init(record, list, static_cast<int>(sizeof(TopoDS_Shape)));
  if (!record->results) return;
  for (int i = 0; i < record->resultCount; ++i)
    if (record->results[i].solid) new (record->results[i].solid) TopoDS_Shape();
}

// Narrows listKey so it can be compared with the int keys and targetKey.
int Key(const KRSolid_SolidInfoData* r) { return static_cast<int32_t>(r->listKey); }

// The pattern's transformation of copy j: translation by T after the
// rotations about the global Z, Y and X axes, in that order.
gp_Trsf CopyTransform(const gp_Vec& t, double ax, double ay, double az) {
  // Drawing programs give angles in degrees and gp_Trsf takes radians; for example, 90 becomes
  // pi/2.
  const auto rotation = [](const gp_Ax1& axis, double degrees) {
    gp_Trsf r;
    r.SetRotation(axis, degrees / 180.0 * kPi);
    return r;
  };
  gp_Trsf trsf;
  // Multiply composes on the right, so the result is T·Rx·Ry·Rz. A point is therefore rotated
  // about Z first, then Y, then X, and finally translated.
  trsf.SetTranslation(t);
  trsf.Multiply(rotation(gp::OX(), ax));
  trsf.Multiply(rotation(gp::OY(), ay));
  trsf.Multiply(rotation(gp::OZ(), az));
  return trsf;
}

// A combining extrude or revolve: the tool is built afresh for every solid of
// its target and combined into the target's slot.
void CombineWithTarget(KRSolid_SolidInfoData* record, KRSolid_SolidCmdList* list) {
  // One tool is built for each solid the target holds. A target slot that cannot be found is
  // skipped.
  const int n = KRSolid_GetCmdSoildNumber(record->targetKey, record->targetRow, list, nullptr);
  for (int j = 0; j < n; ++j) {
    const int index = FindResultSlot(list, record->targetKey, record->targetRow, j);
    if (index < 0) continue;
    TopoDS_Shape tool;
    CreateSolid(record, &tool);
    // A tool that could not be built leaves the target as it is.
    if (tool.IsNull()) continue;
    // The boolean result replaces the target's shape in place. This record's own slots are not
    // filled here, so CollectSlotShapes skips them as null.
    TopoDS_Shape* target = SlotShape(list->entries[index], j);
    *target = CreateBoolean(*target, tool, record->operation);
  }
}

}  // namespace

// Replaces whatever the display showed, refits the view and returns the number of shapes shown.
int SolidDisplay::ShowShapes(const TopTools_ListOfShape& shapes) {
  ClearAll();
  int shown = 0;
  for (const TopoDS_Shape& shape : shapes) {
    DisplayShape(shape);
    ++shown;
  }
  ResetFit();
  EnablePicking();
  return shown;
}

// Returns null for a missing record, a record without slots, or n outside 0 to resultCount - 1.
// For example, with resultCount 3, n = 3 gives null.
TopoDS_Shape* SlotShape(KRSolid_SolidInfoData* record, int n) {
  if (!record || !record->results || n < 0 || n >= record->resultCount) return nullptr;
  return static_cast<TopoDS_Shape*>(record->results[n].solid);
}

// Only the first entry with this key and row is checked. It gives its index when it has slot n and
// -1 otherwise, without looking at later entries.
int FindResultSlot(KRSolid_SolidCmdList* list, int listKey, int row, int n) {
  if (!list || !list->entries) return -1;
  for (int i = 0; i < list->count; ++i) {
    KRSolid_SolidInfoData* r = list->entries[i];
    if (!r || Key(r) != listKey || r->prgRow != row) continue;
    return SlotShape(r, n) ? i : -1;
  }
  return -1;
}

// Changes only the first new extrude that another body intersects. The distance is quadrupled, and
// the origin moves by twice the old distance, against the extrusion direction. For example, a
// forward extrude with distance 10 spanning 0 to 10 becomes distance 40 starting at -20, so it
// spans -20 to 20; a backward one shifts by +20. Planes other than XZ, XY and YZ get the longer
// distance but keep their origin.
void ExtendCommonTarget(KRSolid_SolidCmdList* list) {
  if (!list || !list->entries) return;
  for (int i = 0; i < list->count; ++i) {
    KRSolid_SolidInfoData* r = list->entries[i];
    if (!r || r->kind != KRSOLID_EXTRUDE || r->operation != KRSOLID_OP_NEW) continue;
    bool target = false;
    for (int k = 0; k < list->count && !target; ++k) {
      const KRSolid_SolidInfoData* c = list->entries[k];
      target = c && c != r && IsBody(c) && c->operation == KRSOLID_OP_INTERSECTION &&
               c->targetKey == Key(r) && c->targetRow == r->prgRow;
    }
    if (!target) continue;
    const double x = 2.0 * r->distance;
    r->distance *= 4.0;
    const bool back = (r->extrudeDir & kExtrudeBackward) && !(r->extrudeDir & kExtrudeForward);
    double* along = nullptr;
    switch (r->profilePlane) {
      case kPlaneXZ: along = &r->originY; break;
      case kPlaneXY: along = &r->originZ; break;
      case kPlaneYZ: along = &r->originX; break;
      default: break;
    }
    if (along) *along += back ? x : -x;
    return;
  }
}

// A stored root yields -2 and no copies. Otherwise the result is 0, even after a caught failure.
// Offsets accumulate, so copy j is moved j + 1 steps. For example, an origin step of (5, 0, 0), a
// Z step of 30 and copyCount 3 give copies at x = 5, 10 and 15 rotated 30, 60 and 90 degrees.
// Source i's copies fill slots i*copyCount to i*copyCount + copyCount - 1; a missing source or
// slot is skipped, but the accumulation still advances.
int CreatePatternCopy(KRSolid_SolidInfoData* record, KRSolid_SolidCmdList* list, int rootKind) {
  if (rootKind == KRSOLID_STORED) return -2;
  try {
    const int sources =
        KRSolid_GetCmdSoildNumber(record->targetKey, record->targetRow, list, nullptr);
    for (int i = 0; i < sources; ++i) {
      auto* source = static_cast<TopoDS_Shape*>(
          KRSolid_GetPSOILDID(record->targetKey, record->targetRow, list, i));
      gp_Vec t(0, 0, 0);
      double ax = 0, ay = 0, az = 0;
      for (int j = 0; j < record->copyCount; ++j) {
        t += gp_Vec(record->originX, record->originY, record->originZ);
        ax += record->rotateStepX;
        ay += record->rotateStepY;
        az += record->rotateStepZ;
        TopoDS_Shape* slot = SlotShape(record, i * record->copyCount + j);
        if (!slot || !source) continue;
        *slot = source->Moved(TopLoc_Location(CopyTransform(t, ax, ay, az)));
      }
    }
  } catch (const Standard_Failure& failure) {
    ShowMessage(failure.GetMessageString(), "CreateWireList");
  }
  return 0;
}

// Fills slot 0 with a vertex at the record's origin. A record without slots is left unchanged.
void CreateVertex(KRSolid_SolidInfoData* record) {
  TopoDS_Shape* slot = SlotShape(record, 0);
  if (!slot) return;
  *slot = BRepBuilderAPI_MakeVertex(gp_Pnt(record->originX, record->originY, record->originZ))
              .Shape();
}

// The "23" key makes read_program read the 3D programs. Each view that has status is read into
// draw data with ID v + 1 before its commands are added. The list is sorted only after every view
// has been added.
void ReadSolidCmdList(int row, KRSolid_SolidCmdList* list) {
  KRSolid_SolidCmdList_Init(list);
  char key[] = "23";  // the section key of the 3D programs
  BxrgSectionExKey(key, 0);
  const Sink& sink = CurrentSink();
  for (int v = 0; v < kViews; ++v) {
    if (!bxr_getdata_ViewStatus(v, row)) continue;
    if (sink.read_program) sink.read_program(static_cast<uint64_t>(v + 1), row, v);
    KRSolid_SolidCmdList_AddData(v, list);
  }
  KRSolid_SolidCmdList_Sort(list);
}

// Records are handled in list order, and InitSlots runs per record. A combining body or pattern
// therefore finds its target's shapes only when the target came earlier in the list. The returned
// result comes from the last new body built.
int CreateModelEx(SolidDisplay& display, KRSolid_SolidCmdList* list) {
  display.ClearAll();
  if (!list) {
    display.ResetFit();
    return 0;
  }
  int result = 0;
  bool extended = false;
  try {
    for (int i = 0; list->entries && i < list->count; ++i) {
      KRSolid_SolidInfoData* r = list->entries[i];
      if (!r) continue;
      InitSlots(r, list);
      // The draw data ID listKey + 1 follows the same numbering as the v + 1 IDs read in
      // ReadSolidCmdList.
      bxrgSetCurrentDrawDataByID(static_cast<uint64_t>(r->listKey + 1));
      if (IsBody(r) && r->operation == KRSOLID_OP_NEW) {
        // The intersection's target is lengthened once per build.
        if (!extended) ExtendCommonTarget(list);
        extended = true;
        result = CreateSolid(r, SlotShape(r, 0));
      } else if (IsBody(r)) {
        CombineWithTarget(r, list);
      } else if (r->kind == KRSOLID_PATTERN) {
        int root = i;
        const int kind = KRSolid_GetReferRootCmdID(list, &root);
        CreatePatternCopy(r, list, kind);
      } else if (r->kind == KRSOLID_VERTEX) {
        CreateVertex(r);
      }
    }
  } catch (const Standard_Failure& failure) {
    ShowMessage(failure.GetMessageString(), "CreateModelEx");
  }
  // Runs even after a caught failure, so the solids built before the failure are still shown.
  ShowSolids(display, list);
  return result;
}

// The trihedron is shown only when the list has at least one entry. The fit and picking steps run
// even when nothing is shown.
int ShowSolids(SolidDisplay& display, KRSolid_SolidCmdList* list) {
  int shown = 0;
  for (const TopoDS_Shape& shape : CollectSlotShapes(list)) {
    display.DisplayShape(shape);
    ++shown;
  }
  if (list && list->count > 0) display.ShowTrihedron();
  display.ResetFit();
  display.EnablePicking();
  return shown;
}

std::vector<TopoDS_Shape> CollectSlotShapes(KRSolid_SolidCmdList* list) {
  std::vector<TopoDS_Shape> shapes;
  for (int i = 0; list && list->entries && i < list->count; ++i) {
    KRSolid_SolidInfoData* r = list->entries[i];
    if (!r) continue;
    for (int n = 0; n < r->resultCount; ++n) {
      const TopoDS_Shape* s = SlotShape(r, n);
      if (s && !s->IsNull()) shapes.push_back(*s);
    }
  }
  return shapes;
}

// Destroys the shapes that InitSlots constructed. It must run before KRSolid_SolidCmdList_Free,
// which frees the memory.
void ReleaseSlotShapes(KRSolid_SolidCmdList* list) {
  for (int i = 0; list && list->entries && i < list->count; ++i) {
    KRSolid_SolidInfoData* r = list->entries[i];
    if (!r || !r->results) continue;
    for (int n = 0; n < r->resultCount; ++n) {
      TopoDS_Shape* s = SlotShape(r, n);
      if (s) s->~TopoDS_Shape();  // the core frees the block
    }
  }
}

// Builds the model of the current row, then always deletes the draw data of each view that has
// status, releases the shapes, frees the list, clears the section key and restores the current
// view. Any exception shows the error box and makes the result 0.
int CreateModel(SolidDisplay& display) {
  const int row = bxr_CurrentPartsIndex(1, 0);
  const int view = bxrSysCurrentDrawView(1, 0);
  KRSolid_SolidCmdList list;
  KRSolid_SolidCmdList_Init(&list);
  int result = 0;
  bool failed = false;
  try {
    ReadSolidCmdList(row, &list);
    result = CreateModelEx(display, &list);
  } catch (...) {
    ShowErrorBox("CreateModel");
    failed = true;
  }
  for (int v = 0; v < kViews; ++v)
    if (bxr_getdata_ViewStatus(v, row)) bxrgDelDrawDataByID(static_cast<uint64_t>(v + 1));
  ReleaseSlotShapes(&list);
  KRSolid_SolidCmdList_Free(&list);
  char none[] = "";
  BxrgSectionExKey(none, 0);
  const Sink& sink = CurrentSink();
  if (sink.restore_draw_view) sink.restore_draw_view(view);
  return failed ? 0 : result;
}

}  // namespace kr3d
