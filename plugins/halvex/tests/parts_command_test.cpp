// The parts command from binding to unbinding, against the stand-in host and
// a recording stand-in of the core libraries.
#include <cstring>
#include <deque>

#include "core_binding.h"
#include "element_props.h"
#include "hv_fixture.h"
#include "hvhost_ops.h"
#include "parts_command.h"

namespace {

// Records what the core saw. Result queues are used front first and fall back to 1 when empty;
// lacking names the one symbol that resolve refuses; bind_attempts counts loader calls.
struct CoreRecord {
  std::deque<int> kestrel_results;
  std::deque<int> cad_window_results;
  std::vector<std::string> kestrel_ids;
  std::vector<std::string> calls;
  void (*help)() = nullptr;
  bool call_help = false;
  std::string lacking;
  int bind_attempts = 0;
};
// Reset in SetUp and before each case of a loop, so calls and queues do not carry over.
CoreRecord g_core;
// Only its address is used, as the module handle passed to BindModule.
int g_marker;

// Returned for every name outside the table, so any symbol the binding asks for resolves.
int zero() { return 0; }
// Records the id text and the code, may call the stored help callback from inside the catalog
// call, then returns the next queued result.
int kestrel(void*, int code, char* id) {
  g_core.kestrel_ids.push_back(id);
  g_core.calls.push_back("BxrCreateKestrel " + std::to_string(code));
  if (g_core.call_help && g_core.help) g_core.help();
  if (g_core.kestrel_results.empty()) return 1;
  const int r = g_core.kestrel_results.front();
  g_core.kestrel_results.pop_front();
  return r;
}
int data_path(const char* p) {
  g_core.calls.push_back(std::string("path ") + p);
  return static_cast<int>(std::strlen(p));
}
int orig_pos(double x, double y) {
  g_core.calls.push_back("origin " + std::to_string(x) + " " + std::to_string(y));
  return 1;
}
int help_func(void* cb) {
  g_core.help = reinterpret_cast<void (*)()>(cb);
  return 1;
}
void ver_no(int a, int b) { g_core.calls.push_back("version " + std::to_string(a) + " " + std::to_string(b)); }
int iface_ver(const char* t) {
  g_core.calls.push_back(std::string("interface ") + t);
  return 1;
}
// Logs the pointed-to value, or -1 for null, and returns 0.
int app_type(int* v) {
  g_core.calls.push_back("app type " + std::to_string(v ? *v : -1));
  return 0;
}
int exit_cmd() {
  g_core.calls.push_back("exit");
  return 1;
}
int cad_window(const char* title) {
  g_core.calls.push_back(std::string("cad window ") + title);
  if (g_core.cad_window_results.empty()) return 1;
  const int r = g_core.cad_window_results.front();
  g_core.cad_window_results.pop_front();
  return r;
}

// Returns null only for the lacking name, the table entry for known names, and zero for all
// others.
void* resolve(void*, const char* name) {
  if (g_core.lacking == name) return nullptr;
  const struct {
    const char* name;
    void* fn;
  } table[] = {
      {"BxrCreateKestrel", reinterpret_cast<void*>(&kestrel)},
      {"bxrSetDefaultDataBasePath", reinterpret_cast<void*>(&data_path)},
      {"bxrSetCurOrigPos", reinterpret_cast<void*>(&orig_pos)},
      {"BxrSetHelpFunc", reinterpret_cast<void*>(&help_func)},
      {"KRSetDataVerNo", reinterpret_cast<void*>(&ver_no)},
      {"bxrSetInterfaceCommandVersionInfo", reinterpret_cast<void*>(&iface_ver)},
      {"BxrgAppType", reinterpret_cast<void*>(&app_type)},
      {"BxrExitCmd", reinterpret_cast<void*>(&exit_cmd)},
      {"bxrCreateGetCadDataWindow", reinterpret_cast<void*>(&cad_window)},
  };
  for (const auto& t : table)
    if (std::strcmp(t.name, name) == 0) return t.fn;
  return reinterpret_cast<void*>(&zero);
}

// Passed to BindModule as the release function. A full run logs it twice, matching the base and
// layer libraries checked by IsBound.
void release(void*) { g_core.calls.push_back("released"); }

// Replaces library loading: it counts the attempt and binds through resolve and release.
int loader(krbind::Library lib, void*) {
  ++g_core.bind_attempts;
  return krbind::BindModule(lib, &g_marker, resolve, release);
}

int g_agree = 1;
int g_warning_beeps = 0;
std::string g_module = "bxrmorvik2012.dll";
int g_repick = 0;
std::vector<int> g_placements;

class CommandTest : public hvtest::HvTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    Start(GetParam());
    g_core = CoreRecord();
    g_agree = 1;
    g_warning_beeps = 0;
    g_module = "bxrmorvik2012.dll";
    g_repick = 0;
    g_placements.clear();
    krbind::SetLoaderOverride(loader);
    hvparts::CommandHooks hooks = {};
    hooks.module_name = [] { return g_module; };
    // Any id becomes "string <id>", so logs show which text was used, as in title "string 1".
    hooks.load_string = [](int id, char* buf, int size) {
      return std::snprintf(buf, static_cast<size_t>(size), "string %d", id);
    };
    hooks.usage_agreement = [](void*) { return g_agree; };
    hooks.warning_beep = [] { ++g_warning_beeps; };
    hooks.repick_panel = [](hvparts::PlacementContext*) { return g_repick; };
    hooks.placement_loop = [](hvparts::PlacementContext*) {
      g_placements.push_back(1);
      return 1;
    };
    hvparts::SetCommandHooks(hooks);
    hvsim::Host().profile["SYSTEM/HOMEDIR"] = "C:\\Halvex";
    hvsim::Host().profile["SYSTEM/SYSDATADIR"] = "sysdata";
  }
  // Unbinds both libraries after every test, so a run that stopped early leaves nothing bound for
  // the next one.
  void TearDown() override {
    krbind::SetLoaderOverride(nullptr);
    UnbindBxrBaseLibrary();
    UnbindBxrLayerLibrary();
    hvtest::HvTest::TearDown();
  }
  int Run() { return hvparts::StartExtrCmdEntry(reinterpret_cast<void*>(0x100), 5); }
  bool Called(const std::string& call) {
    for (const std::string& c : g_core.calls)
      if (c == call) return true;
    return false;
  }
  int Count(const std::string& call) {
    int n = 0;
    for (const std::string& c : g_core.calls) n += c == call;
    return n;
  }
  bool Logged(const std::string& line) {
    for (const std::string& l : hvsim::Host().log)
      if (l == line) return true;
    return false;
  }
};

