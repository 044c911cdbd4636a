// The placement panel, its input loop and the re-pick panel.
#include "placement_panel.h"

#include <cmath>
#include <cstring>

#include "angles.h"
#include "core_binding.h"
#include "element_props.h"
#include "hvhost_ops.h"
#include "kr_port.h"
#include "parts_command.h"
#include "placement.h"

namespace hvparts {

namespace {

// The text cursor has the same number as the place cursor.
constexpr int kCursorPlace = 49, kCursorPick = 50, kCursorPass = 121, kCursorText = 49;

// Panel callbacks set through SetPanelHooks. Every wrapper below checks its hook for null, so with
// no hooks set, state and number reads give 0 and writes do nothing.
PanelHooks g_panel = {};

// Results of the handlers and of RunPlacementPanel. Only kStay keeps the input loop running.
enum { kBackToCatalog = 1, kEndCommand = 0, kStay = -1 };

int get_state(const PlacementContext* ctx, int id) {
  return g_panel.get_state ? g_panel.get_state(ctx->panel, id) : 0;
}
void set_state(PlacementContext* ctx, int id, int on) {
  if (g_panel.set_state) g_panel.set_state(ctx->panel, id, on);
}
void enable(PlacementContext* ctx, int id, int on) {
  if (g_panel.enable) g_panel.enable(ctx->panel, id, on);
}

// Highlights the element's group, not the element itself. Nothing happens for a null element or
// one outside any group.
void highlight_group_of(hvhost::Element e, bool on) {
  const hvhost::Element g = e ? hvhost::GroupOf(e) : 0;
  if (g) hvhost::Highlight(g, on);
}

void drop_pick(PlacementContext* ctx) {
  highlight_group_of(ctx->picked_part, false);
  ctx->picked_part = 0;
}

// Resetting the step to 0 makes pass_setup ask for a base line element again.
void drop_base_line(PlacementContext* ctx) {
  if (ctx->base_line_element) hvhost::Highlight(ctx->base_line_element, false);
  ctx->base_line_element = 0;
  ctx->base_line_step = 0;
}

// A placed part: its group's PARTSID into the parts-ID buffer and the
// stored origin to the browser; false (nothing changed) when either is missing.
bool take_placed_part(hvhost::Element e) {
  const hvhost::Element group = e ? hvhost::GroupOf(e) : 0;
  char id[kPartsIdSize] = {};
  uint8_t origin[16] = {};
  if (!group || !hvprop::ReadProperty(group, hvprop::kGroupMorvik, hvprop::kPartsId, id, sizeof id - 1) ||
      !hvprop::FindInGroup(e, hvprop::kGroupMorvik, hvprop::kBaseOrig, origin, sizeof origin))
    return false;
  std::memcpy(MutablePartsIdBuffer(), id, sizeof id);
  BoundbxrSetCurOrigPos(kr_get_lef64(origin), kr_get_lef64(origin + 8));
  return true;
}

// A status of 0 disables the toggle, any other status enables it, and only 2 checks it. For
// example, status 1 gives an enabled, unchecked toggle and view_toggles[n] = 0.
void refresh_view_toggles(PlacementContext* ctx) {
  for (int n = 0; n < 8; ++n) {
    const int status = BoundbxrGetDrawViewStatus(n);
    enable(ctx, kViewToggles[n], status != 0);
    set_state(ctx, kViewToggles[n], status == 2);
    ctx->view_toggles[n] = static_cast<int16_t>(status == 2);
  }
}

// When the angle field holds no number, angle_on is 0 and the angle is 0.
void read_angle(PlacementContext* ctx) {
  double v = 0;
  const int has = g_panel.get_number ? g_panel.get_number(ctx->panel, kCtlAngle, &v) : 0;
  ctx->angle_on = static_cast<int16_t>(has != 0);
  ctx->angle = has ? v : 0;
}

// A typed scale of 0 becomes 1 and is written back to the field, so the matrix never scales by
// zero. An empty field gives scale_on 0 and a scale of 1.
void read_scale(PlacementContext* ctx) {
  double v = 0;
  const int has = g_panel.get_number ? g_panel.get_number(ctx->panel, kCtlScale, &v) : 0;
  if (has && v == 0) {
    v = 1;
    if (g_panel.set_number) g_panel.set_number(ctx->panel, kCtlScale, 1);
  }
  ctx->scale_on = static_cast<int16_t>(has != 0);
  ctx->scale = has ? v : 1.0;
}

void read_controls(PlacementContext* ctx) {
  for (int n = 0; n < 8; ++n) ctx->view_toggles[n] = static_cast<int16_t>(get_state(ctx, kViewToggles[n]));
  ctx->x_mirror = static_cast<int16_t>(get_state(ctx, kCtlXMirror));
  ctx->group = static_cast<int16_t>(get_state(ctx, kCtlGroup));
  ctx->layer_toggle = static_cast<int16_t>(get_state(ctx, kCtlLayer));
  ctx->current_color = static_cast<int16_t>(get_state(ctx, kCtlColor));
  ctx->current_width = static_cast<int16_t>(get_state(ctx, kCtlWidth));
  ctx->change_mode = 0;
  ctx->change_mode = static_cast<int16_t>(get_state(ctx, kCtlChange));
  ctx->y_mirror = static_cast<int16_t>(get_state(ctx, kCtlYMirror));
  ctx->drag = static_cast<int16_t>(get_state(ctx, kCtlDrag));
  ctx->base_line = static_cast<int16_t>(get_state(ctx, kCtlBaseLine));
  ctx->current_line_type = static_cast<int16_t>(get_state(ctx, kCtlLineType));
  ctx->model_number_text = static_cast<int16_t>(get_state(ctx, kCtlModelText));
  read_angle(ctx);
  read_scale(ctx);
}

// Change mode and base-line mode exclude each other. Change mode disables the layer and base-line
// controls and drops any base line. Otherwise the pick is dropped and base_line is read again from
// its control.
void apply_enable_rules(PlacementContext* ctx) {
  if (ctx->change_mode) {
    enable(ctx, kCtlLayer, 0);
    enable(ctx, kCtlBaseLine, 0);
    drop_base_line(ctx);
    ctx->base_line = 0;
  } else {
    enable(ctx, kCtlLayer, 1);
    enable(ctx, kCtlBaseLine, 1);
    drop_pick(ctx);
    ctx->base_line = static_cast<int16_t>(get_state(ctx, kCtlBaseLine));
  }
}

// In change mode the scale is that of the picked group's first member's layer. Otherwise, with the
// layer toggle on and a specified layer in the settings, it is that layer's scale. An unknown
// layer, or neither case, gives 0 and falls back to the current layer scale.
void read_layer_scale(PlacementContext* ctx) {
  double scale = 0;
  const hvset::LayerPlacementSettings& ls = CurrentLayerSettings();
  hvhost::HostElementRecord first{};
  const hvhost::Element g = ctx->picked_part ? hvhost::GroupOf(ctx->picked_part) : 0;
  const hvhost::Element member = g ? hvhost::GroupFirstMember(g) : 0;
  if (ctx->change_mode) {
    if (member && hvhost::GetElement(member, &first)) scale = LayerScaleOf(first.layer);
  } else if (ctx->layer_toggle && ls.layer_status == hvset::kLayerSpecified) {
    scale = LayerScaleOf(ls.layer);
  }
  ctx->layer_scale = scale != 0 ? scale : CurrentLayerScale();
}

// Feedback and drag end before the panel is destroyed. The picked part stays in the context; only
// its highlight is removed.
void close_panel(PlacementContext* ctx) {
  highlight_group_of(ctx->picked_part, false);
  drop_base_line(ctx);
  ctx->base_line = 0;
  hvhost::Feedback(false);
  hvhost::DragEnd();
  if (g_panel.destroy && ctx->panel) g_panel.destroy(ctx->panel);
  ctx->panel = nullptr;
  ctx->panel_frame = nullptr;
}

// Back to the catalog: in change mode with continuous change on, the
// catalog opens at the picked part.
int back_to_catalog(PlacementContext* ctx) {
  // The group's ID is read into a local buffer and copied only on success, so a failed read keeps
  // the previous ID.
  if (ctx->change_mode && CurrentPlacementSettings().refer_edit_status && ctx->picked_part) {
    const hvhost::Element g = hvhost::GroupOf(ctx->picked_part);
    char* id = MutablePartsIdBuffer();
    char buf[kPartsIdSize] = {};
    if (g && hvprop::ReadProperty(g, hvprop::kGroupMorvik, hvprop::kPartsId, buf, sizeof buf - 1))
      std::memcpy(id, buf, sizeof buf);
  }
  close_panel(ctx);
  return kBackToCatalog;
}

// The mode argument is passed to the host's input-mode message unchanged.
void element_picking(int mode) {
  hvhost::Call(hvhost::kMsgCursor, 0, 2);
  hvhost::Call(hvhost::kMsgInputMode, 3, mode);
}

// The set-up of one pass: prompt, cursor and the drag feedback.
void pass_setup(PlacementContext* ctx) {
  // Checks run in order: a pending text first, then change mode without a pick, then base-line
  // step 0 and step 1, then plain placing. The pick and pass-point prompts return early and
  // register no drag. Text and change mode always drag. The panel's drag toggle adds dragging only
  // in the remaining cases.
  hvhost::Feedback(false);
  hvhost::DragEnd();
  bool drag = false;
  if (ctx->text_pending) {
    hvhost::Prompt(CommandString(40).c_str());
    hvhost::Cursor(kCursorText);
    hvhost::Step(hvhost::kMsgStep1677, 4, 0);
    drag = true;
  } else {
    hvhost::Step(hvhost::kMsgStep1677, 4, 1);
    const bool continuous = CurrentPlacementSettings().refer_edit_status != 0;
    if (ctx->change_mode && !ctx->picked_part) {
      hvhost::Prompt(CommandString(3).c_str());
      hvhost::Cursor(kCursorPick);
      element_picking(0x10001D);
      return;
    }
    if (ctx->change_mode) {
      hvhost::Prompt(CommandString(continuous ? 39 : 4).c_str());
      hvhost::Cursor(kCursorPlace);
      drag = true;
    } else if (ctx->base_line && ctx->base_line_step == 0) {
      hvhost::Prompt(CommandString(7).c_str());
      hvhost::Cursor(kCursorPick);
      element_picking(0x10000D);
      return;
    } else if (ctx->base_line && ctx->base_line_step == 1) {
      hvhost::Prompt(CommandString(5).c_str());
      hvhost::Cursor(kCursorPass);
      return;
    } else {
      hvhost::Prompt(CommandString(6).c_str());
      hvhost::Cursor(ctx->base_line ? kCursorPass : kCursorPlace);
    }
    drag = drag || ctx->drag;
  }
  if (drag) {
    // The host receives the whole context with its size, and PlacementDrag later gets it back.
    hvhost::DragRegister(ctx, static_cast<int>(sizeof *ctx), PlacementDrag);
    hvhost::Feedback(true);
  }
}

// FinishPartGroup first closes any group still open, for example one whose text was never placed.
// A new mark list is taken only when grouping is on. When model-number text is wanted and elements
// were appended, the group stays open so the text click can add the text to it.
void place_part(PlacementContext* ctx) {
  ctx->mode = 1;
  FinishPartGroup(ctx);
  ctx->mark_list = ctx->group ? hvhost::MarkAssign() : 0;
  const int n = PlacePartElements(ctx);
  if (ctx->model_number_text && n > 0)
    ctx->text_pending = 1;
  else
    FinishPartGroup(ctx);
}

void on_click(PlacementContext* ctx) {
  ctx->place_x = hvhost::EventX(ctx->event);
  ctx->place_y = hvhost::EventY(ctx->event);
  if (ctx->text_pending) {
    ctx->mode = 1;
    hvhost::Step(hvhost::kMsgStep1698, 0, -1);
    uint8_t attr[hvhost::kTextAttrSize] = {};
    hvhost::CurrentTextAttributes(attr);
    // The text takes the colour from the host's current text attributes, read as a signed 16-bit
    // value.
    ResolveElementAttributes(ctx, 0, static_cast<int16_t>(kr_get_le16(attr + hvhost::kTextAttrColor)));
    PlaceModelNumberText(ctx, 0, 0, ctx->model_name, 0);
    FinishPartGroup(ctx);
  } else if (ctx->change_mode && !ctx->picked_part) {
    // nothing to change yet
  } else if (ctx->base_line && !ctx->change_mode) {
    // In base-line mode the first click after the pick sets the pass point (step 1 to 2), and
    // later clicks place parts. A click at step 0 does nothing.
    if (ctx->base_line_step == 1) {
      ctx->pass_x = ctx->place_x;
      ctx->pass_y = ctx->place_y;
      ctx->base_line_step = 2;
    } else if (ctx->base_line_step == 2) {
      place_part(ctx);
    }
  } else {
    place_part(ctx);
  }
  // Back to preview after every click. Dropping the pick means change mode asks for a new part
  // before the next placement.
  ctx->mode = 2;
  drop_pick(ctx);
}

int on_pick(PlacementContext* ctx) {
  const hvhost::Element e = hvhost::EventElement(ctx->event);
  if (ctx->change_mode) {
    // The element must belong to a group with both a PARTSID and a stored origin; otherwise the
    // handler beeps and waits.
    if (!take_placed_part(e)) {
      WarningBeep();
      return kStay;
    }
    drop_pick(ctx);
    ctx->picked_part = e;
    highlight_group_of(e, true);
    // Without continuous change, the ID copied by take_placed_part opens the catalog. With it, the
    // ID buffer is cleared and the picked part is placed again here.
    if (!CurrentPlacementSettings().refer_edit_status) {
      close_panel(ctx);
      return kBackToCatalog;
    }
    std::memset(MutablePartsIdBuffer(), 0, kPartsIdSize);
  } else if (ctx->base_line) {
    // A new base line replaces the previous one and restarts at the pass-point step.
    if (ctx->base_line_element) hvhost::Highlight(ctx->base_line_element, false);
    ctx->base_line_element = e;
    ctx->base_line_step = 1;
    hvhost::Highlight(e, true);
  }
  return kStay;
}

int on_command(PlacementContext* ctx) {
  // Word 2 of the event selects the command. Code 1 ends the whole command. Codes 2 and 4 first
  // undo a change-mode pick (code 4 only without continuous change) and otherwise return to the
  // catalog. Code 3 steps back one stage.
  const int code = hvhost::EventWord(ctx->event, 2);
  const bool continuous = CurrentPlacementSettings().refer_edit_status != 0;
  switch (code) {
    case 1:
      close_panel(ctx);
      BoundBxrExitCmd();
      return kEndCommand;
    case 2:
      if (ctx->change_mode && ctx->picked_part) {
        drop_pick(ctx);
        return kStay;
      }
      return back_to_catalog(ctx);
    case 3:
      if (ctx->change_mode)
        drop_pick(ctx);
      else if (ctx->base_line && ctx->base_line_step == 2)
        ctx->base_line_step = 1;
      else
        drop_base_line(ctx);
      return kStay;
    case 4:
      if (ctx->change_mode && !continuous && ctx->picked_part) {
        drop_pick(ctx);
        return kStay;
      }
      return back_to_catalog(ctx);
    case 12:
      read_layer_scale(ctx);
      return kStay;
    default:
      return kStay;
  }
}

void on_control(PlacementContext* ctx) {
  const int id = hvhost::EventControl(ctx->event);
  const int flag = hvhost::EventControlFlag(ctx->event);
  // A view toggle is stored and its view procedure run. Then all toggles are refreshed, since one
  // change can alter the status of the others.
  for (int n = 0; n < 8; ++n)
    if (kViewToggles[n] == id) {
      ctx->view_toggles[n] = static_cast<int16_t>(get_state(ctx, id));
      BoundbxrDrawViewProcEx(n);
      refresh_view_toggles(ctx);
    }
  switch (id) {
    case kCtlAngle:
      read_angle(ctx);
      break;
    case kCtlScale:
      read_scale(ctx);
      break;
    case kCtlXMirror: ctx->x_mirror = static_cast<int16_t>(get_state(ctx, id)); break;
    case kCtlGroup: ctx->group = static_cast<int16_t>(get_state(ctx, id)); break;
    case kCtlColor: ctx->current_color = static_cast<int16_t>(get_state(ctx, id)); break;
    case kCtlWidth: ctx->current_width = static_cast<int16_t>(get_state(ctx, id)); break;
    case kCtlYMirror: ctx->y_mirror = static_cast<int16_t>(get_state(ctx, id)); break;
    case kCtlDrag: ctx->drag = static_cast<int16_t>(get_state(ctx, id)); break;
    case kCtlLineType: ctx->current_line_type = static_cast<int16_t>(get_state(ctx, id)); break;
    case kCtlModelText: ctx->model_number_text = static_cast<int16_t>(get_state(ctx, id)); break;
    case kCtlLayer:
      ctx->layer_toggle = static_cast<int16_t>(get_state(ctx, id));
      // Flag 1 forces the toggle on and opens the layer settings dialog. The settings are reloaded
      // only when the dialog returns nonzero.
      if (flag == 1) {
        set_state(ctx, id, 1);
        ctx->layer_toggle = 1;
        if (SettingsDialog(104)) CurrentLayerSettings() = hvset::LoadLayerSettings();
      }
      read_layer_scale(ctx);
      break;
    case kCtlBaseLine:
      // Any open group is finished before the base-line or change mode switches, so pending text
      // does not cross modes.
      FinishPartGroup(ctx);
      ctx->base_line = static_cast<int16_t>(get_state(ctx, id));
      if (!ctx->base_line) drop_base_line(ctx);
      if (flag == 1) {
        set_state(ctx, id, 1);
        ctx->base_line = 1;
        if (SettingsDialog(106)) CurrentLayerSettings() = hvset::LoadLayerSettings();
      }
      break;
    case kCtlChange:
      FinishPartGroup(ctx);
      ctx->change_mode = static_cast<int16_t>(get_state(ctx, id));
      apply_enable_rules(ctx);
      read_layer_scale(ctx);
      break;
    case kCtlSettings:
      SettingsDialog(112);
      break;
    default:
      break;
  }
  // Turning feedback back on redraws the preview with the new settings.
  hvhost::Feedback(true);
}

// Gives the direction in degrees and treats components below 1e-15 as zero. A zero or non-finite
// vector gives 0, and (0, 1) gives 90.
double safe_angle(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0;
  if (std::fabs(x) < 1e-15) x = 0;
  if (std::fabs(y) < 1e-15) y = 0;
  if (x == 0 && y == 0) return 0;
  return std::atan2(y, x) * 180.0 / kPi;
}

// Wraps into (-180, 180]. For example, 270 becomes -90, and -540 gives fmod -180, which becomes
// 180.
double half_open(double a) {
  a = std::fmod(a, 360.0);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}

// The difference is wrapped first, so 359 and 1 differ by 2, because half_open(358) is -2.
bool same_angle(double a, double b, double tolerance) {
  return std::fabs(half_open(a - b)) <= tolerance;
}

// A snap property's stored point and the current position of its feature.
bool snap_point(hvhost::Element member, const char* name, double* stored_x, double* stored_y, double* x,
                double* y) {
  // The property is 18 bytes: x and y as little-endian doubles, then a 16-bit feature code. A
  // shorter property fails.
  uint8_t data[18] = {};
  int length = 0;
  if (!hvprop::ReadProperty(member, hvprop::kGroupMorvik, name, data, sizeof data, &length) || length < 18)
    return false;
  hvhost::HostElementRecord r{};
  if (!hvhost::GetElement(member, &r)) return false;
  *stored_x = kr_get_lef64(data);
  *stored_y = kr_get_lef64(data + 8);
  return SnapFeaturePosition(r, static_cast<int16_t>(kr_get_le16(data + 16)), x, y);
}

}  // namespace

void SetPanelHooks(const PanelHooks& hooks) { g_panel = hooks; }

// Compares the stored part-coordinate points with their current positions to recover the rotation
// and any mirror. The outputs are zeroed first, and 1 is returned only when an origin member is
// found.
int ReadPlacedPartPose(const PlacementContext* ctx, double* angle, int* mirror) {
  *angle = 0;
  *mirror = 0;
  const hvhost::Element g = ctx->picked_part ? hvhost::GroupOf(ctx->picked_part) : 0;
  if (!g) return 0;
  double o[2] = {}, oc[2] = {}, p1[2] = {}, p1c[2] = {}, p2[2] = {}, p2c[2] = {};
  bool has_origin = false, has1 = false, has2 = false;
  for (hvhost::Element m = hvhost::GroupFirstMember(g); m; m = hvhost::GroupNextMember(g, m)) {
    uint8_t data[16];
    hvhost::HostElementRecord r{};
    if (!has_origin && hvprop::ReadProperty(m, hvprop::kGroupMorvik, hvprop::kBaseOrig, data, sizeof data) &&
        hvhost::GetElement(m, &r) && r.type >= hvhost::kLine && r.type <= hvhost::kEllipticArc &&
        r.type != hvhost::kText) {
      // The current origin is the first point of the first non-text member, in the type range,
      // that carries BASEORIG.
      o[0] = kr_get_lef64(data), o[1] = kr_get_lef64(data + 8);
      oc[0] = hvhost::GetDouble(r, hvhost::kFirstX), oc[1] = hvhost::GetDouble(r, hvhost::kFirstY);
      has_origin = true;
    }
    if (!has1) has1 = snap_point(m, hvprop::kSnap1, &p1[0], &p1[1], &p1c[0], &p1c[1]);
    if (!has2) has2 = snap_point(m, hvprop::kSnap2, &p2[0], &p2[1], &p2c[0], &p2c[1]);
  }
  if (!has_origin) return 0;
  const double tolerance = hvhost::EntryTolerance().angle;
  double a = 0;
  // With no snap point, the origin's own direction is used. A stored origin at (10, 0) now at (0,
  // 10) gives 90 - 0 = 90.
  if (!has1) {
    a = safe_angle(oc[0], oc[1]) - safe_angle(o[0], o[1]);
  } else {
    const double c1 = safe_angle(p1c[0] - oc[0], p1c[1] - oc[1]) - safe_angle(p1[0] - o[0], p1[1] - o[1]);
    a = c1;
    if (has2) {
      const double c2 = safe_angle(p2c[0] - p1c[0], p2c[1] - p1c[1]) - safe_angle(p2[0] - p1[0], p2[1] - p1[1]);
      const double s1 = safe_angle(p1c[0] - oc[0], p1c[1] - oc[1]) + safe_angle(p1[0] - o[0], p1[1] - o[1]);
      const double s2 = safe_angle(p2c[0] - p1c[0], p2c[1] - p1c[1]) + safe_angle(p2[0] - p1[0], p2[1] - p1[1]);
      // A reflection reverses angles, so stored and current directions then add to a constant.
      // Example: segment 1 goes from 0 to 30 and segment 2 from 90 to -60. Then c1 = 30 and c2 =
      // -150 differ, while s1 = s2 = 30, so the result is mirror 2 with angle 330, which half_open
      // turns into -30.
      if (!same_angle(c1, c2, tolerance) && same_angle(s1, s2, tolerance)) {
        *mirror = 2;
        a = 360 - s1;
      }
    }
  }
  *angle = half_open(a);
  return 1;
}

// The drag callback receives the record given to DragRegister. It always previews, drawing the
// text with core colour 9 or drawing the part.
void PlacementDrag(void* copy, double x, double y) {
  auto* ctx = static_cast<PlacementContext*>(copy);
  ctx->mode = 2;
  ctx->place_x = x;
  ctx->place_y = y;
  if (ctx->text_pending) {
    ResolveElementAttributes(ctx, 0, 9);
    PlaceModelNumberText(ctx, 0, 0, ctx->model_name, 0);
  } else {
    PlacePartElements(ctx);
  }
}

int RunPlacementPanel(PlacementContext* ctx) {
  // Opening.
  CurrentLayerSettings() = hvset::LoadLayerSettings();
  // Grouping and dragging start on. A picked part inside a group opens the panel in change mode,
  // and its pose fills the angle field, with any mirror shown on the Y toggle. A pick outside any
  // group is discarded.
  ctx->panel = g_panel.create ? g_panel.create(1) : nullptr;
  ctx->download_logged = 0;
  ctx->mode = 2;
  set_state(ctx, kCtlGroup, 1);
  set_state(ctx, kCtlDrag, 1);
  refresh_view_toggles(ctx);
  if (ctx->picked_part) {
    if (hvhost::GroupOf(ctx->picked_part)) {
      set_state(ctx, kCtlChange, 1);
      highlight_group_of(ctx->picked_part, true);
      double angle = 0;
      int mirror = 0;
      if (ReadPlacedPartPose(ctx, &angle, &mirror)) {
        if (g_panel.set_number) g_panel.set_number(ctx->panel, kCtlAngle, angle);
        ctx->angle = angle;
        set_state(ctx, kCtlXMirror, 0);
        set_state(ctx, kCtlYMirror, mirror == 2);
      }
    } else {
      ctx->picked_part = 0;
    }
  }
  // This order matters: the enable rules need change_mode, and the layer scale needs both
  // change_mode and the pick.
  read_controls(ctx);
  apply_enable_rules(ctx);
  read_layer_scale(ctx);
  // The input loop.
  for (;;) {
    pass_setup(ctx);
    // When the event stream ends, the panel is closed and the whole command ends.
    if (!hvhost::NextEvent(&ctx->event)) {
      close_panel(ctx);
      return kEndCommand;
    }
    switch (hvhost::EventKindOf(ctx->event)) {
      case hvhost::kEventPoint:
        on_click(ctx);
        break;
      case hvhost::kEventElement:
        if (on_pick(ctx) == kBackToCatalog) return kBackToCatalog;
        break;
      case hvhost::kEventCommand: {
        const int r = on_command(ctx);
        if (r != kStay) return r;
        break;
      }
      case hvhost::kEventControl:
        on_control(ctx);
        break;
      default:
        break;
    }
  }
}

int RunRepickPanel(PlacementContext* ctx) {
  // Returns 2 after a valid placed-part pick, with picked_part set and the ID copied, or after the
  // re-pick control. It returns 0 on command 1 or when events end. An invalid pick beeps and keeps
  // waiting. The panel is destroyed on every exit.
  void* panel = g_panel.create ? g_panel.create(2) : nullptr;
  SetCatalogInputModes();
  hvhost::Prompt(CommandString(3).c_str());
  hvhost::Cursor(kCursorPick);
  element_picking(0x10001D);
  int result = 0;
  while (hvhost::NextEvent(&ctx->event)) {
    const int kind = hvhost::EventKindOf(ctx->event);
    if (kind == hvhost::kEventElement) {
      const hvhost::Element e = hvhost::EventElement(ctx->event);
      if (take_placed_part(e)) {
        ctx->picked_part = e;
        result = 2;
        break;
      }
      WarningBeep();
    } else if (kind == hvhost::kEventCommand && hvhost::EventWord(ctx->event, 2) == 1) {
      break;
    } else if (kind == hvhost::kEventControl && hvhost::EventControl(ctx->event) == kCtlRepick) {
      result = 2;
      break;
    }
  }
  if (g_panel.destroy && panel) g_panel.destroy(panel);
  return result;
}

}  // namespace hvparts
