// Toolbar button helpers shared by the browser's command toolbar and the
// toolbars of the other programs: a button's text and width from the main ini
// file or the language library, separators and the enabled state.
#include <windows.h>
#include <commctrl.h>

#include <cstring>

#include "core_api.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "toolbar_buttons_internal.h"

namespace {
constexpr int kButtonTextSize = 1024;
}  // namespace

namespace krbrowser {

int SetToolBarStateBit(HWND toolbar, int command, BYTE bit, int on) {
  if (!toolbar) return 0;
  LRESULT state = SendMessageA(toolbar, TB_GETSTATE, static_cast<WPARAM>(command), 0);
  if (state < 0) state = 0;
  if (on)
    state |= bit;
  else
    state &= ~static_cast<LRESULT>(bit);
  return static_cast<int>(SendMessageA(toolbar, TB_SETSTATE, static_cast<WPARAM>(command),
                                       MAKELPARAM(static_cast<WORD>(state), 0)));
}

}  // namespace krbrowser

extern "C" {

int KRSetToolBarCmdInfo(HWND toolbar, int count, TBBUTTON* button, int image, int command,
                        BYTE state, BYTE style) {
  if (!button) return count;
  button->iBitmap = image;
  button->idCommand = command;
  button->fsState = state;
  button->fsStyle = style;
  button->dwData = 0;
  // The main ini file may rename a button; otherwise the language library's
  // string of the command's number is its text.
  char text[kButtonTextSize + 1] = {};
  bxrGetPrivateInifileStringByIntKey("TOOLBARTEXT", command, text, kButtonTextSize);
  if (bxrIsStrNullSpace(text)) KRResLoadString(command, text, kButtonTextSize);
  if (bxrIsStrNullSpace(text) || !toolbar) return count;
  // The string pool takes a list ended by an empty string.
  const size_t len = std::strlen(text);
  text[len < kButtonTextSize ? len + 1 : kButtonTextSize] = '\0';
  const LRESULT index = SendMessageA(toolbar, TB_ADDSTRINGA, 0, reinterpret_cast<LPARAM>(text));
  if (index < 0) return count;
  button->iString = index;
  return count + 1;
}

int KRSetToolBarCmdBtnWidth(HWND toolbar, int command, int default_width) {
  char text[64] = {};
  bxrGetPrivateInifileStringByIntKey("TOOLBARWIDTH", command, text, sizeof text);
  const int stored = bxratoi(text);
  TBBUTTONINFOA info = {};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_SIZE;
  info.cx = static_cast<WORD>(stored > 0 ? stored : default_width);
  return static_cast<int>(SendMessageA(toolbar, TB_SETBUTTONINFOA, static_cast<WPARAM>(command),
                                       reinterpret_cast<LPARAM>(&info)));
}

int KRInsertSeparateToolBar(HWND toolbar, int position, int style, int state) {
  if (!toolbar) return 0;
  TBBUTTON button = {};
  button.iBitmap = 0;
  button.idCommand = position * 1000;
  button.fsStyle = static_cast<BYTE>(style | BTNS_SEP);
  button.fsState = static_cast<BYTE>(state | TBSTATE_ENABLED);
  return static_cast<int>(SendMessageA(toolbar, TB_INSERTBUTTONA, static_cast<WPARAM>(position),
                                       reinterpret_cast<LPARAM>(&button)));
}

int KRSetToolBarEnableStatus(HWND toolbar, int command, int enable) {
  return krbrowser::SetToolBarStateBit(toolbar, command, TBSTATE_ENABLED, enable);
}

}  // extern "C"