TEST_P(CommandTest, MainRoadBindsRunsTheCatalogAndUnbinds) {
  // Results 5 and 2 each lead to another catalog call and 1 ends the loop, so the catalog is
  // called three times with the same code.
  g_core.kestrel_results = {5, 2, 1};
  EXPECT_EQ(0, Run());
  EXPECT_TRUE(Called("version 15 4"));
  EXPECT_TRUE(Called("interface MORVIK BXR"));
  EXPECT_TRUE(Called("path C:\\Halvex\\sysdata\\morvik\\"));
  EXPECT_TRUE(Called("app type 1"));
  EXPECT_EQ(3, Count("BxrCreateKestrel " + std::to_string(0x21080027)));
  EXPECT_EQ(1u, g_placements.size());
  EXPECT_EQ(2, Count("released"));
  EXPECT_FALSE(krbind::IsBound(krbind::kBase));
  EXPECT_FALSE(krbind::IsBound(krbind::kLayer));
  EXPECT_TRUE(Logged("title \"string 1\""));
  EXPECT_TRUE(Logged("prompt \"string 2\""));
  // Input modes of each catalog call, in order.
  std::vector<std::string> modes;
  for (const std::string& l : hvsim::Host().log)
    if (l.rfind("input mode", 0) == 0) modes.push_back(l);
  // Twelve modes are logged over the three catalog calls; the first four are compared in order.
  ASSERT_EQ(12u, modes.size());
  EXPECT_EQ((std::vector<std::string>{"input mode 12 1", "input mode 3 34603009", "input mode 13 32",
                                      "input mode 17 2830"}),
            std::vector<std::string>(modes.begin(), modes.begin() + 4));
  EXPECT_TRUE(Logged("step 1860 1 1"));
  // All host memory taken during the run has been given back.
  EXPECT_TRUE(hvsim::Host().memory.empty());
}

