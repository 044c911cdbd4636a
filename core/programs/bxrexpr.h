// Expressions of the parts data: the stored form with variable tokens (the
// letter W and the variable's ID), its translation to and from the names an
// author types, and the evaluator that turns an expression into a number
// against the values of a current data.
#pragma once

#include <cstddef>

#include "bxrdata.h"
#include "bxrbase/expr.h"

extern "C" {
// ---- Expression text and variable tokens ------------------------------------
// Error bits of bxrCalcStrChange.
enum {
  BXR_CALC_ERR_PAREN = 2,   // the numbers of "(" and ")" differ
  BXR_CALC_ERR_MEMORY = 4,  // missing argument, or the translation did not fit
  BXR_CALC_ERR_SYNTAX = 8,  // a character that may not follow the one before it
};

}  // extern "C"

// Largest output of the exported translation functions, terminator included.
constexpr int BXR_CALC_HALF_SIZE = 1024;                          // one half
constexpr int BXR_CALC_STR_MAX = 2 * (BXR_CALC_HALF_SIZE - 1) + 3 + 1;  // "...AND..."
constexpr int BXR_CALC_TRANSLATE_MAX = 1024;

// The eight process-wide scratch registers UA, UB, UX, UY, UR, UCM, UK1, UK2.
// Get flag nonzero: the named register, or the name's leading number when it
// names none. Get flag 0: stores the value and returns 1.0 (0.0 for a name
// that is none of them). A null name returns 0.0.
double bxrCalcTempVars(int get, const char* name, double value);

namespace bxr {

// Sized forms of the translations: never write more than size bytes
// (terminator included); nothing is written for a null buffer or size <= 0.
int calc_str_change(const char* source, char* buffer, int size, const bxrdata* data);
int calc_str_translate(const char* text, char* buffer, int size, const bxrdata* data);

// strtol as the 32-bit runtime reads it: blanks, sign, decimal digits,
// saturating at the int32 limits; *end behind the digits (or at text when
// there are none).
int strtol32(const char* text, const char** end);

// Clears the scratch registers (tests).
void reset_scratch_for_test();

// The values of the eight scratch registers, in the order named above.
constexpr int kScratchCount = 8;
void scratch_values(double out[kScratchCount]);

}  // namespace bxr
