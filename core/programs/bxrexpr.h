// Expressions of the parts data: the stored form with variable tokens (the
// letter W and the variable's ID), its translation to and from the names an
// author types, and the evaluator that turns an expression into a number
// against the values of a current data.
#pragma once

#include <cstddef>

#include "bxrdata.h"

extern "C" {

// ---- Expression text and variable tokens ------------------------------------
// Error bits of bxrCalcStrChange.
enum {
  BXR_CALC_ERR_PAREN = 2,   // the numbers of "(" and ")" differ
  BXR_CALC_ERR_MEMORY = 4,  // missing argument, or the translation did not fit
  BXR_CALC_ERR_SYNTAX = 8,  // a character that may not follow the one before it
};

// Translates an author's text (names) into the stored form (W tokens) and
// checks its syntax. A condition is split once at "OR", else at "AND"; each
// half holds at most 1023 bytes, so the buffer receives at most
// BXR_CALC_STR_MAX bytes with the terminator. 0 when accepted, else error
// bits; null source or parts data return 0 and write nothing.
int bxrCalcStrChange(const char* source, char* buffer, bxrdata* data);
int bxrgCalcStrChange(const char* source, char* buffer);
// Translates a stored text back into names; writes at most
// BXR_CALC_TRANSLATE_MAX bytes with the terminator and returns the length.
int bxrCalcStr_Translate(const char* text, char* buffer, bxrdata* data);
int bxrgCalcStr_Translate(const char* text, char* buffer);

// ---- Evaluator ---------------------------------------------------------------
// The value of an expression against a current data (may be null). 0.0 for a
// null or empty text, on exhausted memory and for a non-finite result.
double bxrgetcalc_value(const char* expression, bxrcurrentdata* current);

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

}  // namespace bxr
