// The in-memory registry of the plug-ins' tests with helpers that put and
// read values in the current user's key of a section of the product key.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "memory_platform.h"

namespace krplugtest {

constexpr const char* kProductKey = "SOFTWARE\\Brixane Co Ltd\\Kestrel";

class PluginRegistry {
 protected:
  // An integer of `width` bytes (4 unless given), little-endian.
  void PutInt(const std::string& section, const std::string& name, int value, int width = 4) {
    std::vector<unsigned char> bytes(static_cast<size_t>(width));
    for (int i = 0; i < width; ++i) bytes[static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
    registry_.Put(krlayer::kRootCurrentUser, key(section), name, krlayer::kRegBinary, bytes);
  }
  void PutDouble(const std::string& section, const std::string& name, double value) {
    std::vector<unsigned char> bytes(8);
    std::memcpy(bytes.data(), &value, 8);
    registry_.Put(krlayer::kRootCurrentUser, key(section), name, krlayer::kRegBinary, bytes);
  }
  void PutText(const std::string& section, const std::string& name, const std::string& text) {
    std::vector<unsigned char> bytes(text.begin(), text.end());
    bytes.push_back(0);
    registry_.Put(krlayer::kRootCurrentUser, key(section), name, krlayer::kRegString, bytes);
  }
  std::string GetText(const std::string& section, const std::string& name) {
    char buf[2048] = {};
    uint32_t got = 0, kind = 0;
    if (registry_.Read(krlayer::kRootCurrentUser, key(section), name.c_str(), buf, sizeof buf, &got,
                       &kind) != krlayer::RegRead::Ok)
      return "<missing>";
    return buf;
  }
  static std::string key(const std::string& section) {
    return section.empty() ? kProductKey : std::string(kProductKey) + "\\" + section;
  }
  layertest::MemoryRegistry registry_;
};

}  // namespace krplugtest
