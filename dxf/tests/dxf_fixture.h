// Drawings for the DXF tests, built in the core's default data context, and
// the expectation of a written file in the form the independent checker
// (tests/scripts/ezdxf_check.py, reading with ezdxf) compares with: one
// line per entity, computed from the element store with the output
// settings' default tables as published, never through the writer.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bxrdxf/bxrdxf.h"
#include "bxrbase/context.h"
#include "bxrbase/data_records.h"
#include "bxrbase/facade.h"
#include "bxrbase/modelname.h"
#include "bxrbase/strings.h"
#include "bxrbase/geometry_records.h"
#include "kr_test_util.h"
#include "bxrbase/interp.h"
#include "bxrbase/program_records.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace dxftest {

// The draw data of the tests' drawings (a draw view's identifier).
constexpr uint64_t kDrawID = 0x4000;

// One element to add: type, colour number, line-type number, common
// attribute code, then the payload's numbers in the order of its record.
struct Ele {
  int type;
  int colour;
  int line_type;
  int code;
  std::vector<double> v;
};

using OutByID = int (*)(const char*, int, uint64_t);

// The writer's export as the library's callers reach it: from bxrdxf.dll on
// Windows, linked in natively.
inline OutByID LibraryWriter() {
#ifdef _WIN32
  static HMODULE lib = LoadLibraryA("bxrdxf.dll");
  return lib ? reinterpret_cast<OutByID>(reinterpret_cast<void*>(GetProcAddress(lib, "bxrDxfOutByID")))
             : nullptr;
#else
  return bxrDxfOutByID;
#endif
}

// Frees the default context and makes it anew with an empty draw data.
inline DrawData* NewDrawing() {
  bxr_currentdb_free();
  bxr_currentdb_ini(kDrawID);
  return bxrGetCurrentDB()->currentDraw;
}

inline void Add(DrawData* dd, const Ele& e) {
  EleAttr attr{e.colour, e.line_type, 0, 0, e.code};
  EleData* s = dd->elements;
  const auto& v = e.v;
  switch (e.type) {
    case BXR_ELE_LINE: bxraddline(0, e.type, attr, lineEle{v[0], v[1], v[2], v[3]}, s); break;
    case BXR_ELE_POINT: bxraddpoint(0, e.type, attr, pointEle{v[0], v[1]}, s); break;
    case BXR_ELE_CIRCLE: bxraddcircle(0, e.type, attr, circleEle{v[0], v[1], v[2]}, s); break;
    case BXR_ELE_ARC: bxraddarc(0, e.type, attr, arcEle{v[0], v[1], v[2], v[3], v[4]}, s); break;
    case BXR_ELE_ELLIPSE:
      bxraddellcir(0, e.type, attr, ellcirEle{v[0], v[1], v[2], v[3], v[4]}, s);
      break;
    case BXR_ELE_ELLARC:
      bxraddellarc(0, e.type, attr, ellarcEle{v[0], v[1], v[2], v[3], v[4], v[5], v[6]}, s);
      break;
    default: FAIL() << "no adder for type " << e.type;
  }
  s->built = 1;
}

inline DrawData* Drawing(const std::vector<Ele>& elements) {
  DrawData* dd = NewDrawing();
  for (const Ele& e : elements) Add(dd, e);
  dd->elements->built = 1;
  return dd;
}

// Adds a text element through a program command (texts have no adder of
// their own outside the core); the text takes the draw data's own group.
inline void AddText(DrawData* dd, const char* line) {
  bxrPrg_textSet(dd->program, line);
  dd->program->loaded = 1;
  bxrEleDataSet(dd);
}

// The parts data of tests/data/titled_part.txt (model name "M6") with a
// maker and product name, and its row 0 as the current draw data.
inline DrawData* TitledPart(const char* data_dir, const char* maker, const char* product) {
  bxr_currentdb_free();
  bxr_currentdb_ini(kDrawID);
  const std::string path = krtest::data_path(data_dir, "titled_part.txt");
  EXPECT_EQ(bxr_getdatafromfile(path.c_str(), "BXRDATA", 77), 1) << path;
  EXPECT_EQ(bxr_CreateNewDrawData(kDrawID, 0, 0), 1);
  bxr_setMakerNameFromData(maker);
  bxr_setHinnMeiFromData(product);
  return bxrGetCurrentDB()->currentDraw;
}

// ---- Expectations ---------------------------------------------------------------

// What a file is expected to be written with: the ACI of each program colour
// 0..15, the line-type name of each program line type 0..5, and the code
// page of its texts.
struct ExpectedSettings {
  int aci[16];
  const char* line_types[6];
  int codepage;
  int Aci(int colour) const { return colour >= 0 && colour < 16 ? aci[colour] : 3; }
  const char* LineType(int lt) const { return lt >= 0 && lt < 6 ? line_types[lt] : "CONTINUOUS"; }
};
inline const ExpectedSettings kPublished = {
    {7, 166, 106, 136, 246, 216, 56, 9, 8, 5, 3, 4, 1, 6, 2, 7},
    {"CONTINUOUS", "DASHED", "DASHED2", "CENTER", "PHANTOM", "CONTINUOUS"},
    932};
