// The parts view for outside hosts, the origin of the next drawing and the
// version texts.
#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

extern "C" {

#ifdef _WIN32
HWND bxrCreatPartsView(HWND parent);
int bxrCreateKestrelForView(HWND host, char* partsid);
int bxrLoadPartsData(HWND unused, const char* partsid);
void bxrUnLoadPartsData(HWND view);
int bxrSetCurOrigPos(double x, double y);
#endif

// The host interface's version text that a CAD plug-in gives (kept, or copied
// out with at most size - 1 characters), and the version text the version box
// shows.
int bxrSetInterfaceCommandVersionInfo(const char* text);
int bxrGetInterfaceCommandVersionInfo(char* buf, int size);
int bxrGetVersionText(char* buf, int size);

}  // extern "C"
