// The output by dialog, its parts without a window: the target it proposes
// (from the model name or the last target), the target it stores afterwards,
// the save dialog's mirror and angle options, and the parameters of the
// console helper krout in hand-over mode.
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
// Stores a chosen target: its folder under OUTPATHNAME when bit 0 of the
// file-name option word the proposal was made with is set, else the whole
// path under OUTFILENAME.
void StoreDxfTarget(const std::string& target, int file_name_option);
// The options of the save dialog: the mirror flags (bit 0 left and right,
// bit 1 top and bottom) and the rotation angle in degrees as typed.
struct DxfSaveOptions {
  int mirror = 0;
  std::string angle_text = "0.0";  // at most 99 characters
  double angle = 0.0;              // the decimal value of angle_text
};
constexpr int kAngleTextSize = 100;

// The options from the dialog's controls: an empty angle counts as "0.0".
DxfSaveOptions MakeDxfSaveOptions(bool mirror_x, bool mirror_y, const char* angle_text);
// The options the save dialog closed with last (MIRRORTYPE, 0 when missing;
// ROTATEANGLE, "0.0" when missing), and storing them.
DxfSaveOptions LoadDxfSaveOptions();
void StoreDxfSaveOptions(const DxfSaveOptions& options);

// krout's parameters: mode 0, the owner window as a signed decimal, the
// temporary DXF and the proposed target, both quoted. Never cut.
std::string KroutParameters(intptr_t owner, const std::string& temp_dxf,
                            const std::string& proposal);

}  // namespace krdxf
