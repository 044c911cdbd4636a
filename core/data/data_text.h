// Field scanning of the parts data texts. Separators inside double-byte
// characters (current code page) never split a field.
#pragma once

#include <string>

#include "bxrbase/data_grammar.h"

namespace bxrtext {

// First byte c outside double-byte characters; null when none.
const char* find_char(const char* text, char c);
int count_char(const char* text, char c);
// Field n (1-based) of the text split at sep; empty beyond the last.
std::string field(const char* text, char sep, int n);
// A new text (bxr_free) holding s.
char* new_text(const std::string& s);

// Walks the fields of a text one after the other.
class FieldCursor {
 public:
  FieldCursor(const char* text, char sep) : p_(text), sep_(sep) {}
  // The next field; false (and an empty field) past the last one.
  bool next(std::string* out);

 private:
  const char* p_;
  char sep_;
};

}  // namespace bxrtext
