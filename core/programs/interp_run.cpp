// The run loop of the drawing program interpreter and the handlers of the
// single-element and bookkeeping commands: settings, conditions, messages,
// show-variable and extended commands. Copies, loops and rectangles live in
// interp_repeat.cpp, the set command in interp_setcmd.cpp.
#include <cstdlib>
#include <cstring>
#include <string>

#include "bxrstr.h"
#include "bxrvalues.h"
#include "kr_port.h"
#include "programs/bxrexpr.h"
#include "programs/bxrinterp.h"
#include "programs/interp_internal.h"

namespace {

// ---- Work bounds -----------------------------------------------------------------

bxr::RunLimits g_limits = bxr::kDefaultRunLimits;

struct RunBudget {
  int depth = 0;
  int64_t steps = 0;
  int64_t elements = 0;
};
RunBudget g_run;

// Programs of fewer single-element commands grow the element arrays one
// element at a time, as a small drawing costs little either way.
constexpr int kReserveLeast = 1024;

// Enters a run: the outermost run starts a fresh budget.
struct RunScope {
  RunScope() {
    if (g_run.depth == 0) g_run = RunBudget{};
    ++g_run.depth;
  }
  ~RunScope() { --g_run.depth; }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;
};

// ---- Arrays of the current data ------------------------------------------------------

// Arrays of the current data grow by doubling; the capacity follows from the
// count (the record keeps no capacity).
template <typename T>
bool grow_one(T*& array, int count) {
  if (count < 0 || count >= (1 << 24)) return false;
  if (array && bxrArrayCapacity(count + 1, 8) <= bxrArrayCapacity(count, 8)) return true;
  size_t cap = static_cast<size_t>(bxrArrayCapacity(count + 1, 8));
  void* grown = bxr_realloc(array, cap * sizeof(T));
  if (!grown) return false;
  array = static_cast<T*>(grown);
  return true;
}

// ---- Settings ----------------------------------------------------------------------------

// The program-variable value of an expression: a leading "$" gives the rest
// as it stands, otherwise the number printed ("%d" when integral).
std::string value_text(const std::string& expr, bxrcurrentdata* cur) {
  size_t i = 0;
  while (i < expr.size() && expr[i] == ' ') ++i;
  if (i < expr.size() && expr[i] == '$') return expr.substr(i + 1);
  char printed[512];
  kr_format_number(printed, sizeof printed, bxrgetcalc_value(expr.c_str(), cur));
  return printed;
}

void set_program_var(bxrcurrentdata* cur, const std::string& name, const std::string& expr) {
  for (int i = 0; cur->prgVars && i < cur->prgVarCount; ++i) {
    ProgramVar& pv = cur->prgVars[i];
    if (pv.name && name == pv.name) {
      char* e = bxr::new_text(expr.c_str());
      if (!e) return;
      bxr_free(pv.expr);
      pv.expr = e;
      bxrCurrentData_EvalPrgVar(cur, i);
      return;
    }
  }
  if (!grow_one(cur->prgVars, cur->prgVarCount)) return;
  ProgramVar pv{bxr::new_text(name.c_str()), bxr::new_text(expr.c_str()), nullptr};
  if (!pv.name || !pv.expr) {
    bxr_free(pv.name);
    bxr_free(pv.expr);
    return;
  }
  cur->prgVars[cur->prgVarCount] = pv;
  ++cur->prgVarCount;
  bxrCurrentData_EvalPrgVar(cur, cur->prgVarCount - 1);
}

// ---- Handlers ----------------------------------------------------------------------------

int goto_of(const PrgCmd* c) { return bxratoi(c->gotoText); }

int exec_settings(DrawData* dd, PrgCmd* c) {
  if (!c->block) return 0;
  auto* b = static_cast<PrgVarBlock*>(c->block);
  for (char* s : b->setting) bxr::apply_setting(dd, s);
  return goto_of(c);
}

int exec_show(DrawData* dd, PrgCmd* c) {
  if (!c->block) return 0;
  auto* b = static_cast<PrgVarBlock*>(c->block);
  for (char* s : b->setting)
    if (s) bxrCurrentData_SetShow(&dd->current, s);
  return goto_of(c);
}

int exec_message(DrawData* dd, PrgCmd* c) {
  if (!c->block) return 0;
  bxrcurrentdata* cur = &dd->current;
  if (!grow_one(cur->prgMsgs, cur->prgMsgCount)) return goto_of(c);
  ProgramMessage m = *static_cast<PrgMsgBlock*>(c->block);
  m.beep = bxratoi(c->lineType);
  m.colour = bxratoi(c->colour);
  cur->prgMsgs[cur->prgMsgCount] = m;
  ++cur->prgMsgCount;
  return goto_of(c);
}

int exec_extended(DrawData* dd, int j) {
  auto* index = static_cast<int32_t*>(std::malloc(sizeof(int32_t)));
  if (!index) return goto_of(&dd->program->cmds[j]);
  *index = j;
  bxrlist* list = &dd->program->exCmdList;
  bxrlist_MoveLast(list);
  if (!bxrlist_add(list, index)) std::free(index);
  return goto_of(&dd->program->cmds[j]);
}

// One element of a single-element command.
int exec_element(DrawData* dd, int j, int type) {
  PrgCmd* c = &dd->program->cmds[j];
  if (!c->block) return 0;
  EleData* s = dd->elements;
  EleAttr a{};
  int go = 0;
  switch (type) {
    case BXR_PRG_LINE: {
      lineEle e;
      go = bxrGetLineDataByPrg(dd, j, &e, &a);
      if (bxr::run_element()) bxraddline(j, BXR_ELE_LINE, a, e, s);
      break;
    }
    case BXR_PRG_POINT: {
      pointEle e;
      go = bxrGetDotDataByPrg(dd, j, &e, &a);
      if (bxr::run_element()) bxraddpoint(j, BXR_ELE_POINT, a, e, s);
      break;
    }
    case BXR_PRG_CIRCLE: {
      circleEle e;
      go = bxrGetCircleDataByPrg(dd, j, &e, &a);
      if (bxr::run_element()) bxraddcircle(j, BXR_ELE_CIRCLE, a, e, s);
      break;
    }
    case BXR_PRG_ARC: {
      arcEle e;
      go = bxrGetArcDataByPrg(dd, j, &e, &a);
      if (bxr::run_element()) bxraddarc(j, BXR_ELE_ARC, a, e, s);
      break;
    }
    case BXR_PRG_TEXT: {
      auto* e = static_cast<textEle*>(std::malloc(sizeof(textEle)));
      if (!e) return goto_of(c);
      go = bxrGetTextDataByPrg(dd, j, e, &a);
      if (bxr::run_element()) bxraddtext(j, BXR_ELE_TEXT, a, e, s);
      std::free(e);
      break;
    }
    case BXR_PRG_ELLIPSE: {
      ellcirEle e;
      go = bxrGetEllipseDataByPrg(dd, j, &e, &a);
      if (bxr::run_element()) bxraddellcir(j, BXR_ELE_ELLIPSE, a, e, s);
      break;
    }
    case BXR_PRG_ELLARC: {
      ellarcEle e;
      go = bxrGetEllArcDataByPrg(dd, j, &e, &a);
      if (bxr::run_element()) bxraddellarc(j, BXR_ELE_ELLARC, a, e, s);
      break;
    }
    default:
      break;
  }
  return go;
}

// Executes command j; the result is the goto value.
int exec(DrawData* dd, int j) {
  if (!bxrCheckpPrg(dd->program, j)) return 0;
  PrgCmd* c = &dd->program->cmds[j];
  switch (c->type) {
    case BXR_PRG_VAR: return exec_settings(dd, c);
    case BXR_PRG_LINE: case BXR_PRG_POINT: case BXR_PRG_CIRCLE: case BXR_PRG_ARC:
    case BXR_PRG_TEXT: case BXR_PRG_ELLIPSE: case BXR_PRG_ELLARC:
      return exec_element(dd, j, c->type);
    case BXR_PRG_RECT_CHAMFER: case BXR_PRG_RECT_ROUND: return bxr::exec_rect(dd, j);
    case BXR_PRG_COPY: return bxr::exec_copy(dd, j);
    case BXR_PRG_SETCMD: return bxr::exec_setcmd(dd, j);
    case BXR_PRG_CONDITION: return bxr::exec_condition(dd, j);
    case BXR_PRG_LOOP: return bxr::exec_loop(dd, j);
    case BXR_PRG_MESSAGE: return exec_message(dd, c);
    case BXR_PRG_SHOWVAR: return exec_show(dd, c);
    default: return exec_extended(dd, j);
  }
}

void clear_extended_list(bxrprg* prg) {
  bxrPrgFreeExCmdList(prg);
  bxrlist_ini(&prg->exCmdList);
}

}  // namespace

