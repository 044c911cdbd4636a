// The font and text width of a control's text: a font in the character set of
// a language, made from the control's own font, and the extent of a text in
// the control's font. The CAD plug-ins compile this file in as well, for the
// tool tips of their subclassed controls.
#include <windows.h>

#include "../lang_rules.h"
#include "../layer_resources.h"
#include "../layer_window_utils.h"

extern "C" {

HFONT bxrCreateFontByLangID(HWND window, int lang_id) {
  if (!window) return nullptr;
  HFONT source = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
  if (!source && GetParent(window))
    source = reinterpret_cast<HFONT>(SendMessageA(GetParent(window), WM_GETFONT, 0, 0));
  if (!source) source = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  LOGFONTA lf = {};
  if (!source || !GetObjectA(source, sizeof lf, &lf)) return nullptr;
  LOGFONTA font = {};
  font.lfHeight = lf.lfHeight;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = static_cast<BYTE>(krlayer::CharSetByLangId(lang_id));
  return CreateFontIndirectA(&font);
}

int bxrGetTextExtentPoint(HWND window, const char* text, int count, SIZE* size) {
  if (!window || !text || !size || count < 0) return 0;
  HDC dc = GetDC(window);
  if (!dc) return 0;
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  const BOOL ok = GetTextExtentPoint32A(dc, text, count, size);
  if (old) SelectObject(dc, old);
  ReleaseDC(window, dc);
  return ok ? 1 : 0;
}

}  // extern "C"
