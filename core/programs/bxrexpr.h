// Expressions of the parts data: the stored form with variable tokens (the
// letter W and the variable's ID), its translation to and from the names an
// author types, and the evaluator that turns an expression into a number
// against the values of a current data.
#pragma once

#include <cstddef>

#include "bxrdata.h"
#include "bxrbase/expr.h"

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
