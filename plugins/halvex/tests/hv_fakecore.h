// A recording stand-in of the core libraries for the placement, panel and
// capture tests: a current drawing of the test's choosing, the part's
// information texts, the views' states, and a record of the calls.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core_binding.h"
#include "hv_fixture.h"
#include "hvhost_ops.h"
#include "parts_command.h"
#include "placement.h"

namespace hvtest {

// Answers the core library's functions from one shared FakeCore that tests fill and read. For each
// core function name the binder asks for, resolve hands back a local function that reads Core() or
// appends to its calls or program. It checks Overrides first, so a test can route names to the
// real core, and returns zero for any name it lacks. PlacementTest::SetUp resets Core and
// Overrides and installs the loader before binding the base and layer libraries. TearDown unbinds
// the libraries before removing the loader.
struct CoreElement {
  int type;  // 1 line, 2 point, 3 circle, 4 arc, 11 ellipse, 12 elliptic arc
  int color, line_type;
  // Values are kept in the order the matching getter hands them out: a line uses four, a circle
  // three, and an elliptic arc all seven.
  double v[7];
};

struct FakeCore {
  std::vector<CoreElement> elements;
  double org_x = 0, org_y = 0;
  std::string model_name = "M6x20";
  // Only views 0 and 1 have a nonzero status, and view_status returns these for views 0 to 7.
  int view_status[8] = {2, 1, 0, 0, 0, 0, 0, 0};
  // The text of each recorded call, in order, such as view 3 or origin 1.5000 2.0000.
  std::vector<std::string> calls;
  std::vector<std::string> program;  // "type|line"
};

// One function-local object is shared by every test; PlacementTest::SetUp assigns a fresh FakeCore
// so nothing carries over between tests.
inline FakeCore& Core() {
  static FakeCore core;
  return core;
}

namespace fake {
// Null when the index is out of range or the element has another type, so a line getter asked
// about a circle's index returns 0.
inline const CoreElement* el(int i, int type) {
  const auto& e = Core().elements;
  return i >= 0 && i < static_cast<int>(e.size()) && e[static_cast<size_t>(i)].type == type
             ? &e[static_cast<size_t>(i)]
             : nullptr;
}
// snprintf cuts the text to n-1 characters, yet 1 is still returned, so a short buffer is not
// reported.
inline int text(const std::string& t, char* b, int n) {
  if (!b || n <= 0) return 0;
  std::snprintf(b, static_cast<size_t>(n), "%s", t.c_str());
  return 1;
}
inline int count() { return static_cast<int>(Core().elements.size()); }
// Out-of-range indexes give type -1, colour 0 and line type -1.
inline int type(int i) { return i >= 0 && i < count() ? Core().elements[static_cast<size_t>(i)].type : -1; }
inline int color(int i) { return i >= 0 && i < count() ? Core().elements[static_cast<size_t>(i)].color : 0; }
inline int line_type(int i) {
  return i >= 0 && i < count() ? Core().elements[static_cast<size_t>(i)].line_type : -1;
}
inline int line(int i, double* a, double* b, double* c, double* d) {
  const CoreElement* e = el(i, 1);
  if (!e) return 0;
  *a = e->v[0], *b = e->v[1], *c = e->v[2], *d = e->v[3];
  return 1;
}
inline int point(int i, double* a, double* b) {
  const CoreElement* e = el(i, 2);
  if (!e) return 0;
  *a = e->v[0], *b = e->v[1];
  return 1;
}
inline int circle(int i, double* a, double* b, double* c) {
  const CoreElement* e = el(i, 3);
  if (!e) return 0;
  *a = e->v[0], *b = e->v[1], *c = e->v[2];
  return 1;
}
inline int arc(int i, double* a, double* b, double* c, double* d, double* f) {
  const CoreElement* e = el(i, 4);
  if (!e) return 0;
  *a = e->v[0], *b = e->v[1], *c = e->v[2], *d = e->v[3], *f = e->v[4];
  return 1;
}
inline int ellipse(int i, double* a, double* b, double* c, double* d, double* f) {
  const CoreElement* e = el(i, 11);
  if (!e) return 0;
  *a = e->v[0], *b = e->v[1], *c = e->v[2], *d = e->v[3], *f = e->v[4];
  return 1;
}
inline int ellarc(int i, double* a, double* b, double* c, double* d, double* f, double* g, double* h) {
  const CoreElement* e = el(i, 12);
  if (!e) return 0;
  *a = e->v[0], *b = e->v[1], *c = e->v[2], *d = e->v[3], *f = e->v[4], *g = e->v[5], *h = e->v[6];
  return 1;
}
// Always returns 1, with whatever origin the test set.
inline int org(double* x, double* y) {
  *x = Core().org_x, *y = Core().org_y;
  return 1;
}
inline int model(char* b, int n) { return text(Core().model_name, b, n); }
// Each recording function returns 1, which callers read as success.
inline int record(const std::string& c) {
  Core().calls.push_back(c);
  return 1;
}
inline int download(int flag) { return record("download " + std::to_string(flag)); }
inline int parts_id(char* b, int n) { return text("DBS=1\tCATID=5\t", b, n); }
inline int class_name(char* b, int n) { return text("bolts", b, n); }
inline int maker(char* b, int n) { return text("ISO", b, n); }
// The two names are joined by the caller's separator; a tab separator puts a tab between bolts and
// hex.
inline int hinnmeis(char* b, int n, const char* sep) { return text(std::string("bolts") + sep + "hex", b, n); }
inline int parts_name(char* b, int n) { return text("hexagon bolt", b, n); }
// The separator ends the text, and the last argument is not used.
inline int option(char* b, int n, const char* sep, int) { return text(std::string("d=6") + sep, b, n); }
inline int url(char* b, int n) { return text("http://example.test/p?id=5", b, n); }
inline int view_status(int v) { return v >= 0 && v < 8 ? Core().view_status[v] : 0; }
inline int view_proc(int v) { return record("view " + std::to_string(v)); }
inline int orig(double x, double y) {
  char t[96];
  // Four decimals are kept: orig(1.5, 2) records origin 1.5000 2.0000.
  std::snprintf(t, sizeof t, "origin %.4f %.4f", x, y);
  return record(t);
}
inline int exit_cmd() { return record("exit"); }
inline int new_view() { return record("new view"); }
// Stored as type, bar, then line, so a point line of type 2 reads 2|1,2,0,...
inline int add_prg(int type, const char* line) {
  Core().program.push_back(std::to_string(type) + "|" + line);
  return 1;
}
// The conversion marks what it converted, writing the whole result.
inline int calc(const char* s, char* b) {
  // The source is wrapped in angle brackets, so -D gives <-D>, the form the capture tests expect
  // after a number.
  const std::string out = "<" + std::string(s) + ">";
  std::memcpy(b, out.c_str(), out.size() + 1);
  return 1;
}
inline int set_current() { return record("set current"); }
// The answer for any name missing from both tables.
inline int zero() { return 0; }

// Names a test binds to other functions (the real core's, say).
inline std::vector<std::pair<std::string, void*>>& Overrides() {
  // Name-to-function pairs that resolve checks before its own table; SetUp clears them for each
  // test.
  static std::vector<std::pair<std::string, void*>> table;
  return table;
}

// Looks a name up in three steps: Overrides, then the table by exact name, then zero. The first
// argument is ignored, and bxrGetKrColorID shares color with bxr_geteledata_color.
inline void* resolve(void*, const char* name) {
  for (const auto& o : Overrides())
    if (o.first == name) return o.second;
  const struct {
    const char* name;
    void* fn;
  } table[] = {
      {"bxr_geteledata_count", reinterpret_cast<void*>(&count)},
      {"bxr_geteledata_type", reinterpret_cast<void*>(&type)},
      {"bxr_geteledata_color", reinterpret_cast<void*>(&color)},
      {"bxrGetKrColorID", reinterpret_cast<void*>(&color)},
      {"bxr_geteledata_linetype", reinterpret_cast<void*>(&line_type)},
      {"bxr_getline", reinterpret_cast<void*>(&line)},
      {"bxr_getpoint", reinterpret_cast<void*>(&point)},
      {"bxr_getcircle", reinterpret_cast<void*>(&circle)},
      {"bxr_getarc", reinterpret_cast<void*>(&arc)},
      {"bxr_getellcir", reinterpret_cast<void*>(&ellipse)},
      {"bxr_getellarc", reinterpret_cast<void*>(&ellarc)},
      {"bxr_GetEledata_Org", reinterpret_cast<void*>(&org)},
      {"bxrGetPartsModelName", reinterpret_cast<void*>(&model)},
      {"bxrWriteOnLineDownloadInfo", reinterpret_cast<void*>(&download)},
      {"bxrGetCurPartsID", reinterpret_cast<void*>(&parts_id)},
      {"bxrGetClassName", reinterpret_cast<void*>(&class_name)},
      {"bxrGetMakerName", reinterpret_cast<void*>(&maker)},
      {"bxrGetHinnMeis", reinterpret_cast<void*>(&hinnmeis)},
      {"bxrGetPartsName", reinterpret_cast<void*>(&parts_name)},
      {"bxrGetCurPartsOptionDataStr", reinterpret_cast<void*>(&option)},
      {"bxrGetCurrentCatURL", reinterpret_cast<void*>(&url)},
      {"bxrGetDrawViewStatus", reinterpret_cast<void*>(&view_status)},
      {"bxrDrawViewProcEx", reinterpret_cast<void*>(&view_proc)},
      {"bxrSetCurOrigPos", reinterpret_cast<void*>(&orig)},
      {"BxrExitCmd", reinterpret_cast<void*>(&exit_cmd)},
      {"bxrCreateNewDrawView", reinterpret_cast<void*>(&new_view)},
      {"bxrAddPrgCmd", reinterpret_cast<void*>(&add_prg)},
      {"bxrgCalcStrChange", reinterpret_cast<void*>(&calc)},
      {"bxr_SetCurrentEleData", reinterpret_cast<void*>(&set_current)},
  };
  for (const auto& t : table)
    if (std::strcmp(t.name, name) == 0) return t.fn;
  return reinterpret_cast<void*>(&zero);
}
inline void release(void*) {}
// Passes resolve and release with the address of one static int, which is the same address on
// every bind.
inline int loader(krbind::Library lib, void*) {
  static int marker;
  return krbind::BindModule(lib, &marker, resolve, release);
}
}  // namespace fake

// The placement tests' fixture: the stand-in host in the call mode of the
// parameter, the fake core bound, default settings, a clean context.
class PlacementTest : public HvTest, public ::testing::WithParamInterface<int> {
 protected:
  // Core and Overrides are cleared, and the loader override is installed, before the two Bind
  // calls, so they bind through resolve.
  void SetUp() override {
    Start(GetParam());
    Core() = FakeCore();
    fake::Overrides().clear();
    krbind::SetLoaderOverride(fake::loader);
    BindBxrBaseLibrary(nullptr);
    BindBxrLayerLibrary(nullptr);
    // beeps and dialogs are statics so the captureless hook lambdas can reach them; they are
    // cleared for each test.
    beeps = 0;
    dialogs.clear();
    hvparts::CommandHooks hooks = {};
    // A prompt reads string followed by its id, so tests can tell which strings were shown. The
    // return value is snprintf's length.
    hooks.load_string = [](int id, char* buf, int size) {
      return std::snprintf(buf, static_cast<size_t>(size), "string %d", id);
    };
    hooks.warning_beep = [] { ++beeps; };
    // Every dialog records its id and answers 1.
    hooks.dialog = [](int id) {
      dialogs.push_back(id);
      return 1;
    };
    hvparts::SetCommandHooks(hooks);
    hvparts::CurrentPlacementSettings() = hvset::DefaultPlacementSettings();
    hvparts::CurrentLayerSettings() = {hvset::kLayerCurrent, 0, hvset::kBaseNormal};
    hvparts::CurrentTextSettings() = hvset::DefaultTextSettings(0, 0);
    ctx = hvparts::PlacementContext{};
    // Scales of 1 are set on the context and on the host's layer 0.
    ctx.mode = 2;
    ctx.layer_scale = 1;
    ctx.scale = 1;
    hvsim::Host().layer_info.scale[0] = 1;
  }
  // Unbinds the libraries before removing the loader override, then runs the base teardown.
  void TearDown() override {
    UnbindBxrBaseLibrary();
    UnbindBxrLayerLibrary();
    krbind::SetLoaderOverride(nullptr);
    HvTest::TearDown();
  }
  // Runs a body inside the entry protocol, so the host's tolerances hold.
  static void InEntry(std::function<void()> body) {
    // RunEntry takes a captureless lambda, so the body is kept in a static and run from there, one
    // body at a time.
    static std::function<void()> current;
    current = std::move(body);
    hvhost::RunEntry(reinterpret_cast<void*>(0x100), [] {
      current();
      return 0;
    });
  }
  // Looks only in group 10070.
  static const hvsim::Property* Prop(hvhost::Element e, const char* name) {
    return hvsim::FindProperty(e, 10070, name);
  }
  // The live elements of the host's drawing of one type, in order.
  static std::vector<hvhost::Element> OfType(int type) {
    std::vector<hvhost::Element> out;
    for (const auto& [h, e] : hvsim::Host().elements)
      if (!e.deleted && e.record.type == type) out.push_back(h);
    return out;
  }
  // Reads a double at the given offset of the stored record, whether the element is deleted or
  // not.
  static double D(hvhost::Element e, int offset) {
    return hvhost::GetDouble(hvsim::Host().elements[e].record, offset);
  }
  hvparts::PlacementContext ctx;
  static inline int beeps = 0;
  static inline std::vector<int> dialogs;
};

}  // namespace hvtest
