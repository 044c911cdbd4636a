// The expression evaluator. It works on the text itself: every pair of
// parentheses (with the function name before it) becomes a group, groups are
// replaced inside the groups around them by "TEMPDATA_<k>", and each group is
// then read as terms (cut at every "+" and "-") of factors (cut at "*", "/"
// and "^"). The rules are kept exactly as stored drawings expect them, also
// where they differ from ordinary arithmetic (1E-5*2 is 1 - 5*2).
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "bxrexpr.h"
#include "bxrstr.h"
#include "kr_port.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kMaxMarks = 4001;         // parenthesis marks collected
constexpr int kMaxCuts = 4001;          // "+" and "-" cuts of one group
constexpr int kMaxReplacements = 250;   // replacements of one group's text
constexpr double kDivTolerance = 1e-11;
const char kTemp[] = "TEMPDATA_";

// ---- Scratch registers -------------------------------------------------------

const char* const kScratchNames[8] = {"UA", "UB", "UX", "UY", "UR", "UCM", "UK1", "UK2"};
double g_scratch[8] = {};

int scratch_index(const char* name) {
  for (int i = 0; i < 8; ++i)
    if (std::strcmp(name, kScratchNames[i]) == 0) return i;
  return -1;
}

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The whole text is one decimal number.
bool whole_number(const char* text, double* value) {
  const char* end = text;
  double v = kr_parse_decimal(text, &end);
  if (end == text || *end != 0) return false;
  *value = v;
  return true;
}

// ---- Factor values -------------------------------------------------------------

class Evaluation {
 public:
  explicit Evaluation(bxrcurrentdata* current) : cur_(current) {}
  double run(const char* text);

 private:
  double factor(const std::string& f) const;
  double term(const std::string& t) const;
  double content(const std::string& group) const;
  double cell_value_by_id(int id) const;
  double named_value(const char* name) const;

  bxrcurrentdata* cur_;
  std::vector<double> results_;  // r[1..n]; r[0] unused
  int groups_ = 0;
};

double Evaluation::cell_value_by_id(int id) const {
  if (!cur_->cells) return 1.0;
  for (int i = 0; i < cur_->cellCount; ++i)
    if (cur_->cells[i].varID == id) return bxratof(cur_->cells[i].entry.value);
  return 1.0;
}

double Evaluation::named_value(const char* name) const {
  int s = scratch_index(name);
  if (s >= 0) return g_scratch[s];
  if (cur_->cells) {
    for (int i = 0; i < cur_->cellCount; ++i) {
      const char* n = cur_->cells[i].name;
      if (n && std::strcmp(n, name) == 0) return bxratof(cur_->cells[i].entry.value);
    }
  }
  if (cur_->prgVars) {
    for (int i = 0; i < cur_->prgVarCount; ++i) {
      const char* n = cur_->prgVars[i].name;
      if (n && std::strcmp(n, name) == 0) return bxratof(cur_->prgVars[i].value);
    }
  }
  return bxratof(name);
}

double Evaluation::factor(const std::string& f) const {
  if (f.empty()) return 0.0;
  const char* text = f.c_str();
  double v = 0.0;
  if (whole_number(text, &v)) return v;
  if (f == "PI" || f == "P") return kPi;
  if (text[0] == 'T') {
    size_t at = f.find(kTemp);
    if (at != std::string::npos) {
      int m = bxr::strtol32(text + at + sizeof kTemp - 1, nullptr);
      return m >= 1 && m < groups_ ? results_[m] : 0.0;
    }
  }
  if (text[0] == 'W') {
    if (text[1] == 'W') return 1.0;
    int id = bxr::strtol32(text + 1, nullptr);
    if (id < 0 || !cur_) return 0.0;
    return cell_value_by_id(id);
  }
  if (!cur_) return bxratof(text);
  return named_value(text);
}

