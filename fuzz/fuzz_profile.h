// A profile store over one ini file's bytes, for fuzz targets whose readers
// take their values through the settings store's profile: sections open with
// "[name]", entries are "key=value" lines, blanks around keys and values are
// dropped and names compare without regard to case, as the platform reads
// ini files. Every file name reads the same bytes.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "krlayer_settings/settings_store.h"

namespace krfuzz {

class TextProfile : public krlayer::Profile {
 public:
  // Parses the bytes as the file's whole text.
  void Load(const uint8_t* data, size_t size) {
    sections_.clear();
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find_first_of("\r\n", pos);
      if (end == std::string::npos) end = text.size();
      const std::string line = trim(text.substr(pos, end - pos));
      pos = end + 1;
      if (line.empty() || line.find('\0') != std::string::npos) continue;
      if (line[0] == '[') {
        const size_t close = line.find(']');
        sections_.push_back({line.substr(1, close == std::string::npos ? std::string::npos
                                                                         : close - 1),
                             {}});
      } else if (!sections_.empty() && line[0] != ';') {
        sections_.back().entries.push_back(line);
      }
    }
  }

  int GetString(const char* section, const char* key, char* buf, int size,
                const std::string&) override {
    if (!buf || size <= 0) return 0;
    std::string value;
    if (const Section* s = find(section)) {
      for (const std::string& e : s->entries) {
        const size_t eq = e.find('=');
        if (eq == std::string::npos || !same(trim(e.substr(0, eq)), key)) continue;
        value = trim(e.substr(eq + 1));
        if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') &&
            value.back() == value[0])
          value = value.substr(1, value.size() - 2);
        break;
      }
    }
    const size_t n = value.size() < static_cast<size_t>(size - 1) ? value.size() : size - 1;
    std::memcpy(buf, value.data(), n);
    buf[n] = 0;
    return static_cast<int>(n);
  }
  bool WriteString(const char*, const char*, const char*, const std::string&) override {
    return false;
  }
  // The entries each ended by a zero and a second zero after the last; as
  // the platform gives it, at most size - 2 bytes of them.
  int GetSection(const char* section, char* buf, int size, const std::string&) override {
    if (!buf || size < 2) return 0;
    std::string list;
    if (const Section* s = find(section))
      for (const std::string& e : s->entries) list += e + '\0';
    const size_t n = list.size() < static_cast<size_t>(size - 2) ? list.size() : size - 2;
    std::memcpy(buf, list.data(), n);
    buf[n] = 0;
    buf[n + 1] = 0;
    return static_cast<int>(n);
  }
  bool WriteSection(const char*, const char*, const std::string&) override { return false; }

 private:
  struct Section {
    std::string name;
    std::vector<std::string> entries;
  };
  static std::string trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return std::string();
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
  }
  static bool same(const std::string& a, const char* b) {
    if (!b || a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      const char x = a[i] >= 'a' && a[i] <= 'z' ? a[i] - 32 : a[i];
      const char y = b[i] >= 'a' && b[i] <= 'z' ? b[i] - 32 : b[i];
      if (x != y) return false;
    }
    return true;
  }
  const Section* find(const char* name) const {
    for (const Section& s : sections_)
      if (same(trim(s.name), name)) return &s;
    return nullptr;
  }
  std::vector<Section> sections_;
};

// Installs a profile over the input bytes as the settings store's profile.
inline void use_profile(const uint8_t* data, size_t size) {
  static TextProfile profile;
  profile.Load(data, size);
  krlayer::SetTestPlatform(nullptr, &profile, nullptr, "C:\\app\\", 1041);
}

}  // namespace krfuzz
