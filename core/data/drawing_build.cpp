// Building the drawing of a parts row and view, the rebuild of the current
// draw data, and the layout of all views of a row side by side.
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bxrcode_format/section_image.h"
#include "bxrdata_internal.h"
#include "bxrdrawing.h"
#include "bxrstr.h"
#include "bxrvalues.h"
#include "programs/bxrexpr.h"
#include "programs/bxrinterp.h"
#include "programs/interp_internal.h"
#include "programs/prg_internal.h"

namespace {

constexpr int kMarkerSize = 1024;
constexpr int kViews = 8;

// The program messages of a current data borrow the texts of the program
// that made them; they are dropped before that program is replaced.
void drop_messages(bxrcurrentdata* cur) {
  bxr_free(cur->prgMsgs);
  cur->prgMsgs = nullptr;
  cur->prgMsgCount = 0;
}

// The image one drawing after another loads its data file into, so that its
// buffers are allocated once. A drawing built while another holds it (a
// child part's, drawn by a set command of the parent's program, or one on
// another thread) loads an image of its own.
std::atomic<bool> g_sharedImageBusy{false};
bxr::FileImage& shared_image() {
  static bxr::FileImage image;
  return image;
}

// The data file a drawing reads its programs from: the given path, or the
// data file when none is given. A small container is read once and held for
// every view the drawing builds.
struct ProgramFile {
  ProgramFile(bxrcurrentdb* db, const char* path)
      : name(bxrIsStrNull(path) ? db->data.dataFilePath : path),
        shared(!g_sharedImageBusy.exchange(true, std::memory_order_acquire)) {
    if (!shared) own.reset(new bxr::FileImage);
    image().load(name);
  }
  ~ProgramFile() {
    if (shared) g_sharedImageBusy.store(false, std::memory_order_release);
  }
  ProgramFile(const ProgramFile&) = delete;
  ProgramFile& operator=(const ProgramFile&) = delete;
  bxr::FileImage& image() { return shared ? shared_image() : *own; }

  const char* name;
  const bool shared;
  std::unique_ptr<bxr::FileImage> own;
};

// Reads and runs the row's program for one view into the current draw data.
int build_single(bxrcurrentdb* db, ProgramFile& file, int row, int view) {
  DrawData* dd = db->currentDraw;
  if (!dd || !dd->program) return 0;
  bxr_strncpy(db->data.sectionName, bxrgetSectionNameByIndex(db, row), sizeof db->data.sectionName);
  char start[kMarkerSize], end[kMarkerSize];
  bxrGetSectionNamePair(db, nullptr, row, view, start, end);
  drop_messages(&dd->current);
  bxrprg_free(dd->program);
  bxrprg_ini(dd->program);
  if (file.image().held())
    bxrPrgReadHeld(dd->program, file.image(), start, end);
  else
    bxrprgread(dd->program, file.name, start, end);
  if (!dd->program->loaded || !dd->elements) return 0;
  bxrEleDataFree(dd->elements);
  bxrEleDataIni(dd->elements);
  return bxrEleDataSet(dd) ? 1 : 0;
}

// What filling a row's values reads from the context besides its fixed
// parts data, and writes back into it: the answers, the no-reset flags, the
// limits last evaluated, the current parts row and the scratch registers
// (when an expression of the fill may name one; the programs between fills
// use them freely).
struct FillState {
  struct Var {
    bool answered;
    std::string answer;
    int number;
    int noReset;
    double min, max;
  };
  int currentRow = 0;
  double scratch[bxr::kScratchCount] = {};
  std::vector<Var> vars;

