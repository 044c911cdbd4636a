// Fuzz target: krout's command line (arguments separated by zero bytes, the
// first byte choosing the code page) and the DXF path it derives; paths
// never pass 259 bytes and never end inside a double-byte character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bxrbase/strings.h"
#include "krout_args.h"

namespace {

// Whether `part` is the start of `text` ending between two characters of
// it, as the core reads them (a lead byte at the very end stands alone).
bool whole_start(const std::string& text, const std::string& part) {
  if (text.compare(0, part.size(), part) != 0) return false;
  size_t i = 0;
  while (i < part.size())
    i += bxrIsTwoByteChar(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
  return i == part.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  bxrbase_setmbcp(data[0] & 1 ? 936 : 932);
  std::vector<std::string> args(1, "krout");
  args.emplace_back();
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back() += static_cast<char>(data[i]);
  }
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  const krcad::KroutRequest r = krcad::ParseKroutArguments(static_cast<int>(argv.size()), argv.data());
  if (r.dxf_path.size() > 259 || r.suggested.size() > 259) std::abort();
  if (args.size() > 3 && !whole_start(args[3], r.dxf_path)) std::abort();
  if (r.action == krcad::KroutRequest::Action::kSaveCopy && args.size() > 4 &&
      !whole_start(args[4], r.suggested))
    std::abort();
  if (r.action == krcad::KroutRequest::Action::kInsert && r.names_given &&
      (bxrIsStrNullSpace(r.service.c_str()) || bxrIsStrNullSpace(r.topic.c_str())))
    std::abort();
  const std::string path = krcad::KroutDxfPath(r.dxf_path, args.size() > 2 ? args[2] : "");
  if (path.size() > 259) std::abort();
  return 0;
}
