// Helpers of the 3D library's native tests: a sink that records what the
// library asks of the program around it, a display that keeps the shapes it
// is shown, measures of shapes, and a test part whose 3D programs are
// packed into a data file and read into the current data context as the
// browser would.
#pragma once

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Message.hxx>
#include <Message_PrinterOStream.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bxrbase/context.h"
#include "bxrbase/facade.h"
#include "bxrbase/geometry_records.h"
#include "bxrbase/settings.h"
#include "bxrbase/catalog_records.h"
#include "bxrbase/data.h"
#include "data_test_util.h"
#include "kr3d_sink.h"
#include "kr_test_util.h"
#include "solid_model.h"

namespace kr3dtest {

inline constexpr double kPi = 3.141592653589793;

// The exchange classes report their transfers on the console; the tests
// keep it quiet.
inline const bool kQuietLibrary = [] {
  Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
  return true;
}();

inline int SolidCount(const TopoDS_Shape& s) {
  int n = 0;
  for (TopExp_Explorer e(s, TopAbs_SOLID); e.More(); e.Next()) ++n;
  return n;
}

// Installs itself as the sink while it lives.
class SinkRecorder {
 public:
  struct Box {
    std::string text, caption;
  };
  SinkRecorder() {
    saved_ = kr3d::CurrentSink();
    current_ = this;
    kr3d::Sink& s = kr3d::CurrentSink();
    s = kr3d::Sink();
    s.message_box = [](const char* text, const char* caption) {
      current_->boxes.push_back({text ? text : "", caption ? caption : ""});
    };
    s.error_box = [](const char* caption) { current_->error_boxes.push_back(caption ? caption : ""); };
    s.print_radius = [](double r) { current_->radii.push_back(r); };
    s.print_distance = [](double dx, double dy, double dz, double d) {
      current_->distances.push_back({dx, dy, dz, d});
    };
    s.clear_distance = [] { ++current_->clears; };
  }
  ~SinkRecorder() {
    kr3d::CurrentSink() = saved_;
    current_ = nullptr;
  }
  SinkRecorder(const SinkRecorder&) = delete;
  SinkRecorder& operator=(const SinkRecorder&) = delete;

  std::vector<std::string> Captions() const {
    std::vector<std::string> c;
    for (const Box& b : boxes) c.push_back(b.caption);
    return c;
  }

  std::vector<Box> boxes;
  std::vector<std::string> error_boxes;
  std::vector<double> radii;
  std::vector<std::array<double, 4>> distances;
  int clears = 0;

 private:
  static inline SinkRecorder* current_ = nullptr;
  kr3d::Sink saved_;
};

// Keeps what it is shown.
class RecordingDisplay : public kr3d::SolidDisplay {
 public:
  void ClearAll() override {
    ++clears;
    shapes.clear();
    trihedron = false;
  }
  void DisplayShape(const TopoDS_Shape& shape) override { shapes.push_back(shape); }
  void ShowTrihedron() override { trihedron = true; }
  void ResetFit() override { ++fits; }
  void EnablePicking() override { ++picking; }

