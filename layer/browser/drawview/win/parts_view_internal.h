// The parts view for outside hosts: the view container alone inside a host
// window, with its own data context, into which the host loads one part by
// its parts-ID string; and the origin a CAD plug-in gives to the next
// drawing. Exported (exports/parts_view.def).
#pragma once

#include <windows.h>
#include "bxrlayer/parts_view.h"

namespace krbrowser {
// The application code of the parts view: edit right 1, output right 0.
constexpr int kPartsViewAppCode = 0x21000221;
// The parts-ID buffer the host gave with bxrCreateKestrelForView.
char* PartsViewBuffer();
}  // namespace krbrowser

