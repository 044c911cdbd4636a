/*
 * Keeps the chosen CAD type's three section names in one file-wide record and moves the output
 * settings' colour slots, line-type names and file-name option word between the settings store and
 * Settings(). Words are stored as 4 little-endian bytes and names as strings. Every load and save
 * reads g_sections, so SelectDxfPreset must run before them; LoadDxfPreset keeps that order. The
 * exported entry loads a preset, sets the titles and writes the current drawing, with any
 * exception giving 0.
 */
#include "dxf_presets.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "dxf_guard.h"
#include "dxf_settings.h"
#include "dxf_writer.h"
#include "kr_port.h"
#include "bxrlayer/settings.h"

namespace krdxf {
namespace {

DxfPresetSections g_sections;
int g_cad_type = 0;

constexpr const char* kOptionKey = "PIFN";

const char* preset_name(int cad_type) {
  // For example, cad_type 150 gives "DRAVON_DXF" and sections such as "DRAVON_DXF\COLOR"; 0, 1,
  // 100 and 200 fall through to the general preset.
  if (cad_type >= 2 && cad_type <= 99) return "AUTOCAD_DXF";
  if (cad_type >= 101 && cad_type <= 199) return "DRAVON_DXF";
  if (cad_type >= 201 && cad_type <= 299) return "ZWCAD_DXF";
  return "DXFSET";
}

}  // namespace

void SelectDxfPreset(int cad_type) {
  // Zeroes the whole record, so the bytes after each name's terminator are zero as well.
  std::memset(&g_sections, 0, sizeof g_sections);
  const char* name = preset_name(cad_type);
  std::snprintf(g_sections.colour, kSectionSize, "%s\\COLOR", name);
  std::snprintf(g_sections.line_type, kSectionSize, "%s\\LINETYPE", name);
  std::snprintf(g_sections.option, kSectionSize, "%s\\OPTION", name);
}

const DxfPresetSections& CurrentDxfPreset() { return g_sections; }

bool ReadDxfWord(const char* section, const char* key, int32_t* value) {
  // A stored value of any other size counts as missing, and *value is left as it was.
  uint8_t bytes[4] = {};
  if (bxrReadSettingofBinary(section, key, bytes, sizeof bytes) != sizeof bytes) return false;
  *value = kr_get_le32s(bytes);
  return true;
}

void WriteDxfWord(const char* section, const char* key, int32_t value) {
  uint8_t bytes[4];
  kr_put_le32(bytes, static_cast<uint32_t>(value));
  bxrWriteSettingofBinary(section, key, bytes, sizeof bytes);
}

void LoadDxfColours() {
  char key[16];
  // Slot 0 is skipped, so it keeps whatever value it already has.
  for (int slot = 1; slot < kColourSlots; ++slot) {
    std::snprintf(key, sizeof key, "%d", slot);
    // A value outside 0..256 is no ACI: the slot keeps what it holds.
    int32_t aci = 0;
    if (ReadDxfWord(g_sections.colour, key, &aci) && DxfAciIsValid(aci))
      Settings().colours[slot] = aci;
  }
}

void SaveDxfColours() {
  char key[16];
  for (int slot = 1; slot < kColourSlots; ++slot) {
    std::snprintf(key, sizeof key, "%d", slot);
    if (DxfAciIsValid(Settings().colours[slot]))
      WriteDxfWord(g_sections.colour, key, Settings().colours[slot]);
  }
}

void LoadDxfLineTypes() {
  char key[16];
  for (int slot = 0; slot < kLineTypeSlots; ++slot) {
    std::snprintf(key, sizeof key, "%d", slot);
    char name[kLineTypeNameSize] = {};
    // Only a non-empty name the validity check accepts replaces the slot; the zero-filled buffer
    // is copied whole.
    if (bxrReadSettingofStr(g_sections.line_type, key, name, sizeof name) > 0 &&
        DxfLineTypeNameIsValid(name))
      std::memcpy(Settings().lineTypes[slot], name, sizeof name);
  }
}

void SaveDxfLineTypes() {
  char key[16];
  for (int slot = 0; slot < kLineTypeSlots; ++slot) {
    std::snprintf(key, sizeof key, "%d", slot);
    if (DxfLineTypeNameIsValid(Settings().lineTypes[slot]))
      bxrWriteSettingofStr(g_sections.line_type, key, Settings().lineTypes[slot]);
  }
}

int LoadDxfOptions() {
  int32_t word = 0;
  if (ReadDxfWord(g_sections.option, kOptionKey, &word)) Settings().fileNameOption = word;
  // Bit value 2 is cleared on every load, even when the store holds no word.
  Settings().fileNameOption &= ~2;
  return Settings().fileNameOption;
}

void SaveDxfOptions() { WriteDxfWord(g_sections.option, kOptionKey, Settings().fileNameOption); }

void LoadDxfPreset(int cad_type) {
  SelectDxfPreset(cad_type);
  // Defaults come before the stored values, so any missing key keeps its default.
  LoadDxfDefaults();
  LoadDxfColours();
  LoadDxfLineTypes();
  LoadDxfOptions();
}

int CurrentCadType() { return g_cad_type; }
void SetCurrentCadType(int cad_type) { g_cad_type = cad_type; }

}  // namespace krdxf

extern "C" int bxrDXFOutForHAITI(const char* path, int flag, int titles, int cad_type) {
  return krdxf::Guarded([&] {
    krdxf::LoadDxfPreset(cad_type);
    krdxf::Settings().titles = titles;
    return krdxf::WriteCurrentDrawingDxf(path, flag);
  });
}
