// The DXF import preview without its window: the folder and name of the file
// previewed last, and taking the selected elements of the preview's drawing
// into another drawing.
#pragma once

#include <cstdint>
#include <functional>

namespace krdxf {

constexpr int kPreviewNameSize = 256;  // the previewed folder and name

// The folder of the file previewed last (with its backslash) and its name
// without extension; both at most 255 bytes.
const char* PreviewedFolder();
const char* PreviewedName();
void ClearPreviewedFile();

// Splits a path into the previewed folder and name: the folder is the path
// up to and including its last backslash (the whole path without one), the
// name what follows, cut at its last dot. Returns the name's length.
int SplitPreviewFileName(const char* path);

// Copies the elements of draw data `preview` whose status is 1 (lines,
// points, circles, arcs, ellipses and elliptic arcs; texts stay behind),
// less the preview's origin, into the drawing that `new_target` starts and
// returns the identifier of (0 when none could be started). The target ends
// current. 1 when copied; 0 when nothing was selected (no target is started
// then) or no target was started.
int CopySelectedPreviewElements(uint64_t preview, const std::function<uint64_t()>& new_target);

}  // namespace krdxf
