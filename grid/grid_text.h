// Text helpers of the grid: storing texts within the cell limit, reading the
// leading number that names colour, line-type and command entries, and
// handing texts out into caller buffers.
#pragma once

#include <cstddef>
#include <string>

#include "bxrgrid/bxrgrid_types.h"

// The text as a cell stores it: at most GRID_TEXT_MAX bytes, cut without
// splitting a double-byte character of the current code page. Null gives "".
std::string GridClampText(const char* text);

// The leading decimal integer of a text, read the way atoi reads it: blanks
// (space, tab, line breaks), an optional sign, digits; 0 when there are no
// digits; saturated at the int range. Null reads as 0.
int GridLeadingNumber(const char* text);

// Copies text into buf of size bytes: the buffer is cleared first, at most
// size - 1 bytes are copied without splitting a double-byte character.
// Returns the copied length; 0 for a null buffer or size <= 0.
int GridCopyOut(char* buf, int size, const char* text);

// Cell texts of numbers: "%d" and "%f" (six decimals).
std::string GridFormatInt(int value);
std::string GridFormatDouble(double value);
