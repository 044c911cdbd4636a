// The one formatter for texts that are used as printf formats but come from
// outside the program (the language resource library, data files, replies).
// It expands only the conversions the caller supplies arguments for and
// prints everything else literally, so a text with more, fewer or other
// conversions than its caller expects can neither read stray arguments nor
// write past the output.
#pragma once

#include <cstdarg>
#include <cstddef>

// Argument kinds, one character per argument the caller passes, in order:
//   'd' int (also char and short after promotion), 'u' unsigned int,
//   'D' 64-bit integer, 'f' double, 's' const char* (null prints "(null)"),
//   'p' pointer.
// A conversion expands when its class matches the next argument kind:
//   d i c        -> 'd' or 'u'
//   u x X o      -> 'd' or 'u'
//   lld I64d ... -> 'D'
//   f e E g G a A -> 'f'
//   s            -> 's'
//   p            -> 'p'
// Any other conversion (%n, '*' widths, positional arguments, a mismatch, or
// one past the last argument) is copied literally. "%%" prints "%".
//
// Writes at most size - 1 bytes and a terminating zero; returns the length
// written. Nothing is written for a null output or size 0.
int kr_safe_vformat(char* out, size_t size, const char* format, const char* kinds, va_list args);
int kr_safe_format(char* out, size_t size, const char* format, const char* kinds, ...);

// The argument kinds that the conversions of a format ask for, in order
// ("%d of %s" gives "ds"; "%%" and unknown conversions give nothing). Used by
// tests to check resource strings against the kinds their callers pass.
// Returns false when the format holds a conversion the formatter never
// expands (such as %n or a '*' width).
bool kr_format_kinds(const char* format, char* kinds, size_t size);
