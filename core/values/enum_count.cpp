// Counting the sizes and the drawing sections of a family: per view, per row
// and in total, with every looked-up section name reported and optionally
// collected.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bxrcode/bxrcode.h"
#include "bxrfacade.h"
#include "bxrcontext.h"
#include "bxrdata_internal.h"
#include "bxrenum.h"
#include "bxrstr.h"
#include "bxrvalues.h"
#include "geometry/bxrgeom.h"

namespace {

// Eight view slots: found, viewCount and every per-view loop run over views 0 to 7.
constexpr int kViews = 8;
// Size of each of the start and end marker buffers that bxrGetSectionNamePair fills.
constexpr int kMarkerSize = 1024;
// Nesting of the section walk over section-selecting variables.
constexpr int kMaxSectionNesting = 64;

// State that look_up and section_walk share while one file is counted. count_loaded sets row and
// view before each walk. found keeps growing per view across all rows. sectionVarMet is never
// cleared inside a file, so once any row has met a section-selecting variable, later rows and
// views skip the plain lookup.
struct Count {
  bxrcurrentdb* db;
  CatInfo* info;
  const char* path;
  BxrPartsCountInfo* count;
  BxrPartsReportProc report;
  int row;
  int view;
  int32_t found[kViews];
  bool sectionVarMet;  // a section-selecting variable was met in this file
};

// Only the upper end is saturated, e.g. 3000000000 becomes 2147483647.
int32_t clamp32(int64_t v) { return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v); }

// Frees the draw's current data, selects the row as current parts row and rebuilds the current
// data from it, so each view's walk starts from the row's own values.
void refill(bxrcurrentdb* db, int row) {
  bxrcurrentdata* cur = &db->currentDraw->current;
  bxrcurrentdata_free(cur);
  bxrCurrentPartsRow(&db->data, 0, row);
  bxrSetCurrentData(db, cur, row);
}

// Builds the section name of the row and view, collects it, looks it up and
// reports it.
void look_up(Count& c) {
  // The name is the start marker without its first and last byte, e.g. "[AB]" gives "AB". A marker
  // shorter than two bytes gives an empty name.
  char start[kMarkerSize], end[kMarkerSize];
  bxrGetSectionNamePair(c.db, nullptr, c.row, c.view, start, end);
  std::string name;
  size_t n = std::strlen(start);
  if (n >= 2) name.assign(start + 1, n - 2);
  // The collected copy is a zeroed kBxrSectionEntrySize buffer. The list keeps it when added, and
  // it is freed here when bxrlist_add refuses it.
  if (c.count->sections) {
    char* copy = static_cast<char*>(std::calloc(kBxrSectionEntrySize, 1));
    if (copy) {
      bxr_strncpy(copy, name.c_str(), kBxrSectionEntrySize);
      if (!bxrlist_add(c.count->sections, copy)) std::free(copy);
    }
  }
  // Only a positive position counts as found, and the report receives -1 for any other result.
  int pos = bxrsearchsection(c.path, name.c_str());
  if (pos > 0) ++c.found[c.view];
  if (c.report) c.report(reinterpret_cast<intptr_t>(c.info), const_cast<char*>(name.c_str()), pos > 0 ? pos : -1);
}

bool selects_section(const VarData& v) {
  return v.type == 2 && v.question.entries && v.question.entryCount > 0;
}

// Each entry of each later section-selecting variable is stored as answer, marked no-reset and
// looked up, then the walk recurses into the variables after it. With A (2 entries) and B (3
// entries) that gives 2 × (1 + 3) lookups under A plus 3 more when the top loop reaches B: 11 in
// all. Past depth 64 the recursion stops, but the loop still visits the remaining variables at
// that level.
void section_walk(Count& c, int after, int depth) {
  bxrcurrentdb* db = c.db;
  for (int k = after + 1; k < db->data.varCount; ++k) {
    const VarData& v = db->data.vars[k];
    if (!selects_section(v)) continue;
    c.sectionVarMet = true;
    for (int i = 0; i < v.question.entryCount; ++i) {
      // A null entry value is walked as an empty answer.
      const char* value = v.question.entries[i].value ? v.question.entries[i].value : "";
      const std::string text(value);
      bxrSetCurrentQData(db, k, c.row, text.c_str());
      bxrSetQDataNoResetStatus(db, k, 1);
      look_up(c);
      if (depth < kMaxSectionNesting) section_walk(c, k, depth + 1);
    }
  }
}

