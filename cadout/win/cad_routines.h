// The routines that CAD type rows use instead of a library function, and
// helpers shared by the DDE and converter output routines of krcad. Every
// routine that takes a CAD type id returns non-zero for success; no exception
// leaves any of them.
#pragma once

#include <windows.h>

#include <string>

#include "krcad_state.h"

namespace krcad {

// Writes the current drawing as the temporary DXF of the temp folder (lines
// ending with CR LF, no title text) for the CAD type; on failure shows
// message 215 and returns false. `size` is the path buffer the routine has.
bool WriteTempDxf(HWND owner, const LibraryFunction& writer, int cad_type_id, size_t size,
                  std::string* path);

}  // namespace krcad

// DDE insert into a running AutoCAD LT, AutoCAD or ZWCAD+, through krout
// when no conversation can be opened.
int KRCAD_OutByDDE(HWND owner, int cad_type_id);
// Hand-over to the Dravon converter.
int KRCAD_OutByConverter(HWND owner, int cad_type_id);
// The DXF preset dialog of the DXF library for the CAD type; 0 without a
// message when the library or its function is missing.
int KRCAD_DxfAttrSetting(HWND owner, int cad_type_id);
