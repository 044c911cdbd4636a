// The fixture of the settings tests: each test runs over the in-memory
// platform and, on Windows, over the real registry and profile files as well.
// Every test has its own application keyword and cleans up its keys.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kr_test_util.h"
#include "memory_platform.h"
#include "krlayer_settings/settings_store.h"

namespace layertest {

constexpr const char* kMemory = "memory";
constexpr const char* kPlatform = "platform";

class SettingsTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { Install(1041); }
  void TearDown() override {
    Cleanup();
    krlayer::SetTestPlatform(nullptr, nullptr, nullptr, {}, 0);
  }

  bool memory() const { return std::string(GetParam()) == kMemory; }

  // Installs the backends with a default system language.
  void Install(int lang_id) {
    lang_id_ = lang_id;
    if (memory()) {
      app_ = "C:\\kestrel\\app\\";
      krlayer::SetTestPlatform(&reg_, &prof_, &files_, app_, lang_id);
    } else {
      if (!dir_) dir_ = std::make_unique<krtest::TempDir>();
      app_ = dir_->path() + "\\";
      krlayer::SetTestPlatform(nullptr, nullptr, nullptr, app_, lang_id);
    }
  }

  krlayer::SettingsContext ctx() const { return krlayer::CurrentContext(); }

  // A name unique to this test (and process), usable as keyword or section.
  std::string Unique(const std::string& what) const {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("krtest_") + info->name() + "_" + what;
    for (char& c : name)
      if (c == '/') c = '_';
    return name;
  }

  // Writes a key of an ini file in the application folder.
  void Ini(const std::string& file, const std::string& section, const std::string& key,
           const std::string& value) {
    ASSERT_TRUE(ctx().profile->WriteString(section.c_str(), key.c_str(), value.c_str(), app_ + file));
  }
  std::string IniValue(const std::string& file, const std::string& section, const std::string& key) {
    char buf[2048] = {};
    ctx().profile->GetString(section.c_str(), key.c_str(), buf, sizeof buf, app_ + file);
    return buf;
  }

  // Gives the test its own application keyword in the main ini file and
  // returns the key path of the product key with it.
  std::string UseKeyword() {
    keyword_ = Unique("kw");
    Ini("bxrinfo.ini", "SET", "KEYNAME", keyword_);
    Track(std::string(krlayer::kProductKey) + "\\" + keyword_);
    return std::string(krlayer::kProductKey) + "\\" + keyword_;
  }
  // Registers a key to remove from both roots at the end.
  void Track(const std::string& path) { tracked_.push_back(path); }

  void PutString(krlayer::RegRoot root, const std::string& path, const char* name,
                 const std::string& text) {
    ASSERT_TRUE(ctx().registry->Write(root, path, name, krlayer::kRegString, text.c_str(),
                                      static_cast<uint32_t>(text.size() + 1)));
  }
  void PutBinary(krlayer::RegRoot root, const std::string& path, const char* name,
                 const std::vector<unsigned char>& data) {
    ASSERT_TRUE(ctx().registry->Write(root, path, name, krlayer::kRegBinary, data.data(),
                                      static_cast<uint32_t>(data.size())));
  }
  // The raw bytes of a value, or nullopt-like empty with found=false.
  std::vector<unsigned char> Raw(krlayer::RegRoot root, const std::string& path, const char* name,
                                 bool* found, uint32_t* kind = nullptr) {
    std::vector<unsigned char> buf(4096);
    uint32_t got = 0, k = 0;
    *found = ctx().registry->Read(root, path, name, buf.data(), static_cast<uint32_t>(buf.size()),
                                  &got, &k) == krlayer::RegRead::Ok;
    if (kind) *kind = k;
    buf.resize(*found ? got : 0);
    return buf;
  }

  MemoryRegistry reg_;
  MemoryProfile prof_;
  MemoryFiles files_;
  std::unique_ptr<krtest::TempDir> dir_;
  std::string app_;
  std::string keyword_;
  int lang_id_ = 1041;

 private:
  void Cleanup() {
    auto c = ctx();
    for (const auto& path : tracked_) {
      c.registry->DeleteTree(krlayer::kRootCurrentUser, path);
      c.registry->DeleteTree(krlayer::kRootLocalMachine, path);
    }
  }
  std::vector<std::string> tracked_;
};

#ifdef _WIN32
#define LAYER_SETTINGS_BACKENDS ::testing::Values(layertest::kMemory, layertest::kPlatform)
#else
#define LAYER_SETTINGS_BACKENDS ::testing::Values(layertest::kMemory)
#endif

}  // namespace layertest
