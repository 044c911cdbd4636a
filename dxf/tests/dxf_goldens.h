// The drawings of the writer's golden files: each edge case with its
// line-end flag and the titles it must carry.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dxf_fixture.h"
#include "dxf_test_host.h"

namespace dxftest {

// Japanese names in code page 932: 日本規格 and 六角ボルト.
inline const std::string kMaker = "\x93\xfa\x96\x7b\x8b\x4b\x8a\x69";
inline const std::string kProduct = "\x98\x5a\x8a\x70\x83\x7b\x83\x8b\x83\x67";

struct Golden {
  const char* name;
  int flag;
  std::function<DrawData*()> build;
  std::vector<std::string> titles;  // expected, code page 932
};

inline DrawData* Mixed() {
  DrawData* dd = Drawing({
      {BXR_ELE_POINT, 1, 0, 21, {12, 8}},
      {BXR_ELE_CIRCLE, 2, 1, 21, {30, 15, 7.5}},
      {BXR_ELE_ARC, 3, 2, 22, {-10, 4, 5, 30, 300}},
      {BXR_ELE_LINE, 20, 3, 22, {0, 0, 40, 0}},  // colour above 15: ACI 3
      {BXR_ELE_LINE, 4, 7, 23, {0, 0, 0, 25}},   // line type above 5: CONTINUOUS
      {BXR_ELE_LINE, 5, 4, 23, {-3.25, 1e-3, 100.125, -17}},
  });
  AddText(dd, "0,5,0,7,0,0,5,5,3.5,0,NOT WRITTEN");
  bxrSetEledata_Org(10, 5, &dd->elements->place.x);
  return dd;
}

inline const Golden kGoldens[] = {
    {"empty", 0, [] { return Drawing({}); }, {}},
    {"one_line", 0, [] { return Drawing({{BXR_ELE_LINE, 12, 0, 5, {1, 2, 11, 7}}}); }, {}},
    {"ellipses", 0,
     [] {
       return Drawing({
           {BXR_ELE_ELLIPSE, 7, 0, 1, {0, 0, 10, 5, 30}},
           {BXR_ELE_ELLIPSE, 7, 0, 2, {50, 0, 0, 5, 0}},  // zero radius: left out
           {BXR_ELE_ELLIPSE, 8, 1, 3, {0, 40, 5, 10, 30}},
           // Arc ends whose parameters need no trigonometry of the platform's
           // library, so that the file is the same everywhere.
           {BXR_ELE_ELLARC, 9, 3, 4, {30, 30, 10, 5, 0, 0, 180}},
           {BXR_ELE_ELLARC, 10, 4, 4, {-30, 30, 4, 8, 45, 180, 0}},
       });
     },
     {}},
    {"mixed_crlf", 1, Mixed, {}},
    {"shared_groups", 0,
     [] {
       return Drawing({
           {BXR_ELE_LINE, 1, 0, 7, {0, 0, 10, 0}},
           {BXR_ELE_LINE, 1, 0, 9, {0, 1, 10, 1}},
           {BXR_ELE_CIRCLE, 1, 0, 7, {5, 5, 2}},
           {BXR_ELE_LINE, 1, 0, 9, {0, 2, 10, 2}},
           {BXR_ELE_LINE, 1, 0, 11, {0, 3, 10, 3}},
       });
     },
     {}},
    {"titles", 0,
     [] {
       DrawData* dd = TitledPart(KR_TEST_DATA_DIR, kMaker.c_str(), kProduct.c_str());
       Add(dd, {BXR_ELE_CIRCLE, 15, 0, 3, {0, 0, 6}});
       return dd;
     },
     {kMaker + " / " + kProduct, std::string(kModelTitleFormat, 6) + "M6"}},
    // No product name and no catalog path: no title at all, model or not.
    {"titles_none", 0,
     [] {
       DrawData* dd = TitledPart(KR_TEST_DATA_DIR, kMaker.c_str(), "");
       Add(dd, {BXR_ELE_CIRCLE, 15, 0, 3, {0, 0, 6}});
       return dd;
     },
     {}},
};

inline std::string GoldenPath(const std::string& name) {
  return krtest::data_path(KR_TEST_DATA_DIR, "golden/" + name + ".dxf");
}

}  // namespace dxftest