// Number of values variable k can take in the row, for the size product.
int64_t value_count(bxrcurrentdb* db, int k, int row) {
  // A variable with a calc function counts as one value. Types 1 and 2 count the row's custom
  // choices, else their entries, else 1. Type 0 counts custom choices, a stepped range or
  // limit-filtered entries. Any other type counts 1.
  const VarData& v = db->data.vars[k];
  const OriginalData* cell = db->data.rows[row].cells ? &db->data.rows[row].cells[k] : nullptr;
  const QuestionData& q = v.question;
  if (!bxrIsStrNullSpace(bxr::var_calc_func(db, k))) return 1;
  const int custom = cell && cell->custom ? cell->customCount : 0;
  if (v.type == 1 || v.type == 2) {
    if (custom > 0) return custom;
    if (q.entries && q.entryCount > 0) return q.entryCount;
    return 1;
  }
  if (v.type != 0) return 1;
  if (custom > 0) return custom;
  double minimum = 0.0, maximum = 0.0;
  bxrGetQuestionDataMinLimit(db, k, &minimum);
  bxrGetQuestionDataMaxLimit(db, k, &maximum);
  if (q.unitStepMode) {
    const double s = bxratof(q.stepText);
    // A stepped variable only multiplies the product when its step is positive and the model
    // template contains "?name".
    if (!(s > 0.0)) return 1;
    const std::string token = std::string("?") + (v.name ? v.name : "");
    if (!db->data.modelTemplate || !std::strstr(db->data.modelTemplate, token.c_str())) return 1;
    // Rounded step count plus one, e.g. min 10, max 20, step 2.5: 4 + 0.5 truncates to 4, giving 5
    // values.
    const double steps = (maximum - minimum) / s + 0.5;
    // This also rejects NaN.
    if (!(steps >= 0.0)) return 1;
    if (steps > static_cast<double>(INT32_MAX)) return INT32_MAX;
    return static_cast<int64_t>(steps) + 1;
  }
  if (q.entries && q.entryCount > 0 && q.entries[0].value) {
    // Both limits zero means no limit and every entry counts. Otherwise only entries inside the
    // limits count, with exclusivity taken into account. No passing entry still gives 1.
    const bool all = bxrIsequalofLen(minimum, 0.0) && bxrIsequalofLen(maximum, 0.0);
    const int minExcl = bxrQDataMinIsExclusive(db, k);
    const int maxExcl = bxrQDataMaxIsExclusive(db, k);
    int64_t n = 0;
    for (int i = 0; i < q.entryCount; ++i)
      if (all || bxrGetAddQuestionDataStatus(minimum, maximum, bxratof(q.entries[i].value),
                                             minExcl, maxExcl))
        ++n;
    return n > 0 ? n : 1;
  }
  return 1;
}

// Also numbers the visible variables' opShowIndex in order, with -1 for hidden ones. Each factor
// is at most about 2^31 and the product is clamped after every step, so the int64 multiplication
// cannot overflow.
int64_t size_product(bxrcurrentdb* db, int row) {
  int64_t product = 1;
  int show = 0;
  for (int k = 0; k < db->data.varCount; ++k) {
    db->data.vars[k].opShowIndex = -1;
    if (!bxrVarIsVisible(db, k)) continue;
    db->data.vars[k].opShowIndex = show++;
    product *= value_count(db, k, row);
    if (product > INT32_MAX) product = INT32_MAX;
  }
  return product;
}

