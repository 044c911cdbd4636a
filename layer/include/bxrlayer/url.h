// URL encoding and decoding.
#pragma once

extern "C" {

// URL texts.
int bxrUrlEncode(const char* text, char* out, int size);
int bxrURLDecode(char* text, int length);

}  // extern "C"