namespace bxr {

void set_run_limits(const RunLimits* limits) { g_limits = limits ? *limits : kDefaultRunLimits; }

const RunLimits& run_limits() { return g_limits; }

bool run_step() {
  if (g_run.steps >= g_limits.maxSteps) return false;
  ++g_run.steps;
  return true;
}

bool run_element() {
  if (g_run.elements >= g_limits.maxElements) return false;
  ++g_run.elements;
  return true;
}

int run_depth() { return g_run.depth; }

bool run_exhausted() {
  return g_run.steps >= g_limits.maxSteps || g_run.elements >= g_limits.maxElements;
}

void apply_setting(DrawData* dd, const char* text) {
  if (!dd || bxrIsStrNull(text)) return;
  const char* eq = std::strchr(text, '=');
  if (!eq) return;
  std::string name(text, static_cast<size_t>(eq - text));
  const char* rest = eq + 1;
  const char* second = std::strchr(rest, '=');
  std::string expr = second ? std::string(rest, static_cast<size_t>(second - rest)) : rest;
  bxrcurrentdata* cur = &dd->current;
  if (!name.empty() && name[0] == '$' && dd->owner) {
    int cell = bxrCurrentData_CellByName(cur, name.c_str() + 1);
    if (cell >= 0) {
      std::string value = value_text(expr, cur);
      bxr::set_value(dd->owner, cur, cell, value.c_str(), nullptr);
      return;
    }
  }
  set_program_var(cur, name, expr);
}

int exec_condition(DrawData* dd, int index) {
  PrgCmd* c = bxrPrgCmdAt(dd->program, index);
  if (!c || !c->block) return 0;
  auto* b = static_cast<PrgCondBlock*>(c->block);
  if (bxrConditionCmd(&dd->current, b->condition)) {
    apply_setting(dd, b->true1);
    apply_setting(dd, b->true2);
    return bxratoi(b->trueGoto);
  }
  apply_setting(dd, b->false2);
  apply_setting(dd, b->false1);
  return bxratoi(b->falseGoto);
}

}  // namespace bxr

