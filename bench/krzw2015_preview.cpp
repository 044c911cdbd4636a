// One redraw of the ZWCAD placement preview (the part's lines, circles and
// arcs moved to the insertion point, angle, mirror and scale and handed to
// the host as primitives) for the sample part with the most elements,
// beside copying that part's element store: what the preview costs beyond
// touching each element once. The drag loop redraws at every cursor move.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bench_ratios.h"
#include "bxrbase/context.h"
#include "bxrfacade.h"
#include "bxrbase/modelname.h"
#include "bxrbase/partsid.h"
#include "bxrbase/settings.h"
#include "acad_settings.h"
#include "core_binding.h"
#include "bxrbase/solid_records.h"
#include "host_state.h"
#include "placement_jig.h"
#include "bxrbase/expr.h"
#include "bxrbase/program_records.h"
#include "sample_family.h"

namespace {

// The core's functions by the names the plug-in binds: the benchmark binds
// the statically linked core as the plug-in binds bxrbase.dll.
struct Entry {
  const char* name;
  void* fn;
};
#define KR_ENTRY(f) {#f, reinterpret_cast<void*>(&f)}
const Entry kCoreEntries[] = {
    KR_ENTRY(bxr_geteledata_count), KR_ENTRY(bxr_geteledata_type), KR_ENTRY(bxr_geteledata_color),
    KR_ENTRY(bxr_geteledata_linetype), KR_ENTRY(bxr_getline), KR_ENTRY(bxr_getpoint),
    KR_ENTRY(bxr_getcircle), KR_ENTRY(bxr_getarc), KR_ENTRY(bxr_getellcir), KR_ENTRY(bxr_getellarc),
    KR_ENTRY(bxr_GetEledata_Org), KR_ENTRY(bxr_getPrgData_EleIndex), KR_ENTRY(bxr_getPrgData_EleCount),
    KR_ENTRY(bxrGetPartsModelName), KR_ENTRY(bxr_addline), KR_ENTRY(bxr_addpoint), KR_ENTRY(bxr_addcircle),
    KR_ENTRY(bxr_addarc), KR_ENTRY(bxr_addellcir), KR_ENTRY(bxr_addellarc), KR_ENTRY(BxrgAppType),
    KR_ENTRY(BxrgAppCode), KR_ENTRY(BxrgPartsAccessRight), KR_ENTRY(bxrgDelDrawDataByID),
    KR_ENTRY(bxrgSetCurrentDrawDataByID), KR_ENTRY(BxrgSectionExKey), KR_ENTRY(bxrSysCurrentDrawView),
    KR_ENTRY(bxr_CurrentPartsIndex), KR_ENTRY(bxr_SetCurrentEleData), KR_ENTRY(bxrAddPrgCmd),
    KR_ENTRY(bxrgCalcStrChange), KR_ENTRY(bxrSetDefaultDataBasePath), KR_ENTRY(bxrIsSameParts),
    KR_ENTRY(KRSolid_GetCmdSoildNumber), KR_ENTRY(KRSolid_SolidCmdList_Free),
    KR_ENTRY(KRSolid_SolidInfoData_init), KR_ENTRY(KRSolid_GetPSOILDID), KR_ENTRY(KRSolid_GetReferRootCmdID),
    KR_ENTRY(KRSolid_GetOrig), KR_ENTRY(KRSolid_GetRotateAngle), KR_ENTRY(KRSolid_SolidCmdList_IsAsmParts),
    KR_ENTRY(KRSolid_SetDataNoResetStatus), KR_ENTRY(KRSolid_ReSetDataNoResetStatus)};
#undef KR_ENTRY

void* ResolveCore(void*, const char* name) {
  for (const Entry& e : kCoreEntries)
    if (std::strcmp(e.name, name) == 0) return e.fn;
  return nullptr;
}

int BindStaticCore(krbind::Library lib, void*) {
  static int module;  // any non-null module handle; nothing is released
  return lib == krbind::kBase ? krbind::BindModule(lib, &module, ResolveCore, nullptr) : 0;
}

void ReadProgram(const std::string& file, int row, int view) {
  bxr_CreateNewDrawData(1, row, view);
  bxrGetPRGData(1, row, view, 0.0, 0, file.c_str());
}

// The sample part (family, row, view) with the most elements, left as the
// current drawing, and the plug-in's core binding pointed at the core.
struct LargestPart {
  std::string name;
  int elements = 0;