// Each case gives the results queued for the catalog, then the expected warning beeps, exit calls
// and catalog calls. 0 and -1 beep, 1 ends quietly, 6 and 5 lead to further calls, and 7 and 4 end
// with the exit call. Both libraries are released in every case.
TEST_P(CommandTest, CatalogResults) {
  struct Case {
    std::deque<int> results;
    int beeps, exits, kestrel_calls;
  } cases[] = {
      {{0}, 1, 0, 1}, {{-1}, 1, 0, 1}, {{1}, 0, 0, 1}, {{6, 5, 1}, 0, 0, 3}, {{7}, 0, 1, 1}, {{4}, 0, 1, 1},
  };
  for (const Case& c : cases) {
    // Reset per case so counts do not add up over the loop; failures are labelled by the first
    // result.
    g_core = CoreRecord();
    g_warning_beeps = 0;
    g_core.kestrel_results = c.results;
    EXPECT_EQ(0, Run());
    EXPECT_EQ(c.beeps, g_warning_beeps) << c.results.front();
    EXPECT_EQ(c.exits, Count("exit")) << c.results.front();
    EXPECT_EQ(c.kestrel_calls, static_cast<int>(g_core.kestrel_ids.size())) << c.results.front();
    EXPECT_EQ(2, Count("released"));
  }
}

TEST_P(CommandTest, CaptureWindowReopensWhileItReturnsFour) {
  // Sets the drawing name that the capture window takes as its title.
  hvsim::ScriptLine("drawingname PLATE-01", nullptr);
  // Catalog result 3 opens the capture window. Its results 4, 4, 0 reopen it twice and then close
  // it, and the catalog's next result, 1, ends the run.
  g_core.kestrel_results = {3, 1};
  g_core.cad_window_results = {4, 4, 0};
  EXPECT_EQ(0, Run());
  EXPECT_EQ(3, Count("cad window PLATE-01"));
  EXPECT_EQ(2u, g_core.kestrel_ids.size());
}

// A check answer of 0 returns 0, and a 0 for value 4857 returns 1, both before any binding. A
// refused agreement returns 1 after binding but before the catalog, still releasing both
// libraries. A missing layer-library symbol makes binding fail with 1.
TEST_P(CommandTest, RefusalsAndFailures) {
  hvsim::Host().check_answer = 0;
  EXPECT_EQ(0, Run());
  EXPECT_EQ(0, g_core.bind_attempts);
  hvsim::Host().check_answer = 1;
  hvsim::Host().check_by_value[4857] = 0;
  EXPECT_EQ(1, Run());
  EXPECT_EQ(0, g_core.bind_attempts);
  hvsim::Host().check_by_value.clear();

  g_agree = 0;
  EXPECT_EQ(1, Run());
  EXPECT_TRUE(g_core.kestrel_ids.empty());
  EXPECT_EQ(2, Count("released"));
  EXPECT_FALSE(krbind::IsBound(krbind::kBase));

  g_agree = 1;
  g_core = CoreRecord();
  g_core.lacking = "KRSetMainIniFileName";  // a bxrlayer name
  EXPECT_EQ(1, Run());
  EXPECT_FALSE(krbind::IsBound(krbind::kBase));
  EXPECT_TRUE(g_core.kestrel_ids.empty());
}

