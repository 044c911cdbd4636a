// Model names of parts.
#pragma once

// Largest model name: 1199 bytes and the terminator.
constexpr int kBxrModelNameSize = 1200;

extern "C" {

// Current-context forms (the context bxrGetCurrentDB designates).
int bxrGetPartsModelName(char* buffer, int size);
int bxrGetPartsModelNameEx(const char* templ, const char* exclude, char* buffer, int size);

}  // extern "C"
