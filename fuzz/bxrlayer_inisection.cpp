// Fuzz target: the key lookup over a section read from an ini file (a
// parts-code file), with any bytes as the section's entries.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "bxrlayer/view_settings.h"
#include "krlayer_settings/settings_store.h"

namespace {

class FuzzProfile : public krlayer::Profile {
 public:
  std::string section;
  int GetString(const char*, const char*, char* buf, int size, const std::string&) override {
    if (buf && size > 0) buf[0] = 0;
    return 0;
  }
  bool WriteString(const char*, const char*, const char*, const std::string&) override {
    return false;
  }
  int GetSection(const char*, char* buf, int size, const std::string&) override {
    // As the platform gives it: at most size - 2 bytes and two zeros.
    if (!buf || size < 2) return 0;
    const size_t n = section.size() < static_cast<size_t>(size - 2) ? section.size() : size - 2;
    std::memcpy(buf, section.data(), n);
    buf[n] = 0;
    buf[n + 1] = 0;
    return static_cast<int>(n);
  }
  bool WriteSection(const char*, const char*, const std::string&) override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzProfile profile;
  krlayer::SetTestPlatform(nullptr, &profile, nullptr, "C:\\app\\", 1041);
  profile.section.assign(reinterpret_cast<const char*>(data), size);
  char value[64];
  for (const char* key : {"PID", "KRMKID", "MKLK"})
    bxrGetIniSectionKeyValue("M8", key, value, sizeof value, "C:\\u\\partcode\\A.ini");
  return 0;
}
