// An in-memory registry, profile store and folder set for the tests of the
// settings logic. Key paths and names compare without regard to case, as the
// platform's do.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "krlayer_settings/settings_backend.h"

namespace layertest {

// Three fakes stand in for the platform's registry, profile files and folders, each holding its
// data in plain maps. Every lookup and store first lowers path, section, file and value names with
// lower, so entries differ only by letter case collapse into one. Per-root or per-file read-only
// sets make the write methods fail, while the Put, Set, Get, Value and HasFile helpers let tests
// seed data and check what the settings code wrote. Profile sections keep their entries in
// insertion order, so section listings come back in the order they were written.
inline std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Each key lives in keys_ under its root and lowered path, holding a map from lowered value name
// to stored kind and bytes.
class MemoryRegistry : public krlayer::Registry {
 public:
  struct Value {
    uint32_t kind = 0;
    std::vector<unsigned char> data;
  };
  using Key = std::map<std::string, Value>;

  krlayer::RegRead Read(krlayer::RegRoot root, const std::string& path, const char* name,
                        void* buf, uint32_t size, uint32_t* got, uint32_t* kind) override {
    auto k = keys_.find({root, lower(path)});
    if (k == keys_.end()) return krlayer::RegRead::Missing;
    auto v = k->second.find(lower(name));
    if (v == k->second.end()) return krlayer::RegRead::Missing;
    // A value longer than the caller's buffer reports TooLarge, and got and kind stay untouched;
    // they are filled only on Ok.
    if (v->second.data.size() > size) return krlayer::RegRead::TooLarge;
    if (!v->second.data.empty()) std::memcpy(buf, v->second.data.data(), v->second.data.size());
    *got = static_cast<uint32_t>(v->second.data.size());
    *kind = v->second.kind;
    return krlayer::RegRead::Ok;
  }
  bool Write(krlayer::RegRoot root, const std::string& path, const char* name, uint32_t kind,
             const void* data, uint32_t size) override {
    if (read_only_.count(root)) return false;
    // Writing a value creates its key if needed, so no CreateKey call is required first.
    auto& key = keys_[{root, lower(path)}];
    Value& v = key[lower(name)];
    v.kind = kind;
    v.data.assign(static_cast<const unsigned char*>(data),
                  static_cast<const unsigned char*>(data) + size);
    return true;
  }
  bool KeyExists(krlayer::RegRoot root, const std::string& path) override {
    return keys_.count({root, lower(path)}) != 0;
  }
  bool CreateKey(krlayer::RegRoot root, const std::string& path) override {
    if (read_only_.count(root)) return false;
    // Inserts an empty key only when it is absent; an existing key keeps its values.
    keys_[{root, lower(path)}];
    return true;
  }

  bool DeleteTree(krlayer::RegRoot root, const std::string& path) override {
    const std::string p = lower(path);
    for (auto it = keys_.begin(); it != keys_.end();) {
      // Matches the key itself and every path below it: deleting "a\b" removes "a\b" and "a\b\c"
      // but not "a\bc", because the prefix includes the trailing backslash.
      if (it->first.first == root &&
          (it->first.second == p || it->first.second.rfind(p + "\\", 0) == 0))
        it = keys_.erase(it);
      else
        ++it;
    }
    // Reports success even when nothing matched.
    return true;
  }

  // Test access.
  void Put(krlayer::RegRoot root, const std::string& path, const std::string& name, uint32_t kind,
           const std::vector<unsigned char>& data) {
    // Bypasses the read-only set, so tests can seed roots that the code under test cannot write.
    Value& v = keys_[{root, lower(path)}][lower(name)];
    v.kind = kind;
    v.data = data;
  }
  void PutString(krlayer::RegRoot root, const std::string& path, const std::string& name,
                 const std::string& text) {
    std::vector<unsigned char> d(text.begin(), text.end());
    // The stored string value carries its terminating zero byte, so "on" is kept as four bytes.
    d.push_back(0);
    Put(root, path, name, krlayer::kRegString, d);
  }
  const Value* Get(krlayer::RegRoot root, const std::string& path, const std::string& name) const {
    auto k = keys_.find({root, lower(path)});
    if (k == keys_.end()) return nullptr;
    auto v = k->second.find(lower(name));
    return v == k->second.end() ? nullptr : &v->second;
  }
  void SetReadOnly(krlayer::RegRoot root) { read_only_.insert(root); }

