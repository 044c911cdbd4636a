// fuzz-runs: 3000
// fuzz-links: hvhost_model morvikpara2012_impl
// The Halvex plug-ins' element properties as the host hands them back: what
// a placed part's members carry may come from another program or an older
// version, of any length. The readers keep to their buffers, the pose read
// back is a finite angle in (-180, 180] with a mirror code of 0, 1 or 2, the
// parts ID preset from a picked member ends inside its buffer, and the
// parameter editor lists at most four formulas of a member, each no longer
// than its property.
//
// Input: byte 0 the call mode and the kinds of the four members; then properties
// of a member number, a name number, a length and that many data bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "capture.h"
#include "element_props.h"
#include "hvhost_call.h"
#include "hvhost_model.h"
#include "hvhost_ops.h"
#include "para_edit.h"
#include "parts_command.h"
#include "placement_context.h"
#include "placement_panel.h"

namespace {

const char* const kNames[] = {hvprop::kModelName, hvprop::kBaseOrig, hvprop::kSnap1,
                              hvprop::kSnap2,     hvprop::kPartsId,  hvprop::kPartsOptionData,
                              hvprop::kSpx,       hvprop::kSpy,      hvprop::kEpx,
                              hvprop::kEpy,       hvprop::kOrgPx,    hvprop::kOrgPy,
                              hvprop::kHinnmei1,  hvprop::kMakerName};

hvhost::HostElementRecord Member(int kind, int n) {
  const double d = n * 3.0;
  switch (kind) {
    case 0: return hvsim::LineRecord(d, 0, d + 10, 5);
    case 1: return hvsim::CircleRecord(d, 1, 2.5);
    case 2: return hvsim::ArcRecord(d, 2, 3, 30, 200);
    default: return hvsim::PointRecord(d, -1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 8192) return 0;
  hvsim::ResetHost();
  hvsim::Host().call_mode = data[0] & 1;
  hvsim::Host().layer_info.scale[0] = 1;
  hvhost::SetTransport(hvsim::ModelTransport());
  hvhost::SetHostWindow(reinterpret_cast<void*>(0x100));
  std::vector<hvhost::Element> members;
  for (int i = 0; i < 3; ++i) members.push_back(hvsim::AddElement(Member((data[0] >> (1 + 2 * i)) & 3, i)));
  members.push_back(hvsim::AddElement(Member(data[0] >> 7 ? 3 : 0, 3)));
  hvsim::MakeGroup(members);
  constexpr size_t kNameCount = sizeof kNames / sizeof kNames[0];
  for (size_t at = 1; at + 3 <= size;) {
    const hvhost::Element e = members[data[at] % members.size()];
    const size_t name = data[at + 1] % kNameCount;
    const size_t length = std::min<size_t>(data[at + 2], size - at - 3);
    const std::vector<uint8_t> bytes(data + at + 3, data + at + 3 + length);
    const int group = name >= 10 && name <= 11 ? hvprop::kGroupOrigin : hvprop::kGroupMorvik;
    if (!bytes.empty()) hvsim::SetProperty(e, group, kNames[name], bytes);
    at += 3 + length;
  }

  hvparts::PlacementContext ctx{};
  ctx.picked_part = members[0];
  double angle = 0;
  int mirror = -1;
  if (hvparts::ReadPlacedPartPose(&ctx, &angle, &mirror) &&
      (!std::isfinite(angle) || angle <= -180 || angle > 180 || mirror < 0 || mirror > 2))
    std::abort();
  char parts_id[64];
  if (hvparts::PresetFromStartElement(members[1], parts_id, sizeof parts_id) &&
      std::memchr(parts_id, 0, sizeof parts_id) == nullptr)
    std::abort();
  for (hvhost::Element e : members) {
    int type = 0;
    hvparts::CaptureLine(e, hvsim::Host().elements[e].record, 1, 0, 0, &type);
    for (const char* name : kNames) {
      char small[9];
      int stored = -1;
      if (hvprop::ReadProperty(e, hvprop::kGroupMorvik, name, small, sizeof small, &stored) &&
          (stored < 0 || stored != hvprop::PropertyLength(e, hvprop::kGroupMorvik, name)))
        std::abort();
      double v = 0;
      hvprop::ReadDoubleProperty(e, hvprop::kGroupOrigin, name, &v);
    }
  }
  const int marks = hvhost::MarkAssign();
  for (hvhost::Element e : members) hvhost::MarkOne(marks, e);
  const std::vector<hvpara::ParamRow> rows = hvpara::ParamPropertyRows(marks);
  if (rows.size() > 4 * members.size()) std::abort();
  for (const hvpara::ParamRow& row : rows)
    if (row.formula.size() > size) std::abort();
  hvhost::SetTransport(nullptr);
  return 0;
}
