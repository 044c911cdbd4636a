/* The exported interface of the 3D library kr3d.dll (Windows only), bound by
   name by the catalog browser and the CAD output library: the browser's 3D
   view window of the current part, and the IGES and STEP output of its solids
   with their settings. */
#pragma once

#include <windows.h>

extern "C" {
/* The view window, a child of parent; null when it cannot be made. */
HWND KR_CreateView3D(HWND parent);
int KR3D_Draw3DParts(HWND view);
int KR3D_ClearView3D(HWND view);
/* The shown solids as an IGES or STEP file, and the settings of each. */
int KR3D_SetPartsToIGES(HWND owner, int cad_type);
int KR3D_SetPartsToSTEP(HWND owner, int cad_type);
int KR3D_IGESSetting(HWND owner, int cad_type);
int KR3D_STEPSetting(HWND owner, int cad_type);
}
