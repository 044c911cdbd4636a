// The DXF library's process-wide output settings (colour table, line-type
// names, file-name option and title flag) and the mappings between the
// program's colour and line-type numbers and the DXF ones, both ways.
#pragma once

#include <cstdint>

namespace krdxf {

constexpr int kColourSlots = 16;       // program colours 0 to 15
constexpr int kLineTypeSlots = 6;      // program line types 0 to 5
constexpr int kLineTypeNameSize = 256; // a name of at most 255 characters

struct DxfOutputSettings {
  int32_t colours[kColourSlots];                       // ACI 0..256 per program colour
  char lineTypes[kLineTypeSlots][kLineTypeNameSize];   // DXF name per program line type
  int32_t fileNameOption;                              // bit 0: propose the model name
  int32_t titles;                                      // non-zero: write the two titles
};

// The one instance of the process; it holds the defaults from the moment the
// library is loaded.
DxfOutputSettings& Settings();

// Clears the whole record, then sets the defaults.
void LoadDxfDefaults();

// ACI of element `index` of colour `colour` and line type `lineType`: the
// colour the draw view gives it (colour by line type), mapped through the
// colour table; numbers outside 0..15 give ACI 3.
int DxfAciForColour(int index, int lineType, int colour);
// DXF line-type name of a program line type; outside 0..5 "CONTINUOUS".
const char* DxfLineTypeName(int lineType);

// Program colour of an ACI (reading and the dialog's swatches).
int ColourForAci(int aci);
// Program line type of a DXF line-type name, compared whole and without
// regard to case.
int DxfLineTypeNumber(const char* name);

// What a preset may hold: an ACI of 0 (by block) to 256 (by layer), and a
// line-type name of 1 to 255 characters without control characters (a line
// break would end the value line of the file early).
constexpr int kAciByBlock = 0;
constexpr int kAciByLayer = 256;
constexpr bool DxfAciIsValid(int32_t aci) { return aci >= kAciByBlock && aci <= kAciByLayer; }
bool DxfLineTypeNameIsValid(const char* name);
// DXF symbol names are compared without regard to case.
bool DxfNamesEqual(const char* a, const char* b);

}  // namespace krdxf