 private:
  std::map<std::pair<krlayer::RegRoot, std::string>, Key> keys_;
  std::set<krlayer::RegRoot> read_only_;
};

class MemoryProfile : public krlayer::Profile {
 public:
  int GetString(const char* section, const char* key, char* buf, int size,
                const std::string& file) override {
    if (!buf || size <= 0) return 0;
    std::string value;
    auto f = files_.find(lower(file));
    if (f != files_.end()) {
      auto s = f->second.find(lower(section));
      if (s != f->second.end()) {
        // Keys keep their written case but compare lowered; the loop does not stop at a match, so
        // with duplicate keys the last one wins.
        for (auto& [k, v] : s->second)
          if (lower(k) == lower(key)) value = v;
      }
    }
    // Copies at most size - 1 characters and always terminates; a missing file, section or key
    // yields an empty string and 0.
    const size_t n = std::min(value.size(), static_cast<size_t>(size - 1));
    std::memcpy(buf, value.data(), n);
    buf[n] = 0;
    return static_cast<int>(n);
  }
  bool WriteString(const char* section, const char* key, const char* text,
                   const std::string& file) override {
    if (read_only_.count(lower(file))) return false;
    auto& s = files_[lower(file)][lower(section)];
    for (auto it = s.begin(); it != s.end(); ++it) {
      if (lower(it->first) == lower(key)) {
        // A null text removes the key rather than storing it.
        if (text) it->second = text; else s.erase(it);
        return true;
      }
    }
    if (text) s.emplace_back(key, text);
    return true;
  }
  int GetSection(const char* section, char* buf, int size, const std::string& file) override {
    std::string list;
    auto f = files_.find(lower(file));
    if (f != files_.end()) {
      auto s = f->second.find(lower(section));
      if (s != f->second.end())
        for (auto& [k, v] : s->second) list += k + "=" + v + '\0';
    }
    // Two bytes are held back for the closing zeros. For entries a=1 and b=2, the list is eight
    // bytes; with size 10, n is 8, and buf[8] and buf[9] get zeros. A smaller size cuts the list,
    // even mid-entry.
    const size_t n = std::min(list.size(), static_cast<size_t>(size > 1 ? size - 2 : 0));
    std::memcpy(buf, list.data(), n);
    buf[n] = 0;
    if (size > 1) buf[n + 1] = 0;
    return static_cast<int>(n);
  }

  bool WriteSection(const char* section, const char* entries, const std::string& file) override {
    if (read_only_.count(lower(file))) return false;
    Section& s = files_[lower(file)][lower(section)];
    // Replaces the whole section; entries without '=' are dropped.
    s.clear();
    // The entries list ends at an empty string, that is, at two zero bytes in a row.
    for (const char* p = entries; *p; p += std::strlen(p) + 1) {
      const char* eq = std::strchr(p, '=');
      if (eq) s.emplace_back(std::string(p, eq), std::string(eq + 1));
    }
    return true;
  }

  void Set(const std::string& file, const std::string& section, const std::string& key,
           const std::string& value) {
    // Goes through WriteString, so writes to a read-only file are silently ignored.
    WriteString(section.c_str(), key.c_str(), value.c_str(), file);
  }
  std::string Value(const std::string& file, const std::string& section, const std::string& key) {
    // Values longer than 4095 characters come back truncated.
    char buf[4096];
    GetString(section.c_str(), key.c_str(), buf, sizeof buf, file);
    return buf;
  }
  bool HasFile(const std::string& file) const { return files_.count(lower(file)) != 0; }
  void SetReadOnly(const std::string& file) { read_only_.insert(lower(file)); }

 private:
  using Section = std::vector<std::pair<std::string, std::string>>;
  std::map<std::string, std::map<std::string, Section>> files_;
  std::set<std::string> read_only_;
};

class MemoryFiles : public krlayer::FileSystem {
 public:
  std::string FullPath(const std::string& path) override {
    // Resolves "\..\" steps; enough for the tests' folders.
    if (path.rfind("\\\\", 0) == 0) return "\\" + FullPath(path.substr(1));
    std::vector<std::string> parts;
    std::string part;
    for (size_t i = 0; i <= path.size(); ++i) {
      if (i == path.size() || path[i] == '\\') {
        if (part == "..") {
          if (!parts.empty()) parts.pop_back();
        } else if (part != "." && !(part.empty() && !parts.empty() && i != path.size())) {
          parts.push_back(part);
        }
        part.clear();
      } else {
        part += path[i];
      }
    }
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "\\" : "") + parts[i];
    return out;
  }
  bool FolderExists(const std::string& path) override {
    std::string p = lower(path);
    while (!p.empty() && p.back() == '\\') p.pop_back();
    return folders_.count(p) != 0;
  }
  bool MakeFolder(const std::string& path) override {
    std::string p = lower(path);
    while (!p.empty() && p.back() == '\\') p.pop_back();
    // Records only this path; parent folders are not added.
    folders_.insert(p);
    return true;
  }
  std::string AppDataFolder() override { return appdata; }

  // Public so tests can point the roaming folder elsewhere.
  std::string appdata = "C:\\users\\tester\\AppData\\Roaming";

 private:
  std::set<std::string> folders_;
};

}  // namespace layertest
