// The walk over every size of a family: for every parts row in its first
// view, every combination of the values its visible variables can take,
// each reported as one parts-ID line with model name and option text.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bxrcontext.h"
#include "bxrdata_internal.h"
#include "bxrdrawing.h"
#include "bxrenum.h"
#include "bxrmodelname.h"
#include "bxrsettings.h"
#include "bxrstr.h"
#include "bxrvalues.h"
#include "geometry/bxrgeom.h"
#include "programs/bxrprg.h"

namespace {

// Draw ID used both for the temporary context and for the draw data created during the walk.
constexpr uint64_t kEnumDrawID = 1000;
// Nesting of the walk is bounded: deeper variables are still visited but no
// longer nested (a family never comes near this).
constexpr int kMaxNesting = 256;
// A stepped numeric variable gives at most this many values.
constexpr int kMaxStepValues = 100000;
// Each VARn value in the parts-ID line is cut to fit a 300-byte buffer.
constexpr int kMaxVarValueBytes = 299;

// The greatest depth reported so far in the current walk; process-wide.
int g_depth = 0;

// Per-row walk state. showCounter hands out opShowIndex values in visiting order and keeps
// counting when variables are revisited.
struct Walk {
  bxrcurrentdb* db;
  BxrPartsEnumInfo* e;
  BxrPartsReportProc report;
  int catid;
  int combine;
  int row;
  int view;
  int showCounter;
};

bxrcurrentdata* cur_of(bxrcurrentdb* db) {
  return db->currentDraw ? &db->currentDraw->current : nullptr;
}

const char* cell_value(bxrcurrentdb* db, int var) {
  bxrcurrentdata* cur = cur_of(db);
  // Missing draw data, cells or an out-of-range index give "".
  if (!cur || !cur->cells || var < 0 || var >= cur->cellCount) return "";
  const char* v = cur->cells[var].entry.value;
  return v ? v : "";
}

// Appends a text to a buffer of kBxrEnumTextSize bytes when it fits whole.
bool append_fitting(char* buffer, const std::string& text) {
  size_t len = std::strlen(buffer);
  // All or nothing: the text is copied only when it and the terminator fit in the bytes left.
  if (len + text.size() >= static_cast<size_t>(kBxrEnumTextSize)) return false;
  std::memcpy(buffer + len, text.c_str(), text.size() + 1);
  return true;
}

std::string print(const char* format, double value) {
  char out[400];
  // Longer output is truncated to 399 bytes, and an encoding error gives an empty string.
  int n = std::snprintf(out, sizeof out, format, value);
  return n < 0 ? std::string() : std::string(out);
}

std::string format_of(const char* sample) {
  // Samples with a fraction width over 340 print as whole numbers. Otherwise bxrSetUnitWidth
  // builds the format from the sample.
  if (bxrGetFractionWidth(sample) > 340) return "%0.0f";
  char format[32];
  bxrSetUnitWidth(format, sample);
  return format;
}

// The values the walk gives variable k in the current row. *varied is false
// when the variable keeps its value; *callback then tells whether the value
// callback still receives the default value.
std::vector<std::string> values_of(Walk& w, int k, bool* varied, bool* callback) {
  bxrcurrentdb* db = w.db;
  const VarData& v = db->data.vars[k];
  const OriginalData* cell = db->data.rows[w.row].cells ? &db->data.rows[w.row].cells[k] : nullptr;
  const QuestionData& q = v.question;
  std::vector<std::string> out;
  *varied = false;
  *callback = false;
  // A calculated variable is fixed and gets no callback.
  if (!bxrIsStrNullSpace(bxr::var_calc_func(db, k))) return out;
  const bool hasCustom = cell && cell->custom && cell->customCount > 0;
  const bool hasEntries = q.entries && q.entryCount > 0 && q.entries[0].value;
  if (v.type == 1 || v.type == 2) {
    if (hasCustom) {
      for (int i = 0; i < cell->customCount; ++i)
        out.emplace_back(cell->custom[i].value ? cell->custom[i].value : "");
    } else if (hasEntries) {
      for (int i = 0; i < q.entryCount; ++i)
        out.emplace_back(q.entries[i].value ? q.entries[i].value : "");
    } else {
      *callback = true;
      return out;
    }
    *varied = true;
    return out;
  }
  if (v.type != 0) return out;
  if (hasCustom) {
    for (int i = 0; i < cell->customCount; ++i)
      out.emplace_back(cell->custom[i].value ? cell->custom[i].value : "");
    *varied = true;
    return out;
  }
  double minimum = 0.0, maximum = 0.0;
  bxrGetQuestionDataMinLimit(db, k, &minimum);
  bxrGetQuestionDataMaxLimit(db, k, &maximum);
  const bool minExcl = bxrQDataMinIsExclusive(db, k) != 0;
  const bool maxExcl = bxrQDataMaxIsExclusive(db, k) != 0;
  const bool blankUnit = bxrIsStrNullSpace(v.unitFormat);
  if (q.unitStepMode) {
    // Without stepFlag a stepped variable stays fixed and gets no callback.
    if (!w.e->stepFlag) return out;
    const double s = bxratof(q.stepText);
    if (!(s > 0.0)) {
      *callback = true;
      return out;
    }
    // The unit used for an exclusive minimum falls back to the step when the unit text is blank.
    const double u = blankUnit ? s : bxratof(v.unitFormat);
    const std::string format = format_of(blankUnit ? q.stepText : v.unitFormat);
    // Example: min 0, max 10, step 2, inclusive limits gives 0, 2, 4, 6, 8, 10. With an exclusive
    // min and unit 0.5 it gives 0.5, then 2 through 10. An exclusive max drops the last step.
    double start = minimum;
    if (minExcl) {
      out.push_back(print(format.c_str(), minimum + u));
      start = minimum + s;
    }
    if (maxExcl) maximum -= s;
    // At most kMaxStepValues values, counting the exclusive-minimum one.
    for (int i = 0; static_cast<int>(out.size()) < kMaxStepValues; ++i) {
      const double value = start + s * i;
      if (bxrCompLen(value, maximum) > 0) break;
      out.push_back(print(format.c_str(), value));
    }
    *varied = !out.empty();
    *callback = out.empty();
    return out;
  }
  if (hasEntries) {
    const double u = blankUnit ? 0.0 : bxratof(v.unitFormat);
    // Exclusive limits shift inward by the unit, e.g. exclusive min 5 with unit 1 accepts from 6.
    // A blank unit shifts nothing.
    const double low = minExcl ? minimum + u : minimum;
    const double high = maxExcl ? maximum - u : maximum;
    // Equal limits accept every entry.
    const bool all = bxrIsequalofLen(minimum, maximum) != 0;
    for (int i = 0; i < q.entryCount; ++i) {
      const char* t = q.entries[i].value ? q.entries[i].value : "";
      const double x = bxratof(t);
      if (all || (bxrCompLen(x, low) >= 0 && bxrCompLen(x, high) <= 0)) out.emplace_back(t);
    }
    *varied = !out.empty();
    *callback = out.empty();
    return out;
  }
  *callback = true;
  return out;
}

// Applies one value to variable k: the current data is refilled around the
// new answer and the drawing rebuilt, so that show flags follow the value.
void apply_value(Walk& w, int k, const std::string& value) {
  bxrcurrentdb* db = w.db;
  bxrcurrentdata* cur = cur_of(db);
  if (!cur) return;
  // The answer is stored before the current data is rebuilt, so the rebuilt data and the show
  // flags reflect it. Element data is reset only when a loaded program exists.
  bxrcurrentdata_free(cur);
  bxrSetCurrentQData(db, k, w.row, value.c_str());
  bxrSetCurrentData(db, cur, w.row);
  if (db->currentDraw->program && db->currentDraw->program->loaded) bxrReSetCurrentEleData(db);
}

// Fills e with the model name, a tab-separated parts-ID line and the option text, then reports it.
void report_line(Walk& w) {
  bxrcurrentdb* db = w.db;
  BxrPartsEnumInfo* e = w.e;
  std::memset(e->modelName, 0, sizeof e->modelName);
  char model[kBxrModelNameSize];
  bxrModelNameGet(db, model, sizeof model);
  bxr_strncpy(e->modelName, model, sizeof e->modelName);

  char item[512];
  std::string line;
  std::snprintf(item, sizeof item, "CATID=%d\t", w.catid);
  line += item;
  std::snprintf(item, sizeof item, "DTID=%d\t", bxrGetPartsID(&db->data, w.row));
  line += item;
  std::snprintf(item, sizeof item, "VIEWID=%d\t", w.view);
  line += item;
  // The line lists visible variables with nonzero mode, ordered by id, as "VARid=value". The value
  // is the stored answer, or the current cell when there is none.
  std::vector<int> byID;
  for (int k = 0; k < db->data.varCount; ++k)
    if (bxrVarIsVisible(db, k) && db->data.vars[k].mode != 0) byID.push_back(k);
  std::stable_sort(byID.begin(), byID.end(),
                   [db](int a, int b) { return db->data.vars[a].id < db->data.vars[b].id; });
  for (int k : byID) {
    const char* answer = db->data.vars[k].question.current.value;
    char value[kMaxVarValueBytes + 1];
    bxr_strncpy(value, answer ? answer : cell_value(db, k), sizeof value);
    std::snprintf(item, sizeof item, "VAR%d=%s\t", db->data.vars[k].id, value);
    line += item;
  }
  bxr_strncpy(e->partsID, line.c_str(), sizeof e->partsID);

  std::memset(e->optionText, 0, sizeof e->optionText);
  // The option text lists "title=value " pairs of visible titled variables in visiting order. It
  // stops at the first pair that does not fit.
  std::vector<int> shown;
  for (int k = 0; k < db->data.varCount; ++k)
    if (db->data.vars[k].opShowIndex >= 0 && bxrVarIsVisible(db, k) &&
        !bxrIsStrNullSpace(db->data.vars[k].title))
      shown.push_back(k);
  std::stable_sort(shown.begin(), shown.end(), [db](int a, int b) {
    return db->data.vars[a].opShowIndex < db->data.vars[b].opShowIndex;
  });
  for (int k : shown) {
    std::string pair = std::string(db->data.vars[k].title) + "=" + cell_value(db, k) + " ";
    if (!append_fitting(e->optionText, pair)) break;
  }
  if (w.report) w.report(w.catid, e, 0);
}

// Each later visible variable is announced to varProc and numbered. A fixed variable only reaches
// valueProc when values_of asks for the callback. Each value of a varied variable is applied,
// reported and, with combine, nested over the variables after it.
void step(Walk& w, int after, int depth) {
  bxrcurrentdb* db = w.db;
  for (int k = after + 1; k < db->data.varCount; ++k) {
    VarData& v = db->data.vars[k];
    v.opShowIndex = -1;
    if (!bxrVarIsVisible(db, k)) continue;
    if (w.e->varProc) w.e->varProc(v.type, k, v.title ? v.title : "");
    v.opShowIndex = w.showCounter++;
    bool varied = false, callback = false;
    std::vector<std::string> values = values_of(w, k, &varied, &callback);
    if (!varied) {
      if (callback && w.e->valueProc) w.e->valueProc(k, cell_value(db, k));
      continue;
    }
    // Sets no-reset status on the variable and on any referenced child variable before its values
    // are applied.
    bxrSetQDataNoResetStatus(db, k, 1);
    for (const std::string& value : values) {
      apply_value(w, k, value);
      if (w.e->valueProc) w.e->valueProc(k, value.c_str());
      if (w.combine && depth < kMaxNesting) step(w, k, depth + 1);
    }
  }
  // Only walks at least as deep as the deepest so far report. With combine, A (2 values) then B
  // (3) reports the 6 depth-2 leaves; the depth-1 and depth-0 returns stay silent. Without
  // combine, only the single depth-0 line after all variables is reported.
  if (depth >= g_depth) {
    report_line(w);
    g_depth = depth;
  }
}

// Returns -1 when the row shows in no view.
int first_view(bxrcurrentdb* db, int row) {
  for (int v = 0; v < 8; ++v)
    if (bxrViewFlagOfRow(db, row, v)) return v;
  return -1;
}

struct ListArgs {
  CatInfo* info;
  const char* path;
  BxrPartsEnumInfo* e;
  BxrPartsReportProc report;
  int combine;
};

// Each row is walked once, in its first view, from freshly cleared answers and new draw data. Rows
// without a view or without draw data are skipped, yet the result is still 1.
int list_sizes(bxrcurrentdb* db, void* arg) {
  const ListArgs& a = *static_cast<ListArgs*>(arg);
  const bxrdata& d = db->data;
  if (!d.loaded || d.rowCount <= 0 || !d.rows || (d.varCount > 0 && !d.vars)) return 0;
  for (int r = 0; r < db->data.rowCount; ++r) {
    const int view = first_view(db, r);
    if (view < 0) continue;
    for (int k = 0; k < db->data.varCount; ++k) {
      db->data.vars[k].question.noResetStatus = 0;
      bxrQuestionEntry_Free(&db->data.vars[k].question.current);
    }
    bxrCurrentPartsRow(&db->data, 0, r);
    bxrSysCurrentDrawView(0, view);
    bxrCreateNewDrawData(kEnumDrawID, db, r, view);
    if (!db->currentDraw) continue;
    // Only the first row and rows with a section name get their drawing built.
    if (r == 0 || !bxrIsStrNullSpace(db->data.rows[r].attr.sectionName))
      bxrBuildRowDrawing(db, a.path, kEnumDrawID, r, view, nullptr);
    for (int k = 0; k < db->data.varCount; ++k) db->data.vars[k].opShowIndex = -1;
    Walk w{db, a.e, a.report, a.info->ID, a.combine, r, view, 0};
    // Reset per row so each row's deepest lines are reported.
    g_depth = 0;
    step(w, -1, 0);
  }
  return 1;
}

}  // namespace

namespace bxr {

// Greatest depth reached by the last walk.
int enum_depth() { return g_depth; }

int with_temporary_context(const char* path, int catid, int (*fn)(bxrcurrentdb*, void*),
                           void* arg) {
  // The caller's context is saved and restored around fn. The load result is not checked here, and
  // both callers test data.loaded themselves.
  bxrcurrentdb* saved = bxrGetCurrentDB();
  bxrcurrentdb local;
  bxrcurrentdbini(kEnumDrawID, &local);
  set_current_db(&local);
  bxrgetdatafromfile(&local, path, "BXRDATA", catid);
  int result = fn(&local, arg);
  bxrcurrentdbfree(&local);
  set_current_db(saved == &local ? nullptr : saved);
  return result;
}

}  // namespace bxr

extern "C" int bxrGetPartsIndexList(CatInfo* info, const char* path, BxrPartsEnumInfo* e,
                                    BxrPartsReportProc report, int combine) {
  // Requires info, e and a non-empty path. Otherwise it returns 0 without reporting.
  if (!info || !e || bxrIsStrNull(path)) return 0;
  g_depth = 0;
  ListArgs a{info, path, e, report, combine};
  return bxr::with_temporary_context(path, info->ID, list_sizes, &a);
}
