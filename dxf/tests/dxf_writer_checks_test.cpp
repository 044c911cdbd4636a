// What a DXF file cannot hold is refused, and what its readers need is
// written: numbers that are not finite refuse the whole file; every line
// type the entities use has its LTYPE record; the header names the code page
// the texts are written in. The files go to <build>/dxf-out/ for ezdxf.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "bxrbase/settings.h"
#include "dxf_fixture.h"
#include "dxf_goldens.h"
#include "dxf_settings.h"
#include "dxf_test_host.h"
#include "dxf_writer.h"
#include "dxf_writer_fixture.h"
#include "krres_ids.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The pairs of a written file: group code line and value line.
std::vector<std::pair<std::string, std::string>> pairs_of(const std::string& path) {
  const std::vector<unsigned char> bytes = krtest::read_file(path);
  std::vector<std::string> lines(1);
  for (unsigned char c : bytes) {
    if (c == '\n')
      lines.emplace_back();
    else if (c != '\r')
      lines.back() += static_cast<char>(c);
  }
  std::vector<std::pair<std::string, std::string>> pairs;
  for (size_t i = 0; i + 1 < lines.size(); i += 2) pairs.emplace_back(lines[i], lines[i + 1]);
  return pairs;
}

using WriterChecks = dxftest::WriterTest;

TEST_F(WriterChecks, NumbersThatAreNotFiniteRefuseTheFileWithMessage238) {
  const struct {
    const char* what;
    dxftest::Ele bad;
    double origin_x;
  } cases[] = {
      {"line start NaN", {BXR_ELE_LINE, 1, 0, 2, {kNaN, 0, 1, 1}}, 0},
      {"line end -inf", {BXR_ELE_LINE, 1, 0, 2, {0, 0, 1, -kInf}}, 0},
      {"point inf", {BXR_ELE_POINT, 1, 0, 2, {0, kInf}}, 0},
      {"circle radius NaN", {BXR_ELE_CIRCLE, 1, 0, 2, {0, 0, kNaN}}, 0},
      {"arc end inf", {BXR_ELE_ARC, 1, 0, 2, {0, 0, 1, 0, kInf}}, 0},
      {"ellipse rotation NaN", {BXR_ELE_ELLIPSE, 1, 0, 2, {0, 0, 2, 1, kNaN}}, 0},
      {"ellipse radius NaN", {BXR_ELE_ELLIPSE, 1, 0, 2, {0, 0, kNaN, 1, 0}}, 0},
      {"elliptic arc start inf", {BXR_ELE_ELLARC, 1, 0, 2, {0, 0, 2, 1, 0, kInf, 90}}, 0},
      // Finite as stored, beyond the largest double once less the origin.
      {"placed overflow", {BXR_ELE_LINE, 1, 0, 2, {0.6e308, 0, 0.6e308, 5}}, -1.2e308},
  };
  const std::vector<unsigned char> old = {'o', 'l', 'd'};
  for (const auto& c : cases) {
    host_.calls().messages.clear();
    DrawData* dd = dxftest::Drawing({{BXR_ELE_LINE, 1, 0, 1, {0, 0, 10, 10}}, c.bad});
    bxrSetEledata_Org(c.origin_x, 0, &dd->elements->place.x);
    const std::string fresh = dir_.file("fresh.dxf"), kept = dir_.file("kept.dxf");
    ASSERT_TRUE(krtest::write_file(kept, old));
    EXPECT_EQ(bxrDxfOutByID(fresh.c_str(), 0, dxftest::kDrawID), 0) << c.what;
    EXPECT_EQ(bxrDxfOutByID(kept.c_str(), 1, dxftest::kDrawID), 0) << c.what;
    EXPECT_FALSE(std::filesystem::exists(fresh)) << c.what;
    EXPECT_EQ(krtest::read_file(kept), old) << c.what << ": an existing file is left as it was";
    const std::vector<std::pair<int, std::string>> told = {{KRRES_S_DXF_NOT_FINITE, fresh},
                                                           {KRRES_S_DXF_NOT_FINITE, kept}};
    EXPECT_EQ(host_.calls().messages, told) << c.what;
    EXPECT_EQ(host_.calls().reports, 0) << c.what;
  }
  // The same drawing without the bad element is written.
  dxftest::Drawing({{BXR_ELE_LINE, 1, 0, 1, {0, 0, 10, 10}}});
  EXPECT_EQ(bxrDxfOutByID(dir_.file("good.dxf").c_str(), 0, dxftest::kDrawID), 1);
}

