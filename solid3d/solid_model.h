// The solid builder: reads the 3D commands of every view of the current part
// and row into a command list, builds new bodies, combines tools with them,
// copies patterns and places vertices, and shows what was built. The display
// is the viewer; tests give a recorder.
#pragma once

#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include <vector>

#include "bxrbase/solid_records.h"

namespace kr3d {

class SolidDisplay {
 public:
  virtual ~SolidDisplay() = default;
  // Closes the picking, erases and removes everything.
  virtual void ClearAll() = 0;
  // Displays one shape in the solid colour.
  virtual void DisplayShape(const TopoDS_Shape& shape) = 0;
  virtual void ShowTrihedron() = 0;
  virtual void ResetFit() = 0;
  // Makes edges and vertices pickable.
  virtual void EnablePicking() = 0;
  // Clears, displays every shape of the list, fits and enables picking;
  // the number shown.
  virtual int ShowShapes(const TopTools_ListOfShape& shapes);
};

// Draw data IDs of the 3D programs: view v is read into v + 1.
constexpr int kViews = 8;

// The shape in slot n of a record; null when there is none.
TopoDS_Shape* SlotShape(KRSolid_SolidInfoData* record, int n);

// Index of the first record with that key and row when it has slot n in use;
// -1 otherwise.
int FindResultSlot(KRSolid_SolidCmdList* list, int listKey, int row, int n);

// Gives the first new-body extrude that is the target of an intersection
// four times its distance, starting twice its distance behind; at most one
// record is changed.
void ExtendCommonTarget(KRSolid_SolidCmdList* list);

// Copies the solids of the record's source into its slots.
int CreatePatternCopy(KRSolid_SolidInfoData* record, KRSolid_SolidCmdList* list, int rootKind);
void CreateVertex(KRSolid_SolidInfoData* record);

// Fills the list with the 3D commands of every view of the row.
void ReadSolidCmdList(int row, KRSolid_SolidCmdList* list);

// Builds every record of the list and shows the result; the result of the
// last new-body build.
int CreateModelEx(SolidDisplay& display, KRSolid_SolidCmdList* list);

// Shows every shape of the list's slots; the number shown.
int ShowSolids(SolidDisplay& display, KRSolid_SolidCmdList* list);

// The whole build for the current part and row, with the temporary draw
// data, section key and list removed afterwards.
int CreateModel(SolidDisplay& display);

// Every shape the list's slots hold (the tests' and the exporters' view).
std::vector<TopoDS_Shape> CollectSlotShapes(KRSolid_SolidCmdList* list);

// Destroys the shapes in the slots, before the core frees the slot blocks.
void ReleaseSlotShapes(KRSolid_SolidCmdList* list);

}  // namespace kr3d
