// Reading the parts text lines that other programs publish in the named
// shared memory into a row map. Portable; the programs copy the memory's text
// out first (ReadSharedPartsMemory on Windows).
#pragma once

#include <cstddef>

#include "parts_row.h"

namespace krpartslist {

// Parses one part's text (pieces "<code>:<value>" joined by ";") into row
// `key` of the map: 1 maker number, 2 maker name, 3 model, 4 item names,
// 5 parts ID (and the maker number it names when the row has none yet),
// 6 remarks (tabs and CR LF turned into LF), 7 maker link, 8 count. 1 when a
// piece had one of these codes.
int ParseSharedPartsLine(KRCommPartsRowMap* map, int key, const char* line, size_t len);

// Splits a whole text into parts and parses each: a part ends at a line feed,
// except inside its remarks (code 6), whose line breaks the publisher keeps;
// the last part needs no line feed. The number of rows found.
int ParseSharedPartsText(KRCommPartsRowMap* map, const char* text, size_t len);

}  // namespace krpartslist
