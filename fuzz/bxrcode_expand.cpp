// Block expander on arbitrary input: it must stay inside its buffers, produce
// at most 16384 bytes, and expand what the compressor made of the same bytes
// back to them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bxrcode_format/codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 40000) return 0;
  std::vector<unsigned char> in(data, data + size);  // exact size: overreads are caught
  std::vector<unsigned char> out(bxr::kBlockSize);
  int n = bxrexpandblock(in.data(), out.data(), static_cast<int>(in.size()));
  if (n > bxr::kBlockSize || (n < 0 && n != -1 && n != bxr::kExpandCorrupt)) std::abort();

  size_t len = size < static_cast<size_t>(bxr::kBlockSize) ? size : bxr::kBlockSize;
  if (len == 0) return 0;
  std::vector<unsigned char> packed((9 * len + 7) / 8);
  int c = bxrcompressblock(data, packed.data(), static_cast<int>(len));
  if (c <= 0 || static_cast<size_t>(c) > packed.size()) std::abort();
  packed.resize(static_cast<size_t>(c));
  if (bxrexpandblock(packed.data(), out.data(), c) != static_cast<int>(len) ||
      std::memcmp(out.data(), data, len) != 0)
    std::abort();
  return 0;
}
