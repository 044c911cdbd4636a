// The record that the second programs of the multi-process tests write for
// the test that started them: name=value items, each ended by a NUL byte, so
// that a value may hold line breaks.
#pragma once

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace krtest {

class PeerRecord {
 public:
  void Put(const std::string& name, const std::string& value) {
    text_ += name;
    text_ += '=';
    text_ += value;
    text_.push_back('\0');
  }
  void PutNumber(const std::string& name, unsigned long long value) {
    Put(name, std::to_string(value));
  }
  // Writes the record; false when the file could not be written whole.
  bool Write(const char* file) const {
    FILE* f = std::fopen(file, "wb");
    if (!f) return false;
    const bool ok = std::fwrite(text_.data(), 1, text_.size(), f) == text_.size();
    return std::fclose(f) == 0 && ok;
  }

 private:
  std::string text_;
};

// The items of a record file, empty when it is missing.
inline std::map<std::string, std::string> ReadPeerRecord(const std::string& path) {
  std::map<std::string, std::string> out;
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  std::string item;
  for (char c : text) {
    if (c != '\0') {
      item.push_back(c);
      continue;
    }
    const size_t eq = item.find('=');
    if (eq != std::string::npos) out[item.substr(0, eq)] = item.substr(eq + 1);
    item.clear();
  }
  return out;
}

}  // namespace krtest
