// Data context life cycle, the draw data list, views and the names of the
// program sections of a parts row.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bxrcontext.h"
#include "bxrdata_internal.h"
#include "bxrlist.h"
#include "bxrsettings.h"
#include "bxrstr.h"
#include "kr_port.h"

namespace {

using bxr::kEmpty;
// Size of the buffer into which both section-name builders gather a row's section values; a value
// that would not fit is dropped whole by bxrGetRowSectionValues, never cut.
constexpr int kSectionValuesSize = 1024;

// Undoes bxrNewDrawData in reverse order: the current values, then the program and element store,
// then the block itself. A null pointer is ignored, and bxrDrawDataMembers_Free copes with members
// already nulled, so it also serves for half-built records.
void free_draw_data(DrawData* dd) {
  if (!dd) return;
  bxrcurrentdata_free(&dd->current);
  bxrDrawDataMembers_Free(dd);
  std::free(dd);
}

// Frees every draw data of the context and empties the list.
void free_all_draw_data(bxrcurrentdb* db) {
  bxrlist* list = &db->drawList;
  int n = bxrlist_getListCount(list);
  bxrlist_MoveFirst(list);
  for (int i = 0; i < n; ++i) {
    free_draw_data(static_cast<DrawData*>(bxrlist_getListElement(list)));
    bxrlist_MoveNext(list);
  }
  // The nodes are released and the list set up again empty, so the context can take new draw data
  // afterwards.
  bxrlist_free(list);
  bxrlist_ini(list);
  // currentDraw pointed at one of the freed records, so it is cleared rather than left pointing
  // into freed memory.
  db->currentDraw = nullptr;
}

// Each child context is emptied through bxrcurrentdbfree, which in turn frees that child's own
// children, and then its block is freed. Null elements are skipped, and the list ends empty and
// reusable.
void free_all_children(bxrcurrentdb* db) {
  bxrlist* list = &db->childList;
  int n = bxrlist_getListCount(list);
  bxrlist_MoveFirst(list);
  for (int i = 0; i < n; ++i) {
    auto* child = static_cast<bxrcurrentdb*>(bxrlist_getListElement(list));
    if (child) {
      bxrcurrentdbfree(child);
      std::free(child);
    }
    bxrlist_MoveNext(list);
  }
  bxrlist_free(list);
  bxrlist_ini(list);
}

// Walks the draw data list; leaves the cursor on the draw data found, or on
// the head when none has the ID.
DrawData* find_draw_data(bxrcurrentdb* db, uint64_t id) {
  bxrlist* list = &db->drawList;
  int n = bxrlist_getListCount(list);
  bxrlist_MoveFirst(list);
  for (int i = 0; i < n; ++i) {
    auto* dd = static_cast<DrawData*>(bxrlist_getListElement(list));
    // Returning here leaves the list cursor on the match; bxrDelDrawDataByID depends on that to
    // delete the right node.
    if (dd && dd->id == id) return dd;
    bxrlist_MoveNext(list);
  }
  // With no match the cursor goes back to the head rather than staying past the last element.
  bxrlist_MoveFirst(list);
  return nullptr;
}

// True only for a non-null context whose data are loaded and whose row index lies in
// 0..rowCount-1.
bool row_valid(bxrcurrentdb* db, int row) {
  return db && bxrCheckDataDataList(&db->data, row);
}

// A row has its own view list when its view digit text is not empty or blank. Otherwise the data's
// default views stand in for it.
bool has_own_views(const PartsRow& row) {
  return !bxrIsStrNullSpace(row.attr.views.viewDigits);
}

void upper_ascii(char* text) {
  // Byte by byte, as the stored section names were made.
  for (; *text; ++text)
    if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
}

// Appends src to the text in out (size bytes) without splitting a
// double-byte character; false when it did not fit whole.
bool append(char* out, int size, const char* src) {
  int len = static_cast<int>(std::strlen(out));
  int n = static_cast<int>(std::strlen(src));
  // Whole fit needs one byte left for the terminator. With size 10, "ABC" plus "DEF" gives 6
  // characters and fits.
  if (len + n < size) {
    std::memcpy(out + len, src, static_cast<size_t>(n) + 1);
    return true;
  }
  // Otherwise only the remaining size - len bytes go to bxr_strncpy; for example size 10 and len 8
  // leave it 2. The callers ignore the false result, so a name may come out shortened.
  if (len < size) bxr_strncpy(out + len, src, size - len);
  return false;
}

// The value text of a type-2 variable for a row's section values.
const char* section_value(bxrcurrentdb* db, int v, int row) {
  // Needs a valid variable index and a non-null currentDraw, which bxrGetRowSectionValues checks
  // before calling.
  const VarData& var = db->data.vars[v];
  const OriginalData* cell = db->data.rows[row].cells ? &db->data.rows[row].cells[v] : nullptr;
  // For a variable flagged noResetStatus, the draw's current value wins, but only if it is one of
  // the values this cell or variable offers: the cell's value, one of its custom choices, or one
  // of the question entries.
  if (var.question.noResetStatus) {
    const bxrcurrentdata& cur = db->currentDraw->current;
    const char* now = bxrCheckCurrentData(&cur, v) ? cur.cells[v].entry.value : nullptr;
    if (now) {
      if (cell && cell->value.value && std::strcmp(cell->value.value, now) == 0) return now;
      if (cell && cell->custom)
        for (int i = 0; i < cell->customCount; ++i)
          if (cell->custom[i].value && std::strcmp(cell->custom[i].value, now) == 0) return now;
      if (var.question.entries)
        for (int i = 0; i < var.question.entryCount; ++i)
          if (var.question.entries[i].value &&
              std::strcmp(var.question.entries[i].value, now) == 0)
            return now;
    }
  }
  // Otherwise the first choice is used, in this order: the cell's first custom choice, then the
  // variable's first question entry, then the cell's own value, then kEmpty.
  if (cell && cell->customCount > 0 && cell->custom && cell->custom[0].value)
    return cell->custom[0].value;
  if (var.question.entryCount > 0 && var.question.entries && var.question.entries[0].value)
    return var.question.entries[0].value;
  return cell && cell->value.value ? cell->value.value : kEmpty;
}

}  // namespace

