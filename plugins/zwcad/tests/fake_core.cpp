// The fake core libraries of the plug-in's tests.
#include "fake_core.h"

#include "bxrbase/partsid.h"

#include <cstdlib>
#include <cstring>
#include <map>

namespace zwtest {

namespace {

// One shared fake state that every fake function reads and records into; BindFake resets it.
FakeCore g_fake;
int g_module_marker;

// Zero-fills the whole buffer, then copies at most size-1 bytes and returns how many were copied.
// For example, "abcdef" into size 4 gives "abc" and returns 3. A null buffer or a size of zero or
// less gives 0.
int copy_text(const std::string& text, char* buf, int size) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  const size_t n = text.size() < static_cast<size_t>(size - 1) ? text.size() : size - 1;
  std::memcpy(buf, text.data(), n);
  return static_cast<int>(n);
}

// Returns element i only when i is in range and the element has the asked type; otherwise null.
const FakeElement* element(int i, int type) {
  if (i < 0 || i >= static_cast<int>(g_fake.elements.size())) return nullptr;
  const FakeElement& e = g_fake.elements[static_cast<size_t>(i)];
  return e.type == type ? &e : nullptr;
}

// Fills the outputs in order from the element's values, and gives 0 to any output past the end of
// those values. When no element of that type is at i, it returns 0 and touches no output.
int out(int i, int type, std::initializer_list<double*> outs) {
  const FakeElement* e = element(i, type);
  if (!e) return 0;
  size_t k = 0;
  for (double* p : outs) *p = k < e->v.size() ? e->v[k++] : 0;
  return 1;
}

int count() { return static_cast<int>(g_fake.elements.size()); }
// An index out of range gives -1 for the type and the kind, but 0 for the colour.
int type_of(int i) {
  if (i < 0 || i >= count()) return -1;
  return g_fake.elements[static_cast<size_t>(i)].type;
}
int kind_of(int i) {
  if (i < 0 || i >= count()) return -1;
  return g_fake.elements[static_cast<size_t>(i)].kind;
}
int color_of(int i) {
  if (i < 0 || i >= count()) return 0;
  return g_fake.elements[static_cast<size_t>(i)].color;
}
// Each getter checks its own type code: 1 line, 2 point, 3 circle, 4 arc, 11 and 12 for the
// elliptic shapes.
int get_line(int i, double* a, double* b, double* c, double* d) { return out(i, 1, {a, b, c, d}); }
int get_point(int i, double* x, double* y) { return out(i, 2, {x, y}); }
int get_circle(int i, double* x, double* y, double* r) { return out(i, 3, {x, y, r}); }
int get_arc(int i, double* x, double* y, double* r, double* s, double* e) {
  return out(i, 4, {x, y, r, s, e});
}
int get_ellcir(int i, double* x, double* y, double* rx, double* ry, double* a) {
  return out(i, 11, {x, y, rx, ry, a});
}
int get_ellarc(int i, double* x, double* y, double* rx, double* ry, double* a, double* s,
               double* e) {
  return out(i, 12, {x, y, rx, ry, a, s, e});
}
int get_org(double* x, double* y) {
  *x = g_fake.ox;
  *y = g_fake.oy;
  return 1;
}
int model(char* b, int n) { return copy_text(g_fake.model, b, n); }
int class_name(char* b, int n) { return copy_text(g_fake.class_name, b, n); }
int maker(char* b, int n) { return copy_text(g_fake.maker, b, n); }
int parts(char* b, int n) { return copy_text(g_fake.parts, b, n); }
int parts_id(char* b, int n) { return copy_text(g_fake.parts_id, b, n); }
int hinnmei(char* b, int n, const char*) { return copy_text(g_fake.hinnmei, b, n); }
int option(char* b, int n, const char*, int) { return copy_text(g_fake.option, b, n); }
int url(char* b, int n, char*, int) { return copy_text(g_fake.url, b, n); }
// Returns 1 only when a non-empty keyword was copied.
int keyword(int, char* b, int n) { return copy_text(g_fake.keyword, b, n) > 0 ? 1 : 0; }
// Returns the running call count, which tests can read back from the fake.
int exit_cmd() { return ++g_fake.exit_calls; }
void open_docs(void* owner) {
  ++g_fake.open_docs_calls;
  g_fake.open_docs_owner = owner;
}
int app_code(int*) { return 0x21; }
// The id ("<null>" for null) and the owner are recorded before any throw, so tests see the call
// even when it throws. Queued results are returned first in, first out, and 1 once the queue is
// empty.
int create_kestrel(void* owner, int, char* parts_id) {
  g_fake.browser_ids.push_back(parts_id ? parts_id : "<null>");
  g_fake.browser_owners.push_back(owner);
  if (g_fake.browser_throws) throw 1;
  if (g_fake.browser_results.empty()) return 1;
  const int r = g_fake.browser_results.front();
  g_fake.browser_results.erase(g_fake.browser_results.begin());
  return r;
}
int set_orig(double x, double y) {
  g_fake.origins.push_back({x, y});
  return 1;
}
// Both return the running count of their calls.
int download(int) { return ++g_fake.downloads; }
int app_type(int*) { return ++g_fake.app_type_calls; }
int maker_file(const char* id) {
  g_fake.maker_file = id ? id : "";
  return 1;
}


// Indices 0 to 15 give 0x101010 times the index, such as 0x303030 for 3. Any other index gives
// 0x00FF00.
int sys_color(int index) { return index >= 0 && index < 16 ? 0x101010 * index : 0x00FF00; }
// Names not in the table resolve to this function, so every listed name can be bound.
int unused() { return 0; }

// Maps exported names to the fakes. bxrGetKrColorID shares color_of, and bxrIsSameParts is the
// real function from partsid.h.
const std::map<std::string, void*>& table() {
  static const std::map<std::string, void*> t = {
      {"bxr_geteledata_count", reinterpret_cast<void*>(count)},
      {"bxr_geteledata_type", reinterpret_cast<void*>(type_of)},
      {"bxr_geteledata_color", reinterpret_cast<void*>(color_of)},
      {"bxr_geteledata_linetype", reinterpret_cast<void*>(kind_of)},
      {"bxr_getline", reinterpret_cast<void*>(get_line)},
      {"bxr_getpoint", reinterpret_cast<void*>(get_point)},
      {"bxr_getcircle", reinterpret_cast<void*>(get_circle)},
      {"bxr_getarc", reinterpret_cast<void*>(get_arc)},
      {"bxr_getellcir", reinterpret_cast<void*>(get_ellcir)},
      {"bxr_getellarc", reinterpret_cast<void*>(get_ellarc)},
      {"bxr_GetEledata_Org", reinterpret_cast<void*>(get_org)},
      {"bxrGetPartsModelName", reinterpret_cast<void*>(model)},
      {"BxrgAppCode", reinterpret_cast<void*>(app_code)},
      {"bxrGetKrColorID", reinterpret_cast<void*>(color_of)},
      {"bxrGetClassName", reinterpret_cast<void*>(class_name)},
      {"bxrGetMakerName", reinterpret_cast<void*>(maker)},
      {"bxrGetPartsName", reinterpret_cast<void*>(parts)},
      {"bxrGetCurPartsID", reinterpret_cast<void*>(parts_id)},
      {"bxrGetHinnMeis", reinterpret_cast<void*>(hinnmei)},
      {"bxrGetCurPartsOptionDataStr", reinterpret_cast<void*>(option)},
      {"bxrGetCurrentCatURL", reinterpret_cast<void*>(url)},
      {"BxrGetAppKeyWord", reinterpret_cast<void*>(keyword)},
      {"BxrExitCmd", reinterpret_cast<void*>(exit_cmd)},
      {"KROpenOnLineSiryou", reinterpret_cast<void*>(open_docs)},
      {"BxrGetSysColor", reinterpret_cast<void*>(sys_color)},
      {"BxrCreateKestrel", reinterpret_cast<void*>(create_kestrel)},
      {"bxrSetCurOrigPos", reinterpret_cast<void*>(set_orig)},
      {"bxrWriteOnLineDownloadInfo", reinterpret_cast<void*>(download)},
      {"BxrgAppType", reinterpret_cast<void*>(app_type)},
      {"KRsetSpecifiedMakerFileName", reinterpret_cast<void*>(maker_file)},
      {"bxrIsSameParts", reinterpret_cast<void*>(bxrIsSameParts)},
  };
  return t;
}

// Binds the asked library to the fake without a release callback, so unbinding it frees nothing.
int fake_loader(krbind::Library lib, void*) {
  return krbind::BindModule(lib, &g_module_marker, FakeResolve, nullptr);
}

}  // namespace

FakeCore& Fake() { return g_fake; }


// Gives null for the one name set as missing, so a single failing name can be tested.
void* FakeResolve(void*, const char* name) {
  if (g_fake.missing == name) return nullptr;
  auto it = table().find(name);
  return it != table().end() ? it->second : reinterpret_cast<void*>(unused);
}

// Resets the fake's state and rebinds both libraries to it without a release callback.
void BindFake() {
  g_fake = FakeCore();
  krbind::Unbind(krbind::kBase);
  krbind::Unbind(krbind::kLayer);
  krbind::BindModule(krbind::kBase, &g_module_marker, FakeResolve, nullptr);
  krbind::BindModule(krbind::kLayer, &g_module_marker, FakeResolve, nullptr);
}

// Passing false removes the loader override again.
void UseFakeLoader(bool on) { krbind::SetLoaderOverride(on ? fake_loader : nullptr); }

}  // namespace zwtest
