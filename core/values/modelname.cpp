// Model names from the family's template or from the parts name of the row.
#include <cstring>
#include <string>

#include "bxrcontext.h"
#include "bxrmodelname.h"
#include "bxrstr.h"
#include "bxrvalues.h"

namespace {

// "なし" (none) in code page 932: a value that disappears from model names.
const char kNashi[] = "\x82\xC8\x82\xB5";
// The refer list of a child part offers the entry "none"; choosing it must
// not print "none" in the model name either.
const char kNone[] = "none";

bool hidden(const char* v) { return std::strcmp(v, kNashi) == 0 || std::strcmp(v, kNone) == 0; }

bool name_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

int var_by_name(const bxrdata& d, const std::string& name) {
  for (int i = 0; i < d.varCount; ++i)
    if (d.vars[i].name && name == d.vars[i].name) return i;
  return -1;
}

void append_opt(std::string& out, const char* text) {
  if (text) out += text;
}

bool names_something(bxrcurrentdb* db, const std::string& n) {
  if (var_by_name(db->data, n) >= 0) return true;
  int count = bxrGetPrgVarCount(db);
  for (int i = 0; i < count; ++i) {
    const char* name = bxrGetPrgVarName(db, i);
    if (name && n == name) return true;
  }
  return false;
}

// Output of one token with name n.
void expand_token(bxrcurrentdb* db, const std::string& n, const char* exclude, std::string& out) {
  if (n.empty()) {
    out += '?';
    return;
  }
  const bxrdata& d = db->data;
  int v = var_by_name(d, n);
  if (v >= 0) {
    if (exclude && std::strstr(exclude, (n + ",").c_str())) {
      out += '?';
      out += n;
      return;
    }
    const char* value = bxrGetCurrentModelTitle(db, v);
    if (!value) {
      out += n;
      return;
    }
    if (hidden(value) || !bxrVarIsVisible(db, v)) return;
    std::string own = value;  // the other variable's lookup may not outlive it
    append_opt(out, bxrGetVarPrefix(db, v));
    out += own;
    append_opt(out, bxrGetVarSuffix(db, v));
    int w = var_by_name(d, own);
    if (w >= 0 && w != v) {
      const char* other = bxrGetCurrentModelTitle(db, w);
      if (other && !hidden(other)) {
        std::string text = other;
        append_opt(out, bxrGetVarPrefix(db, w));
        out += text;
        append_opt(out, bxrGetVarSuffix(db, w));
      }
    }
    return;
  }
  bxrcurrentdata* cur = &db->currentDraw->current;
  int n_prg = bxrGetPrgVarCount(db);
  for (int i = 0; i < n_prg; ++i) {
    const char* name = bxrGetPrgVarName(db, i);
    if (name && n == name) {
      const char* value = bxrCurrentData_PrgVarValue(cur, i);
      out += bxrIsStrNullSpace(value) ? n : std::string(value);
      return;
    }
  }
  out += '?';
  out += n;
}

// Cuts a text to 1199 bytes without splitting a double-byte character.
void cut(std::string& text) {
  if (text.size() < static_cast<size_t>(kBxrModelNameSize)) return;
  char work[kBxrModelNameSize];
  bxr_strncpy(work, text.c_str(), sizeof work);
  text = work;
}

// Byte index of the first occurrence of what in text, stepping over
// double-byte characters; npos when none.
size_t find_mb(const std::string& text, const std::string& what) {
  if (what.empty()) return std::string::npos;
  const char* s = text.c_str();
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, what.size(), what) == 0) return i;
    i += static_cast<size_t>(bxr::char_len(s + i));
  }
  return std::string::npos;
}

}  // namespace

int bxrModelNameExpand(bxrcurrentdb* db, const char* templ, const char* exclude, char* buffer,
                       int size) {
  if (!templ || !buffer || size <= 0 || !db || !db->currentDraw) return 0;
  if (db->data.varCount <= 0 || !db->data.vars) return 0;
  if (db->currentDraw->current.cellCount <= 0 || !db->currentDraw->current.cells) return 0;

  std::string out;
  const char* p = templ;
  while (*p && out.size() < static_cast<size_t>(kBxrModelNameSize)) {
    if (*p != '?') {
      int len = bxr::char_len(p);
      out.append(p, static_cast<size_t>(len));
      p += len;
      continue;
    }
    ++p;  // the token's "?"
    std::string run;
    if (*p == '?') run += *p++;
    while (name_char(*p)) run += *p++;
    // Names are written without a separator before the text that follows
    // ("M?Dx?L"), so the name is the longest start of the run that names a
    // variable or program variable; the rest of the run is text. A run that
    // names nothing is one unknown name.
    size_t len = run.size();
    while (len > 0 && !names_something(db, run.substr(0, len))) --len;
    if (len == 0) len = run.size();
    expand_token(db, run.substr(0, len), exclude, out);
    out += run.substr(len);
  }
  cut(out);
  return bxr_strncpy(buffer, out.c_str(), size);
}

int bxrModelNameGet(bxrcurrentdb* db, char* buffer, int size) {
  if (buffer && size > 0) std::memset(buffer, 0, static_cast<size_t>(size));
  if (!db || !buffer || size <= 0) return 0;
  const char* templ = db->data.modelTemplate;
  if (!bxrIsStrNullSpace(templ)) {
    bxrModelNameExpand(db, templ, "", buffer, size);
    return static_cast<int>(std::strlen(buffer));
  }
  if (!db->currentDraw) return 0;
  char rowName[900];
  bxr_strncpy(rowName, bxrgetPartsName(&db->data, db->currentDraw->partsRow), sizeof rowName);
  if (rowName[0] == 0) return 0;
  std::string text = rowName;
  for (int v = 0; v < db->data.varCount && db->data.vars; ++v) {
    const char* name = db->data.vars[v].name;
    if (!name || name[0] != '?') continue;
    size_t at = find_mb(text, name);
    if (at == std::string::npos) continue;
    const char* value = bxrGetCurrentModelTitle(db, v);
    text.replace(at, std::strlen(name), value ? value : "0");
    cut(text);
  }
  return bxr_strncpy(buffer, text.c_str(), size);
}

extern "C" {

int bxrGetPartsModelName(char* buffer, int size) {
  return bxrModelNameGet(bxrGetCurrentDB(), buffer, size);
}

int bxrGetPartsModelNameEx(const char* templ, const char* exclude, char* buffer, int size) {
  return bxrModelNameExpand(bxrGetCurrentDB(), templ, exclude, buffer, size);
}

}  // extern "C"
