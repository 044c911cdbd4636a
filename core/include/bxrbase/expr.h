// Expression evaluation.
#pragma once

struct bxrcurrentdata;
struct bxrdata;

// Error bits of bxrCalcStrChange.
enum {
  BXR_CALC_ERR_PAREN = 2,   // the numbers of "(" and ")" differ
  BXR_CALC_ERR_MEMORY = 4,  // missing argument, or the translation did not fit
  BXR_CALC_ERR_SYNTAX = 8,  // a character that may not follow the one before it
};

// Largest output of the translation functions, terminator included.
constexpr int BXR_CALC_HALF_SIZE = 1024;                          // one half
constexpr int BXR_CALC_STR_MAX = 2 * (BXR_CALC_HALF_SIZE - 1) + 3 + 1;  // "...AND..."
constexpr int BXR_CALC_TRANSLATE_MAX = 1024;

extern "C" {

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
