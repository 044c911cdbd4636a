// The drawing of the current draw data dumped through the core's exported
// element readers, in the form of the core's golden dump of the sample family
// without the attribute words (which no exported reader gives); and the
// blocks of that golden dump by "<parts name> view <n>".
#pragma once

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bxrbase/facade.h"
#include "kr_drawdump.h"
#include "kr_test_util.h"

namespace layertest {

using krtest::num;

inline std::string dump_current_drawing() {
  std::string out;
  std::map<int, int> groups;
  const int n = bxr_geteledata_count();
  // The exported reader gives the draw data's own stamp for the elements
  // that carry 0.
  const int own = bxr_geteledatalist_commattrcode();
  for (int i = 0; i < n; ++i) {
    const int code = bxr_geteledata_commattrcode(i);
    std::string g = "0";
    if (code != 0 && code != own)
      g = "g" + std::to_string(groups.emplace(code, static_cast<int>(groups.size()) + 1).first->second);
    const int type = bxr_geteledata_type(i);
    out += std::to_string(i) + " t=" + std::to_string(type) +
           " row=" + std::to_string(bxr_getEledata_PrgIndex(i)) +
           " c=" + std::to_string(bxr_geteledata_color(i)) +
           " lt=" + std::to_string(bxr_geteledata_linetype(i)) + " " + g + ":";
    double v[8] = {};
    int count = 0;
    switch (type) {
      case 1: count = bxr_getline(i, &v[0], &v[1], &v[2], &v[3]) ? 4 : 0; break;
      case 2: count = bxr_getpoint(i, &v[0], &v[1]) ? 2 : 0; break;
      case 3: count = bxr_getcircle(i, &v[0], &v[1], &v[2]) ? 3 : 0; break;
      case 4: count = bxr_getarc(i, &v[0], &v[1], &v[2], &v[3], &v[4]) ? 5 : 0; break;
      case 11: count = bxr_getellcir(i, &v[0], &v[1], &v[2], &v[3], &v[4]) ? 5 : 0; break;
      case 12:
        count = bxr_getellarc(i, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]) ? 7 : 0;
        break;
      default: out += " ?"; break;
    }
    for (int k = 0; k < count; ++k) out += " " + num(v[k]);
    out += "\n";
  }
  double a = 0, b = 0, c = 0, d = 0;
  bxr_GetCurrentDrawLimit(&a, &b, &c, &d);
  return out + "extents max " + num(a) + " " + num(b) + " min " + num(c) + " " + num(d) + "\n";
}

// Golden blocks keyed by their header text ("M8 view 0"), attribute words
// removed unless asked to keep them.
inline std::map<std::string, std::string> golden_blocks(const std::string& path,
                                                         bool keep_attributes = false) {
  std::map<std::string, std::string> blocks;
  const std::vector<unsigned char> bytes = krtest::read_file(path);
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  static const std::regex attr(" a=-?[0-9]+,-?[0-9]+");
  std::string line, key;
  while (std::getline(in, line)) {
    if (!line.empty() && line.front() == '[' && line.back() == ']') {
      key = line.substr(1, line.size() - 2);
      continue;
    }
    blocks[key] += (keep_attributes ? line : std::regex_replace(line, attr, "")) + "\n";
  }
  return blocks;
}

}  // namespace layertest