  void take(const bxrcurrentdb* db, bool withScratch) {
    const bxrdata& d = db->data;
    currentRow = d.currentRow;
    if (withScratch) bxr::scratch_values(scratch);
    vars.resize(static_cast<size_t>(d.varCount));
    for (int i = 0; i < d.varCount; ++i) {
      const QuestionData& q = d.vars[i].question;
      Var& v = vars[static_cast<size_t>(i)];
      v.answered = q.current.value != nullptr;
      v.answer.assign(v.answered ? q.current.value : "");
      v.number = q.current.number;
      v.noReset = q.noResetStatus;
      v.min = q.cachedMin;
      v.max = q.cachedMax;
    }
  }
  bool operator==(const FillState& o) const {
    if (currentRow != o.currentRow || std::memcmp(scratch, o.scratch, sizeof scratch) != 0 ||
        vars.size() != o.vars.size())
      return false;
    for (size_t i = 0; i < vars.size(); ++i) {
      const Var& a = vars[i];
      const Var& b = o.vars[i];
      if (a.answered != b.answered || a.answer != b.answer || a.number != b.number ||
          a.noReset != b.noReset || std::memcmp(&a.min, &b.min, sizeof a.min) != 0 ||
          std::memcmp(&a.max, &b.max, sizeof a.max) != 0)
        return false;
    }
    return true;
  }
};

// Deep copy of filled cells: the entries' texts are the copy's own, names and
// calc functions stay borrowed from the variables.
CurrentDataCell* copy_cells(const CurrentDataCell* from, int n) {
  auto* cells = static_cast<CurrentDataCell*>(std::calloc(static_cast<size_t>(n) + 1, sizeof(CurrentDataCell)));
  if (!cells) return nullptr;
  for (int i = 0; i < n; ++i) {
    cells[i] = from[i];
    bxrQuestionEntry_Copy(&cells[i].entry, &from[i].entry);
  }
  return cells;
}

// The values of one row, filled for every view of a drawing and for its
// target. Filling is a function of the fixed parts data and of FillState
// alone (for a part without refer links, whose fill also reaches into child
// contexts). So once a fill has left the state as it found it, every later
// fill that starts from that same state gives the same cells and changes
// nothing: those are copied instead of filled again. The programs that run
// between the fills may change the state (a scratch register, an answer);
// then the next fill is a real one.
class RowFill {
 public:
  RowFill(bxrcurrentdb* db, int row) : db_(db), row_(row) {
    for (int i = 0; i < db->data.varCount && db->data.vars; ++i) {
      const VarData& v = db->data.vars[i];
      if (v.referStatus == 1) usable_ = false;
      // Every scratch register's name begins with "U".
      for (const char* e : {v.calcFunc, v.question.minExpr, v.question.maxExpr})
        if (e && (std::strchr(e, 'U') || std::strchr(e, 'u'))) scratch_ = true;
    }
  }
  ~RowFill() { drop(); }
  RowFill(const RowFill&) = delete;
  RowFill& operator=(const RowFill&) = delete;

  // Fills cur (empty, of the current draw data) with the row's values.
  void fill(bxrcurrentdata* cur) {
    if (!usable_) {
      bxrSetCurrentData(db_, cur, row_);
      return;
    }
    FillState before;
    before.take(db_, scratch_);
    if (cells_ && before == after_) {
      cur->cells = copy_cells(cells_, count_);
      cur->cellCount = cur->cells ? count_ : 0;
      if (cur->cells) return;
    }
    drop();
    if (!bxrSetCurrentData(db_, cur, row_) || !cur->cells) return;
    after_.take(db_, scratch_);
    if (!(after_ == before)) return;  // not settled yet: the next fill is a real one
    cells_ = copy_cells(cur->cells, cur->cellCount);
    count_ = cur->cellCount;
  }

 private:
  void drop() {
    if (!cells_) return;
    for (int i = 0; i < count_; ++i) bxrQuestionEntry_Free(&cells_[i].entry);
    std::free(cells_);
    cells_ = nullptr;
    count_ = 0;
  }

