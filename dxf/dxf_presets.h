// Per-CAD DXF presets: the colour table, line-type names and file-name
// option of the output settings, stored in the settings store under
// sections chosen by the CAD type identifier.
#pragma once

#include <cstdint>

#include "bxrdxf/bxrdxf.h"

namespace krdxf {

constexpr int kSectionSize = 256;  // section names of at most 255 characters

struct DxfPresetSections {
  char colour[kSectionSize];
  char line_type[kSectionSize];
  char option[kSectionSize];
};

// Chooses the three sections of a CAD type: 2..99 AutoCAD, 101..199 Dravon,
// 201..299 ZWCAD, any other the general DXFSET preset.
void SelectDxfPreset(int cad_type);
const DxfPresetSections& CurrentDxfPreset();

// A 4-byte little-endian value of the settings store; false when missing.
bool ReadDxfWord(const char* section, const char* key, int32_t* value);
void WriteDxfWord(const char* section, const char* key, int32_t value);

// Colour slots 1..15 ("1".."15", 4-byte values); slot 0 is never stored.
void LoadDxfColours();
void SaveDxfColours();
// Line-type slots 0..5 ("0".."5", strings).
void LoadDxfLineTypes();
void SaveDxfLineTypes();
// The file-name option word ("PIFN"); loading clears bit value 2 and
// returns the word.
int LoadDxfOptions();
void SaveDxfOptions();

// Sections of the CAD type, defaults, then whatever the store holds.
void LoadDxfPreset(int cad_type);

// The CAD type the settings dialog was last opened for.
int CurrentCadType();
void SetCurrentCadType(int cad_type);

}  // namespace krdxf
