// The output by dialog, its parts without a window: the target it proposes
// (from the model name or the last target), the target it stores afterwards,
// and the parameters of the console helper krout in hand-over mode.
#pragma once

#include <cstdint>
#include <string>

namespace krdxf {

constexpr int kTargetSize = 1024;  // the target buffer
constexpr const char* kTempDxfName = "krdxf_temp.dxf";

// The proposed target of a CAD type's output: with the file-name option of
// its preset on (a missing value counts as on) the folder of the last target
// and the model name made safe for a file name, else the last target, else
// "parts.dxf". No extension is added.
std::string ProposeDxfTarget(int cad_type);
// Stores a chosen target: its folder under OUTPATHNAME when the file-name
// option is on, else the whole path under OUTFILENAME.
void StoreDxfTarget(const std::string& target);
// krout's parameters: mode 0, the owner window as a signed decimal, the
// temporary DXF and the proposed target, both quoted. Never cut.
std::string KroutParameters(intptr_t owner, const std::string& temp_dxf,
                            const std::string& proposal);

}  // namespace krdxf
