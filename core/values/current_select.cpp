// Filling a current data for a parts row: the value of every variable from
// the row, the answers, a parts ID, the question data and the expressions.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "bxrdata_internal.h"
#include "geometry/bxrgeom.h"
#include "bxrpartsid.h"
#include "bxrstr.h"
#include "bxrvalues.h"
#include "kr_port.h"
#include "programs/bxrexpr.h"

namespace {

using Choice = std::optional<std::string>;

// Starting distance for the nearest-value search. When every custom value is at least this far
// away, the first custom value is chosen.
constexpr double kFarAway = 20000000.0;

// A missing text becomes an empty string.
std::string text_of(const char* t) { return t ? t : ""; }

using bxr::same_text;

// What the value choice of one variable works with.
struct Selection {
  bxrcurrentdb* db;
  int var;
  const VarData& v;
  const OriginalData& cell;  // the row's cell
  double min;
  double max;
  // The text the choice starts from: the row's value, the stored answer or the cell's value, as
  // chosen in the second pass of bxrSetCurrentData.
  std::string base;
};

bool has_custom(const OriginalData& cell) { return cell.custom && cell.customCount > 0; }

// Equal limits mean no range, so nothing is clamped. *below is written only when true is returned.
// Example: min 10, max 50, value 5 gives true with below set.
bool out_of_range(const Selection& s, double value, bool* below) {
  if (bxrIsequalofLen(s.max, s.min)) return false;
  if (bxrCompLen(value, s.min) < 0) {
    *below = true;
    return true;
  }
  if (bxrCompLen(value, s.max) > 0) {
    *below = false;
    return true;
  }
  return false;
}

// The decimals of the "%0.<d>f" format that bxrSetUnitWidth builds from a
// unit or step text (0 without one); kNoFormat when the text has too many
// decimals to print, which leaves the printed value empty.
constexpr int kNoFormat = -1;
int decimals_of(const char* sample) {
  const int d = bxrGetFractionWidth(sample);
  return d > 340 ? kNoFormat : d;
}

// Prints a number with "%0.<d>f" ("" without a format).
std::string print_unit(int decimals, double value) {
  if (decimals == kNoFormat) return "";
  char out[1024];
  int n = kr_format_fixed(out, sizeof out, value, decimals);
  // A negative result from the formatter gives an empty value, which choose treats as no choice.
  if (n < 0) return "";
  return out;
}

// Choice variables: the row's custom choices.
Choice custom_choice(const Selection& s) {
  // With an empty base the first custom choice is taken. A base that matches a custom choice keeps
  // it. Otherwise mode bit 1 keeps the base as typed, and without that bit the first choice is
  // taken.
  if (!has_custom(s.cell)) return std::nullopt;
  const OriginalData& c = s.cell;
  if (s.base.empty()) return text_of(c.custom[0].value);
  for (int i = 0; i < c.customCount; ++i)
    if (same_text(c.custom[i].value, s.base.c_str())) return text_of(c.custom[i].value);
  return (s.v.mode & 1) ? s.base : text_of(c.custom[0].value);
}

// Numeric variables: the nearest of the row's custom values.
Choice custom_number_choice(const Selection& s) {
  if (!has_custom(s.cell)) return std::nullopt;
  const OriginalData& c = s.cell;
  const std::string first = text_of(c.custom[0].value);
  double value = bxratof(s.base.empty() ? first.c_str() : s.base.c_str());
  if (s.v.mode & 1) {
    bool below = false;
    if (out_of_range(s, value, &below))
      return below ? first : text_of(c.custom[c.customCount - 1].value);
    return s.base.empty() ? first : s.base;
  }
  for (int i = 0; i < c.customCount; ++i)
    if (bxrIsequalofLen(value, bxratof(c.custom[i].value))) return text_of(c.custom[i].value);
  int chosen = 0;
  double distance = kFarAway;
  for (int i = 0; i < c.customCount; ++i) {
    double d = std::fabs(value - bxratof(c.custom[i].value));
    if (d < distance) {
      distance = d;
      chosen = i;
    }
  }
  return text_of(c.custom[chosen].value);
}

// Numeric variables: the limits, the step and the question values.
Choice question_number_choice(const Selection& s) {
  const QuestionData& q = s.v.question;
  // With the unit-step mode on the counted entries hold no values.
  const bool hasEntries = q.entries && q.entryCount > 0 && q.entries[0].value;
  int format = kNoFormat;
  double unit = 0.0;
  if (!bxrIsStrNullSpace(s.v.unitFormat)) {
    format = decimals_of(s.v.unitFormat);
    unit = bxratof(s.v.unitFormat);
  }
  // An exclusive limit moves inward by one unit value. Example: unit "0.5" with an exclusive
  // minimum of 0 clamps a low value to 0.5.
  const double low = bxrQDataMinIsExclusive(s.db, s.var) ? unit : 0.0;
  const double high = bxrQDataMaxIsExclusive(s.db, s.var) ? unit : 0.0;
  double value;
  if (!s.base.empty())
    value = bxratof(s.base.c_str());
  else if (hasEntries)
    value = bxratof(q.entries[0].value);
  else
    value = s.min + low;
  bool below = false;
  const bool clamped = out_of_range(s, value, &below);
  if (clamped) value = below ? s.min + low : s.max - high;

  // An unclamped base is returned as typed. Otherwise the value is printed with the unit's
  // decimals, else those of the step text, the first entry or "0".
  if (s.v.mode & 1) {
    if (!clamped && !s.base.empty()) return s.base;
    if (format == kNoFormat)
      format = decimals_of(q.unitStepMode ? q.stepText : hasEntries ? q.entries[0].value : "0");
    return print_unit(format, value);
  }
  if (q.unitStepMode) {
    if (format == kNoFormat) format = decimals_of(q.stepText);
    return print_unit(format, value);
  }
  // An entry equal to the value wins. Otherwise the first entry, in list order, that is greater
  // than the value is taken. With neither, there is no choice and choose falls back to
  // default_value.
  for (int i = 0; hasEntries && i < q.entryCount; ++i)
    if (q.entries[i].value && bxrIsequalofLen(value, bxratof(q.entries[i].value)))
      return text_of(q.entries[i].value);
  for (int i = 0; hasEntries && i < q.entryCount; ++i)
    if (q.entries[i].value && bxrCompLen(bxratof(q.entries[i].value), value) > 0)
      return text_of(q.entries[i].value);
  return std::nullopt;
}

// The fallback order is the first custom choice, then the first question entry, then the row's own
// value.
Choice default_value(const Selection& s) {
  if (has_custom(s.cell)) return text_of(s.cell.custom[0].value);
  const QuestionData& q = s.v.question;
  if (q.entries && q.entryCount > 0 && q.entries[0].value) return text_of(q.entries[0].value);
  if (s.cell.value.value) return std::string(s.cell.value.value);
  return std::nullopt;
}

// Types 1 and 2 are text choices and the rest are numeric. An empty text counts as no choice at
// every step.
Choice choose(const Selection& s) {
  Choice c;
  if (s.v.type == 1 || s.v.type == 2) {
    c = custom_choice(s);
    if (!c || c->empty()) {
      const char* q = bxrSearchQuestionData(&s.db->data, s.var, s.base.c_str());
      c = q ? Choice(q) : std::nullopt;
    }
  } else {
    c = custom_number_choice(s);
    if (!c || c->empty()) c = question_number_choice(s);
  }
  if (!c || c->empty()) c = default_value(s);
  return c;
}

// Uses the same order as default_value, and falls back to empty texts, so every cell starts with a
// full entry before set_value compares it.
void init_entry(QuestionEntry* e, const OriginalData& cell, const QuestionData& q) {
  if (has_custom(cell)) {
    bxrQuestionEntry_Copy(e, &cell.custom[0]);
  } else if (q.entries && q.entryCount > 0 && q.entries[0].value) {
    bxrQuestionEntry_Copy(e, &q.entries[0]);
  } else if (cell.value.value) {
    bxrQuestionEntry_Copy(e, &cell.value);
  } else {
    e->rawText = bxrsetstr(nullptr, "");
    e->value = bxrsetstr(nullptr, "");
    e->modelTitle = bxrsetstr(nullptr, "");
    e->description = bxrsetstr(nullptr, "");
  }
}

// Refer links are followed only while depth < kMaxReferDepth, which stops link cycles. A negative
// s gives 0. A negative w falls back to this variable's own calc function in cur.
double eval_calc(bxrcurrentdb* db, bxrcurrentdata* cur, int var, int row, int depth) {
  if (!db || !cur || !bxrCheckDataVarList(&db->data, var)) return 0.0;
  const VarData& v = db->data.vars[var];
  bxrcurrentdb* child = nullptr;
  int w = -1;
  int s = -1;
  if (v.referStatus == 1 && depth < bxr::kMaxReferDepth &&
      bxrResolveReferLink(db, var, row, &child, &w, &s)) {
    if (s < 0) return 0.0;
    if (w >= 0) return eval_calc(child, bxr::current_data(child), w, s, depth + 1);
  }
  return bxrgetcalc_value(v.calcFunc, cur);
}

}  // namespace

