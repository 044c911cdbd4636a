// The UTF-16 text the dialogs hand to Windows for a multibyte text.
#pragma once

#include <string>
#include <vector>

#include "kr_wide_text.h"

namespace krzw {

// The whole text, converted through the system code page (a multibyte text
// never takes more UTF-16 units than it has bytes).
inline std::wstring WideText(const std::string& text) {
  std::vector<char16_t> buf(text.size() + 1);
  krplug::MbToWide(text.c_str(), buf.data(), static_cast<int>(buf.size()));
  return reinterpret_cast<const wchar_t*>(buf.data());
}

}  // namespace krzw
