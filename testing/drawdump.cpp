// drawdump: prints the drawing of one parts row and view of a data file, one
// line per element (the canonical dump of the golden tests). For reviewing
// the sample catalog, making golden files and the sample catalog's
// independent drawing check; not shipped.
//
//   drawdump <data file> <row> <view>     (view 8: all views side by side)
//   drawdump <data file> all <view>       every row, each dump after a line
//                                         "[row R view V] model NAME"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bxrbase/data_records.h"
#include "bxrdrawing.h"
#include "bxrmodelname.h"
#include "kr_drawdump.h"

namespace {

// Builds and prints the drawing of one row; the model name goes into the
// header line when one is asked for.
void dump_row(bxrcurrentdb* db, int row, int view, bool header) {
  bxrTranslate place;
  bxrTranslate_ini(&place);
  bxrCreateNewDrawData(1000, db, row, view < 8 ? view : 0);
  bxrBuildRowDrawing(db, nullptr, 1000, row, view, &place);
  if (header) {
    char name[kBxrModelNameSize];
    bxrModelNameGet(db, name, sizeof name);
    std::printf("[row %d view %d] model %s\n", row, view, name);
  }
  EleData* store = db->currentDraw ? db->currentDraw->elements : nullptr;
  std::string text = krtest::dump_elements(store) + krtest::dump_extents(store);
  std::fputs(text.c_str(), stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: drawdump <data file> <row|all> <view>\n");
    return 2;
  }
  const bool all = std::strcmp(argv[2], "all") == 0;
  const int row = all ? 0 : std::atoi(argv[2]);
  const int view = std::atoi(argv[3]);
  bxrcurrentdb db;
  bxrcurrentdbini(1, &db);
  int rc = 1;
  if (!bxrgetdatafromfile(&db, argv[1], "BXRDATA", 1)) {
    std::fprintf(stderr, "drawdump: cannot read the parts data of %s\n", argv[1]);
  } else if (row < 0 || row >= db.data.rowCount) {
    std::fprintf(stderr, "drawdump: row %d outside 0..%d\n", row, db.data.rowCount - 1);
  } else {
    for (int r = row; r < (all ? db.data.rowCount : row + 1); ++r) dump_row(&db, r, view, all);
    rc = 0;
  }
  bxrcurrentdbfree(&db);
  return rc;
}
