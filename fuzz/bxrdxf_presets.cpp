// fuzz-links: bxrlayer_internals
// Fuzz target: the DXF presets and save options of every CAD type as the
// settings store holds them (a registry edited by hand or by an older
// version): each value read takes its size, kind and bytes from the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "dxf_output.h"
#include "dxf_presets.h"
#include "dxf_settings.h"
#include "fuzz_profile.h"
#include "krlayer_settings/settings_store.h"

namespace {

class FuzzRegistry : public krlayer::Registry {
 public:
  const uint8_t* data = nullptr;
  size_t left = 0;
  krlayer::RegRead Read(krlayer::RegRoot, const std::string&, const char*, void* buf,
                        uint32_t size, uint32_t* got, uint32_t* kind) override {
    if (left < 2) return krlayer::RegRead::Missing;
    const uint32_t n = data[0];
    *kind = data[1] & 1 ? krlayer::kRegBinary : krlayer::kRegString;
    data += 2;
    left -= 2;
    if (n > size) return krlayer::RegRead::TooLarge;
    const uint32_t have = n < left ? n : static_cast<uint32_t>(left);
    if (buf) std::memcpy(buf, data, have);
    data += have;
    left -= have;
    *got = have;
    return krlayer::RegRead::Ok;
  }
  bool Write(krlayer::RegRoot, const std::string&, const char*, uint32_t, const void*,
             uint32_t) override {
    return true;
  }
  bool KeyExists(krlayer::RegRoot, const std::string&) override { return true; }
  bool CreateKey(krlayer::RegRoot, const std::string&) override { return true; }
  bool DeleteTree(krlayer::RegRoot, const std::string&) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzRegistry registry;
  static krfuzz::TextProfile profile;  // no ini file: every value is missing
  if (size < 1) return 0;
  krlayer::SetTestPlatform(&registry, &profile, nullptr, "C:\\app\\", 1041);
  registry.data = data + 1;
  registry.left = size - 1;
  static const int kTypes[] = {0, 2, 50, 101, 201, 299, 300, -1};
  const int cad_type = kTypes[data[0] % (sizeof kTypes / sizeof kTypes[0])];
  krdxf::LoadDxfPreset(cad_type);
  krdxf::LoadDxfSaveOptions();
  krdxf::ProposeDxfTarget(cad_type);
  return 0;
}