// The published defaults: ACI by program colour, DXF name by line type.
inline int DefaultAci(int colour) { return kPublished.Aci(colour); }
inline const char* DefaultLineType(int lt) { return kPublished.LineType(lt); }

inline std::string Num(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.17g", v);
  return b;
}

inline std::string Hex(const std::string& bytes) {
  std::string out;
  char b[4];
  for (unsigned char c : bytes) {
    std::snprintf(b, sizeof b, "%02x", c);
    out += b;
  }
  return out.empty() ? "-" : out;
}

// The expectation of a file written with the given settings (by default the
// published defaults and code page 932) and titles (bytes of that code
// page): the code page, the frame, every drawn element less the origin, the
// titles, and the groups by entity position.
inline std::string Expectation(DrawData* dd, const std::vector<std::string>& titles,
                               const ExpectedSettings& settings = kPublished) {
  EleData* s = dd->elements;
  double maxx = 0, maxy = 0, minx = 0, miny = 0, ox = 0, oy = 0;
  bxrGetCurrentDrawLimit(&maxx, &maxy, &minx, &miny, s);
  bxrGetEledata_Org(&ox, &oy, &s->place.x);
  std::string out = "CODEPAGE ANSI_" + std::to_string(settings.codepage) + "\n";
  out += "HEADER " + Num(minx - 20) + " " + Num(miny - 42) + " " + Num(maxx + 20) + " " +
         Num(maxy + 20) + "\n";
  std::vector<std::pair<int, std::vector<int>>> groups;
  int position = 0;
  const int n = bxrgeteledata_count(s);
  for (int i = 0; i < n; ++i) {
    const int type = bxrgeteledata_type(i, s);
    const std::string attrs = " " + std::to_string(settings.Aci(bxrgeteledata_color(i, s))) +
                              " " + settings.LineType(bxrgeteledata_linetype(i, s)) + " ";
    std::string line;
    switch (type) {
      case BXR_ELE_LINE: {
        lineEle e{};
        bxrgetlineEle(i, &e, s);
        line = "LINE" + attrs + Num(e.x1 - ox) + " " + Num(e.y1 - oy) + " " + Num(e.x2 - ox) +
               " " + Num(e.y2 - oy);
        break;
      }
      case BXR_ELE_POINT: {
        pointEle e{};
        bxrgetpointEle(i, &e, s);
        line = "POINT" + attrs + Num(e.x - ox) + " " + Num(e.y - oy);
        break;
      }
      case BXR_ELE_CIRCLE: {
        circleEle e{};
        bxrgetcircleEle(i, &e, s);
        line = "CIRCLE" + attrs + Num(e.cx - ox) + " " + Num(e.cy - oy) + " " + Num(e.r);
        break;
      }
      case BXR_ELE_ARC: {
        arcEle e{};
        bxrgetarcEle(i, &e, s);
        line = "ARC" + attrs + Num(e.cx - ox) + " " + Num(e.cy - oy) + " " + Num(e.r) + " " +
               Num(e.start) + " " + Num(e.end);
        break;
      }
      case BXR_ELE_ELLIPSE: {
        ellcirEle e{};
        bxrgetellcirEle(i, &e, s);
        if (e.rx == 0 || e.ry == 0) continue;
        line = "ELLIPSE" + attrs + Num(e.cx - ox) + " " + Num(e.cy - oy) + " " + Num(e.rx) + " " +
               Num(e.ry) + " " + Num(e.angle) + " FULL";
        break;
      }
      case BXR_ELE_ELLARC: {
        ellarcEle e{};
        bxrgetellarcEle(i, &e, s);
        if (e.rx == 0 || e.ry == 0) continue;
        line = "ELLIPSE" + attrs + Num(e.cx - ox) + " " + Num(e.cy - oy) + " " + Num(e.rx) + " " +
               Num(e.ry) + " " + Num(e.angle) + " " + Num(e.start) + " " + Num(e.end);
        break;
      }
      default:
        continue;
    }
    out += line + "\n";
    const int code = bxrgeteledata_commattrcode(i, dd);
    auto it = groups.begin();
    while (it != groups.end() && it->first != code) ++it;
    if (it == groups.end()) {
      groups.push_back({code, {}});
      it = groups.end() - 1;
    }
    it->second.push_back(position++);
  }
  if (n > 0) {
    for (size_t t = 0; t < titles.size(); ++t)
      out += "TEXT 7 CONTINUOUS 0 " + Num(miny - (t == 0 ? 11 : 22)) + " 6 " + Hex(titles[t]) +
             "\n";
  }
  for (const auto& [code, members] : groups) {
    out += "GROUP KR" + std::to_string(code);
    for (int m : members) out += " " + std::to_string(m);
    out += "\n";
  }
  return out;
}

// The folder the tests leave written files in for the independent checker:
// <build>/dxf-out/<what>/, emptied first. Ends in a folder mark.
inline std::string OutputFolder(const std::string& what) {
  const char* build = std::getenv("KR_BUILD_DIR");
  const std::string folder = krtest::data_path(build && *build ? build : ".", "dxf-out/" + what);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  return folder + "/";
}

}  // namespace dxftest
