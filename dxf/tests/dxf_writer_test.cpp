// The writer's refusals and failures, its handle seed, its titles from the
// catalog path, and the files of referenced parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bxrbase/settings.h"
#include "bxrbase/settings_records.h"
#include "bxrbase/strings.h"
#include "dxf_fixture.h"
#include "dxf_settings.h"
#include "dxf_test_host.h"
#include "dxf_writer.h"
#include "dxf_writer_fixture.h"
#include "kr_test_util.h"

namespace {

bool exists(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

// The lines of a written file, without their line ends.
std::vector<std::string> file_lines(const std::string& path) {
  std::vector<std::string> lines;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return lines;
  std::string line;
  for (int c; (c = std::fgetc(f)) != EOF;) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += static_cast<char>(c);
    }
  }
  std::fclose(f);
  return lines;
}

// The value lines of a written file, by group code line, in file order.
std::vector<std::string> values_after(const std::string& path, const std::string& code) {
  std::vector<std::string> out;
  const std::vector<std::string> lines = file_lines(path);
  for (size_t i = 0; i + 1 < lines.size(); i += 2)
    if (lines[i] == code) out.push_back(lines[i + 1]);
  return out;
}

class Writer : public dxftest::WriterTest {
 protected:
  static DrawData* OneLine() {
    return dxftest::Drawing({{BXR_ELE_LINE, 12, 0, 5, {1, 2, 11, 7}}});
  }
};

TEST_F(Writer, RefusalsWriteNothingAndSayNothing) {
  struct Case {
    const char* what;
    int edit_right;
    const char* path;  // "*" stands for a file in the test folder
    uint64_t id;
  } cases[] = {
      {"edit right bit value 2", 2, "*", dxftest::kDrawID},
      {"edit right bits 3", 3, "*", dxftest::kDrawID},
      {"empty path", 0, "", dxftest::kDrawID},
      {"no path", 0, nullptr, dxftest::kDrawID},
      {"no draw data of that identifier", 0, "*", dxftest::kDrawID + 1},
  };
  const std::string file = dir_.file("out.dxf");
  for (const Case& c : cases) {
    OneLine();
    BxrgEditRight(const_cast<int*>(&c.edit_right));
    const char* path = c.path && c.path[0] == '*' ? file.c_str() : c.path;
    EXPECT_EQ(bxrDxfOutByID(path, 0, c.id), 0) << c.what;
    EXPECT_FALSE(exists(file)) << c.what;
  }
  BxrgEditRight(&zero_);
  // The current drawing's entry without a current draw data.
  bxrGetCurrentDB()->currentDraw = nullptr;
  EXPECT_EQ(krdxf::WriteCurrentDrawingDxf(file.c_str(), 0), 0);
  EXPECT_FALSE(exists(file));
  EXPECT_TRUE(host_.calls().messages.empty());
  EXPECT_EQ(host_.calls().reports, 0);
}

TEST_F(Writer, AFileThatCannotBeMadeShowsMessage71WithItsPath) {
  OneLine();
  const std::string path = dir_.file("no such folder/out.dxf");
  EXPECT_EQ(bxrDxfOutByID(path.c_str(), 0, dxftest::kDrawID), 0);
  ASSERT_EQ(host_.calls().messages.size(), 1u);
  EXPECT_EQ(host_.calls().messages[0].first, 71);
  EXPECT_EQ(host_.calls().messages[0].second, path);
  EXPECT_EQ(host_.calls().reports, 0);

  // Written: the output is reported once.
  EXPECT_EQ(bxrDxfOutByID(dir_.file("out.dxf").c_str(), 0, dxftest::kDrawID), 1);
  EXPECT_EQ(host_.calls().reports, 1);
}

