// drawdump: prints the drawing of one parts row and view of a data file, one
// line per element (the canonical dump of the golden tests). For reviewing
// the sample catalog and making golden files; not shipped.
//
//   drawdump <data file> <row> <view>     (view 8: all views side by side)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bxrdata.h"
#include "bxrdrawing.h"
#include "kr_drawdump.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: drawdump <data file> <row> <view>\n");
    return 2;
  }
  const int row = std::atoi(argv[2]);
  const int view = std::atoi(argv[3]);
  bxrcurrentdb db;
  bxrcurrentdbini(1, &db);
  int rc = 1;
  if (!bxrgetdatafromfile(&db, argv[1], "BXRDATA", 1)) {
    std::fprintf(stderr, "drawdump: cannot read the parts data of %s\n", argv[1]);
  } else if (row < 0 || row >= db.data.rowCount) {
    std::fprintf(stderr, "drawdump: row %d outside 0..%d\n", row, db.data.rowCount - 1);
  } else {
    bxrTranslate place;
    bxrTranslate_ini(&place);
    bxrCreateNewDrawData(1000, &db, row, view < 8 ? view : 0);
    bxrBuildRowDrawing(&db, nullptr, 1000, row, view, &place);
    EleData* store = db.currentDraw ? db.currentDraw->elements : nullptr;
    std::string text = krtest::dump_elements(store) + krtest::dump_extents(store);
    std::fputs(text.c_str(), stdout);
    rc = 0;
  }
  bxrcurrentdbfree(&db);
  return rc;
}
