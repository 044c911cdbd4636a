// Texts between a UTF-16 host and the multibyte core libraries, converted
// through the system code page. A conversion is all or nothing: a result
// that does not fit its destination converts nothing.
#pragma once

namespace krplug {

// Converts a zero-terminated multibyte text into `out` (size in UTF-16 units,
// terminator included). Returns the units written without the terminator, or
// 0 with an empty `out` when the text is null or the result does not fit.
int MbToWide(const char* text, char16_t* out, int size);
// The same the other way (size in bytes).
int WideToMb(const char16_t* text, char* out, int size);

}  // namespace krplug