#ifndef _WIN32
TEST_F(Writer, AWriteErrorAfterOpeningIsAFailure) {
  if (!exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  OneLine();
  EXPECT_EQ(bxrDxfOutByID("/dev/full", 0, dxftest::kDrawID), 0);
  EXPECT_TRUE(host_.calls().messages.empty());
  EXPECT_EQ(host_.calls().reports, 0);
}
#endif

TEST_F(Writer, HandSeedLiesAboveEveryHandle) {
  struct Case {
    const char* what;
    int elements;
    bool distinct_codes;
    bool titles;
    const char* seed;
  } cases[] = {
      {"one line: elements + 1044", 1, true, false, "415"},
      {"1100 lines in one group: elements + 1044", 1100, false, false, "860"},
      // 39 + 1100 entities + 4 dictionary objects + 1100 groups = 2243.
      {"1100 lines in groups of their own: last handle + 1", 1100, true, false, "8C3"},
      {"the same with two titles", 1100, true, true, "8C5"},
  };
  for (const Case& c : cases) {
    DrawData* dd = c.titles ? dxftest::TitledPart(KR_TEST_DATA_DIR, "M", "P") : dxftest::NewDrawing();
    for (int i = 0; i < c.elements; ++i)
      dxftest::Add(dd, {BXR_ELE_LINE, 1, 0, c.distinct_codes ? 1000 + i : 1, {0, 1.0 * i, 5, 1.0 * i}});
    const std::string path = dir_.file("seed.dxf");
    ASSERT_EQ(bxrDxfOutByID(path.c_str(), 0, dxftest::kDrawID), 1) << c.what;
    const std::vector<std::string> seed = values_after(path, "  5");
    ASSERT_FALSE(seed.empty());
    EXPECT_EQ(seed[0], c.seed) << c.what;
    unsigned long highest = 0;
    for (size_t i = 1; i < seed.size(); ++i) highest = std::max(highest, std::stoul(seed[i], nullptr, 16));
    for (const std::string& h : values_after(path, "105")) highest = std::max(highest, std::stoul(h, nullptr, 16));
    EXPECT_LT(highest, std::stoul(seed[0], nullptr, 16)) << c.what;
  }
}

// Each entity joins the group of its common-attribute code however the codes
// follow one another: codes alike in their low byte stay apart, code 0 takes
// the drawing's stamp, and an element left out takes no place. ezdxf reads
// the file as well.
TEST_F(Writer, EveryEntityIsInTheGroupOfItsCode) {
  const int codes[] = {7, 263, 7, -249, 0, 263, 519, 7, 0, -249, 1000000, 7, 775};
  DrawData* dd = dxftest::NewDrawing();
  for (size_t i = 0; i < std::size(codes); ++i) {
    dxftest::Add(dd, {BXR_ELE_LINE, 1, 0, codes[i], {0, 1.0 * i, 5, 1.0 * i}});
    if (i == 3) dxftest::Add(dd, {BXR_ELE_ELLIPSE, 1, 0, 263, {0, 0, 0, 5, 0}});  // no radius
  }
  const std::string out = dxftest::OutputFolder("groups");
  const std::string path = out + "groups.dxf";
  ASSERT_EQ(bxrDxfOutByID(path.c_str(), 0, dxftest::kDrawID), 1);
  ASSERT_TRUE(krtest::write_file(out + "groups.expect", dxftest::Expectation(dd, {})));

  // Expected: the groups in order of first appearance, with their members'
  // positions among the written entities.
  std::vector<std::pair<std::string, std::vector<size_t>>> expected;
  for (size_t i = 0; i < std::size(codes); ++i) {
    const std::string name = "KR" + std::to_string(codes[i] != 0 ? codes[i] : dd->stamp);
    auto it = std::find_if(expected.begin(), expected.end(),
                           [&](const auto& g) { return g.first == name; });
    if (it == expected.end()) it = expected.insert(expected.end(), {name, {}});
    it->second.push_back(i);
  }

  // Read back: the entities' handles, the group names of the dictionary and
  // each GROUP's members.
  const std::vector<std::string> lines = file_lines(path);
  std::vector<std::string> entities, names;
  std::vector<std::vector<std::string>> members;
  for (size_t i = 0; i + 1 < lines.size(); i += 2) {
    if (lines[i] == "  0" && lines[i + 1] == "LINE") entities.push_back(lines[i + 3]);
    if (lines[i] == "  3" && lines[i + 1].rfind("KR", 0) == 0) names.push_back(lines[i + 1]);
    if (lines[i] == "  0") members.resize(members.size() + (lines[i + 1] == "GROUP" ? 1 : 0));
    if (lines[i] == " 340" && !members.empty()) members.back().push_back(lines[i + 1]);
  }
  ASSERT_EQ(entities.size(), std::size(codes));
  ASSERT_EQ(names.size(), expected.size());
  ASSERT_EQ(members.size(), expected.size());
  for (size_t g = 0; g < expected.size(); ++g) {
    EXPECT_EQ(names[g], expected[g].first);
    std::vector<std::string> handles;
    for (size_t position : expected[g].second) handles.push_back(entities[position]);
    EXPECT_EQ(members[g], handles) << expected[g].first;
  }
}

TEST_F(Writer, TitlesComeFromTheCatalogPathWhenThePartHasNoProductName) {
  struct Case {
    const char* what;
    const char* product;
    const char* catalog;  // what the browser answers, null for nothing
    int title_flag;
    std::vector<std::string> titles;
  } cases[] = {
      {"product name", "Bolts", "Cat / Item", 1, {"Maker / Bolts", std::string(dxftest::kModelTitleFormat, 6) + "M6"}},
      {"catalog path", "", "Cat / Item", 1, {"Cat / Item", std::string(dxftest::kModelTitleFormat, 6) + "M6"}},
      {"blank product, no catalog path", "  ", nullptr, 1, {}},
      {"title flag off", "Bolts", "Cat / Item", 0, {}},
  };
  static const char* catalog = nullptr;
  host_.host().maker_parts_name = [](char* buf, int size, const char* sep) {
    EXPECT_STREQ(sep, " / ");
    buf[0] = '\0';
    return catalog ? bxr_strncpy(buf, catalog, size) : 0;
  };
  for (const Case& c : cases) {
    catalog = c.catalog;
    krdxf::Settings().titles = c.title_flag;
    DrawData* dd = dxftest::TitledPart(KR_TEST_DATA_DIR, "Maker", c.product);
    dxftest::Add(dd, {BXR_ELE_POINT, 1, 0, 1, {3, 4}});
    const std::string path = dir_.file("titles.dxf");
    ASSERT_EQ(bxrDxfOutByID(path.c_str(), 0, dxftest::kDrawID), 1) << c.what;
    // The text values: the BLOCK descriptions (two empty lines) and the titles.
    std::vector<std::string> texts = values_after(path, "  1");
    ASSERT_GE(texts.size(), 3u);
    texts.erase(texts.begin(), texts.begin() + 3);  // $ACADVER and the two BLOCK texts
    EXPECT_EQ(texts, c.titles) << c.what;
  }
}

// A drawing of one line for a parts row, in new draw data of the current
// context, as the browser's reader would make it.
void read_row_line(uint64_t view, int row, double angle, int mirror) {
  dxftest::CurrentCalls()->reads.push_back({view, row, angle, mirror});
  bxr_CreateNewDrawData(view, row, 0);
  dxftest::Add(bxrGetCurrentDB()->currentDraw, {BXR_ELE_LINE, 2, 0, 8, {0, 0, 1, 1}});
}

int data_files(BxrDatFileRequest* r) {
  const char* name = r->catid == 801 ? "ref_a.txt" : r->catid == 802 ? "ref_b.txt" : nullptr;
  if (!name) return 0;
  bxr_strncpy(r->datfile, krtest::data_path(KR_TEST_DATA_DIR, name).c_str(), sizeof r->datfile);
  std::snprintf(r->product, sizeof r->product, "Product %d", r->catid);
  return 1;
}

std::vector<std::string> files_below(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    out.push_back(std::filesystem::relative(e.path(), folder).generic_string() +
                  (e.is_directory() ? "/" : ""));
  std::sort(out.begin(), out.end());
  return out;
}

// Part A (which refers to B, which refers back to A) drawn as one circle;
// the referenced parts are read as one line each.
class ReferencedParts : public Writer {
 protected:
  void LoadPartA() {
    bxrSetGetDatFileNameByCatIDFunc(data_files);
    bxr_currentdb_free();
    bxr_currentdb_ini(dxftest::kDrawID);
    ASSERT_EQ(bxr_getdatafromfile(krtest::data_path(KR_TEST_DATA_DIR, "ref_a.txt").c_str(),
                                  "BXRDATA", 801),
              1);
    ASSERT_EQ(bxr_CreateNewDrawData(dxftest::kDrawID, 0, 0), 1);
    dxftest::Add(bxrGetCurrentDB()->currentDraw, {BXR_ELE_CIRCLE, 1, 0, 3, {0, 0, 4}});
    host_.host().read_row = read_row_line;
  }
  void TearDown() override {
    bxrSetGetDatFileNameByCatIDFunc(nullptr);
    Writer::TearDown();
  }
};

TEST_F(ReferencedParts, PartsThatReferToEachOtherAreEachWrittenOnce) {
  ASSERT_NO_FATAL_FAILURE(LoadPartA());

  const std::string out = dir_.file("A.dxf");
  EXPECT_EQ(krdxf::WriteDxfWithReferencedParts(dxftest::kDrawID, out.c_str(), 1, 0, 90.0, 1), 1);

  EXPECT_EQ(files_below(dir_.path()),
            (std::vector<std::string>{"A.dxf", "A.dxffiles/", "A.dxffiles/Product 802_B1.dxf"}));
  ASSERT_EQ(host_.calls().reads.size(), 1u);
  EXPECT_EQ(host_.calls().reads[0].view, dxftest::kDrawID);
  EXPECT_EQ(host_.calls().reads[0].row, 0);
  EXPECT_EQ(host_.calls().reads[0].angle, 90.0);
  EXPECT_EQ(host_.calls().reads[0].mirror, 1);
  // Each file holds its own part's drawing (B's with its product title).
  const auto entities = [](const std::string& path) {
    std::vector<std::string> v;
    for (const std::string& name : values_after(path, "  0"))
      if (name == "LINE" || name == "CIRCLE" || name == "TEXT") v.push_back(name);
    return v;
  };
  EXPECT_EQ(entities(out), (std::vector<std::string>{"CIRCLE"}));
  EXPECT_EQ(entities(dir_.file("A.dxffiles/Product 802_B1.dxf")),
            (std::vector<std::string>{"LINE", "TEXT", "TEXT"}));
  // The first part's context and drawing are current again; the referenced
  // part's drawing is gone.
  EXPECT_EQ(bxrGetCurrentDB(), bxrGetDefaultCurrentDB());
  EXPECT_EQ(bxrgGetCurrentDrawDataID(), dxftest::kDrawID);
  EXPECT_EQ(bxr_geteledata_count(), 1);
  EXPECT_EQ(bxrSetActiveDB(802), 802);
  EXPECT_EQ(bxrgSetCurrentDrawDataByID(dxftest::kDrawID), 0);
  bxrSetActiveDB(0);
}

TEST_F(ReferencedParts, ReferencesBeyondThePathLimitAreNotFollowed) {
  ASSERT_NO_FATAL_FAILURE(LoadPartA());
  // A target whose "files\" folder passes 259 bytes.
  std::string folder = dir_.path();
  while (folder.size() < 240) folder += "/deep";
  std::filesystem::create_directories(folder);
  const std::string out = folder + "/A_long_name_of_the_part.dxf";
  ASSERT_GT(out.size() + 6, 259u);
  EXPECT_EQ(krdxf::WriteDxfWithReferencedParts(dxftest::kDrawID, out.c_str(), 0, 0, 0.0, 0), 1);
  EXPECT_TRUE(exists(out));
  EXPECT_TRUE(host_.calls().reads.empty());
  EXPECT_FALSE(std::filesystem::exists(out + "files"));
}

}  // namespace