  std::vector<TopoDS_Shape> shapes;
  bool trihedron = false;
  int clears = 0, fits = 0, picking = 0;
};

inline double Volume(const TopoDS_Shape& s) {
  GProp_GProps p;
  BRepGProp::VolumeProperties(s, p);
  return p.Mass();
}

inline double Area(const TopoDS_Shape& s) {
  GProp_GProps p;
  BRepGProp::SurfaceProperties(s, p);
  return p.Mass();
}

struct Box {
  double xmin, ymin, zmin, xmax, ymax, zmax;
};

inline Box BoundingBox(const TopoDS_Shape& s) {
  Bnd_Box b;
  BRepBndLib::AddOptimal(s, b, false, false);
  Box r{};
  b.Get(r.xmin, r.ymin, r.zmin, r.xmax, r.ymax, r.zmax);
  return r;
}

inline void ExpectBox(const Box& got, const Box& want, double tol = 1e-4) {
  EXPECT_NEAR(got.xmin, want.xmin, tol);
  EXPECT_NEAR(got.ymin, want.ymin, tol);
  EXPECT_NEAR(got.zmin, want.zmin, tol);
  EXPECT_NEAR(got.xmax, want.xmax, tol);
  EXPECT_NEAR(got.ymax, want.ymax, tol);
  EXPECT_NEAR(got.zmax, want.zmax, tol);
}

// A part of one row whose 3D programs (view number to program lines) are
// packed as the sections the 3D key selects, loaded as the current data
// context. While it lives the sink reads a view's program from it.
class TestPart {
 public:
  explicit TestPart(const std::map<int, std::vector<std::string>>& programs,
                    const std::string& model = "T") {
    std::string views;
    std::vector<std::pair<std::string, std::string>> sections;
    for (const auto& [view, lines] : programs) {
      views += std::to_string(view);
      std::string name = "V23_T_" + std::to_string(view);
      std::string text = "[" + name + "]\n";
      for (const std::string& l : lines) text += l + "\n";
      text += "[" + name + "_END]\n";
      sections.emplace_back(name, text);
    }
    std::string data = "[DATA]\n[PROPERTY]\nV=1\nS=1\nL=" + views +
                       "\nI=" + model + "\n[PROPERTY_END]\n[VAR]\n1=a,0,1,0,,,0,,,,0,0,-1,0,'a'\n[VAR_END]\n"
                       "[CUSTOM]\n[CUSTOM_END]\n[PARTS_SET]\nT,,,1,,0,\n[PARTS_SET_END]\n"
                       "[PARTS_DATA]\nT\t1\n[PARTS_DATA_END]\n[DATA_END]\n";
    sections.insert(sections.begin(), {"BXRDATA", data});
    path_ = dir_.file("part.dat");
    EXPECT_TRUE(datatest::pack_sections(path_, sections));
    bxrcurrentdbfree(bxrGetCurrentDB());
    bxr_currentdb_ini(1);
    EXPECT_EQ(bxr_getdatafromfile(path_.c_str(), "BXRDATA", 1), 1);
    bxr_CurrentPartsIndex(0, 0);
    current_ = this;
    saved_read_ = kr3d::CurrentSink().read_program;
    kr3d::CurrentSink().read_program = [](uint64_t id, int row, int view) {
      bxr_CreateNewDrawData(id, row, view);
      bxrGetPRGData(id, row, view, 0.0, 0, current_->path_.c_str());
    };
  }
  ~TestPart() {
    kr3d::CurrentSink().read_program = saved_read_;
    current_ = nullptr;
    bxrcurrentdbfree(bxrGetCurrentDB());
  }
  TestPart(const TestPart&) = delete;
  TestPart& operator=(const TestPart&) = delete;

  // Reads and runs view's program into draw data `id` with the 3D key, as
  // the builder does, and leaves that draw data current.
  void Run(int view, uint64_t id = 1) {
    char key[] = "23";
    BxrgSectionExKey(key, 0);
    kr3d::CurrentSink().read_program(id, 0, view);
    char none[] = "";
    BxrgSectionExKey(none, 0);
  }

 private:
  static inline TestPart* current_ = nullptr;
  krtest::TempDir dir_;
  std::string path_;
  void (*saved_read_)(uint64_t, int, int) = nullptr;
};

// An item of the packed sample catalog (the core pointed at the catalog
// first) as the current data context; the sink reads its programs through
// the layer, as the browser does.
class SampleItem {
 public:
  explicit SampleItem(int catid);
  ~SampleItem();
  SampleItem(const SampleItem&) = delete;
  SampleItem& operator=(const SampleItem&) = delete;
  CatInfo info{};
};

// The distances a measurement reported.
inline void ExpectDistance(const std::array<double, 4>& got, const std::array<double, 4>& want) {
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << i;
}

// A record of an extrude or revolve over program rows first..last
// (0-based).
inline KRSolid_SolidInfoData Record(int kind, int first, int last) {
  KRSolid_SolidInfoData r{};
  r.kind = kind;
  r.firstProfileRow = first;
  r.lastProfileRow = last;
  r.axisRow = -1;
  r.targetRow = r.targetKey = -1;
  r.operation = KRSOLID_OP_NEW;
  return r;
}

}  // namespace kr3dtest
