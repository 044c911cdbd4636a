// The edition's titles.
#pragma once

extern "C" {

int bxrGetPartsInfoXMLFileName(char* buf, int size);
// Sets the host window's title (a window handle); 1 when the application
// title was set, 0 otherwise. Windows only.
int bxrSetAppWindowTitle(void* window);

}  // extern "C"
