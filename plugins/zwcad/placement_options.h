// The placement options: the process-wide record that the options dialog,
// the drag jig and the placement share, read from the registry at load and
// written back at unload.
#pragma once

#include <cstdint>

#include "bxrbase/geometry_records.h"
#include "zrxhost.h"

namespace krzw {

struct KRPlacementOptions {
  int32_t group;                 // 1: the part's entities form a group
  char group_text[256];          // description of that group
  int32_t cur_colors;            // "線色"
  uint16_t color_index;          // working field: colour of the entity being made
  int32_t line_types;            // "線種"
  char line_type_name[256];      // working field
  ZcDbObjectId line_type_id;     // working field: the drawing's current line type
  int32_t line_weights;          // "線幅"
  int32_t line_weight;           // working field
  int32_t layers;                // "画層"
  char layer_name[256];          // the designated layer
  ZcDbObjectId layer_id;         // working field
  int32_t base_lines;            // "基準線", kept and stored only
  ZcDbObjectId refer_part;       // an entity of the part the next placement replaces
  int32_t refer_parts;           // "確認変更"
  bxrTranslate translate;        // insertion point, angle, mirror, scale
  int32_t fixed_angle;           // "角度"
};

KRPlacementOptions& PlacementOptions();

constexpr const char* kInsertSection = "KESTRELACAD\\INSERT";

// Clears the record and reads the stored values, each kept only within its
// range (see the table of the load), with the fixed starting values.
void LoadPlacementOptions();
void SavePlacementOptions();

// The options dialog's mirror boxes: "X対称" (1003) keeps or clears the
// value-1 bit, "Y対称" (1002) the value-2 bit.
constexpr int kMirrorXBox = 1003;
constexpr int kMirrorYBox = 1002;
int32_t MirrorAfterToggle(int32_t kind, int box, bool on);

// The layer name of the options dialog: an empty text means "現在の画層";
// a name with a refused character is refused (false) and the options keep
// their name, otherwise it is copied into the options.
bool AcceptPlacementLayerName(const char* text);

}  // namespace krzw
