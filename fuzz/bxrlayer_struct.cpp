// Checksummed struct values read from ini files, and resource strings used as
// printf formats: both come from outside the program.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kr_safe_format.h"
#include "krlayer_settings/settings_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  unsigned char record[64];
  krlayer::DecodeStruct(text.c_str(), record, data[0] % sizeof record + 1);
  char out[256];
  kr_safe_format(out, sizeof out, text.c_str(), "dsfD", 7, "text", 1.5, 1LL << 40);
  char kinds[32];
  kr_format_kinds(text.c_str(), kinds, sizeof kinds);
  return 0;
}