extern "C" EleData* bxrEleDataSet(DrawData* dd) {
  if (!dd || !dd->program || !dd->elements) return nullptr;
  bxrprg* prg = dd->program;
  EleData* store = dd->elements;
  if (prg->count > 0) store->built = 1;
  clear_extended_list(prg);
  // A program of many single-element commands (an imported drawing) adds
  // its elements into arrays sized once; copies and loops may add more,
  // which then grow the arrays as usual.
  int single = 0;
  for (int j = 0; prg->cmds && j < prg->count; ++j) {
    switch (prg->cmds[j].type) {
      case BXR_PRG_LINE: case BXR_PRG_POINT: case BXR_PRG_CIRCLE: case BXR_PRG_ARC:
      case BXR_PRG_TEXT: case BXR_PRG_ELLIPSE: case BXR_PRG_ELLARC:
        ++single;
        break;
      default:
        break;
    }
  }
  const bool reserved = single >= kReserveLeast && bxrEleDataReserve(store, single);
  RunScope scope;
  int a = 0, b = 0;
  for (int j = 0; prg->cmds && j < prg->count; ++j) {
    PrgCmd& c = prg->cmds[j];
    if (j < int64_t{a} - 1) {
      c.firstEle = b;
    } else {
      c.firstEle = store->count;
      b = c.firstEle;
      // A spent budget executes nothing more; the records are still kept.
      a = bxr::run_step() && !bxr::run_exhausted() ? exec(dd, j) : 0;
    }
    c.eleCount = store->count - c.firstEle;
  }
  if (reserved) bxrEleDataEndReserve(store);
  return store;
}