// ---- Internal operations ---------------------------------------------------------

int bxrViewFlagOfRow(bxrcurrentdb* db, int row, int view) {
  // Invalid rows give 0. The view index is clamped to the eight flag slots, so -3 reads slot 0 and
  // 9 reads slot 7.
  if (!row_valid(db, row)) return 0;
  if (view < 0) view = 0;
  if (view > 7) view = 7;
  const PartsRow& r = db->data.rows[row];
  return has_own_views(r) ? r.attr.views.viewFlags[view] : db->data.defaultViews.viewFlags[view];
}

// Always returns the previous current row. Only flag 0 stores the new one: with currentRow 3,
// (data, 0, 5) returns 3 and sets 5, while (data, 1, 5) returns 3 and changes nothing.
int bxrCurrentPartsRow(bxrdata* data, int flag, int row) {
  if (!data) return 0;
  int old = data->currentRow;
  if (flag == 0) data->currentRow = row;
  return old;
}

int bxrGetRowSectionValues(bxrcurrentdb* db, int row, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Zeroing comes before the checks, so on every early return with size > 0 the caller's buffer
  // holds an empty string.
  std::memset(buffer, 0, static_cast<size_t>(size));
  if (!db || !db->currentDraw || !row_valid(db, row) || !db->data.vars) return 0;
  int len = 0;
  for (int v = 0; v < db->data.varCount; ++v) {
    // Only type-2 variables take part. Their values are joined in variable order with no
    // separator.
    if (db->data.vars[v].type != 2) continue;
    const char* value = section_value(db, v, row);
    int n = static_cast<int>(std::strlen(value));
    // Stops at the first value that would not leave room for the terminator; later, shorter values
    // are not tried. With size 8 and values "AB", "CDE", "FGH", the result is "ABCDE" and the
    // return is 5.
    if (len + n >= size) break;
    std::memcpy(buffer + len, value, static_cast<size_t>(n));
    len += n;
  }
  buffer[len] = 0;
  return len;
}

// Builds start as "[V<key>_<name>_<values>_<view>]" and end as the same text with "_END]" in place
// of "]", both upper-cased. Empty name or values are left out together with their "_". For
// example, an empty key, name "door", values "AB" and view 2 give "[V_DOOR_AB_2]" and
// "[V_DOOR_AB_2_END]". The return is 1 even if truncated.
int bxrBuildSectionNamePair(bxrcurrentdb* db, const char* name, int row, int view, char* start,
                            char* end, int size) {
  if (!db || !start || !end || size <= 0) return 0;
  char key[256] = {0};
  BxrgSectionExKey(key, sizeof key);
  char head[300];
  std::snprintf(head, sizeof head, "[V%s_", key);
  // A non-empty key follows "V" directly, so key "X" gives "[VX_"; an empty key gives "[V_".
  if (bxrIsStrNull(key)) std::snprintf(head, sizeof head, "[V_");
  char values[kSectionValuesSize];
  bxrGetRowSectionValues(db, row, values, sizeof values);
  // An empty name falls back to the row's stored section name, which is clamped to a valid row.
  const char* own = bxrIsStrNull(name) ? bxrgetSectionNameByIndex(db, row) : name;
  char viewText[16];
  std::snprintf(viewText, sizeof viewText, "%d", view);

  std::memset(start, 0, static_cast<size_t>(size));
  append(start, size, head);
  if (!bxrIsStrNull(own)) {
    append(start, size, own);
    append(start, size, "_");
  }
  if (!bxrIsStrNull(values)) {
    append(start, size, values);
    append(start, size, "_");
  }
  append(start, size, viewText);
  // end is copied from start before the closing bracket is added, so the two share one prefix and
  // differ only in "]" versus "_END]".
  std::memset(end, 0, static_cast<size_t>(size));
  append(end, size, start);
  append(start, size, "]");
  append(end, size, "_END]");
  upper_ascii(start);
  upper_ascii(end);
  return 1;
}

