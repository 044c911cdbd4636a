// The DXF import preview panel (template 102): a modeless child dialog with a
// draw view of creation mode 191 that shows the DXF file chosen in the DXF
// browser's file list, and the buttons with which elements of it are picked
// and taken into the get-CAD-data window.
#pragma once

#include <windows.h>

#include "bxrdxf/bxrdxf.h"

namespace krdxf {

// Creates the panel inside the browser window. Mode 0 is the get-from-CAD
// mode with its buttons; any other value only shows files.
HWND OpenDxfImportPreview(HWND browser, HINSTANCE module, int mode);
// The file list's callback for a chosen file: reads it into the preview and
// remembers its folder and name. 0 for a blank path, else 1.
int PreviewDxfFile(HWND list, const char* path);

// Runs the get-CAD-data window over the browser, proposing the previewed
// name as the part name. When it answers 4 (more elements wanted) the
// preview's selection is cleared and the browser stays; any other answer
// destroys the browser window. Returns 1.
int HandOverPreviewSelection(HWND browser);

// The panel's draw view, null without a panel.
HWND DxfImportPreviewView();

}  // namespace krdxf
