// The parts view in a host window of the test program, as an outside host
// uses it on the packed sample catalog: the view container alone with its own
// data context and the view's edition, a part loaded by its parts-ID string
// and drawn, the origin given for the next drawing, and the unload.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>

#include "bxrbase/facade.h"
#include "catalog_browser_fixture.h"
#include "parts_view_internal.h"
#include "view_container_internal.h"

namespace {

class PartsView : public layertest::CatalogBrowser {
 protected:
  void TearDown() override {
    if (container_ && IsWindow(container_)) bxrUnLoadPartsData(container_);
    krbrowser::HostWindow().SetHandle(nullptr);
    CatalogBrowser::TearDown();
  }
  // Pixels of the draw view other than its black background.
  static int DrawnPixels(HWND view) {
    UpdateWindow(view);
    krtest::PixelProbe probe(view);
    RECT all = {0, 0, probe.width(), probe.height()};
    return probe.CountOtherThan(all, RGB(0, 0, 0));
  }
  HWND container_ = nullptr;
  layertest::EditionKeeper edition_;
};

TEST_F(PartsView, HostCreatesLoadsDrawsAndUnloadsAPart) {
  krtest::HostWindow host(700, 500);
  ShowWindow(host.hwnd(), SW_SHOWNORMAL);
  char buffer[1024] = {};
  EXPECT_EQ(bxrCreateKestrelForView(host.hwnd(), buffer), 0);
  EXPECT_EQ(BxrgAppCode(nullptr), krbrowser::kPartsViewAppCode);
  EXPECT_EQ(krbrowser::HostWindow().GetHandle(), host.hwnd());
  EXPECT_EQ(krbrowser::OwnerWindow().GetHandle(), nullptr);
  EXPECT_EQ(krbrowser::PartsViewBuffer(), buffer);

  // The view starts on a new, empty context keyed by the container, with the
  // view's rights whatever the process had before.
  int no = 0;
  BxrgEditRight(&no);
  int yes = 1;
  BxrgOutDataRight(&yes);
  container_ = bxrCreatPartsView(host.hwnd());
  ASSERT_NE(container_, nullptr);
  EXPECT_EQ(GetParent(container_), host.hwnd());
  EXPECT_EQ(krbrowser::ViewContainer().GetHandle(), container_);
  EXPECT_EQ(bxrgGetCurrentDrawDataID(), static_cast<uint64_t>(reinterpret_cast<uintptr_t>(container_)));
  EXPECT_EQ(bxr_getdata_count(), 0);
  EXPECT_EQ(BxrgEditRight(nullptr), 1);
  EXPECT_EQ(BxrgOutDataRight(nullptr), 0);
  HWND view = bxrGethViewDlg(container_);
  ASSERT_NE(view, nullptr);
  RECT c;
  GetClientRect(host.hwnd(), &c);
  MoveWindow(container_, 0, 0, c.right, c.bottom, TRUE);
  krtest::PumpMessages();
  const int empty = DrawnPixels(view);

  // The bolts' third row, drawn into the container's view at the origin given.
  EXPECT_EQ(bxrSetCurOrigPos(10, 20), 1);
  EXPECT_EQ(bxrLoadPartsData(nullptr, "CATID=4\tDTID=3\t"), 1);
  krtest::PumpMessages();
  EXPECT_EQ(bxr_getdata_count(), 10);
  EXPECT_EQ(bxr_CurrentPartsIndex(1, 0), 2);
  EXPECT_GT(bxr_geteledata_count(), 0);
  EXPECT_EQ(bxrgGetCurrentDrawDataID(), static_cast<uint64_t>(reinterpret_cast<uintptr_t>(view)));
  double x = 0, y = 0;
  EXPECT_EQ(bxr_GetEledata_Org(&x, &y), 1);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  EXPECT_GT(DrawnPixels(view), empty + 100);
  UpdateWindow(host.hwnd());
  krtest::PixelProbe probe(host.hwnd());
  EXPECT_FALSE(probe.SaveArtifact("layer_parts_view").empty());

  // Another part without a parts ID of its row: the row at the current index.
  EXPECT_EQ(bxrSetCurOrigPos(-5, 7.5), 1);
  EXPECT_EQ(bxrLoadPartsData(nullptr, "CATID=11\t"), 1);
  EXPECT_EQ(bxr_CurrentPartsIndex(1, 0), 2);
  EXPECT_GT(bxr_geteledata_count(), 0);
  EXPECT_EQ(bxr_GetEledata_Org(&x, &y), 1);
  EXPECT_EQ(x, -5);
  EXPECT_EQ(y, 7.5);
  // Nothing to load changes nothing.
  EXPECT_EQ(bxrLoadPartsData(nullptr, ""), 1);
  EXPECT_EQ(bxrLoadPartsData(nullptr, nullptr), 1);
  EXPECT_GT(bxr_geteledata_count(), 0);

  bxrUnLoadPartsData(container_);
  EXPECT_FALSE(IsWindow(container_));
  EXPECT_FALSE(IsWindow(view));
  EXPECT_EQ(krbrowser::ViewContainer().GetHandle(), nullptr);
  EXPECT_EQ(bxr_getdata_count(), 0);
  EXPECT_EQ(bxrgGetCurrentDrawDataID(), 0u);
  container_ = nullptr;
  // Without a view only the context goes.
  bxrUnLoadPartsData(nullptr);
}

}  // namespace
