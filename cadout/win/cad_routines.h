// Helpers shared by the DDE and converter output routines of krcad.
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
