// The placement panel "HVB_MORVIKC" and the re-pick panel "HVB_MORVIKC_RE"
// as host panels: child windows of the host's "HVBDLG" class, their controls
// added and read through the host's panel messages.
#include <windows.h>

#include <string>

#include "hv_dialogs.h"
#include "hvhost_ops.h"
#include "parts_command.h"
#include "placement_panel.h"

namespace {

// Creation data for each panel kind. It is passed both to PanelParent and as the window's creation
// parameter.
hvhost::HostPanelCreate g_placement_create = {1, "HVB_MORVIKC", 0};
hvhost::HostPanelCreate g_repick_create = {2, "HVB_MORVIKC_RE", 0};

// Size, horizontal step and left offset, in panel client pixels, of the view toggle buttons moved
// by place_view_toggles.
constexpr int kViewWidth = 23, kViewHeight = 20, kViewPitch = 25, kViewLeft = 100;

// A null panel or missing control gives null, so every accessor below then does nothing or returns
// 0.
HWND control(void* panel, int id) { return panel ? GetDlgItem(static_cast<HWND>(panel), id) : nullptr; }

// The text pointer stays valid only while SendTo runs, because the string is destroyed when add
// returns.
void add(HWND panel, unsigned msg, int id, int string_id) {
  const std::string text = hvparts::CommandString(string_id);
  hvhost::SendTo(panel, msg, static_cast<uintptr_t>(id), reinterpret_cast<intptr_t>(text.c_str()));
}

// The view toggles go in two rows beside the angle and scale fields.
void place_view_toggles(HWND panel) {
  // Row 0 lines up with the angle field and row 1 with the scale field, using kViewToggles entries
  // row*4 to row*4+3. A missing field skips its row.
  const int fields[2] = {hvparts::kCtlAngle, hvparts::kCtlScale};
  for (int row = 0; row < 2; ++row) {
    HWND field = GetDlgItem(panel, fields[row]);
    if (!field) continue;
    RECT r;
    GetWindowRect(field, &r);
    // Converts the screen rectangle to panel client coordinates. A RECT is two POINTs, hence the
    // count 2.
    MapWindowPoints(HWND_DESKTOP, panel, reinterpret_cast<POINT*>(&r), 2);
    // Example: with the field's left edge at 300, toggle i goes to x = 300 - 100 + 25*i, which is
    // 200, 225, 250 and 275. Each is 23 wide, so the last ends at 298, just left of the field.
    for (int i = 0; i < 4; ++i)
      if (HWND t = GetDlgItem(panel, hvparts::kViewToggles[row * 4 + i]))
        MoveWindow(t, r.left - kViewLeft + i * kViewPitch, r.top, kViewWidth, kViewHeight, TRUE);
  }
}

// Kind 1 builds the placement panel; any other kind builds the re-pick panel with one push button.
// Returns null when the host gives no parent or the window cannot be created.
void* create(int kind) {
  const bool placement = kind == 1;
  // Title strings 10 and 24 come from the command's string table.
  const std::string title = hvparts::CommandString(placement ? 10 : 24);
  hvhost::HostPanelCreate* data = placement ? &g_placement_create : &g_repick_create;
  HWND parent = static_cast<HWND>(hvhost::PanelParent(title.c_str(), data));
  if (!parent) return nullptr;
  HWND panel = CreateWindowExA(0, "HVBDLG", title.c_str(), WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(hvhost::kPanelControlId)),
                               hvdlg::PartsInstance(), data);
  if (!panel) return nullptr;
  if (!placement) {
    add(panel, hvhost::kMsgPanelPushButton, hvparts::kCtlRepick, 25);
    // Layout is closed only after the last control is added, for both panel kinds.
    hvhost::SendTo(panel, hvhost::kMsgPanelLayoutDone);
    return panel;
  }
  // The controls in creation order: message, control, string (0: next row).
  using namespace hvparts;
  using hvhost::kMsgPanelNumber, hvhost::kMsgPanelPushButton, hvhost::kMsgPanelToggle;
  // Entries are sent in array order. The zero entry sends kMsgPanelNextRow instead of adding a
  // control, splitting the list into two rows.
  static const struct {
    unsigned msg;
    int id, string_id;
  } kControls[] = {
      {kMsgPanelToggle, 1, 24577}, {kMsgPanelToggle, 2, 24578}, {kMsgPanelToggle, 3, 24579},
      {kMsgPanelToggle, 4, 24580}, {kMsgPanelNumber, kCtlAngle, 23}, {kMsgPanelToggle, kCtlXMirror, 11},
      {kMsgPanelToggle, kCtlGroup, 12}, {kMsgPanelToggle, kCtlLayer, 13}, {kMsgPanelToggle, kCtlColor, 14},
      {kMsgPanelToggle, kCtlWidth, 15}, {kMsgPanelToggle, kCtlChange, 16}, {0, 0, 0},
      {kMsgPanelToggle, 11, 24581}, {kMsgPanelToggle, 12, 24582}, {kMsgPanelToggle, 13, 24583},
      {kMsgPanelToggle, 14, 24584}, {kMsgPanelNumber, kCtlScale, 22}, {kMsgPanelToggle, kCtlYMirror, 17},
      {kMsgPanelToggle, kCtlDrag, 18}, {kMsgPanelToggle, kCtlBaseLine, 19}, {kMsgPanelToggle, kCtlLineType, 20},
      {kMsgPanelToggle, kCtlModelText, 24586}, {kMsgPanelPushButton, kCtlSettings, 21},
  };
  for (const auto& c : kControls) {
    if (c.msg)
      add(panel, c.msg, c.id, c.string_id);
    else
      hvhost::SendTo(panel, hvhost::kMsgPanelNextRow);
  }
  hvhost::SendTo(panel, hvhost::kMsgPanelLayoutDone);
  // Toggle positions are read from the laid-out angle and scale fields, so this must follow
  // kMsgPanelLayoutDone.
  place_view_toggles(panel);
  return panel;
}

