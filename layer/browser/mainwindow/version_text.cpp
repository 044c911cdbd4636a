// Version texts of the layer and of the host interface.
#include "version_text.h"

#include <algorithm>
#include <cstring>

#include "bxrbase/strings.h"
#include "layer_edition.h"

namespace krbrowser {
namespace {
// Shared by the setter, the getter and the exported functions. It stays empty until set, and a
// null text clears it.
std::string g_host_version;
}  // namespace

int SetHostInterfaceVersion(const char* text) {
  if (!text) {
    g_host_version.clear();
    return 0;
  }
  std::string kept(text);
  // Longer text is cut to 1023 characters, and the return value is the length kept, so a caller
  // can detect the cut.
  if (kept.size() > kHostVersionMax) kept.resize(kHostVersionMax);
  g_host_version = kept;
  return static_cast<int>(kept.size());
}

const std::string& HostInterfaceVersion() { return g_host_version; }

std::string VersionText(const std::string& host_version, const std::string& ini_version) {
  // A host interface version takes precedence over the main ini version.
  const std::string& v = host_version.empty() ? ini_version : host_version;
  if (v.empty()) return kLayerVersion;
  // For example, "5.0" gives "5.0  (2.19.01)".
  return v + "  (" + kLayerVersion + ")";
}

std::string VersionBoxText(const std::string& title, const std::string& platform,
                           const std::string& version) {
  return title + " (" + platform + ")\n\n  " + version + "  ";
}

}  // namespace krbrowser

extern "C" {

int bxrSetInterfaceCommandVersionInfo(const char* text) {
  return krbrowser::SetHostInterfaceVersion(text);
}

int bxrGetInterfaceCommandVersionInfo(char* buf, int size) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  // The count handed to the copy is capped at the buffer size and at 1024, the kept text's maximum
  // plus a terminator.
  const int limit = std::min(size, static_cast<int>(krbrowser::kHostVersionMax) + 1);
  return bxr_strncpy(buf, krbrowser::HostInterfaceVersion().c_str(), limit);
}

int bxrGetVersionText(char* buf, int size) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  char ini[krbrowser::kHostVersionMax + 1] = {};
  // The ini version is read only when no host version is set, and otherwise it stays empty and
  // unused.
  if (krbrowser::HostInterfaceVersion().empty()) bxrGetHaitiVerNo(ini, sizeof ini);
  const std::string text = krbrowser::VersionText(krbrowser::HostInterfaceVersion(), ini);
  return bxr_strncpy(buf, text.c_str(), size);
}

}  // extern "C"
