// The settings of the Halvex parts command: placement settings (section
// "CADSET"), the model-number text settings ("CADSET\PARTSINFO"), the layer
// and base-line settings ("MORVIKSET"), the start-up check switch in the host
// file "WebCheck.ini", and the usage agreement flag.
#pragma once

#include <string>
#include <vector>

namespace hvset {

constexpr int kColors = 16;     // catalog colours 0..15 (0 is never stored)
constexpr int kLineTypes = 6;   // catalog line types 0..5

struct PlacementSettings {
  int color[kColors];
  int current_color[kColors];
  int line_type[kLineTypes];
  int place_status[kLineTypes];  // "HAITISTATUS"
  int current_line_type[kLineTypes];
  int line_width[kLineTypes];
  int current_line_width[kLineTypes];
  int orig_dot_status;
  int refer_edit_status;
};

PlacementSettings DefaultPlacementSettings();
// Defaults, then the stored values of "CADSET".
PlacementSettings LoadPlacementSettings();
// Writes every key; false when a write failed.
bool SavePlacementSettings(const PlacementSettings& s);

constexpr int kHistoryMax = 10;

struct PartsTextSettings {
  int use_style, style;
  int use_color, color;
  int use_plot_mode, plot_mode;
  int use_block, block;
  int use_layer, layer;
  int use_height;
  std::string height;
  int use_char_ratio;
  std::string char_ratio;
  int use_interval;
  std::string interval;
  int bold, italic;
  int alignment;  // 1..11
  int group_status;  // "PartsStrGroupStatus"
  std::vector<std::string> height_list, ratio_list, interval_list;
};

// Host defaults: the current style and mode bit from the host's current text
// attributes (host_style, host_plot_mode).
PartsTextSettings DefaultTextSettings(int host_style, int host_plot_mode);
PartsTextSettings LoadTextSettings(int host_style, int host_plot_mode);
bool SaveTextSettings(const PartsTextSettings& s);

// History lists: stored text split at ","; entries that do not read as a
// number of 0 or more are skipped; at most kHistoryMax.
std::vector<std::string> ParseHistory(const char* stored);
// Each entry followed by ","; empty for an empty list.
std::string FormatHistory(const std::vector<std::string>& list);
// Puts a typed value at the top of a history: a text that reads as a number
// of 0 or more (the unread rest cut off) is inserted unless the list holds
// the same value already; the list keeps its first kHistoryMax entries.
void AddToHistory(std::vector<std::string>* list, const std::string& typed);

enum { kLayerCurrent = 1020, kLayerSpecified = 1021, kBaseNormal = 1013, kBaseNormalRotate = 1014 };

struct LayerPlacementSettings {
  int layer_status;     // 1020 or 1021
  int layer;            // block * 16 + layer
  int baseline_status;  // 1013 or 1014
};
LayerPlacementSettings LoadLayerSettings();
bool SaveLayerSettings(const LayerPlacementSettings& s);
// The stored "LAYER" value as the dialog reads it.
int LayerBlockOf(int layer);
int LayerIndexOf(int layer);

// The host file of the start-up check switch: host data folder + "\WebCheck.ini".
struct IniAccess {
  int (*read)(const char* section, const char* key, char* buf, int size, const char* file);
  int (*write)(const char* section, const char* key, const char* text, const char* file);
};
void SetIniAccess(const IniAccess* access);  // null: the platform's
std::string WebCheckFile();
int LoadCheckOnStartup();
bool SaveCheckOnStartup(int value);

// The usage agreement flag "SHOWWELS" (section "CADSET").
int LoadShowWelcome();
bool SaveShowWelcome(int value);

// Reads a decimal number with the leading blanks skipped and the unread rest
// cut off; false when no number starts the text.
bool ReadLeadingNumber(const char* text, double* value);

}  // namespace hvset
