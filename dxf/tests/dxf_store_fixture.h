// The settings store of the preset tests: natively an in-memory registry
// installed into the application layer; on Windows the registry itself
// (through bxrlayer.dll), whose DXF preset keys are removed before and after
// each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "bxrlayer/settings.h"

#ifdef _WIN32
#include <windows.h>
#else
#include "memory_platform.h"
#include "krlayer_settings/settings_store.h"
#endif

namespace dxftest {

class PresetStore : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef _WIN32
    Clean();
#else
    krlayer::SetTestPlatform(&reg_, &prof_, &files_, "C:\\kestrel\\app\\", 1041);
#endif
  }
  void TearDown() override {
#ifdef _WIN32
    Clean();
#else
    krlayer::SetTestPlatform(nullptr, nullptr, nullptr, {}, 0);
#endif
  }

  // Empties the store's DXF sections again.
  void Reset() {
#ifdef _WIN32
    Clean();
#else
    reg_ = layertest::MemoryRegistry();
#endif
  }

  // A 4-byte value of the store, -99999 when missing.
  static int32_t Word(const char* section, const char* key) {
    unsigned char b[4] = {};
    if (bxrReadSettingofBinary(section, key, b, sizeof b) != 4) return -99999;
    return static_cast<int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24));
  }
  static void PutWord(const char* section, const char* key, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    unsigned char b[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                          static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
    ASSERT_TRUE(bxrWriteSettingofBinary(section, key, b, sizeof b));
  }
  // A string of the store, "<missing>" when missing.
  static std::string Text(const char* section, const char* key) {
    char buf[512] = {};
    bool found = bxrReadSettingofStr(section, key, buf, sizeof buf) > 0;
    return found ? buf : "<missing>";
  }

 private:
#ifdef _WIN32
  static void Clean() {
    for (const char* preset : {"DXFSET", "AUTOCAD_DXF", "DRAVON_DXF", "ZWCAD_DXF"}) {
      const std::string key = std::string("SOFTWARE\\Brixane Co Ltd\\Kestrel\\") + preset;
      RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
      RegDeleteTreeA(HKEY_LOCAL_MACHINE, key.c_str());
    }
  }
#else
  layertest::MemoryRegistry reg_;
  layertest::MemoryProfile prof_;
  layertest::MemoryFiles files_;
#endif
};

}  // namespace dxftest
