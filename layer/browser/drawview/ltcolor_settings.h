// The CAD colour of each line type and the maker-link switches: a live record
// used by the draw views and the DXF writer, and the working copy that the
// colours dialog edits. Window-free, so the rules are tested natively.
#pragma once

#include "bxrlayer/ltcolor.h"

namespace krbrowser {

constexpr int kLineTypeCount = 6;
constexpr int kMaxCadColour = 15;

struct LtColorRecord {
  int colour[kLineTypeCount];  // CAD colour 1..15 per line type 0..5; 0: none
  int show_mode;               // maker-link show mode, 1 or 0
  int real_times;              // maker-link real-time flag, 1 or 0
};

// Built-in colours overridden by the main ini file's LTCOLOR section; both
// switches 0.
LtColorRecord LtColorDefaults();
// The process-wide record.
LtColorRecord LtColorLive();
void SetLtColorLive(const LtColorRecord& record);
// Stores the record under KRSETTING: the colours always, the show mode only
// with the maker-link feature on, the real-time flag only in show mode 1.
void SaveLtColorRecord(const LtColorRecord& record);
// The confirmed record from what the dialog shows: each combo selection
// (-1: none) becomes a colour, and the two boxes the switches.
LtColorRecord LtColorFromDialog(const LtColorRecord& working, const int selection[kLineTypeCount],
                                bool show_mode_ticked, bool real_times_ticked);

}  // namespace krbrowser

extern "C" {
int bxrLoadLtColorSettings(void);
int bxrGetMakerLinkShowMode(void);
int bxrGetMakerLinkRealTimes(void);
}
