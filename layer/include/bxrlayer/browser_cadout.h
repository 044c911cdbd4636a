// The catalog browser's queries of the current selection that the CAD output library calls.
#pragma once

extern "C" {

int bxrGetMakerName(char* buf, int size);

// The titles from the selection's parent up to, not including, the maker
// item, joined with the separator (the article name path); its length.
int bxrGetHinnMeis(char* buf, int size, const char* separator);

int bxrGetCurrentCatURL(char* url, int size, char* program, int program_size);

}  // extern "C"
