// The exports of bxrdxf.dll, the DXF exchange library. Paths are multibyte
// strings of the process's code page. Every function returns non-zero for
// success and 0 on failure; no exception leaves any of them.
#pragma once

#include <stdint.h>

#if defined(_WIN32)
#include <windows.h>
#endif

extern "C" {

// Reads the DXF file into the current drawing of the current data context.
int bxrDxfIn(const char* path);
// Writes the draw data `id` of the current data context to path; flag 1 ends
// the lines with CR LF, any other value with LF.
int bxrDxfOutByID(const char* path, int flag, uint64_t id);
// Writes the current drawing with the presets of the CAD type; flag as above,
// titles non-zero adds the two title texts under the drawing.
int bxrDXFOutForHAITI(const char* path, int flag, int titles, int cad_type);

#if defined(_WIN32)
// The output settings dialog of the CAD type; its result.
int bxrDxfOutSetting(HWND owner, int cad_type);
// The same dialog, under the name the CAD output library binds.
int bxrSetAttrDlg(HWND owner, int cad_type);
// Output of the current drawing through the save dialog with its preview.
int bxrDxfOutbyDlg(HWND owner, int cad_type);
// The same output, under the name the CAD output library binds.
int bxrSetEleToCadDB(HWND owner, int cad_type);
// Reads the DXF file into the current drawing, as bxrDxfIn, then fits and
// draws it in the view, whatever the read gave; bxrDxfIn's result.
int bxrDxfInByView(HWND view, const char* path);
// Runs the DXF browser over the owner (hidden meanwhile) in the mode (0 takes
// elements into the get-CAD-data window, others only show files); 1 after it
// closed, 0 when it could not open (also while a browser is open).
int bxrCreateFolderTreeWindow(HWND owner, int mode);
// The browser in the get-from-CAD mode.
int bxrGetEleFromCadDB(HWND owner);
#endif

}