double bxrEvalVarCalcFunc(bxrcurrentdb* db, int var, int row) {
  return eval_calc(db, bxr::current_data(db), var, row, 0);
}

// The row is clamped to [0, rowCount - 1]: row 7 of 5 rows becomes 4. With no rows, row 0 fails
// the bounds check and null is returned.
extern "C" bxrcurrentdata* bxrSetCurrentData(bxrcurrentdb* db, bxrcurrentdata* cur, int row) {
  if (!db || !cur) return nullptr;
  bxrdata& d = db->data;
  if (!d.rows || (d.varCount > 0 && !d.vars)) return nullptr;
  if (row >= d.rowCount) row = d.rowCount - 1;
  if (row < 0) row = 0;
  if (row >= d.rowCount || !d.rows[row].cells) return nullptr;
  const int n = d.varCount > 0 ? d.varCount : 0;
  // Allocates one extra zeroed cell, so zero variables still give a block that is not null.
  auto* cells = static_cast<CurrentDataCell*>(std::calloc(static_cast<size_t>(n) + 1, sizeof(CurrentDataCell)));
  if (!cells) return nullptr;
  cur->cells = cells;
  cur->cellCount = n;
  const OriginalData* rowCells = d.rows[row].cells;

  // First pass: the row's value, the answer, a value from the parts ID.
  for (int i = 0; i < n; ++i) {
    VarData& v = d.vars[i];
    CurrentDataCell& c = cells[i];
    c.show = 0;
    c.varID = v.id;
    c.name = v.name;
    // The name and calc function point at the data's texts; they are not copied.
    c.calcFunc = const_cast<char*>(bxr::var_calc_func(db, i));
    // The entry is filled before set_value, so its held-entry comparison sees complete texts.
    init_entry(&c.entry, rowCells[i], v.question);
    bxr::set_value(db, cur, i, rowCells[i].value.value, nullptr);
    // With either mode bit 1 or 2 set, a stored answer overrides the row's value.
    if ((v.mode & 3) && !bxrIsStrNull(v.question.current.value))
      bxr::set_value(db, cur, i, v.question.current.value, nullptr);
    char handed[1024];
    // A value handed over by the parts ID wins over both. Its variable is also marked no-reset,
    // and the second pass reads the no-reset status when it picks the base.
    if (bxrPartsIDAnalysis_GetVarValueByVarID(v.id, handed, sizeof handed) > 0) {
      bxrSetQDataNoResetStatus(db, i, 1);
      bxr::set_value(db, cur, i, handed, nullptr);
    }
  }

  // Second pass in index order: an expression sees the final values of the
  // variables before it and the first-pass values of those after it.
  for (int i = 0; i < n; ++i) {
    VarData& v = d.vars[i];
    // A variable with a calc function takes the evaluated number and skips the value choice.
    if (!bxrIsStrNull(cells[i].calcFunc)) {
      char printed[512];
      kr_format_fixed16(printed, sizeof printed, eval_calc(db, cur, i, row, 0));
      bxr::set_value(db, cur, i, printed, nullptr);
      continue;
    }
    // The cached limits are the defaults until the limit getters give their own.
    Selection s{db, i, v, rowCells[i], v.question.cachedMin, v.question.cachedMax, {}};
    bxrGetQuestionDataMaxLimit(db, i, &s.max);
    bxrGetQuestionDataMinLimit(db, i, &s.min);
    const char* answer = v.question.current.value;
    if (v.question.noResetStatus == 0)
      s.base = text_of(rowCells[i].value.value);
    else if (bxrIsStrNull(answer))
      s.base = !bxrIsStrNull(cells[i].entry.value) ? cells[i].entry.value
                                                   : text_of(rowCells[i].value.value);
    else
      s.base = answer;
    Choice result = choose(s);
    // The chosen value is stored as the answer. Any current answer is then applied to the cell
    // again.
    if (result) bxr::set_current_qdata(db, cur, i, row, result->c_str());
    if (v.question.current.value) bxr::set_value(db, cur, i, v.question.current.value, nullptr);
  }
  return cur;
}
