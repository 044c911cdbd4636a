// Window rectangles kept in the settings (section WINPOS): checked against
// the monitors of the browser's owner window before a window is moved there.
#include <windows.h>

#include <cstdint>
#include <cstdlib>

#include "../layer_settings.h"
#include "../layer_window_utils.h"
#include "../window_holders.h"

namespace {

// Monitor checks use the owner window, and the host window only when no owner is set.
HWND reference_window() {
  HWND owner = krbrowser::OwnerWindow().GetHandle();
  return owner ? owner : krbrowser::HostWindow().GetHandle();
}

// Byte i*4+b holds bits 8b to 8b+7 of field i (left, top, right, bottom), lowest byte first.
void rect_bytes(const RECT& r, unsigned char out[16]) {
  const LONG v[4] = {r.left, r.top, r.right, r.bottom};
  for (int i = 0; i < 4; ++i)
    for (int b = 0; b < 4; ++b)
      out[i * 4 + b] = static_cast<unsigned char>(static_cast<uint32_t>(v[i]) >> (8 * b));
}

// Rebuilds each field from its four bytes, lowest first; the LONG cast brings back the sign.
RECT bytes_rect(const unsigned char in[16]) {
  LONG v[4];
  for (int i = 0; i < 4; ++i)
    v[i] = static_cast<LONG>(static_cast<uint32_t>(in[i * 4]) |
                             static_cast<uint32_t>(in[i * 4 + 1]) << 8 |
                             static_cast<uint32_t>(in[i * 4 + 2]) << 16 |
                             static_cast<uint32_t>(in[i * 4 + 3]) << 24);
  return {v[0], v[1], v[2], v[3]};
}

}  // namespace

extern "C" {

// A null rectangle is never usable.
int bxrIsWindowRectUsable(const RECT* rect) {
  return rect ? bxrIsRectOnMonitor(reference_window(), rect) : 0;
}

int bxrWriteWinPosValue(HWND window, const char* name, int value) {
  RECT r;
  // A window off every monitor of the reference window keeps its old stored value.
  if (!window || !name || !GetWindowRect(window, &r) || !bxrIsWindowRectUsable(&r)) return 0;
  const uint32_t v = static_cast<uint32_t>(value);
  const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16),
                              static_cast<unsigned char>(v >> 24)};
  return bxrWriteSettingofBinary("WINPOS", name, b, sizeof b);
}

int BxrGetWindowRectFromSectionEx(const char* name, HWND window, HWND reference, int move) {
  if (!name || !window) return 0;
  unsigned char stored[16] = {};
  // A missing, shorter or longer value returns 0 and leaves the window alone.
  if (bxrReadSettingofBinary("WINPOS", name, stored, sizeof stored) != 16) return 0;
  const RECT r = bytes_rect(stored);
  // 16 reports a rectangle taken; 0 with move means it was read but not applied.
  int result = 16;
  if (move) {
    if (bxrIsWindowRectUsable(&r))
      MoveWindow(window, r.left, r.top, std::abs(r.right - r.left), std::abs(r.bottom - r.top),
                 TRUE);
    else
      result = 0;
  } else {
    // SWP_NOSIZE keeps the current size, so only left and top of the stored rectangle apply.
    SetWindowPos(window, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Pulls the window back onto a monitor of `reference`, whichever branch ran above.
  bxrKeepWindowOnMonitor(window, reference);
  return result;
}

int BxrGetWindowRectFromSection(const char* name, HWND window, int move) {
  return BxrGetWindowRectFromSectionEx(name, window, krbrowser::OwnerWindow().GetHandle(), move);
}

int BxrSetWindowRectToSection(const char* name, HWND window) {
  RECT r;
  // Saving needs the current rectangle on a monitor, so a window moved off screen does not
  // overwrite a good stored rectangle.
  if (!name || !window || !GetWindowRect(window, &r) || !bxrIsWindowRectUsable(&r)) return 0;
  unsigned char b[16];
  rect_bytes(r, b);
  return bxrWriteSettingofBinary("WINPOS", name, b, sizeof b);
}

}  // extern "C"
