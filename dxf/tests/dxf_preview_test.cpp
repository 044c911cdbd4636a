// The import preview without its window: the previewed folder and name of a
// path, and taking the selected elements of the preview into a new drawing.
#include <gtest/gtest.h>

#include <string>

#include "bxrbase/facade.h"
#include "bxrbase/data_records.h"
#include "bxrbase/settings.h"
#include "dxf_fixture.h"
#include "dxf_preview.h"

namespace {

TEST(PreviewFileName, SplitsAtTheLastBackslashAndTheNamesLastDot) {
  bxrbase_setmbcp(932);
  struct Case {
    const char* path;
    const char* name;
    const char* folder;
  } cases[] = {
      {"C:\\dxf\\flange.dxf", "flange", "C:\\dxf\\"},
      {"C:\\a.b\\part", "part", "C:\\a.b\\"},  // a dot in a folder is no extension
      {"C:\\x\\a.b.dxf", "a.b", "C:\\x\\"},
      {"C:\\dxf\\", "", "C:\\dxf\\"},
      {"flange.dxf", "flange", "flange.dxf"},  // no folder: the whole path
      // 表 ends in the byte of a backslash: not a folder mark.
      {"C:\\\x95\x5c\\\x95\x5c.dxf", "\x95\x5c", "C:\\\x95\x5c\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(krdxf::SplitPreviewFileName(c.path), static_cast<int>(std::strlen(c.name))) << c.path;
    EXPECT_STREQ(krdxf::PreviewedName(), c.name) << c.path;
    EXPECT_STREQ(krdxf::PreviewedFolder(), c.folder) << c.path;
  }
}

TEST(PreviewFileName, LongPathsStayWithinTheirBuffers) {
  const std::string folder = "C:\\" + std::string(300, 'f') + "\\";
  const std::string name = std::string(400, 'n');
  EXPECT_EQ(krdxf::SplitPreviewFileName((folder + name + ".dxf").c_str()), 255);
  EXPECT_EQ(std::string(krdxf::PreviewedName()), std::string(255, 'n'));
  EXPECT_EQ(std::string(krdxf::PreviewedFolder()), folder.substr(0, 255));
  // Nothing of the long path is left over for the next one.
  EXPECT_EQ(krdxf::SplitPreviewFileName("C:\\d\\e.dxf"), 1);
  EXPECT_STREQ(krdxf::PreviewedFolder(), "C:\\d\\");
}

class PreviewTake : public ::testing::Test {
 protected:
  static constexpr uint64_t kPreview = 0x7100, kTarget = 0x7200;

  // Two lines and a text selected, a circle not; the origin at (10, 5).
  void SetUp() override {
    DrawData* dd = dxftest::Drawing({{BXR_ELE_LINE, 3, 1, 0, {10, 5, 30, 5}},
                                     {BXR_ELE_CIRCLE, 2, 0, 0, {0, 0, 4}},
                                     {BXR_ELE_LINE, 4, 2, 0, {12, 7, 12, 25}}});
    dxftest::AddText(dd, "TEXT 0 0 5 0 0 'A'");
    dd->id = kPreview;
    bxrgSetCurrentDrawDataByID(kPreview);
    ASSERT_EQ(bxr_geteledata_count(), 4);
    ASSERT_EQ(bxr_geteledata_type(3), BXR_ELE_TEXT);
    bxr_SetEledata_Org(10, 5);
  }
  void TearDown() override { bxr_currentdb_free(); }

  static void Select(std::initializer_list<int> indices) {
    bxrgSetCurrentDrawDataByID(kPreview);
    for (int i : indices) bxr_seteledata_status(i, 1);
  }
  // Starts the target as the get-CAD-data window would: a new drawing, current.
  static uint64_t NewTarget() {
    bxr_NewDrawView(kTarget);
    return bxrgGetCurrentDrawDataID();
  }

  int targets_ = 0;
  std::function<uint64_t()> new_target_ = [this] {
    ++targets_;
    return NewTarget();
  };
};

TEST_F(PreviewTake, SelectedElementsLessTheOriginAndNoTexts) {
  Select({0, 2, 3});
  ASSERT_EQ(krdxf::CopySelectedPreviewElements(kPreview, new_target_), 1);
  EXPECT_EQ(targets_, 1);
  EXPECT_EQ(bxrgGetCurrentDrawDataID(), kTarget);
  ASSERT_EQ(bxr_geteledata_count(), 2);
  struct Line {
    int colour, line_type;
    double x1, y1, x2, y2;
  } expected[] = {{3, 1, 0, 0, 20, 0}, {4, 2, 2, 2, 2, 20}};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(bxr_geteledata_type(i), BXR_ELE_LINE);
    EXPECT_EQ(bxr_geteledata_color(i), expected[i].colour);
    EXPECT_EQ(bxr_geteledata_linetype(i), expected[i].line_type);
    double x1, y1, x2, y2;
    ASSERT_EQ(bxr_getline(i, &x1, &y1, &x2, &y2), 1);
    EXPECT_DOUBLE_EQ(x1, expected[i].x1);
    EXPECT_DOUBLE_EQ(y1, expected[i].y1);
    EXPECT_DOUBLE_EQ(x2, expected[i].x2);
    EXPECT_DOUBLE_EQ(y2, expected[i].y2);
  }
  // The preview keeps its elements and selection.
  bxrgSetCurrentDrawDataByID(kPreview);
  EXPECT_EQ(bxr_geteledata_count(), 4);
  EXPECT_EQ(bxr_geteledata_status(0), 1);
}

TEST_F(PreviewTake, NothingSelectedOrNoTargetCopiesNothing) {
  EXPECT_EQ(krdxf::CopySelectedPreviewElements(kPreview, new_target_), 0);
  EXPECT_EQ(targets_, 0) << "a target was started with nothing to take";
  Select({0});
  // No ticked view in the get-CAD-data window: no target, and the preview
  // itself is never taken into.
  for (uint64_t none : {uint64_t{0}, uint64_t{kPreview}}) {
    EXPECT_EQ(krdxf::CopySelectedPreviewElements(kPreview, [none] { return none; }), 0);
    bxrgSetCurrentDrawDataByID(kPreview);
    EXPECT_EQ(bxr_geteledata_count(), 4);
  }
}

}  // namespace
