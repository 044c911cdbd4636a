// Plain text put on the clipboard.
#include <windows.h>

#include <cstring>

#include "../layer_window_utils.h"

extern "C" {

int bxrSetClipboardData(HWND owner, const char* text) {
  if (!owner || !text || !*text) return 0;
  const size_t bytes = std::strlen(text) + 1;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!memory) return 0;
  void* p = GlobalLock(memory);
  if (!p) {
    GlobalFree(memory);
    return 0;
  }
  std::memcpy(p, text, bytes);
  GlobalUnlock(memory);
  if (!OpenClipboard(owner)) {
    GlobalFree(memory);
    return 0;
  }
  EmptyClipboard();
  const HANDLE set = SetClipboardData(CF_TEXT, memory);
  CloseClipboard();
  if (!set) {
    GlobalFree(memory);
    return 0;
  }
  return 1;
}

}  // extern "C"
