// The placement panel "HVB_MORVIKC" and its input loop after the catalog's
// result 2, the re-pick panel "HVB_MORVIKC_RE" of edit mode, and the pose
// of a placed part read back from its snap points.
#pragma once

#include "placement_context.h"

namespace hvparts {

// Panel controls.
enum PanelControl {
  kCtlAngle = 5,
  kCtlXMirror = 6,
  kCtlGroup = 7,
  kCtlLayer = 8,
  kCtlColor = 9,
  kCtlWidth = 10,
  kCtlScale = 15,
  kCtlYMirror = 16,
  kCtlDrag = 17,
  kCtlBaseLine = 18,
  kCtlLineType = 19,
  kCtlSettings = 20,
  kCtlChange = 21,
  kCtlModelText = 23,
  kCtlRepick = 1,  // the re-pick panel's button
};
// The view toggles of views 0 to 7.
constexpr int kViewToggles[8] = {1, 2, 3, 4, 11, 12, 13, 14};

// The panel windows, as the platform makes them.
struct PanelHooks {
  // Kind 1: the placement panel with its controls laid out; 2: the re-pick
  // panel. Null when the host gives no parent.
  void* (*create)(int kind);
  void (*destroy)(void* panel);
  int (*get_state)(void* panel, int id);
  void (*set_state)(void* panel, int id, int on);
  void (*enable)(void* panel, int id, int on);
  // A numeric field: 1 with its value, 0 when empty.
  int (*get_number)(void* panel, int id, double* value);
  void (*set_number)(void* panel, int id, double value);
};
void SetPanelHooks(const PanelHooks& hooks);

// The placement panel loop: 1 back to the catalog, 0 end the command.
int RunPlacementPanel(PlacementContext* ctx);
// The re-pick panel: 2 with or without a picked part, 0 when cancelled.
int RunRepickPanel(PlacementContext* ctx);
// The host calls this with its copy of the context and the cursor point.
void PlacementDrag(void* context_copy, double x, double y);

// The angle (degrees, in (-180, 180]) and mirror code (0 none, 2 Y mirror)
// of the picked part; 0 when its origin is not found.
int ReadPlacedPartPose(const PlacementContext* ctx, double* angle, int* mirror);

}  // namespace hvparts