namespace {

// What appending element records needs from one command to the next: the
// draw data, and the last value the run would have left in each scratch
// register (the evaluators store into them in turn).
struct RecordRun {
  DrawData* dd;
  double scratch[7];
  bool set[7];
};
enum Scratch { kUA, kUB, kUX, kUY, kUR, kUK1, kUK2 };
constexpr const char* kScratchRegisters[7] = {"UA", "UB", "UX", "UY", "UR", "UK1", "UK2"};

// The element of the command just appended at j, made from the numbers its
// texts read as, as exec_element makes it. Its colour and line type texts
// were printed from the record's integers, so they read as those.
void add_record_element(void* context, int j, const BxrPrgElementRecord& r, const double* v) {
  RecordRun& run = *static_cast<RecordRun*>(context);
  DrawData* dd = run.dd;
  PrgCmd& c = dd->program->cmds[j];
  EleData* s = dd->elements;
  const auto keep = [&](Scratch k, double value) {
    run.scratch[k] = value;
    run.set[k] = true;
  };
  // The radius, and the start and end angles from operand `first` on.
  const auto radius_angles = [&](int first) {
    keep(kUR, v[2]);
    keep(kUK1, v[first]);
    keep(kUK2, v[first + 1]);
  };
  c.firstEle = s->count;
  if (bxr::run_step() && !bxr::run_exhausted()) {
    const EleAttr a{r.colour, r.lineType, 0, 0, 0};
    keep(kUA, v[0]);
    keep(kUB, v[1]);
    switch (c.type) {
      case BXR_PRG_LINE:
        keep(kUX, v[2]);
        keep(kUY, v[3]);
        if (bxr::run_element()) bxraddline(j, BXR_ELE_LINE, a, lineEle{v[0], v[1], v[2], v[3]}, s);
        break;
      case BXR_PRG_POINT:
        if (bxr::run_element()) bxraddpoint(j, BXR_ELE_POINT, a, pointEle{v[0], v[1]}, s);
        break;
      case BXR_PRG_CIRCLE:
        keep(kUR, v[2]);
        if (bxr::run_element()) bxraddcircle(j, BXR_ELE_CIRCLE, a, circleEle{v[0], v[1], v[2]}, s);
        break;
      case BXR_PRG_ARC:
        radius_angles(3);
        if (bxr::run_element())
          bxraddarc(j, BXR_ELE_ARC, a, arcEle{v[0], v[1], v[2], v[3], v[4]}, s);
        break;
      case BXR_PRG_ELLIPSE:
        keep(kUR, v[2]);
        if (bxr::run_element())
          bxraddellcir(j, BXR_ELE_ELLIPSE, a, ellcirEle{v[0], v[1], v[2], v[3], v[6]}, s);
        break;
      case BXR_PRG_ELLARC:
        radius_angles(4);
        if (bxr::run_element())
          bxraddellarc(j, BXR_ELE_ELLARC, a, ellarcEle{v[0], v[1], v[2], v[3], v[6], v[4], v[5]},
                       s);
        break;
      default:
        break;
    }
  }
  c.eleCount = s->count - c.firstEle;
}

}  // namespace

extern "C" int bxrPrgAppendElementRecords(DrawData* dd, int n, const BxrPrgElementRecord* records) {
  if (!dd || !dd->program || !dd->elements || !dd->program->loaded) return 0;
  bxrprg* prg = dd->program;
  EleData* store = dd->elements;
  const int before = prg->count;
  // A count refused anyway sets no room aside.
  if (n < 0 || before < 0 || n > kBxrMaxPrgCommands - before) return 0;
  const bool reserved = n >= kReserveLeast && bxrEleDataReserve(store, n);
  RecordRun run{dd, {}, {}};
  int result;
  {
    RunScope scope;
    result = bxr::append_element_records(prg, n, records, add_record_element, &run);
  }
  if (reserved) bxrEleDataEndReserve(store);
  if (prg->count > before) store->built = 1;
  for (int k = 0; k < 7; ++k)
    if (run.set[k]) bxrCalcTempVars(0, kScratchRegisters[k], run.scratch[k]);
  return result;
}
