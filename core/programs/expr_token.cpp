// Translation of expression texts between the names an author types and the
// stored form with variable tokens (W and the variable's ID), with the syntax
// check the editor runs on every expression, condition and limit.
#include <cstdio>
#include <cstring>
#include <string>

#include "bxrcontext.h"
#include "bxrexpr.h"
#include "bxrstr.h"

namespace {

bool is_letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool in(unsigned char c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }

// Characters after which a name starts.
const char kNameBreak[] = "()*+-/^<=>";
// Characters that end a name (besides the end of the text).
const char kNameEnd[] = ")*+-/<=>^";

const char* const kFunctionNames[] = {"DSIN", "DCOS", "DTAN", "ASIN", "ACOS", "ATAN", "SIN", "COS",
                                      "TAN",  "ASN",  "ACS",  "ATN",  "ABS",  "SQR",  "INT"};

bool is_function_name(const std::string& name) {
  if (name.size() < 4) return true;
  for (const char* f : kFunctionNames) {
    size_t n = std::strlen(f);
    if (name.size() < n) continue;
    bool same = true;
    for (size_t i = 0; i < n && same; ++i) {
      char c = name[i];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      same = c == f[i];
    }
    if (same) return true;
  }
  return false;
}

// Output of one half: at most limit bytes; a character that does not fit is
// dropped whole and the overflow remembered.
class HalfOut {
 public:
  explicit HalfOut(size_t limit) : limit_(limit) {}
  void put(const char* p, size_t n) {
    if (overflow_) return;
    if (text_.size() + n > limit_) {
      overflow_ = true;
      return;
    }
    text_.append(p, n);
  }
  void put(const std::string& s) { put(s.data(), s.size()); }
  size_t size() const { return text_.size(); }
  void cut(size_t at) {
    if (at <= text_.size()) text_.resize(at);
  }
  const std::string& text() const { return text_; }
  bool overflow() const { return overflow_; }

 private:
  std::string text_;
  size_t limit_;
  bool overflow_ = false;
};

int var_index_by_name(const bxrdata* data, const std::string& name) {
  if (!data->vars) return -1;
  for (int i = 0; i < data->varCount; ++i) {
    const char* n = data->vars[i].name;
    if (n && name == n) return i;
  }
  return -1;
}

// Checks and translates one half of a text into out. Returns the error bits.
int translate_half(const std::string& source, const bxrdata* data, HalfOut* out) {
  // Blanks go; double-byte characters stay whole.
  std::string s;
  for (const char* p = source.c_str(); *p;) {
    int n = bxr::char_len(p);
    if (!(n == 1 && *p == ' ')) s.append(p, static_cast<size_t>(n));
    p += n;
  }
  int error = 0;
  size_t name_start_in = 0;   // where the current name starts in s
  size_t name_start_out = 0;  // and in the output
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int len = bxr::char_len(s.c_str() + i);
    const unsigned char next = i + len < s.size() ? static_cast<unsigned char>(s[i + len]) : 0;
    bool ok = false;
    bool literal = false;  // the rest is a text literal, copied as it stands
    bool name_end = false;
    if (len == 2) {
      ok = next == 0;
    } else if (in(c, "*+-/^")) {
      ok = in(next, "(.?") || is_letter(next) || is_digit(next);
    } else if (c == '(') {
      ok = in(next, "(-.?") || is_letter(next) || is_digit(next);
    } else if (c == ')') {
      ok = next == 0 || in(next, ")*+-/<=>^");
    } else if (c == '.') {
      ok = next == 0 || in(next, ")*+-/<=>^") || is_digit(next);
    } else if (c == '<') {
      ok = in(next, "(+-.=>?") || is_letter(next) || is_digit(next);
    } else if (c == '>') {
      ok = in(next, "(+-.=?") || is_letter(next) || is_digit(next);
    } else if (c == '=') {
      ok = in(next, "(+-.?$") || is_letter(next) || is_digit(next);
    } else if (c == '?') {
      ok = next == 0 || is_letter(next);
    } else if (c == '$') {
      ok = true;
      literal = true;
    } else if (is_letter(c) || is_digit(c)) {
      if (next == 0 || in(next, kNameEnd)) {
        ok = true;
        name_end = true;
      } else if (is_letter(next) || is_digit(next)) {
        ok = true;
      } else if (is_digit(c) && next == '.') {
        ok = true;
      } else if (is_letter(c) && next == '(') {
        ok = is_function_name(s.substr(name_start_in, i + 1 - name_start_in));
      }
    } else {
      ok = next == 0;
    }
    if (!ok) {
      error = BXR_CALC_ERR_SYNTAX;
      out->put(s.substr(i));
      return error;
    }
    if (literal) {
      // A text literal ends the check at once with success.
      out->put(s.substr(i));
      return 0;
    }
    out->put(s.data() + i, static_cast<size_t>(len));
    if (name_end) {
      int v = var_index_by_name(data, s.substr(name_start_in, i + 1 - name_start_in));
      if (v >= 0 && !out->overflow()) {
        out->cut(name_start_out);
        char token[16];
        int n = std::snprintf(token, sizeof token, "W%d", data->vars[v].id);
        out->put(token, static_cast<size_t>(n));
      }
    }
    i += static_cast<size_t>(len);
    if (len == 1 && in(c, kNameBreak)) {
      name_start_in = i;
      name_start_out = out->size();
    }
    if (c == '=' && next == '$') {
      out->put(s.substr(i));
      return 0;
    }
  }
  int opens = 0;
  int closes = 0;
  for (char ch : s) {
    if (ch == '(') ++opens;
    if (ch == ')') ++closes;
  }
  if (opens != closes) error |= BXR_CALC_ERR_PAREN;
  return error;
}

