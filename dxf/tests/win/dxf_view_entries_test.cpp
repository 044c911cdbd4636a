// The reader's entry for a draw view under Wine: the file read into the
// current drawing, the view drawn whatever the read gave, the mouse given
// back.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "bxrdxf/bxrdxf.h"
#include "dxf_fixture.h"
#include "kr_test_util.h"

namespace {

TEST(ViewEntries, ReadIntoTheViewAndGiveTheMouseBack) {
  HWND view = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                              nullptr, nullptr, nullptr);
  ASSERT_NE(view, nullptr);
  dxftest::Drawing({{BXR_ELE_CIRCLE, 3, 0, 1, {0, 0, 5}}});
  krtest::TempDir dir;
  const std::string path = dir.file("in.dxf");
  ASSERT_TRUE(krtest::write_file(path, "  0\nPOINT\n 10\n1\n 20\n2\n  0\nPOINT\n  0\nEOF\n"));
  EXPECT_EQ(bxrDxfInByView(view, path.c_str()), 1);
  EXPECT_EQ(bxr_geteledata_count(), 2);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(bxrDxfInByView(view, dir.file("missing.dxf").c_str()), 0);
  EXPECT_EQ(bxr_geteledata_count(), 2);
  EXPECT_EQ(GetCapture(), nullptr);
  DestroyWindow(view);
  bxr_currentdb_free();
}

}  // namespace
