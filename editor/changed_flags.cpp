// The changed flags in the core's records.
#include "changed_flags.h"

#include "bxrbase/context.h"
#include "bxrbase/data_records.h"
#include "bxrbase/program_records.h"

namespace kredit {
namespace {

// Gives the address of the data changed flag. It only needs a current database, not loaded data,
// so it exists in more cases than the program flag.
int32_t* data_flag() {
  bxrcurrentdb* db = bxrGetCurrentDB();
  return db ? &db->data.reserved : nullptr;
}

// Each link in the chain must be present (loaded data, a current drawing, its program). Any
// missing link gives null, so the readers below report 0.
int32_t* program_flag() {
  bxrcurrentdb* db = bxrGetCurrentDB();
  if (!db || !db->data.loaded || !db->currentDraw || !db->currentDraw->program) return nullptr;
  return &db->currentDraw->program->callerWord;
}

// Swaps in the new value and returns the old one. With no flag nothing is written and 0 comes
// back, so a caller cannot tell a flag that was 0 from a flag that is absent.
int swap(int32_t* flag, int value) {
  if (!flag) return 0;
  const int old = *flag;
  *flag = value;
  return old;
}

}  // namespace

int SetDataChanged(int value) { return swap(data_flag(), value); }
int IsDataChanged() { return data_flag() ? *data_flag() : 0; }
int SetPrgChanged(int value) { return swap(program_flag(), value); }
int IsPrgChanged() { return program_flag() ? *program_flag() : 0; }

}  // namespace kredit
