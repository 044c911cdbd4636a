// Canonical dump of an element store: one line per element with its type,
// program row, colour, line type, attribute words, group and payload. Numbers
// are printed with six decimals (negative zero as zero), so the dump of a
// drawing is the same natively and under Wine. Groups (common attribute
// codes) hold random stamps, so each distinct nonzero code is printed as the
// order in which it first appears (g1, g2, ...); 0 stays 0.
//
// Header-only: the golden tests and the drawdump tool both include it and
// link bxrbase.
#pragma once

#include <cstdio>
#include <map>
#include <string>

#include "programs/prg_internal.h"

namespace krtest {

inline std::string num(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  std::string s = buf;
  if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);
  return s;
}

inline std::string dump_elements(EleData* store) {
  std::string out;
  std::map<int, int> groups;
  int n = bxrgeteledata_count(store);
  for (int i = 0; i < n; ++i) {
    EleRecord* e = bxrEleAt(store, i);
    if (!e) continue;
    std::string g = "0";
    if (e->commAttrCode != 0) {
      auto it = groups.emplace(e->commAttrCode, static_cast<int>(groups.size()) + 1).first;
      g = "g" + std::to_string(it->second);
    }
    out += std::to_string(i) + " t=" + std::to_string(e->type) + " row=" + std::to_string(e->prgRow) +
           " c=" + std::to_string(e->colour) + " lt=" + std::to_string(e->lineType) +
           " a=" + std::to_string(e->attr1) + "," + std::to_string(e->attr2) + " " + g + ":";
    auto put = [&](std::initializer_list<double> values) {
      for (double v : values) out += " " + num(v);
    };
    switch (e->type) {
      case BXR_ELE_LINE: {
        lineEle v;
        if (bxrgetlineEle(i, &v, store)) put({v.x1, v.y1, v.x2, v.y2});
        break;
      }
      case BXR_ELE_POINT: {
        pointEle v;
        if (bxrgetpointEle(i, &v, store)) put({v.x, v.y});
        break;
      }
      case BXR_ELE_CIRCLE: {
        circleEle v;
        if (bxrgetcircleEle(i, &v, store)) put({v.cx, v.cy, v.r});
        break;
      }
      case BXR_ELE_ARC: {
        arcEle v;
        if (bxrgetarcEle(i, &v, store)) put({v.cx, v.cy, v.r, v.start, v.end});
        break;
      }
      case BXR_ELE_ELLIPSE: {
        ellcirEle v;
        if (bxrgetellcirEle(i, &v, store)) put({v.cx, v.cy, v.rx, v.ry, v.angle});
        break;
      }
      case BXR_ELE_ELLARC: {
        ellarcEle v;
        if (bxrgetellarcEle(i, &v, store)) put({v.cx, v.cy, v.rx, v.ry, v.angle, v.start, v.end});
        break;
      }
      case BXR_ELE_TEXT: {
        static textEle v;
        if (bxrgettextEle(i, &v, store)) {
          put({v.x, v.y, v.valueA, v.valueB, v.valueC, v.valueD});
          out += " \"" + std::string(v.text) + "\"";
        }
        break;
      }
      default:
        break;
    }
    out += "\n";
  }
  return out;
}

// The extents line that ends a drawing's dump.
inline std::string dump_extents(EleData* store) {
  double a = 0, b = 0, c = 0, d = 0;
  bxrGetCurrentDrawLimit(&a, &b, &c, &d, store);
  return "extents max " + num(a) + " " + num(b) + " min " + num(c) + " " + num(d) + "\n";
}

}  // namespace krtest
