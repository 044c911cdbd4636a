// Grid cell readers, dialog control helpers and the planted fault of the
// editor's dialogs.
#include "dialog_support.h"

#include <stdexcept>

#include "bxrlayer/resources.h"

namespace kredit {
namespace {

// State of the planted fault; a command of 0 means none is planted.
std::string g_fault_caption;
int g_fault_command = 0;

}  // namespace

std::string GridCellText(HWND grid, int line, int pos) {
  // Zero-filled so that a cell the call leaves untouched reads as empty.
  char buf[1024] = {};
  bxrGetCellText(grid, line, pos, buf);
  return buf;
}

std::vector<std::string> GridListTexts(HWND grid, int line, int pos) {
  std::vector<std::string> out;
  char buf[1024];
  for (bool more = bxrCellMoveListTextFirst(grid, line, pos) != 0; more;
       more = bxrCellMoveListTextNext(grid, line, pos) != 0) {
    // Cleared for each item, and only items the grid actually returns are kept.
    buf[0] = 0;
    if (bxrCellGetCurListText(grid, line, pos, buf)) out.push_back(buf);
  }
  return out;
}

std::string DlgText(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return {};
  const int n = GetWindowTextLengthA(control);
  std::string text(static_cast<size_t>(n) + 1, '\0');
  GetWindowTextA(control, text.data(), n + 1);
  // Trimmed to the text actually copied, which may be shorter than the reported length.
  text.resize(std::char_traits<char>::length(text.c_str()));
  return text;
}

std::string ListBoxText(HWND list, int index) {
  const LRESULT n = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (n == LB_ERR) return {};
  std::string text(static_cast<size_t>(n) + 1, '\0');
  SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(n));
  return text;
}

void EnableDlgItem(HWND dialog, int id, bool enable) {
  if (HWND control = GetDlgItem(dialog, id)) EnableWindow(control, enable ? TRUE : FALSE);
}

void CheckPlantedFault(const char* caption, UINT msg, WPARAM wparam) {
  if (msg != WM_COMMAND || g_fault_command == 0 || LOWORD(wparam) != g_fault_command ||
      g_fault_caption != caption)
    return;
  // Cleared before the throw, so the fault fires once and the next matching command passes.
  g_fault_command = 0;
  throw std::runtime_error("planted fault");
}

void PlantDialogFaultForTest(const char* caption, int command) {
  g_fault_caption = caption;
  g_fault_command = command;
}

}  // namespace kredit