// Copies at most size - 1 bytes of text into buffer without splitting a
// double-byte character and ends it; only the bytes of the result are
// written, so a caller's buffer that holds the result is never overrun even
// when it is smaller than size. Returns the length.
int copy_out(char* buffer, int size, const std::string& text) {
  size_t n = 0;
  const size_t limit = static_cast<size_t>(size) - 1;
  while (n < text.size()) {
    size_t len = static_cast<size_t>(bxr::char_len(text.c_str() + n));
    if (n + len > limit) break;
    n += len;
  }
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
  return static_cast<int>(n);
}

}  // namespace

namespace bxr {

int calc_str_change(const char* source, char* buffer, int size, const bxrdata* data) {
  if (!source || !data) return 0;
  std::string src(source);
  const char* joiner = nullptr;
  size_t at = src.find("OR");
  if (at != std::string::npos) {
    joiner = "OR";
  } else if ((at = src.find("AND")) != std::string::npos) {
    joiner = "AND";
  }
  const size_t half_limit = BXR_CALC_HALF_SIZE - 1;
  int error = 0;
  std::string result;
  if (joiner) {
    HalfOut left(half_limit), right(half_limit);
    error |= translate_half(src.substr(0, at), data, &left);
    error |= translate_half(src.substr(at + std::strlen(joiner)), data, &right);
    if (left.overflow() || right.overflow()) error |= BXR_CALC_ERR_MEMORY;
    result = left.text() + joiner + right.text();
  } else {
    HalfOut whole(half_limit);
    error |= translate_half(src, data, &whole);
    if (whole.overflow()) error |= BXR_CALC_ERR_MEMORY;
    result = whole.text();
  }
  if (buffer && size > 0) {
    if (result.size() >= static_cast<size_t>(size)) error |= BXR_CALC_ERR_MEMORY;
    copy_out(buffer, size, result);
  }
  return error;
}

int calc_str_translate(const char* text, char* buffer, int size, const bxrdata* data) {
  if (!buffer || size <= 0) return 0;
  if (!text) {
    buffer[0] = 0;
    return 0;
  }
  if (!data) {
    copy_out(buffer, size, text);
    return 0;
  }
  std::string out;
  const char* p = text;
  while (*p) {
    int len = bxr::char_len(p);
    if (len == 1 && *p == 'W' && p[1] >= '0' && p[1] <= '9') {
      int id = strtol32(p + 1, nullptr);
      int v = -1;
      for (int i = 0; data->vars && id >= 0 && i < data->varCount && v < 0; ++i)
        if (data->vars[i].id == id) v = i;
      if (v >= 0) {
        if (data->vars[v].name) out += data->vars[v].name;
        // As many characters are skipped as the ID has digits, so W007 for
        // ID 7 reads back as the name followed by 07.
        size_t skip = std::to_string(id).size();
        p += 1;
        for (size_t k = 0; k < skip && *p; ++k) ++p;
        continue;
      }
    }
    out.append(p, static_cast<size_t>(len));
    p += len;
  }
  return copy_out(buffer, size, out);
}

}  // namespace bxr

extern "C" {

int bxrCalcStrChange(const char* source, char* buffer, bxrdata* data) {
  try {
    return bxr::calc_str_change(source, buffer, BXR_CALC_STR_MAX, data);
  } catch (...) {
    return BXR_CALC_ERR_MEMORY;
  }
}

int bxrCalcStr_Translate(const char* text, char* buffer, bxrdata* data) {
  try {
    return bxr::calc_str_translate(text, buffer, BXR_CALC_TRANSLATE_MAX, data);
  } catch (...) {
    if (buffer) buffer[0] = 0;
    return 0;
  }
}

}  // extern "C"

extern "C" {

int bxrgCalcStrChange(const char* source, char* buffer) {
  bxrcurrentdb* db = bxrGetCurrentDB();
  return db ? bxrCalcStrChange(source, buffer, &db->data) : 0;
}

int bxrgCalcStr_Translate(const char* text, char* buffer) {
  bxrcurrentdb* db = bxrGetCurrentDB();
  return db ? bxrCalcStr_Translate(text, buffer, &db->data) : 0;
}

}  // extern "C"