TEST_F(WriterChecks, EveryLineTypeTheEntitiesUseHasItsRecord) {
  krdxf::DxfOutputSettings& s = krdxf::Settings();
  std::strcpy(s.lineTypes[1], "hidden");  // the table's HIDDEN: names ignore case
  std::strcpy(s.lineTypes[2], "DOT");
  std::strcpy(s.lineTypes[3], "Dot");     // the same name again
  std::strcpy(s.lineTypes[4], "BORDER2");
  std::strcpy(s.lineTypes[5], "UNUSED");  // no element draws with it
  DrawData* dd = dxftest::Drawing({
      {BXR_ELE_LINE, 1, 0, 1, {0, 0, 10, 0}},
      {BXR_ELE_LINE, 2, 1, 1, {0, 1, 10, 1}},
      {BXR_ELE_CIRCLE, 3, 2, 2, {5, 5, 2}},
      {BXR_ELE_ARC, 4, 3, 2, {5, 5, 3, 0, 90}},
      {BXR_ELE_LINE, 5, 4, 3, {0, 2, 10, 2}},
      {BXR_ELE_POINT, 6, 9, 3, {1, 1}},  // outside 0..5: CONTINUOUS
  });
  const std::string out = dxftest::OutputFolder("linetypes");
  const std::string path = out + "preset_names.dxf";
  ASSERT_EQ(bxrDxfOutByID(path.c_str(), 0, dxftest::kDrawID), 1);
  dxftest::ExpectedSettings expected = dxftest::kPublished;
  for (int i = 0; i < 6; ++i) expected.line_types[i] = s.lineTypes[i];
  EXPECT_TRUE(
      krtest::write_file(out + "preset_names.expect", dxftest::Expectation(dd, {}, expected)));

  std::vector<std::string> records, used;
  std::vector<uint32_t> entity_handles;
  uint32_t seed = 0;
  const auto pairs = pairs_of(path);
  for (size_t i = 0; i + 1 < pairs.size(); ++i) {
    if (pairs[i] == std::make_pair(std::string("  0"), std::string("LTYPE"))) {
      for (size_t j = i + 1; j < pairs.size() && pairs[j].first != "  0"; ++j)
        if (pairs[j].first == "  2") records.push_back(pairs[j].second);
    }
    if (pairs[i].first == "  6") used.push_back(pairs[i].second);
    if (pairs[i].second == "$HANDSEED") seed = std::stoul(pairs[i + 1].second, nullptr, 16);
    const std::string& type = pairs[i].second;
    if (pairs[i].first == "  0" && (type == "LINE" || type == "CIRCLE" || type == "ARC" ||
                                    type == "POINT"))
      entity_handles.push_back(std::stoul(pairs[i + 1].second, nullptr, 16));
  }
  ASSERT_EQ(records.size(), 20u);
  EXPECT_EQ(records[2], "CONTINUOUS");
  EXPECT_EQ(records[18], "DOT");
  EXPECT_EQ(records[19], "BORDER2");
  // The layer's CONTINUOUS, then the entities in order.
  const std::vector<std::string> names = {"CONTINUOUS", "CONTINUOUS", "hidden", "DOT",
                                          "Dot",        "BORDER2",    "CONTINUOUS"};
  EXPECT_EQ(used, names);
  // The two records take the handles after the table's own: entities follow.
  const std::vector<uint32_t> handles = {41, 42, 43, 44, 45, 46};
  EXPECT_EQ(entity_handles, handles);
  EXPECT_GT(seed, 46u + 4u + 3u);  // entities, dictionaries, three groups

}

// Resource string 212 of the Chinese edition, "型号：%s" in code page 936.
void chinese_model_title(char* buf, int size, int, const char* arg) {
  std::snprintf(buf, static_cast<size_t>(size), "\xd0\xcd\xba\xc5\xa3\xba%s", arg);
}

TEST_F(WriterChecks, TheHeaderNamesTheCodePageOfTheTexts) {
  const struct {
    int codepage;
    std::string maker, product, model_format;
    const char* header;
  } cases[] = {
      {932, dxftest::kMaker, dxftest::kProduct, dxftest::kModelTitleFormat, "ANSI_932"},
      // 标准件 and 六角螺栓 in code page 936.
      {936, "\xb1\xea\xd7\xbc\xbc\xfe", "\xc1\xf9\xbd\xc7\xc2\xdd\xcb\xa8",
       "\xd0\xcd\xba\xc5\xa3\xba%s", "ANSI_936"},
  };
  const std::string out = dxftest::OutputFolder("codepages");
  for (const auto& c : cases) {
    bxrbase_setmbcp(c.codepage);
    if (c.codepage == 936) host_.host().format_text = chinese_model_title;
    DrawData* dd = dxftest::TitledPart(KR_TEST_DATA_DIR, c.maker.c_str(), c.product.c_str());
    dxftest::Add(dd, {BXR_ELE_CIRCLE, 3, 0, 1, {0, 0, 6}});
    const std::string name = out + std::to_string(c.codepage);
    ASSERT_EQ(bxrDxfOutByID((name + ".dxf").c_str(), 1, dxftest::kDrawID), 1) << c.codepage;
    const auto pairs = pairs_of(name + ".dxf");
    // Right after the version, the rest of the header as it always was.
    ASSERT_GT(pairs.size(), 6u);
    EXPECT_EQ(pairs[2], std::make_pair(std::string("  9"), std::string("$ACADVER")));
    EXPECT_EQ(pairs[4], std::make_pair(std::string("  9"), std::string("$DWGCODEPAGE")));
    EXPECT_EQ(pairs[5], std::make_pair(std::string("  3"), std::string(c.header)));
    EXPECT_EQ(pairs[6], std::make_pair(std::string("  9"), std::string("$EXTMIN")));
    char model_title[64];
    std::snprintf(model_title, sizeof model_title, c.model_format.c_str(), "M6");
    dxftest::ExpectedSettings expected = dxftest::kPublished;
    expected.codepage = c.codepage;
    EXPECT_TRUE(krtest::write_file(
        name + ".expect",
        dxftest::Expectation(dd, {c.maker + " / " + c.product, model_title}, expected)));
  }
}

}  // namespace