// IsWindow skips a handle whose window no longer exists.
void destroy(void* panel) {
  if (panel && IsWindow(static_cast<HWND>(panel))) DestroyWindow(static_cast<HWND>(panel));
}

// Any nonzero state the control reports becomes 1; a missing control reads as 0.
int get_state(void* panel, int id) {
  HWND c = control(panel, id);
  return c ? static_cast<int>(hvhost::SendTo(c, hvhost::kMsgControlGetState)) != 0 : 0;
}

void set_state(void* panel, int id, int on) {
  if (HWND c = control(panel, id)) hvhost::SendTo(c, hvhost::kMsgControlSetState, on ? 1 : 0);
}

void enable(void* panel, int id, int on) {
  if (HWND c = control(panel, id)) hvhost::SendTo(c, on ? hvhost::kMsgControlEnable : hvhost::kMsgControlDisable);
}

// Returns 0 and leaves *value untouched when the control is missing or the host reports no number.
int get_number(void* panel, int id, double* value) {
  HWND c = control(panel, id);
  if (!c) return 0;
  hvhost::HostControlValue v = {};
  hvhost::SendTo(c, hvhost::kMsgControlGetValue, sizeof v, reinterpret_cast<intptr_t>(&v));
  if (!v.has_number) return 0;
  *value = v.number;
  return 1;
}

// Sends the %g text, which has six significant digits, together with the exact number and
// has_number set.
void set_number(void* panel, int id, double value) {
  HWND c = control(panel, id);
  if (!c) return;
  hvhost::HostControlValue v = {};
  snprintf(v.text, sizeof v.text, "%g", value);
  v.number = value;
  v.has_number = 1;
  hvhost::SendTo(c, hvhost::kMsgControlSetValue, sizeof v, reinterpret_cast<intptr_t>(&v));
}

}  // namespace

namespace hvdlg {
// Installed by StartExtrCmd before the command starts, so the command finds the panel functions in
// place.
void InstallPanelHooks() {
  hvparts::SetPanelHooks({create, destroy, get_state, set_state, enable, get_number, set_number});
}
}  // namespace hvdlg
