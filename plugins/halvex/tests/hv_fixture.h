// The fixture of the Halvex plug-ins' native tests: a fresh stand-in host
// reached in-process (in the call mode the test gives), an in-memory
// registry and an in-memory WebCheck.ini.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "hvhost_call.h"
#include "hvhost_model.h"
#include "parts_settings.h"
#include "plugin_registry.h"
#include "plugin_settings.h"

namespace hvtest {

// One map per process, shared by ini_read, ini_write and the tests. Each key joins file, section
// and key with "|", and Start empties it.
inline std::map<std::string, std::string>& IniFile() {
  static std::map<std::string, std::string> ini;
  return ini;
}

// Returns 0 both for a missing key and for a stored empty text, so callers cannot tell the two
// apart. Otherwise it copies at most size-1 characters and returns the copied length.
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

class HvTest : public ::testing::Test, protected krplugtest::PluginRegistry {
 protected:
  void SetUp() override { Start(0); }
  void Start(int call_mode) {
    hvsim::ResetHost();
    hvsim::Host().call_mode = call_mode;
    hvhost::SetTransport(hvsim::ModelTransport());
    hvhost::SetHostWindow(reinterpret_cast<void*>(0x100));
    krplug::SetSettingsRegistry(&registry_);
    IniFile().clear();
    // Static so that the pointer given to SetIniAccess stays valid after Start returns.
    static const hvset::IniAccess kIni = {ini_read, ini_write};
    hvset::SetIniAccess(&kIni);
  }
  // Only the global hooks are reset here; the INI map keeps its contents until the next Start.
  void TearDown() override {
    hvhost::SetTransport(nullptr);
    krplug::SetSettingsRegistry(nullptr);
    hvset::SetIniAccess(nullptr);
  }
};

}  // namespace hvtest