// Factors of one term, applied from the left; "^" binds tighter than "*" and
// "/" by undoing the last multiplication or division and redoing it with the
// power.
double Evaluation::term(const std::string& t) const {
  size_t start = 0;
  size_t at = t.find_first_of("*/^");
  std::string first = t.substr(0, at);
  double c = factor(first);
  double before = c;      // value of the factor just before the operator
  char last_op = 0;       // operator before the current one
  char muldiv = 0;        // last "*" or "/" applied in this term
  double power = 0.0;     // result of the previous power
  while (at != std::string::npos) {
    char op = t[at];
    start = at + 1;
    at = t.find_first_of("*/^", start);
    double l = factor(t.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (op == '*') {
      c *= l;
      muldiv = '*';
    } else if (op == '/') {
      if (std::fabs(l) > kDivTolerance) c /= l;
      muldiv = '/';
    } else if (c != 0.0) {
      double p = last_op == '^' ? power : before;
      if (muldiv == '*') {
        if (std::fabs(p) > kDivTolerance) c /= p;
      } else if (muldiv == '/') {
        c *= p;
      }
      p = std::pow(p, l);
      if (muldiv == '*') {
        c *= p;
      } else if (muldiv == '/') {
        if (std::fabs(p) > kDivTolerance) c /= p;
      } else {
        c = p;
      }
      power = p;
    }
    last_op = op;
    before = l;
  }
  return c;
}

// The value of a group's content: its terms added and subtracted in order.
double Evaluation::content(const std::string& group) const {
  size_t open = group.find('(');
  size_t close = group.find(')');
  std::string body;
  if (open != std::string::npos && close != std::string::npos && close > open)
    body = group.substr(open + 1, close - open - 1);
  if (body.empty() && group.find_first_of("+-") == std::string::npos) body = group;
  size_t at = body.find_first_of("+-");
  double r = term(body.substr(0, at));
  int cuts = 0;
  while (at != std::string::npos) {
    char sign = body[at];
    size_t start = at + 1;
    ++cuts;
    at = cuts < kMaxCuts ? body.find_first_of("+-", start) : std::string::npos;
    double v = term(body.substr(start, at == std::string::npos ? std::string::npos : at - start));
    r = sign == '+' ? r + v : r - v;
  }
  return r;
}

struct Function {
  const char* name;  // with its "("
  double (*apply)(double);
};

const Function kFunctions[] = {
    {"DSIN(", [](double r) { return std::sin(r * kPi / 180.0); }},
    {"DCOS(", [](double r) { return std::cos(r * kPi / 180.0); }},
    {"DTAN(", [](double r) { return std::tan(r * kPi / 180.0); }},
    {"ASIN(", [](double r) { return std::asin(r) * 180.0 / kPi; }},
    {"ACOS(", [](double r) { return std::acos(r) * 180.0 / kPi; }},
    {"ATAN(", [](double r) { return std::atan(r) * 180.0 / kPi; }},
    {"SIN(", [](double r) { return std::sin(r); }},
    {"COS(", [](double r) { return std::cos(r); }},
    {"TAN(", [](double r) { return std::tan(r); }},
    {"ASN(", [](double r) { return std::asin(r); }},
    {"ACS(", [](double r) { return std::acos(r); }},
    {"ATN(", [](double r) { return std::atan(r); }},
    {"ABS(", [](double r) { return std::fabs(r); }},
    {"SQR(", [](double r) { return std::sqrt(std::fabs(r)); }},
    {"INT(", [](double r) { return std::trunc(r); }},
};

double apply_function(const std::string& group, double r) {
  // Every name ends with a letter and "(": a group without that pair names
  // no function (most groups, and every expression without parentheses).
  bool named = false;
  for (size_t at = group.find('('); !named && at != std::string::npos; at = group.find('(', at + 1))
    named = at > 0 && is_letter(group[at - 1]);
  if (!named) return r;
  std::string upper = group;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const Function& f : kFunctions)
    if (upper.find(f.name) != std::string::npos) return f.apply(r);
  return r;
}

// Parenthesis pairs in the order of their closing marks: (open, close)
// byte positions. Marks are collected only when the text holds both kinds.
std::vector<std::pair<size_t, size_t>> pairs_of(const std::string& text) {
  std::vector<std::pair<size_t, size_t>> pairs;
  if (text.find('(') == std::string::npos || text.find(')') == std::string::npos) return pairs;
  std::vector<size_t> open;  // unpaired "(" marks
  int marks = 0;
  for (size_t i = text.find_first_of("()"); i != std::string::npos && marks < kMaxMarks;
       i = text.find_first_of("()", i + 1), ++marks) {
    if (text[i] == '(') {
      open.push_back(i);
    } else if (!open.empty()) {
      pairs.emplace_back(open.back(), i);
      open.pop_back();
    }
  }
  return pairs;
}

