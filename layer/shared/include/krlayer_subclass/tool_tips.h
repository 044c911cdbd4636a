// The tool tips of subclassed controls: the tool-tip part of a subclassed
// control's record, the call-backs through which the control subclass opens,
// moves, fills and destroys its tip, and the tool-tip functions that answer
// them. Every program that links the subclass defines krsvc::ToolTips(): the
// layer from its browser's call-back table, a CAD plug-in with the functions
// below, which are compiled in beside the subclass.
#pragma once

#include <windows.h>
#include <commctrl.h>

// The tool-tip part of a subclassed control's record.
struct SubClassToolTip {
  HWND tip;
  HWND control;
  int last_x;
  int last_y;
  char fixed_text[1024];
  char display_text[1024];
  HFONT font;
};

namespace krsvc {

// The tool tips of subclassed controls.
struct ToolTipHooks {
  // Makes the tip window of a record that names its control (the record's
  // window when it has one already).
  HWND (*open)(SubClassToolTip* record);
  void (*destroy)(SubClassToolTip* record);
  int (*track)(SubClassToolTip* record, UINT msg, WPARAM wparam, LPARAM lparam);
  int (*text)(SubClassToolTip* record, NMTTDISPINFOA* request);
};

// The tool-tip call-backs of the program that links the subclass.
const ToolTipHooks& ToolTips();

}  // namespace krsvc

namespace krbrowser {
// Makes the tip window of a record that names its control, with its font,
// its tool and its delay; the record's window when it has one already.
HWND OpenCtlToolTip(SubClassToolTip* record);
}  // namespace krbrowser

extern "C" {
HWND bxrCreateCtlToolTip(HWND control, SubClassToolTip* record);
void bxrDestroyCtlToolTip(SubClassToolTip* record);
int bxrTrackCtlToolTip(SubClassToolTip* record, UINT msg, WPARAM wparam, LPARAM lparam);
int bxrGetCtlToolTipText(SubClassToolTip* record, NMTTDISPINFOA* request);
}
