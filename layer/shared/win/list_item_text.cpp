// The text of a list view's cell.
#include "list_item_text.h"

#include <commctrl.h>

namespace krbrowser {

std::string ListItemText(HWND list, int item, int column) {
  char text[1024] = {};
  LVITEMA li = {};
  li.iSubItem = column;
  li.pszText = text;
  li.cchTextMax = sizeof text;
  SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&li));
  return text;
}

}  // namespace krbrowser
