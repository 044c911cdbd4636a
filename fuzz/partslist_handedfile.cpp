// The file path a second copy of the parts list program hands over in the
// shared memory KR_SHAREDATA_OPENFILENAME, which any process can write: any
// bytes give a path without NUL that is the start of the memory and leaves
// its last byte; a path written as the second copy writes it reads back
// whole when it fits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bxrbase/strings.h"
#include "kr_port.h"
#include "list_file.h"
#include "bxrlayer/shared.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  kr_set_mbcp(data[0] & 1 ? 936 : 932);
  // The memory as another process left it: the input, then zeros.
  std::vector<char> memory(kKROpenFileNameMemSize, 0);
  std::memcpy(memory.data(), data + 1, std::min<size_t>(size - 1, memory.size()));
  const std::string path = krpartslist::ReadHandedFilePath(memory.data(), memory.size());
  if (path.size() >= memory.size() || path.find('\0') != std::string::npos) std::abort();
  if (std::memcmp(path.data(), memory.data(), path.size()) != 0) std::abort();

  // The second copy's side: the path of its command line into the memory.
  const std::string handed(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<char> written(kKROpenFileNameMemSize, 0x55);
  bxr_strncpy(written.data(), handed.c_str(), kKROpenFileNameMemSize);
  const std::string back = krpartslist::ReadHandedFilePath(written.data(), written.size());
  const std::string sent = handed.c_str();
  if (sent.compare(0, back.size(), back) != 0) std::abort();
  if (sent.size() < memory.size() - 1 && back.size() + 1 < sent.size()) std::abort();
  return 0;
}
