// The fixture of the plug-in's tests: a fresh stand-in drawing, the fake
// core libraries bound, an in-memory registry and the attribute settings at
// their defaults.
#pragma once

#include <gtest/gtest.h>

#include "acad_settings.h"
#include "fake_core.h"
#include "host_state.h"
#include "memory_platform.h"
#include "placement_options.h"
#include "plugin_settings.h"

namespace zwtest {

constexpr const char* kProductKey = "SOFTWARE\\Brixane Co Ltd\\Kestrel";

class ZwTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zrxhost::Reset();
    BindFake();
    krplug::SetSettingsRegistry(&registry_);
    KRAcadSetDefaultSettings();
    krzw::LoadPlacementOptions();
  }
  void TearDown() override {
    krplug::SetSettingsRegistry(nullptr);
    krbind::Unbind(krbind::kBase);
    krbind::Unbind(krbind::kLayer);
  }
  // A 4-byte value in the current user's key of a section.
  void PutInt(const std::string& section, const std::string& name, int value) {
    std::vector<unsigned char> bytes(4);
    for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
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

}  // namespace zwtest
