// The layer's version text, the host interface's version text that a CAD
// plug-in gives, and the version box's text; the exported functions over
// them.
#pragma once

#include <string>
#include "bxrlayer/parts_view.h"

namespace krbrowser {

// The version of the application layer.
constexpr const char* kLayerVersion = "2.19.01";
// At most this many characters of the host interface's version are kept.
constexpr size_t kHostVersionMax = 1023;

// Keeps the host interface's version text (cut to 1023 characters); returns
// the length kept.
int SetHostInterfaceVersion(const char* text);
const std::string& HostInterfaceVersion();

// The version text: "<v>  (2.19.01)" for the host interface's version, else
// for the given main ini version, and "2.19.01" alone when both are empty.
std::string VersionText(const std::string& host_version, const std::string& ini_version);

// The version box's text: "<title> (<platform>)\n\n  <version>  ".
std::string VersionBoxText(const std::string& title, const std::string& platform,
                           const std::string& version);

}  // namespace krbrowser

