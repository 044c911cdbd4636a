// The sample catalog item of the 3D library's tests.
#include "kr3d_test_util.h"

#include "online_session.h"
#include "read_drawing.h"

namespace kr3dtest {

SampleItem::SampleItem(int catid) {
  // Resetting the session and forgetting the program section keeps an earlier test's state out of
  // this item.
  krlayer::ResetSession();
  krlayer::ForgetProgramSection();
  EXPECT_NE(bxrGetCatInfoByCatID(catid, &info), nullptr) << "the sample catalog is not packed";
  char path[1024] = {};
  EXPECT_GT(bxrGetDatFileNameByStatus(1, path, sizeof path, &info), 0);
  // The current data context is freed and started afresh before the item's data is read from the
  // catalog's data file.
  bxrcurrentdbfree(bxrGetCurrentDB());
  bxr_currentdb_ini(1);
  EXPECT_EQ(bxr_getdatafromfile(path, "BXRDATA", catid), 1);
  kr3d::CurrentSink().read_program = [](uint64_t id, int row, int view) {
    krlayer::ReadElementsByDataID(reinterpret_cast<void*>(static_cast<uintptr_t>(id)), row, view,
                                  0.0, 0, 1, 0, 0, "sample.dat");
  };
}

SampleItem::~SampleItem() {
  // Freeing the context and forgetting the section again means the next test starts without this
  // item.
  bxrcurrentdbfree(bxrGetCurrentDB());
  krlayer::ForgetProgramSection();
}

}  // namespace kr3dtest