// Unusable data reports one empty name with -1 and returns 0. Otherwise the count is zeroed and
// every row's flagged views are walked.
int count_loaded(bxrcurrentdb* db, CatInfo* info, const char* path, BxrPartsCountInfo* count,
                 BxrPartsReportProc report) {
  const bxrdata& d = db->data;
  if (!d.loaded || d.rowCount <= 0 || !d.rows || (d.varCount > 0 && !d.vars) ||
      !db->currentDraw) {
    if (report) report(reinterpret_cast<intptr_t>(info), const_cast<char*>(""), -1);
    return 0;
  }
  Count c{db, info, path, count, report, 0, 0, {}, false};
  for (int v = 0; v < kViews; ++v) count->viewCount[v] = 0;
  count->total = 0;
  for (int r = 0; r < d.rowCount; ++r) {
    c.row = r;
    // Clearing no-reset status per row keeps answers marked in earlier rows from carrying over.
    for (int k = 0; k < d.varCount; ++k) d.vars[k].question.noResetStatus = 0;
    int32_t rowBest = 0;
    for (int v = 0; v < kViews; ++v) {
      if (!bxrViewFlagOfRow(db, r, v)) continue;
      c.view = v;
      refill(db, r);
      const int32_t before = c.found[v];
      section_walk(c, -1, 0);
      // Without any section-selecting variable, one lookup uses the row's own current data.
      if (!c.sectionVarMet) look_up(c);
      int32_t rowValue;
      if (count->combine) {
        rowValue = clamp32(size_product(db, r));
        count->viewCount[v] = clamp32(int64_t{count->viewCount[v]} + rowValue);
      } else {
        // found is cumulative over rows, so it is assigned rather than added, and the row's share
        // is the gain during this view.
        count->viewCount[v] = c.found[v];
        rowValue = c.found[v] - before;
      }
      rowBest = std::max(rowBest, rowValue);
    }
    // A row adds only its best view, e.g. views yielding 3 and 5 add 5.
    count->total = clamp32(int64_t{count->total} + rowBest);
  }
  int64_t sum = 0;
  // Unlike total, this sums each view separately.
  for (int v = 0; v < kViews; ++v) sum += count->viewCount[v];
  return clamp32(sum);
}

// Carries the caller's arguments through the void* of with_temporary_context.
struct CountArgs {
  CatInfo* info;
  const char* path;
  BxrPartsCountInfo* count;
  BxrPartsReportProc report;
};

int count_file(bxrcurrentdb* db, void* arg) {
  const CountArgs& a = *static_cast<CountArgs*>(arg);
  return count_loaded(db, a.info, a.path, a.count, a.report);
}

}  // namespace

extern "C" int bxrGetPartsCount(CatInfo* info, const char* path, BxrPartsCountInfo* count,
                                BxrPartsReportProc report) {
  // A null count returns 0 and nothing is reported.
  if (!count) return 0;
  if (bxrIsStrNull(path)) {
    // Nothing is loaded: the current context is only reset.
    bxrcurrentdb* db = bxrGetCurrentDB();
    for (int v = 0; v < kViews; ++v) count->viewCount[v] = 0;
    count->total = 0;
    if (!db->data.loaded || db->data.rowCount <= 0 || !db->currentDraw) {
      if (report) report(reinterpret_cast<intptr_t>(info), const_cast<char*>(""), -1);
      return 0;
    }
    // Whatever happens on this path, the return value is 0.
    for (int k = 0; db->data.vars && k < db->data.varCount; ++k)
      db->data.vars[k].question.noResetStatus = 0;
    return 0;
  }
  CountArgs a{info, path, count, report};
  // A null info loads with catalogue ID 0.
  return bxr::with_temporary_context(path, info ? info->ID : 0, count_file, &a);
}

extern "C" int bxrgetdata_count(bxrcurrentdb* db) {
  if (!db || !db->data.loaded || db->data.rowCount <= 0) return 0;
  return db->data.rowCount;
}