// Replaces every occurrence of what inside text that stands as a whole group:
// one not preceded by a letter, so that the text of SIN(...) is not taken out
// of ASIN(...) nor (...) out of SIN(...). Counts the replacements; false when
// the limit would be passed.
bool replace_group(std::string& text, const std::string& what, const std::string& with,
                   int* count) {
  size_t at = 0;
  while ((at = text.find(what, at)) != std::string::npos) {
    if (at > 0 && is_letter(text[at - 1])) {
      ++at;
      continue;
    }
    if (*count >= kMaxReplacements) return false;
    ++*count;
    text.replace(at, what.size(), with);
    at += with.size();
  }
  return true;
}

double Evaluation::run(const char* text) {
  // Without parentheses the whole text is the only group, and it names no
  // function: its content is the value (most operands of a drawing program).
  if (!std::strpbrk(text, "()")) {
    groups_ = 1;
    std::string whole;
    whole.reserve(std::strlen(text) + 2);
    whole.append(1, '(').append(text).append(1, ')');
    return content(whole);
  }
  const std::string expr(text);
  std::vector<std::string> groups;
  for (const auto& [open, close] : pairs_of(expr)) {
    size_t start = open;
    while (start > 0 && is_letter(expr[start - 1])) --start;
    groups.push_back(expr.substr(start, close - start + 1));
  }
  groups.push_back("(" + expr + ")");
  // Every text once, in order of first appearance.
  std::vector<std::string> unique;
  unique.reserve(groups.size());
  for (auto& g : groups) {
    bool seen = false;
    for (const auto& u : unique)
      if (u == g) {
        seen = true;
        break;
      }
    if (!seen) unique.push_back(std::move(g));
  }
  groups_ = static_cast<int>(unique.size());
  // Each group is replaced inside the later ones; past the replacement limit
  // the groups are evaluated as they stand.
  bool go_on = true;
  for (int k = 0; go_on && k + 1 < groups_; ++k) {
    const std::string name = kTemp + std::to_string(k + 1);
    const std::string what = unique[k];
    int count = 0;
    for (int j = k + 1; go_on && j < groups_; ++j)
      go_on = replace_group(unique[j], what, name, &count);
  }
  results_.assign(static_cast<size_t>(groups_) + 1, 0.0);
  for (int k = 1; k <= groups_; ++k) {
    const std::string& g = unique[k - 1];
    results_[k] = apply_function(g, content(g));
  }
  return results_[groups_];
}

}  // namespace

namespace bxr {

int strtol32(const char* text, const char** end) {
  if (end) *end = text;
  if (!text) return 0;
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  if (*p < '0' || *p > '9') return 0;
  long long v = 0;
  for (; *p >= '0' && *p <= '9'; ++p)
    if (v <= 2147483648LL) v = v * 10 + (*p - '0');
  if (end) *end = p;
  if (negative) return v >= 2147483648LL ? INT32_MIN : static_cast<int>(-v);
  return v > 2147483647LL ? INT32_MAX : static_cast<int>(v);
}

void reset_scratch_for_test() {
  for (double& v : g_scratch) v = 0.0;
}

void scratch_values(double out[kScratchCount]) {
  static_assert(kScratchCount == sizeof g_scratch / sizeof g_scratch[0]);
  for (int i = 0; i < kScratchCount; ++i) out[i] = g_scratch[i];
}

}  // namespace bxr

double bxrCalcTempVars(int get, const char* name, double value) {
  if (!name) return 0.0;
  int s = scratch_index(name);
  if (get) return s >= 0 ? g_scratch[s] : bxratof(name);
  if (s < 0) return 0.0;
  g_scratch[s] = value;
  return 1.0;
}

extern "C" double bxrgetcalc_value(const char* expression, bxrcurrentdata* current) {
  if (!expression || !*expression) return 0.0;
  double v = 0.0;
  if (!whole_number(expression, &v)) {
    try {
      Evaluation e(current);
      v = e.run(expression);
    } catch (...) {
      return 0.0;  // exhausted memory
    }
  }
  return std::isfinite(v) ? v : 0.0;
}
