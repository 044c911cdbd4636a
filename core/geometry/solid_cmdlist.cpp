// The 3D solid command list: building one entry per extended command of the
// current draw data, the order in which the 3D library builds them (parts
// first), result slots, lookups by list key and program row, pattern chains,
// and the no-reset status that the library pins while it builds a model.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "bxrcontext.h"
#include "bxrfacade.h"
#include "bxrstr.h"
#include "geometry/bxrgeom.h"
#include "geometry/krsolid.h"
#include "programs/bxrexpr.h"
#include "programs/bxrprg.h"

namespace {

bool valid_index(const KRSolid_SolidCmdList* list, int i) {
  return list && list->entries && i >= 0 && i < list->count;
}

bool is_part(const KRSolid_SolidInfoData* e) {
  return e && (e->kind == KRSOLID_EXTRUDE || e->kind == KRSOLID_REVOLVE) &&
         e->operation == KRSOLID_OP_NEW;
}

// Index of the first entry with that key (low 32 bits) and row; -1 when none.
int find_entry(const KRSolid_SolidCmdList* list, int key, int row) {
  if (!list || !list->entries) return -1;
  for (int i = 0; i < list->count; ++i) {
    const KRSolid_SolidInfoData* e = list->entries[i];
    if (e && static_cast<int32_t>(e->listKey) == key && e->prgRow == row) return i;
  }
  return -1;
}

// Operand texts of an extended command by line field (3 .. 12; 6 has none).
const char* field(const PrgExBlock* block, int n) {
  static const int kSlot[13] = {-1, -1, -1, 0, 1, 2, -1, 3, 4, 5, 6, 7, 8};
  if (!block || n < 0 || n > 12 || kSlot[n] < 0) return nullptr;
  return block->operand[kSlot[n]];
}

struct Operands {
  const PrgExBlock* block;
  bxrcurrentdata* current;
  double value(int n) const { return bxrgetcalc_value(field(block, n), current); }
  int ivalue(int n) const { return bxrdoubletoint(value(n)); }
  // A program row operand (1-based) as a 0-based row; the lowest int, which
  // an operand far below the rows clamps to, stays as it is.
  int row(int n) const {
    const int v = ivalue(n);
    return v == INT_MIN ? v : v - 1;
  }
};

KRSolid_SolidInfoData* build_entry(DrawData* dd, int row, int key) {
  PrgCmd cmd;
  if (!bxrGetPrgCmdData(dd, row, &cmd)) return nullptr;
  auto* e = static_cast<KRSolid_SolidInfoData*>(std::calloc(1, sizeof(KRSolid_SolidInfoData)));
  if (!e) return nullptr;
  // Extended commands carry the extended operand block; any other command
  // type in the list is built from its type alone.
  const bool extended = cmd.type < 0 || cmd.type >= BXR_PRG_EXTENDED;
  const Operands op{extended ? static_cast<const PrgExBlock*>(cmd.block) : nullptr, &dd->current};
  const int flags = bxratoi(field(op.block, 3));
  e->kind = cmd.type;
  e->prgRow = row;
  e->listKey = static_cast<int64_t>(key);
  e->operation = flags & 0xF000;
  e->originX = op.value(7);
  e->originY = op.value(8);
  e->originZ = op.value(9);
  e->axisRow = e->targetRow = e->targetKey = e->firstProfileRow = e->lastProfileRow = -1;
  switch (e->kind) {
    case KRSOLID_EXTRUDE:
      e->profilePlane = flags & 0xF0;
      e->extrudeDir = flags & 0xF00;
      e->firstProfileRow = op.row(10);
      e->lastProfileRow = op.row(11);
      e->distance = op.value(12);
      e->targetRow = op.row(4);
      e->targetKey = flags & 0xF;
      break;
    case KRSOLID_REVOLVE:
      e->revolvePlane = flags & 0xF0;
      e->firstProfileRow = op.row(10);
      e->lastProfileRow = op.row(11);
      e->axisRow = op.row(12);
      e->angle = op.value(5);
      e->targetRow = op.row(4);
      e->targetKey = flags & 0xF;
      break;
    case KRSOLID_PATTERN:
      e->rotateStepX = op.value(10);
      e->rotateStepY = op.value(11);
      e->rotateStepZ = op.value(12);
      e->copyCount = op.ivalue(5);
      e->targetRow = op.row(4);
      e->targetKey = flags;
      break;
    case KRSOLID_STORED:
      e->value305B = op.value(11);
      e->value305C = op.value(12);
      e->value305A = op.value(10);
      break;
    default:
      break;
  }
  return e;
}

void free_results(KRSolid_SolidInfoData* e) {
  if (!e->results) return;
  const int n = e->resultCount > 0 ? e->resultCount : 1;
  for (int i = 0; i < n; ++i) std::free(e->results[i].solid);
  std::free(e->results);
  e->results = nullptr;
}

// The slot of the matching entry, or null (no entry, no slots, out of range).
KRSolid_SolidResult* find_slot(KRSolid_SolidCmdList* list, int key, int row, int slot, int* index) {
  int i = find_entry(list, key, row);
  if (index) *index = i;
  if (i < 0) return nullptr;
  KRSolid_SolidInfoData* e = list->entries[i];
  if (!e->results || slot < 0 || slot >= e->resultCount) return nullptr;
  return &e->results[slot];
}

int copy_triple(KRSolid_SolidCmdList* list, int key, int row, double* out, int slot, bool rotation) {
  if (out) out[0] = out[1] = out[2] = 0.0;
  int index = -1;
  const KRSolid_SolidResult* s = find_slot(list, key, row, slot, &index);
  if (!s || !out) return -1;
  if (rotation) {
    out[0] = s->rotateX;
    out[1] = s->rotateY;
    out[2] = s->rotateZ;
  } else {
    out[0] = s->originX;
    out[1] = s->originY;
    out[2] = s->originZ;
  }
  return index;
}

// The saved statuses carry their count in front, so a restore never reads
// past what was saved even when the variables changed in between.
constexpr int kSavedHeader = 1;

}  // namespace

