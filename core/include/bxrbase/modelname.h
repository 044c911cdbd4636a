// Model names of parts.
#pragma once

extern "C" {

// Current-context forms (the context bxrGetCurrentDB designates).
int bxrGetPartsModelName(char* buffer, int size);
int bxrGetPartsModelNameEx(const char* templ, const char* exclude, char* buffer, int size);

}  // extern "C"
