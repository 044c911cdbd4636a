/*
 * Keeps the single process-wide DxfOutputSettings record, filled with defaults at static
 * initialisation and again by LoadDxfDefaults. It also maps program colours and line types to
 * their DXF counterparts through that record. Name comparison ignores case for ASCII letters and
 * compares double-byte characters byte for byte.
 */
#include "dxf_settings.h"

#include <cstring>

#include "dxf_host.h"
#include "kr_port.h"

namespace krdxf {
namespace {

constexpr int32_t kDefaultAci[kColourSlots] = {7, 166, 106, 136, 246, 216, 56, 9,
                                               8, 5,   3,   4,   1,   6,   2,  7};
constexpr const char* kDefaultLineTypes[kLineTypeSlots] = {"CONTINUOUS", "DASHED",  "DASHED2",
                                                           "CENTER",     "PHANTOM", "CONTINUOUS"};

DxfOutputSettings make_defaults() {
  DxfOutputSettings s;
  // Zeroing first leaves every lineTypes entry terminated, because strncpy copies at most
  // kLineTypeNameSize - 1 bytes.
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

}  // namespace

bool DxfNamesEqual(const char* a, const char* b) {
  while (*a && *b) {
    // The trail byte of a double-byte character is no letter.
    if (kr_is_lead_byte(*a) && a[1]) {
      if (a[0] != b[0] || a[1] != b[1]) return false;
      a += 2;
      b += 2;
      continue;
    }
    if (upper(*a++) != upper(*b++)) return false;
  }
  // Equal only when both strings end together, so CENTER does not match CENTER2.
  return *a == *b;
}

bool DxfLineTypeNameIsValid(const char* name) {
  if (!name || name[0] == '\0') return false;
  size_t n = 0;
  for (; name[n] != '\0'; ++n) {
    const unsigned char c = static_cast<unsigned char>(name[n]);
    // Rejects control bytes and DEL; the length test allows 255 characters, since a 256th
    // character at n = 255 makes n + 1 reach kLineTypeNameSize.
    if (c < 0x20 || c == 0x7F || n + 1 >= static_cast<size_t>(kLineTypeNameSize)) return false;
  }
  return true;
}

DxfOutputSettings& Settings() { return g_settings; }

void LoadDxfDefaults() { g_settings = make_defaults(); }

int DxfAciForColour(int index, int lineType, int colour) {
  const int shown = Host().colour_for_line_type(index, lineType, colour);
  // The table is indexed by the colour the host reports, not by the colour passed in.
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
  // A null name, or one absent from the table, gives 0, the number of CONTINUOUS.
  if (!name) return 0;
  for (const Entry& e : kNames)
    if (DxfNamesEqual(name, e.name)) return e.number;
  return 0;
}

}  // namespace krdxf
