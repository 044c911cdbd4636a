// The fixture of the Halvex plug-ins' native tests: a fresh stand-in host
// reached in-process (in the call mode the test gives), an in-memory
// registry and an in-memory WebCheck.ini.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "hvhost_call.h"
#include "hvhost_model.h"
#include "memory_platform.h"
#include "parts_settings.h"
#include "plugin_settings.h"

namespace hvtest {

constexpr const char* kProductKey = "SOFTWARE\\Brixane Co Ltd\\Kestrel";

inline std::map<std::string, std::string>& IniFile() {
  static std::map<std::string, std::string> ini;
  return ini;
}

inline int ini_read(const char* section, const char* key, char* buf, int size, const char* file) {
  auto it = IniFile().find(std::string(file) + "|" + section + "|" + key);
  if (it == IniFile().end()) return 0;
  std::snprintf(buf, static_cast<size_t>(size), "%s", it->second.c_str());
  return static_cast<int>(std::strlen(buf));
}

inline int ini_write(const char* section, const char* key, const char* text, const char* file) {
  IniFile()[std::string(file) + "|" + section + "|" + key] = text;
  return 1;
}

class HvTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(0); }
  void Start(int call_mode) {
    hvsim::ResetHost();
    hvsim::Host().call_mode = call_mode;
    hvhost::SetTransport(hvsim::ModelTransport());
    hvhost::SetHostWindow(reinterpret_cast<void*>(0x100));
    krplug::SetSettingsRegistry(&registry_);
    IniFile().clear();
    static const hvset::IniAccess kIni = {ini_read, ini_write};
    hvset::SetIniAccess(&kIni);
  }
  void TearDown() override {
    hvhost::SetTransport(nullptr);
    krplug::SetSettingsRegistry(nullptr);
    hvset::SetIniAccess(nullptr);
  }
  void PutInt(const std::string& section, const std::string& name, int value, int width = 4) {
    std::vector<unsigned char> bytes(static_cast<size_t>(width));
    for (int i = 0; i < width; ++i) bytes[static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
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

}  // namespace hvtest