TEST_P(CommandTest, ChineseDataFolderKeepsTwoBackslashes) {
  hvsim::Host().language = 2052;
  EXPECT_EQ(0, Run());
  EXPECT_TRUE(Called("path C:\\Halvex\\sysdata\\morvik\\\\datacn\\"));
}

// The start line's group supplies its PARTSID text as the first catalog id. The dot in that group
// supplies BASEORIG as the origin sent to the core.
TEST_P(CommandTest, StartElementPresetsPartAndOrigin) {
  const hvhost::Element line = hvsim::AddElement(hvsim::LineRecord(0, 0, 5, 0));
  const hvhost::Element dot = hvsim::AddElement(hvsim::PointRecord(1, 1));
  const hvhost::Element g = hvsim::MakeGroup({line, dot});
  hvprop::WriteTextProperty(g, 10070, "PARTSID", "DBS=1\tCATID=5\t");
  // 16 bytes: the doubles x = 2.5 then y = -4.0.
  uint8_t origin[16];
  const double xy[2] = {2.5, -4.0};
  std::memcpy(origin, xy, 16);
  hvprop::WriteProperty(dot, 10070, "BASEORIG", origin, 16);
  hvsim::Host().start_element = line;
  g_core.kestrel_results = {5, 1};
  EXPECT_EQ(0, Run());
  ASSERT_EQ(2u, g_core.kestrel_ids.size());
  EXPECT_EQ("DBS=1\tCATID=5\t", g_core.kestrel_ids[0]);
  EXPECT_EQ("", g_core.kestrel_ids[1]);  // emptied when the catalog returns
  EXPECT_TRUE(Called("origin 2.500000 -4.000000"));
  EXPECT_EQ(0, hvparts::Context().picked_part);  // not in edit mode

  // A group without PARTSID presets nothing, not even the origin.
  g_core = CoreRecord();
  // Only the group loses its properties; the dot keeps BASEORIG, yet no origin is sent.
  hvsim::Host().elements[g].properties.clear();
  EXPECT_EQ(0, Run());
  EXPECT_EQ("", g_core.kestrel_ids[0]);
  EXPECT_FALSE(Called("origin 2.500000 -4.000000"));
}

TEST_P(CommandTest, EditMode) {
  // Names beginning with MorvikEdit choose edit mode in either letter case, as MORVIKEDIT.DLL
  // below shows; the plain bxrmorvik name and a bare morvik do not.
  EXPECT_TRUE(hvparts::IsEditModeName("MorvikEdit2012.dll"));
  EXPECT_FALSE(hvparts::IsEditModeName("bxrmorvik2012.dll"));
  EXPECT_FALSE(hvparts::IsEditModeName("morvik"));
  // In edit mode the re-pick panel runs first. A result of 0 ends the run before any catalog call,
  // with both libraries still released; 2 goes on to one catalog call.
  g_module = "MORVIKEDIT.DLL";
  g_repick = 0;  // cancelled
  EXPECT_EQ(0, Run());
  EXPECT_TRUE(g_core.kestrel_ids.empty());
  EXPECT_EQ(2, Count("released"));
  g_repick = 2;
  EXPECT_EQ(0, Run());
  EXPECT_EQ(1u, g_core.kestrel_ids.size());
}

// The core calls the help callback that the command registered, which must post the host's help
// command.
TEST_P(CommandTest, HelpCallbackSendsTheHelpCommand) {
  g_core.call_help = true;
  EXPECT_EQ(0, Run());
  EXPECT_TRUE(Logged("command 166 2"));
}

// Every test runs once per call mode, 1 then 0.
INSTANTIATE_TEST_SUITE_P(CallModes, CommandTest, ::testing::Values(1, 0));

}  // namespace