  bxrcurrentdb* db_;
  int row_;
  bool usable_ = true;
  bool scratch_ = false;              // the fill's expressions may read a scratch register
  FillState after_;                   // the state the kept cells left
  CurrentDataCell* cells_ = nullptr;  // the cells of the last settled fill
  int count_ = 0;
};

// A new draw data of that ID for the row and view, current and owned by the
// context, with the row's values; true when it has a program.
bool new_row_draw(bxrcurrentdb* db, uint64_t id, int row, int view, RowFill* values) {
  bxrDelDrawDataByID(db, id);
  DrawData* dd = bxrNewDrawData(id, db, nullptr, &db->drawList);
  db->currentDraw = dd;
  if (!dd) return false;
  dd->owner = db;
  if (values)
    values->fill(&dd->current);
  else
    bxrSetCurrentData(db, &dd->current, row);
  dd->partsRow = row;
  dd->view = view;
  return dd->program != nullptr;
}

// An extent moved 2 units away from 0 (a value at 0 stays).
double padded(double v) {
  int side = bxrCompLen(v, 0.0);
  return side > 0 ? v + 2.0 : (side < 0 ? v - 2.0 : v);
}

int build_all_views(bxrcurrentdb* db, const char* path, uint64_t target, int row,
                    const bxrTranslate* place) {
  if (target >= kBxrFirstViewDrawID && target <= kBxrLastViewDrawID) return 0;
  // 1. The target, new and current.
  bxrDelDrawDataByID(db, target);
  DrawData* T = bxrNewDrawData(target, db, nullptr, &db->drawList);
  if (!T) return 0;
  T->owner = db;
  db->currentDraw = T;
  // 2. Every offered view into its work draw data, from one reading of the
  // data file.
  bool offered[kViews] = {};
  int last = -1;
  ProgramFile file(db, path);
  RowFill values(db, row);
  for (int i = 0; i < kViews; ++i) {
    if (!bxrViewFlagOfRow(db, row, i)) continue;
    offered[i] = true;
    last = i;
    if (new_row_draw(db, kBxrFirstViewDrawID + i, row, i, &values)) build_single(db, file, row, i);
  }
  // 3. The target's values for the row; the cell identities come from the
  // last view built (the current draw data now).
  T = bxrGetCurrentDrawDataByID(db, target);
  DrawData* lastView = db->currentDraw;
  if (!T) return 0;
  T->partsRow = row;
  db->currentDraw = T;
  bxrcurrentdata_free(&T->current);
  values.fill(&T->current);
  db->currentDraw = lastView;
  if (lastView && lastView != T) bxrCurrentData_CopyCellIdentities(db, target);
  // 4. Side by side, left to right in view order.
  double offset = 0.0, prevMaxX = 0.0;
  bool first = true;
  for (int i = 0; i < kViews; ++i) {
    if (!offered[i]) continue;
    T->view = i;
    DrawData* v = bxrGetCurrentDrawDataByID(db, kBxrFirstViewDrawID + i);
    if (!v || !v->elements || !T->elements) continue;
    bxrTranslate_ini(&v->elements->place);
    if (place) {
      v->elements->place.angle = place->angle;
      v->elements->place.mirror = place->mirror;
    }
    double E[4] = {0, 0, 0, 0};
    bxrGetPlacedDrawLimit(v->elements, E);
    for (double& e : E) e = padded(e);
    if (!first) offset += prevMaxX + std::fabs(E[2]);
    first = false;
    prevMaxX = E[0];
    bxrTranslate_ini(&T->elements->place);
    T->elements->place.x = offset;
    bxrMergeDrawData(v, T, nullptr);
  }
  if (T->elements) bxrTranslate_ini(&T->elements->place);
  // 5. The work draw data go; the target is current.
  for (int i = 0; i < kViews; ++i)
    if (offered[i]) bxrDelDrawDataByID(db, kBxrFirstViewDrawID + i);
  db->currentDraw = bxrGetCurrentDrawDataByID(db, target);
  return last >= 0 ? 1 : 0;
}

}  // namespace

int bxrReSetCurrentEleData(bxrcurrentdb* db) {
  if (!db || !db->currentDraw || !db->currentDraw->elements) return 0;
  DrawData* dd = db->currentDraw;
  bxrEleDataFree(dd->elements);
  bxrEleDataIni(dd->elements);
  return bxrEleDataSet(dd) ? 1 : 0;
}

int bxrBuildRowDrawing(bxrcurrentdb* db, const char* path, uint64_t target, int row, int view,
                       const bxrTranslate* place) {
  if (!db) return 0;
  if (view >= kViews) return build_all_views(db, path, target, row, place);
  if (!db->currentDraw || !db->currentDraw->program) return 0;
  ProgramFile file(db, path);
  return build_single(db, file, row, view);
}

extern "C" {

int bxrCreateNewDrawData(uint64_t id, bxrcurrentdb* db, int row, int view) {
  if (!db) return 0;
  return new_row_draw(db, id, row, view, nullptr) ? 1 : 0;
}

int bxrcurrentdatasetex(void* /*ignored*/, bxrcurrentdb* db, int row, int view) {
  if (!db || !db->currentDraw) return 0;
  DrawData* dd = db->currentDraw;
  dd->partsRow = row;
  dd->view = view;
  if (!dd->program || !dd->program->loaded) return 2;
  return bxrReSetCurrentEleData(db) ? 1 : 2;
}

}  // extern "C"
