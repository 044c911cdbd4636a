// The platform's registry for the settings store.
#include <windows.h>

#include <string>

#include "krlayer_settings/settings_backend.h"

namespace {

// A RegRoot value is used directly as an HKEY, so it must already hold a key handle value such as
// HKEY_CURRENT_USER.
HKEY hkey(krlayer::RegRoot root) { return reinterpret_cast<HKEY>(root); }

// Each method opens its own key and closes it before returning, so no handle is kept between
// calls.
class WinRegistry : public krlayer::Registry {
 public:
  krlayer::RegRead Read(krlayer::RegRoot root, const std::string& path, const char* name, void* buf,
                        uint32_t size, uint32_t* got, uint32_t* kind) override {
    HKEY key = nullptr;
    if (RegOpenKeyExA(hkey(root), path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
      return krlayer::RegRead::Missing;
    // bytes starts as the caller's buffer size; the query replaces it with the bytes written, or
    // with the size needed when the buffer is short.
    DWORD type = 0, bytes = size;
    const LONG rc = RegQueryValueExA(key, name, nullptr, &type, static_cast<BYTE*>(buf), &bytes);
    RegCloseKey(key);
    // A short buffer is reported apart from a missing key or value, and got and kind are written
    // only on success.
    if (rc == ERROR_MORE_DATA) return krlayer::RegRead::TooLarge;
    if (rc != ERROR_SUCCESS) return krlayer::RegRead::Missing;
    *got = bytes;
    *kind = type;
    return krlayer::RegRead::Ok;
  }
  bool Write(krlayer::RegRoot root, const std::string& path, const char* name, uint32_t kind,
             const void* data, uint32_t size) override {
    HKEY key = nullptr;
    // RegCreateKeyExA opens the key if it exists and otherwise creates it, so a write into a new
    // path succeeds.
    if (RegCreateKeyExA(hkey(root), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_READ | KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
      return false;
    const LONG rc = RegSetValueExA(key, name, 0, kind, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
  }
  bool KeyExists(krlayer::RegRoot root, const std::string& path) override {
    HKEY key = nullptr;
    if (RegOpenKeyExA(hkey(root), path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }
  bool CreateKey(krlayer::RegRoot root, const std::string& path) override {
    HKEY key = nullptr;
    if (RegCreateKeyExA(hkey(root), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_READ | KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
      return false;
    RegCloseKey(key);
    return true;
  }
  bool DeleteTree(krlayer::RegRoot root, const std::string& path) override {
    // The tree delete's result is ignored; the answer comes from deleting the key itself, so a
    // missing path reports false.
    RegDeleteTreeA(hkey(root), path.c_str());
    return RegDeleteKeyA(hkey(root), path.c_str()) == ERROR_SUCCESS;
  }
};

}  // namespace

namespace krlayer {

Registry* PlatformRegistry() {
  // Built once on first call and kept until the process ends; every caller gets the same object.
  static WinRegistry registry;
  return &registry;
}

}  // namespace krlayer