extern "C" {

KRSolid_SolidCmdList* KRSolid_SolidCmdList_Init(KRSolid_SolidCmdList* list) {
  if (!list) return nullptr;
  list->count = 0;
  list->entries = nullptr;
  return list;
}

int KRSolid_SolidCmdList_AddData(int listKey, KRSolid_SolidCmdList* list) {
  if (!list) return 0;
  bxrcurrentdb* db = bxrGetCurrentDB();
  DrawData* dd = db->currentDraw;
  bxrlist* ex = bxrgetPrgData_pExCmdPrgIndexList(dd);
  const int n = ex ? ex->count : 0;
  if (n <= 0) return list->count;
  if (!list->entries) list->count = 0;
  if (list->count < 0 || list->count > kKRSolidMaxEntries - n) {
    KRSolid_SolidCmdList_Free(list);
    return 0;
  }
  const size_t total = static_cast<size_t>(list->count) + static_cast<size_t>(n);
  auto* grown = static_cast<KRSolid_SolidInfoData**>(
      std::realloc(list->entries, total * sizeof(KRSolid_SolidInfoData*)));
  if (!grown) {
    // The list is emptied: earlier entries are lost, as the 3D library
    // expects of a list that could not grow.
    KRSolid_SolidCmdList_Free(list);
    return 0;
  }
  std::memset(grown + list->count, 0, static_cast<size_t>(n) * sizeof(KRSolid_SolidInfoData*));
  list->entries = grown;
  // Walked node by node (not with the list's cursor, which decides where the
  // interpreter appends), at most count nodes.
  const bxrlistnode* node = ex->first;
  for (int i = 0; i < n && node; ++i, node = node->next) {
    const auto* row = static_cast<const int32_t*>(node->payload);
    if (row) list->entries[list->count + i] = build_entry(dd, *row, listKey);
  }
  list->count += n;
  return list->count;
}

void KRSolid_SolidCmdList_Sort(KRSolid_SolidCmdList* list) {
  if (!list || !list->entries) return;
  KRSolid_SolidInfoData** e = list->entries;
  for (int i = 0; i < list->count; ++i) {
    if (!is_part(e[i])) continue;
    // An empty slot counts as an entry outside the front block.
    int j = 0;
    while (j < i && e[j] && e[j]->operation == KRSOLID_OP_NEW) ++j;
    if (j >= i) continue;
    KRSolid_SolidInfoData* moved = e[i];
    std::memmove(e + j + 1, e + j, static_cast<size_t>(i - j) * sizeof *e);
    e[j] = moved;
  }
}

int KRSolid_SolidInfoData_init(KRSolid_SolidInfoData* entry, KRSolid_SolidCmdList* list,
                               int payloadSize) {
  if (!entry || payloadSize <= 0) return 0;
  long long count = entry->resultCount;
  switch (entry->kind) {
    case KRSOLID_EXTRUDE:
    case KRSOLID_REVOLVE:
      count = entry->operation == KRSOLID_OP_NEW ? 1 : 0;
      break;
    case KRSOLID_PATTERN: {
      int t = find_entry(list, entry->targetKey, entry->targetRow);
      long long target = t >= 0 && list->entries[t] != entry ? list->entries[t]->resultCount : 0;
      long long copies = entry->copyCount;
      if (copies < 0) copies = 0;
      if (target < 0) target = 0;
      if (copies > kKRSolidMaxResults) copies = kKRSolidMaxResults;
      count = copies * target;  // each factor at most 65536: no overflow
      break;
    }
    case KRSOLID_VERTEX:
      count = 1;
      break;
    case KRSOLID_STORED:
      count = 0;
      break;
    default:
      break;
  }
  if (count < 0) count = 0;
  if (count > kKRSolidMaxResults) count = kKRSolidMaxResults;
  free_results(entry);
  entry->resultCount = static_cast<int32_t>(count);
  const size_t slots = count > 0 ? static_cast<size_t>(count) : 1;
  entry->results =
      static_cast<KRSolid_SolidResult*>(std::calloc(slots, sizeof(KRSolid_SolidResult)));
  if (entry->results && count > 0)
    for (size_t i = 0; i < slots; ++i)
      entry->results[i].solid = std::calloc(1, static_cast<size_t>(payloadSize));
  return entry->resultCount;
}

int KRSolid_GetCmdSoildNumber(int listKey, int prgRow, KRSolid_SolidCmdList* list, int* index) {
  int i = find_entry(list, listKey, prgRow);
  if (i < 0) return 0;
  if (index) *index = i;
  return list->entries[i]->resultCount;
}

void* KRSolid_GetPSOILDID(int listKey, int prgRow, KRSolid_SolidCmdList* list, int slot) {
  const KRSolid_SolidResult* s = find_slot(list, listKey, prgRow, slot, nullptr);
  return s ? s->solid : nullptr;
}

int KRSolid_GetOrig(int listKey, int prgRow, KRSolid_SolidCmdList* list, double* out, int slot) {
  return copy_triple(list, listKey, prgRow, out, slot, false);
}

int KRSolid_GetRotateAngle(int listKey, int prgRow, KRSolid_SolidCmdList* list, double* out,
                           int slot) {
  return copy_triple(list, listKey, prgRow, out, slot, true);
}

int KRSolid_GetReferRootCmdID(KRSolid_SolidCmdList* list, int* index) {
  if (!list || !index) return 0;
  const int start = *index;
  int at = start;
  int kind = 0;
  // A chain that loops without coming back to its start ends after as many
  // steps as the list has entries, on the 303 reached last.
  for (int steps = 0; valid_index(list, at) && list->entries[at] && steps < list->count; ++steps) {
    const KRSolid_SolidInfoData* e = list->entries[at];
    int next = find_entry(list, e->targetKey, e->targetRow);
    if (next < 0) {
      kind = 0;
      break;
    }
    kind = list->entries[next]->kind;
    at = next;
    if (at == start || kind != KRSOLID_PATTERN) break;
  }
  *index = at;
  return kind;
}

int KRSolid_SolidCmdList_IsAsmParts(KRSolid_SolidCmdList* list, int* partCounter) {
  if (!list || !list->entries) return 0;
  int parts = 0;
  for (int i = 0; i < list->count; ++i) {
    const KRSolid_SolidInfoData* e = list->entries[i];
    if (is_part(e)) {
      ++parts;
      if (partCounter) ++*partCounter;
    } else if (e && e->kind == KRSOLID_PATTERN) {
      int at = i;
      if (KRSolid_GetReferRootCmdID(list, &at) != KRSOLID_VERTEX) ++parts;
    }
  }
  return parts >= 2 ? 1 : 0;
}

int* KRSolid_SetDataNoResetStatus(void* /*unused*/, int status) {
  bxrcurrentdb* db = bxrGetCurrentDB();
  const int n = db->data.vars ? db->data.varCount : 0;
  if (n <= 0) return nullptr;
  auto* block = static_cast<int*>(std::calloc(static_cast<size_t>(n) + kSavedHeader, sizeof(int)));
  if (!block) return nullptr;
  block[0] = n;
  int* saved = block + kSavedHeader;
  for (int v = 0; v < n; ++v) {
    saved[v] = bxrGetCurrentQData_NoResetStatus(v);
    bxrSetCurrentQData_NoResetStatus(v, status);
  }
  return saved;
}

void KRSolid_ReSetDataNoResetStatus(int* saved) {
  if (!saved) return;
  int* block = saved - kSavedHeader;
  bxrcurrentdb* db = bxrGetCurrentDB();
  int n = db->data.vars ? db->data.varCount : 0;
  if (n > block[0]) n = block[0];
  for (int v = 0; v < n; ++v) bxrSetCurrentQData_NoResetStatus(v, saved[v]);
  std::free(block);
}

void KRSolid_SolidCmdList_Free(KRSolid_SolidCmdList* list) {
  if (!list) return;
  for (int i = 0; list->entries && i < list->count; ++i) {
    KRSolid_SolidInfoData* e = list->entries[i];
    if (!e) continue;
    std::free(e->attached);
    free_results(e);
    std::memset(e, 0, sizeof *e);
    std::free(e);
  }
  std::free(list->entries);
  list->entries = nullptr;
  list->count = 0;
}

}  // extern "C"
