// Hand-over of the DXF output to the console helper krout (embedding hosts).
#pragma once

#include <windows.h>

#include <string>

namespace krdxf {

// Writes the current drawing to the temporary DXF and starts krout with it:
// 1 when krout was started, 0 when the drawing was not written or krout
// could not be started. With `process` the caller gets krout's process
// handle to wait on (and closes it).
int HandOverDxfToKrout(HWND owner, int cad_type, const std::string& proposal,
                       HANDLE* process = nullptr);

}  // namespace krdxf