  LargestPart() {
    std::string best_file;
    int best_row = 0, best_view = 0;
    for (const std::string& family : krbench::SampleFamilies()) {
      const std::string& file = krbench::PackedSampleFamily(family);
      Load(file);
      const int rows = bxr_getdata_count();
      for (int row = 0; row < rows; ++row) {
        for (int view = 0; view < 8; ++view) {
          ReadProgram(file, row, view);
          if (bxr_geteledata_count() > elements) {
            elements = bxr_geteledata_count();
            best_file = file;
            best_row = row;
            best_view = view;
            name = family + " row " + std::to_string(row) + " view " + std::to_string(view);
          }
        }
      }
    }
    Load(best_file);
    ReadProgram(best_file, best_row, best_view);
    krbind::SetLoaderOverride(BindStaticCore);
    BindBxrBaseLibrary(nullptr);
    KRAcadSetDefaultSettings();
  }
  ~LargestPart() {
    UnbindBxrBaseLibrary();
    krbind::SetLoaderOverride(nullptr);
    bxrcurrentdbfree(bxrGetCurrentDB());
  }

  static void Load(const std::string& file) {
    bxrcurrentdbfree(bxrGetCurrentDB());
    bxr_currentdb_ini(1);
    bxr_getdatafromfile(file.c_str(), "BXRDATA", 4);
  }
};

LargestPart& Part() {
  static LargestPart part;
  return part;
}

void BM_PreviewRedraw(benchmark::State& state) {
  LargestPart& part = Part();
  krzw::KRPlacementOptions& options = krzw::PlacementOptions();
  options.translate = bxrTranslate{120.5, -40.25, 0, 30, 1, 1.5};
  krzw::BxrAcadDragPartsPoint preview(&options);
  zrxhost::SetPreviewCounting(true);
  const long long before = zrxhost::PreviewPrimitiveCount();
  for (auto _ : state) {
    zrxhost::RedrawDrawable(preview.Drawable());
  }
  const long long drawn = zrxhost::PreviewPrimitiveCount() - before;
  zrxhost::SetPreviewCounting(false);
  state.SetItemsProcessed(state.iterations() * part.elements);
  state.counters["elements"] = part.elements;
  state.counters["primitives_per_redraw"] =
      static_cast<double>(drawn) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.SetLabel(part.name);
}
BENCHMARK(BM_PreviewRedraw)->Unit(benchmark::kMicrosecond);

// The baseline: the part's element records and show chain copied into
// buffers made once.
void BM_CopyElementStore(benchmark::State& state) {
  LargestPart& part = Part();
  const EleData* store = bxr::current_store();
  std::vector<EleRecord> records(static_cast<size_t>(store->count));
  std::vector<int32_t> chain(static_cast<size_t>(store->count));
  for (auto _ : state) {
    std::copy(store->eles, store->eles + store->count, records.begin());
    std::copy(store->nextShow, store->nextShow + store->count, chain.begin());
    benchmark::DoNotOptimize(records.data());
    benchmark::DoNotOptimize(chain.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * part.elements);
}
BENCHMARK(BM_CopyElementStore)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return krbench::run_with_ratios(
      argc, argv,
      {{"preview redraw / element store copy", "BM_PreviewRedraw", "BM_CopyElementStore", false,
        "the transform and primitives beside touching each element once", 0}});
}
