// The CAD attribute settings: how the colours and line kinds of a part's
// drawing map to the host's colours, line types, line weights and layers,
// with their defaults, the accessors the placement reads and their storage.
#pragma once

namespace krzw {

constexpr int kColorCount = 16;
constexpr int kLineKindCount = 6;
constexpr int kNameBytes = 256;

// "現在の画層": the drawing's current layer.
constexpr const char kCurrentLayerName[] = "\x8C\xBB\x8D\xDD\x82\xCC\x89\xE6\x91\x77";

// The whole record, saved and restored as one block by the settings dialog.
struct AcadSettings {
  int color[kColorCount];
  int color_enabled[kColorCount];
  int line_weight[kLineKindCount];
  int line_weight_enabled[kLineKindCount];
  char line_type[kLineKindCount][kNameBytes];
  int line_type_enabled[kLineKindCount];
  int line_type_placed[kLineKindCount];
  char layer[kLineKindCount][kNameBytes];
  int layer_enabled[kLineKindCount];
};

// The process-wide record.
AcadSettings& CurrentAcadSettings();

}  // namespace krzw

void KRAcadSetDefaultSettings();
void KRAcadLoadSettings();
void KRAcadSaveSettings();

int KRAcadGetColor(int index);
int KRAcadGetColorEnabled(int index);
int KRAcadGetLineWeight(int kind);
int KRAcadGetLineWeightEnabled(int kind);
int KRAcadGetLineTypeName(int kind, char* buf, int size);
int KRAcadGetLineTypeEnabled(int kind);
int KRAcadGetLineTypePlacementEnabled(int kind);
int KRAcadGetLayerName(int kind, char* buf, int size);
int KRAcadGetLayerEnabled(int kind);

// Runs the settings dialog modally (Windows); 0 after OK and after Cancel.
int KRAcadRunSettingsDialog();
