// The parameter editor: marks drawing elements with a variable formula per
// coordinate and the origin, so that a capture of the drawing turns them
// into operands of a parametric part; clears and lists those properties.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hvhost_records.h"

namespace hvpara {

constexpr int kFormulaSize = 1024;  // at most 1023 characters

enum State { kNothing = 0, kPickOrigin = 1, kPickPass = 2, kPickSide = 3, kFormulaMissing = 4 };
enum Direction { kHorizontal = 1, kVertical = 2 };
enum Code { kNone = 0, kPlusY = 1, kMinusY = 2, kMinusX = 3, kPlusX = 4 };

struct ParamEditState {
  void* panel;
  double origin_x, origin_y;
  double pass_x, pass_y;
  int32_t code;
  int32_t direction;
  int32_t state;
  char formula[kFormulaSize];
};

// Panel controls of "HVB_MORVIKPARA".
enum Control {
  kCtlDirection = 2,
  kCtlFormula = 3,
  kCtlClear = 4,
  kCtlSelect = 5,
  kCtlX = 6,
  kCtlY = 7,
  kCtlInfo = 8,
};

// What the command needs of its module and windows; null members do nothing.
struct EditorHooks {
  int (*load_string)(int id, char* buf, int size);
  // Creates the panel (its controls in order) and returns it.
  void* (*create_panel)(ParamEditState* s);
  void (*destroy_panel)(void* panel);
  // The direction list's item (1 or 2), 2 when the panel is gone.
  int (*read_direction)(void* panel);
  // The formula field's text, at most size - 1 characters.
  void (*read_formula)(void* panel, char* buf, int size);
  void (*enable_buttons)(void* panel, bool on);
  void (*message_box)(const char* text, const char* caption);
  void (*beep)();
  void (*show_list)(int mark_list);
};
void SetEditorHooks(const EditorHooks& hooks);

// The command loop; 0.
int RunParamEditCommand();
// The entry protocol; what RunParamEditCommand returns, 0 when refused.
int StartParamEditEntry(void* host_window, int value);

int StoreParamProperties(int mark_list, const ParamEditState& s);
int WriteAxisFormula(hvhost::Element element, const ParamEditState& s, double x, double y,
                     const char* prefix);
int FindArcPointBeyondBaseLine(const ParamEditState& s, double cx, double cy, double radius,
                               double start_deg, double end_deg, double* px, double* py);
int ClearParamProperties(int mark_list);
// An arc's angle in degrees from its direction vector.
double DirectionAngle(double c, double s);

// The rows of the list dialog 101.
struct ParamRow {
  std::string formula, direction, mode, origin, element;
  hvhost::Element handle;
};
std::vector<ParamRow> ParamPropertyRows(int mark_list);

// The drag feedback that the host calls with its copy of the state.
void ParamFeedback(void* state_copy, double x, double y);

// The command's state (for tests).
ParamEditState& EditState();

}  // namespace hvpara
