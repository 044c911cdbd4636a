// Conditions of condition commands: "a OR b", "a AND b" or one comparison,
// each comparison of two expressions, or of a variable's value text with a
// literal text ("W2=$M8").
#include <cstdlib>
#include <cstring>
#include <string>

#include "bxrstr.h"
#include "bxrvalues.h"
#include "geometry/bxrgeom.h"
#include "programs/bxrexpr.h"
#include "programs/prg_internal.h"

namespace {

enum { kNone = 0, kEq = 1, kNe = 2, kGt = 3, kGe = 4, kLt = 5, kLe = 6 };

char* piece(const char* text, size_t from, size_t to) {
  return bxr::new_text(text + from, to > from ? to - from : 0);
}

// Splits one comparison text into operator and operands; false when it has
// no operator (or all three marks), which makes it false.
bool split(const char* text, ConditionComp* c) {
  const char* g = std::strchr(text, '>');
  const char* l = std::strchr(text, '<');
  const char* e = std::strchr(text, '=');
  size_t n = std::strlen(text);
  auto at = [&](const char* p) { return static_cast<size_t>(p - text); };
  size_t lend = 0, rstart = 0;
  if (g && !l && !e) { c->op = kGt; lend = at(g); rstart = at(g) + 1; }
  else if (g && e && !l) { c->op = kGe; lend = at(g); rstart = at(e) + 1; }
  else if (l && g && !e) { c->op = kNe; lend = at(l); rstart = at(g) + 1; }
  else if (l && !g && !e) { c->op = kLt; lend = at(l); rstart = at(l) + 1; }
  else if (l && e && !g) { c->op = kLe; lend = at(l); rstart = at(e) + 1; }
  else if (e && !g && !l) { c->op = kEq; lend = at(e); rstart = at(e) + 1; }
  else return false;
  c->left = piece(text, 0, lend);
  c->right = piece(text, rstart, n);
  return c->left && c->right;
}

// Evaluates one comparison into its record; -1 true, 0 false.
int compare(bxrcurrentdata* cur, const char* text, ConditionComp* c) {
  c->text = bxr::new_text(text);
  if (!c->text || !split(text, c)) return c->result = 0;
  int cell = -1;
  if (c->right[0] == '$' && c->left[0] == 'W') {
    const char* end = nullptr;
    int id = bxr::strtol32(c->left + 1, &end);
    cell = bxrCurrentData_CellByID(cur, id);
  }
  if (cell >= 0) {
    const char* value = cur->cells[cell].entry.value;
    c->leftValue = -1.0;
    c->rightValue = value && std::strcmp(value, c->right + 1) == 0 ? -1.0 : 0.0;
  } else {
    c->leftValue = bxrgetcalc_value(c->left, cur);
    c->rightValue = bxrgetcalc_value(c->right, cur);
  }
  int order = bxrCompLen(c->leftValue, c->rightValue);
  bool r = false;
  switch (c->op) {
    case kEq: r = order == 0; break;
    case kGt: r = order > 0; break;
    case kGe: r = order >= 0; break;
    case kLt: r = order < 0; break;
    case kLe: r = order <= 0; break;
    case kNe: r = c->leftValue != c->rightValue; break;
    default: break;
  }
  return c->result = r ? -1 : 0;
}

}  // namespace

extern "C" int bxrConditionCmd(bxrcurrentdata* current, const char* text) {
  if (!current || !text) return 0;
  Conditions c;
  bxr_Conditions_ini(&c);
  c.source = bxr::new_text(text);
  if (!c.source) return 0;
  const char* joinerText = nullptr;
  size_t joinerLen = 0;
  if (const char* p = std::strstr(c.source, "OR")) {
    joinerText = p;
    joinerLen = 2;
    c.joiner = 1;
  } else if (const char* q = std::strstr(c.source, "AND")) {
    joinerText = q;
    joinerLen = 3;
    c.joiner = 2;
  }
  if (c.joiner == 0) {
    c.result = compare(current, c.source, &c.comp[2]);
  } else {
    std::string first(c.source, static_cast<size_t>(joinerText - c.source));
    std::string second(joinerText + joinerLen);
    int a = compare(current, first.c_str(), &c.comp[0]);
    int b = compare(current, second.c_str(), &c.comp[1]);
    c.result = c.joiner == 1 ? ((a || b) ? -1 : 0) : ((a && b) ? -1 : 0);
  }
  int result = c.result;
  bxr_Conditions_free(&c);
  return result;
}
