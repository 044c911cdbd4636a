#include "dxf_settings.h"

#include <cstring>

#include "dxf_host.h"

namespace krdxf {
namespace {

constexpr int32_t kDefaultAci[kColourSlots] = {7, 166, 106, 136, 246, 216, 56, 9,
                                               8, 5,   3,   4,   1,   6,   2,  7};
constexpr const char* kDefaultLineTypes[kLineTypeSlots] = {"CONTINUOUS", "DASHED",  "DASHED2",
                                                           "CENTER",     "PHANTOM", "CONTINUOUS"};

DxfOutputSettings make_defaults() {
  DxfOutputSettings s;
  std::memset(&s, 0, sizeof s);
  for (int i = 0; i < kColourSlots; ++i) s.colours[i] = kDefaultAci[i];
  for (int i = 0; i < kLineTypeSlots; ++i)
    std::strncpy(s.lineTypes[i], kDefaultLineTypes[i], kLineTypeNameSize - 1);
  s.fileNameOption = 1;
  s.titles = 1;
  return s;
}

DxfOutputSettings g_settings = make_defaults();

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_ignoring_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (upper(*a) != upper(*b)) return false;
  return *a == *b;
}

}  // namespace

DxfOutputSettings& Settings() { return g_settings; }

void LoadDxfDefaults() { g_settings = make_defaults(); }

int DxfAciForColour(int index, int lineType, int colour) {
  const int shown = Host().colour_for_line_type(index, lineType, colour);
  return shown >= 0 && shown < kColourSlots ? g_settings.colours[shown] : 3;
}

const char* DxfLineTypeName(int lineType) {
  return lineType >= 0 && lineType < kLineTypeSlots ? g_settings.lineTypes[lineType]
                                                    : "CONTINUOUS";
}

int ColourForAci(int aci) {
  switch (aci) {
    case 1: return 12;
    case 2: return 14;
    case 3: return 10;
    case 4: return 11;
    case 5: return 9;
    case 6: return 13;
    default: return 15;
  }
}

int DxfLineTypeNumber(const char* name) {
  struct Entry {
    const char* name;
    int number;
  };
  static const Entry kNames[] = {
      {"CONTINUOUS", 0}, {"DASHED", 1},    {"DASHED2", 1},   {"DASHEDX2", 1},  {"HIDDEN", 1},
      {"HIDDEN2", 1},    {"HIDDENX2", 1},  {"DOT", 2},       {"DOT2", 2},      {"DOTX2", 2},
      {"DOTS", 2},       {"DASHDOT", 3},   {"BORDER2", 3},   {"DASHDOT2", 3},  {"DASHDOTX2", 3},
      {"CENTER", 3},     {"CENTER2", 3},   {"CENTERX2", 3},  {"PHANTOM", 4},   {"PHANTOM2", 4},
      {"PHANTOMX2", 4},  {"DIVIDE", 4},    {"DIVIDE2", 4},   {"DIVIDEX2", 4},
  };
  if (!name) return 0;
  for (const Entry& e : kNames)
    if (same_ignoring_case(name, e.name)) return e.number;
  return 0;
}

}  // namespace krdxf
