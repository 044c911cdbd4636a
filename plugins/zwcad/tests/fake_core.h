// A small stand-in of the two core libraries for the plug-in's tests: an
// element store, the current part's texts and the application keyword,
// bound through the binding module's own lookup by name.
#pragma once

#include <string>
#include <vector>

#include "core_binding.h"

namespace zwtest {

struct FakeElement {
  int type;   // 1 line, 2 point, 3 circle, 4 arc, 5 text, 11 ellipse, 12 elliptic arc
  int color;  // system colour index
  int kind;   // line kind 0..5
  std::vector<double> v;  // the payload in the order of the getter's outputs
};

struct FakeCore {
  std::vector<FakeElement> elements;
  double ox = 0, oy = 0;
  std::string class_name = "Bolts", maker = "ISO", hinnmei = "Hexagon/Bolts", parts = "ISO 4017",
              model = "M6x20", parts_id = "DBS=1\tCATID=5\t", option = "d=6\r\tl=20\r\t",
              url = "http://example.test/p?id=5", keyword;
  int exit_calls = 0;
  int open_docs_calls = 0;
  void* open_docs_owner = nullptr;
  std::string missing;  // a name the lookup does not find
  // The browser: its results in turn (1 when they run out), the parts IDs
  // and owners it was opened with, the origins set before it, and whether it
  // throws.
  std::vector<int> browser_results;
  std::vector<std::string> browser_ids;  // "<null>" for none
  std::vector<void*> browser_owners;
  std::vector<std::pair<double, double>> origins;
  bool browser_throws = false;
  int downloads = 0;
  int app_type_calls = 0;
  std::string maker_file;
};

FakeCore& Fake();
// Resets the fake and binds both libraries to it (unbinding first).
void BindFake();
// The lookup by name over the fake's functions (null for `missing`).
void* FakeResolve(void* module, const char* name);
// Installs the fake as the loader of BindBxrBaseLibrary and
// BindBxrLayerLibrary, or restores the platform's.
void UseFakeLoader(bool on);

}  // namespace zwtest