// Builds "[V3_<name>_<values>_<suffix>]" upper-cased and returns its length. For example, the
// row's 3D name "box" with no values and suffix "a" gives "[V3_BOX_A]", length 10; without a
// suffix it gives "[V3_BOX_]".
int bxrBuild3DSectionName(bxrcurrentdb* db, const char* name, int row, char* buffer, int size,
                          const char* suffix) {
  if (!db || !buffer || size <= 0) return 0;
  char values[kSectionValuesSize];
  bxrGetRowSectionValues(db, row, values, sizeof values);
  const char* own = bxrIsStrNull(name) ? bxrget3DSectionNameByIndex(db, row) : name;
  std::memset(buffer, 0, static_cast<size_t>(size));
  append(buffer, size, "[V3_");
  if (!bxrIsStrNull(own)) {
    append(buffer, size, own);
    append(buffer, size, "_");
  }
  if (!bxrIsStrNull(values)) {
    append(buffer, size, values);
    append(buffer, size, "_");
  }
  if (!bxrIsStrNull(suffix)) append(buffer, size, suffix);
  append(buffer, size, "]");
  upper_ascii(buffer);
  return static_cast<int>(std::strlen(buffer));
}

extern "C" {

// ---- Context life cycle ----------------------------------------------------------

void bxrcurrentdbini(uint64_t firstDrawID, bxrcurrentdb* db) {
  // The data must be set up before the first draw data is made, because bxrNewDrawData reads
  // data.currentRow and the views. With no rows loaded, that view comes from the system view. If
  // creation fails, currentDraw stays null.
  if (!db) return;
  std::memset(db, 0, sizeof *db);
  bxrdata_ini(&db->data);
  bxrlist_ini(&db->drawList);
  bxrlist_ini(&db->childList);
  DrawData* dd = bxrNewDrawData(firstDrawID, db, nullptr, &db->drawList);
  if (dd) dd->owner = db;
  db->currentDraw = dd;
}

void bxrcurrentdbfree(bxrcurrentdb* db) {
  if (!db) return;
  // Called first, while the data, draw data and children are still all in place.
  bxr::on_context_released(db);
  bxrdata_free(&db->data);
  free_all_draw_data(db);
  free_all_children(db);
  bxrlist_free(&db->drawList);
  bxrlist_free(&db->childList);
  // The whole context is zeroed afterwards, so bxrcurrentdbini is needed before it is used again.
  std::memset(db, 0, sizeof *db);
}

// ---- Draw data list ----------------------------------------------------------------

DrawData* bxrNewDrawData(uint64_t id, bxrcurrentdb* db, void* /*ignored*/, bxrlist* list) {
  // The record is appended at the tail of the list but not made current; bxrcurrentdbini and other
  // callers set currentDraw themselves. An ID already in the list is not refused, and lookups then
  // find the earlier record.
  if (!list) return nullptr;
  auto* dd = static_cast<DrawData*>(std::calloc(1, sizeof(DrawData)));
  if (!dd) return nullptr;
  dd->id = id;
  dd->stamp = 1 + kr_rand15();
  dd->reserved = 0;
  // The draw data takes the context's current parts row, or 0 without a context; its view is read
  // for that row with flag 1, which changes nothing.
  dd->partsRow = db ? db->data.currentRow : 0;
  dd->view = bxrCurrentDrawView(db, 1, dd->partsRow, 0);
  bxrcurrentdata_ini(&dd->current);
  if (!bxrDrawDataMembers_New(dd)) {
    free_draw_data(dd);
    return nullptr;
  }
  bxrlist_MoveLast(list);
  // After the add, the cursor must sit on the new record; if not, the record is freed and null
  // returned.
  if (!bxrlist_add(list, dd) || bxrlist_getListElement(list) != dd) {
    free_draw_data(dd);
    return nullptr;
  }
  return dd;
}

int bxrDelDrawDataByID(bxrcurrentdb* db, uint64_t id) {
  if (!db) return 0;
  DrawData* dd = find_draw_data(db, id);
  if (!dd) return 0;
  // Relies on find_draw_data having left the cursor on the found node.
  bxrlist_delListElement(&db->drawList);
  bxrlist_MoveFirst(&db->drawList);
  free_draw_data(dd);
  // Cleared even when another record was current, so callers must pick a current draw data again
  // with bxrSetCurrentDrawDataByID.
  db->currentDraw = nullptr;
  return 1;
}

DrawData* bxrGetCurrentDrawDataByID(bxrcurrentdb* db, uint64_t id) {
  return db ? find_draw_data(db, id) : nullptr;
}

int bxrSetCurrentDrawDataByID(bxrcurrentdb* db, uint64_t id) {
  if (!db) return 0;
  // A miss sets currentDraw to null rather than keeping the previous one.
  db->currentDraw = find_draw_data(db, id);
  return db->currentDraw ? 1 : 0;
}

// These getters give 0 without a current draw data; 0 is also a valid ID, row and view.
uint64_t bxrGetCurrentDrawDataID(bxrcurrentdb* db) {
  return db && db->currentDraw ? db->currentDraw->id : 0;
}

int bxrgetPartsIndexFromDrawData(bxrcurrentdb* db) {
  return db && db->currentDraw ? db->currentDraw->partsRow : 0;
}

int bxrgetDrawViewIDFromDrawData(bxrcurrentdb* db) {
  return db && db->currentDraw ? db->currentDraw->view : 0;
}

// ---- Views -----------------------------------------------------------------------------

int bxrCurrentDrawView(bxrcurrentdb* db, int flag, int row, int view) {
  // A nonzero flag only reads: the system view if the row has its own views and that view is among
  // them, else the row's current view, else the default view. Flag 0 stores view in the row (if it
  // has its own list), the defaults and the system, and returns the previous view. For example,
  // with row digits "13", system view 3 gives 3 and system view 2 gives the row's currentView. An
  // invalid row only reports the system view.
  if (!row_valid(db, row)) return bxrSysCurrentDrawView(1, 0);
  PartsRow& r = db->data.rows[row];
  if (flag) {
    if (!has_own_views(r)) return db->data.defaultViews.currentView;
    int v = bxrSysCurrentDrawView(1, 0);
    if (v >= 0 && v <= 7 && r.attr.views.viewFlags[v]) return v;
    return r.attr.views.currentView;
  }
  int old;
  if (has_own_views(r)) {
    old = r.attr.views.currentView;
    r.attr.views.currentView = view;
  } else {
    old = db->data.defaultViews.currentView;
  }
  db->data.defaultViews.currentView = view;
  bxrSysCurrentDrawView(0, view);
  return old;
}

int bxrSetUserDrawView(bxrcurrentdb* db, int row) {
  // Changes nothing; only reports whether the row has its own view list.
  return row_valid(db, row) && has_own_views(db->data.rows[row]) ? 1 : 0;
}

// ---- Section names -----------------------------------------------------------------------

const char* bxrgetSectionNameByIndex(bxrcurrentdb* db, int row) {
  // Unlike the row checks, an out-of-range row is clamped rather than refused: -1 reads row 0, and
  // row 9 of 5 rows reads row 4.
  if (!db || !db->data.loaded || db->data.rowCount <= 0 || !db->data.rows) return kEmpty;
  if (row < 0) row = 0;
  if (row >= db->data.rowCount) row = db->data.rowCount - 1;
  const char* name = db->data.rows[row].attr.sectionName;
  return name ? name : kEmpty;
}

const char* bxrget3DSectionNameByIndex(bxrcurrentdb* db, int row) {
  // Same clamping as the plain section name.
  if (!db || !db->data.loaded || db->data.rowCount <= 0 || !db->data.rows) return kEmpty;
  if (row < 0) row = 0;
  if (row >= db->data.rowCount) row = db->data.rowCount - 1;
  const char* name = db->data.rows[row].attr.section3DName;
  return name ? name : kEmpty;
}

int bxrGetSectionNamePair(bxrcurrentdb* db, const char* name, int row, int view, char* start,
                          char* end) {
  // The size is fixed at 1024 and both buffers are zeroed over that length, so each must hold at
  // least 1024 bytes.
  return bxrBuildSectionNamePair(db, name, row, view, start, end, 1024);
}

int bxrGet3DSectionName(bxrcurrentdb* db, const char* name, int row, char* buffer,
                        const char* suffix) {
  // The buffer is zeroed over 1024 bytes, so it must hold at least that.
  return bxrBuild3DSectionName(db, name, row, buffer, 1024, suffix);
}

}  // extern "C"
