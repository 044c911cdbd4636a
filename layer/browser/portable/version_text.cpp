// Version texts of the layer and of the host interface.
#include "version_text.h"

namespace krbrowser {
namespace {
// A process-wide value, written only by SetHostInterfaceVersion.
std::string g_host_version;
}  // namespace

// A null text clears the kept version and returns 0. Any other text is cut to kHostVersionMax
// characters, and the kept length is returned.
int SetHostInterfaceVersion(const char* text) {
  if (!text) {
    g_host_version.clear();
    return 0;
  }
  std::string kept(text);
  if (kept.size() > kHostVersionMax) kept.resize(kHostVersionMax);
  g_host_version = kept;
  return static_cast<int>(kept.size());
}

// The reference stays valid, but its content changes at the next set.
const std::string& HostInterfaceVersion() { return g_host_version; }

// The host version wins over the ini version. With both empty only kLayerVersion is returned,
// otherwise "v  (kLayerVersion)".
std::string VersionText(const std::string& host_version, const std::string& ini_version) {
  const std::string& v = host_version.empty() ? ini_version : host_version;
  if (v.empty()) return kLayerVersion;
  return v + "  (" + kLayerVersion + ")";
}

std::string VersionBoxText(const std::string& title, const std::string& platform,
                           const std::string& version) {
  // The title and platform go on the first line and the version on the third, padded by two spaces
  // on each side.
  return title + " (" + platform + ")\n\n  " + version + "  ";
}

}  // namespace krbrowser
