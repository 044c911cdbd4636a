// Exported window services of the layer: line-type titles, window positions
// and the recent database menu, control subclassing with tool tips, the input
// dialog, owner drawing, link controls, window lock, clipboard, temp files,
// file operations and dialogs, program starts and link URLs.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include "bxrlayer/colors.h"
#include "bxrlayer/subclass.h"
#include "bxrlayer/view_settings.h"
#include "bxrlayer/window_utils.h"

extern "C" {
int bxrIsWindowRectUsable(const RECT* rect);

}

namespace krlayer {
// Moves and sizes a window as MoveWindow with repainting does, but only when
// its rectangle in its parent differs: each move costs messages, a repaint
// and a round of the window manager, and layouts repeat while the browser's
// panes are built. True when the window is where it was asked to be.
bool PlaceWindow(HWND window, int x, int y, int width, int height);
// The child of `dialog` with the identifier `id`, as GetDlgItem finds it.
// The answer is kept and checked on the next call with the window's own
// records (alive, still a child of the dialog, still that identifier):
// GetDlgItem asks the window server for the dialog's children every time,
// and layouts and state updates ask for the same controls over and over.
HWND DlgItem(HWND dialog, int id);
// Whether the program shows a window: its own shown flag, whatever its
// parents. Layouts ask this rather than whether the window can be seen, so
// that they come out the same while a parent is hidden or holds its redraw.
bool ShownByProgram(HWND window);
// Opens a web address with the shell: only http and https addresses are
// handed on; anything else is refused (false).
bool OpenWebAddress(HWND owner, const char* url);
// The property of a dialog whose parts search panel was reset before the
// panel's controls were made.
constexpr char kSearchPanelResetProp[] = "KrSearchPanelReset";
}  // namespace krlayer
