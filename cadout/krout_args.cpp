// krout's command line (see krout_args.h).
#include "krout_args.h"

#include <climits>
#include <cstdlib>

#include "bxrbase/strings.h"
#include "handover_text.h"

namespace krcad {

namespace {

// Leading decimal digits with an optional sign, as the C runtime reads them;
// 0 for text that does not start with a number.
int64_t decimal(const char* text) {
  if (!text) return 0;
  const long long value = std::strtoll(text, nullptr, 10);
  return static_cast<int64_t>(value);
}

// At most size - 1 bytes, never half of a double-byte character.
std::string cut(const char* text, size_t size) {
  std::string buf(size, '\0');
  bxr_strncpy(buf.data(), text ? text : "", static_cast<int>(size));
  return buf.c_str();
}

}  // namespace

KroutRequest ParseKroutArguments(int argc, const char* const* argv) {
  KroutRequest r;
  if (argc < 3 || !argv) return r;
  const int64_t mode = decimal(argv[1]);
  r.mode = mode > INT_MAX || mode < INT_MIN ? 0 : static_cast<int>(mode);
  r.owner = decimal(argv[2]);
  if (argc > 3) r.dxf_path = cut(argv[3], kPathSize);
  if (r.mode == 1) {
    r.action = KroutRequest::Action::kInsert;
    if (argc > 4) r.service = argv[4] ? argv[4] : "";
    if (argc > 5) r.topic = argv[5] ? argv[5] : "";
    // Blank names would make the connection a wildcard that any DDE server
    // answers: they count as missing.
    r.names_given = argc > 5 && !bxrIsStrNullSpace(r.service.c_str()) &&
                    !bxrIsStrNullSpace(r.topic.c_str());
  } else {
    r.action = KroutRequest::Action::kSaveCopy;
    if (argc > 4) r.suggested = cut(argv[4], kPathSize);
  }
  return r;
}

std::string KroutDxfPath(const std::string& given, const std::string& temp_folder) {
  if (!given.empty()) return given;
  const std::string low = FileInFolder(temp_folder, "low\\", kPathSize);
  if (low.empty()) return {};
  return FileInFolder(low, kTempDxfName, kPathSize);
}

}  // namespace krcad
