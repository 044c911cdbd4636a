// The profile reader that keeps its answers while the file keeps its stamp.
#include "profile_cache.h"

#include <algorithm>
#include <cstring>

namespace krlayer {

namespace {

// More answers than a program asks for: past it everything is forgotten, so
// a long session never grows the cache without bound.
constexpr size_t kMaxAnswers = 4096;
// How long after its last write a file's answers may be kept: well past the
// coarsest write time resolution of the file systems (two seconds).
constexpr uint64_t kSettledAfter = 30000000;  // 3 s

bool settled(const FileStamp& s) {
  return !s.exists || (s.taken_at >= s.write_time && s.taken_at - s.write_time >= kSettledAfter);
}

std::string answer_key(char kind, const char* section, const char* key, int size) {
  std::string k(1, kind);
  k += section;
  k += '\0';
  if (key) k += key;
  k += '\0';
  k += std::to_string(size);
  return k;
}

bool ini_space(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && ini_space(s[b])) ++b;
  while (e > b && ini_space(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// A name the plain reading compares: printable ASCII without spaces at its
// ends and without brackets.
bool plain_name(const std::string& name) {
  if (name.empty() || ini_space(name.front()) || ini_space(name.back())) return false;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7f || c == '[' || c == ']') return false;
  }
  return true;
}

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

void ProfileText::Parse(const std::string& bytes) {
  usable_ = false;
  values_.clear();
  doubled_.clear();
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto u = static_cast<unsigned char>(bytes[i]);
    // Control bytes and lone carriage returns split or end lines in ways of
    // the platform's own.
    if (u < 0x20 && u != '\t' && u != '\n' && u != '\r') return;
    if (u == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')) return;
  }
  std::string section;  // empty before the first section line
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    const std::string line = trimmed(bytes.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      if (line.back() != ']') return;
      const std::string name = line.substr(1, line.size() - 2);
      if (!plain_name(name)) return;
      section = lower(name);
      // A section written twice is answered by the platform's reader.
      const auto met = doubled_.emplace(section, false);
      if (!met.second) met.first->second = true;
      continue;
    }
    if (section.empty()) continue;
    const size_t eq = line.find('=');
    const std::string name = trimmed(line.substr(0, eq));
    if (name.empty()) continue;
    for (char c : name)
      if (static_cast<unsigned char>(c) >= 0x80) return;
    Value value;
    if (eq == std::string::npos) {
      value.sure = false;  // a key without a value
    } else {
      value.raw = trimmed(line.substr(eq + 1));
      value.text = value.raw;
      for (char c : value.raw)
        if (static_cast<unsigned char>(c) >= 0x80) value.sure = false;
      const char q = value.raw.empty() ? '\0' : value.raw[0];
      if ((q == '"' || q == '\'') && value.raw.size() >= 2 && value.raw.back() == q)
        value.text = value.raw.substr(1, value.raw.size() - 2);
    }
    // The first of keys written twice is the one read.
    values_.emplace(section + '\0' + lower(name), value);
  }
  usable_ = true;
}

bool ProfileText::Answer(const char* section, const char* key, int size, std::string* text) const {
  if (!usable_ || !section || !key || size <= 0) return false;
  const std::string s(section), k(key);
  if (!plain_name(s) || !plain_name(k) || k[0] == ';') return false;
  const std::string ls = lower(s);
  const auto d = doubled_.find(ls);
  if (d != doubled_.end() && d->second) return false;
  const auto it = values_.find(ls + '\0' + lower(k));
  if (it == values_.end()) {
    text->clear();
    return true;
  }
  // A value the buffer cuts is cut by the platform's rules.
  if (!it->second.sure || it->second.raw.size() >= static_cast<size_t>(size)) return false;
  *text = it->second.text;
  return true;
}

CachedProfile::FileEntry* CachedProfile::entry_for(const std::string& file) {
  FileStamp now;
  if (!stamp_ || !stamp_(file, &now) || !settled(now)) {
    forget(file);
    return nullptr;
  }
  FileEntry& entry = files_[file];
  if (entry.stamp != now) {
    kept_ -= entry.answers.size();
    entry.answers.clear();
    entry.text_read = false;
    entry.stamp = now;
  }
  return &entry;
}

void CachedProfile::forget(const std::string& file) {
  auto it = files_.find(file);
  if (it == files_.end()) return;
  kept_ -= it->second.answers.size();
  files_.erase(it);
}

template <typename Read, typename Kept>
int CachedProfile::answer(const std::string& file, const std::string& key, char* buf, int size,
                          Read read, Kept kept) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The stamp is taken before the file is read: a change in between leaves
  // an answer under the older stamp, which the next read replaces.
  FileEntry* entry = entry_for(file);
  if (entry) {
    auto it = entry->answers.find(key);
    if (it != entry->answers.end()) {
      std::memcpy(buf, it->second.bytes.data(), it->second.bytes.size());
      return it->second.result;
    }
  }
  const int result = read();
  if (!entry) return result;
  if (kept_ >= kMaxAnswers) {
    files_.clear();
    kept_ = 0;
    entry = entry_for(file);
    if (!entry) return result;
  }
  const size_t n = std::min(static_cast<size_t>(size), kept(result));
  entry->answers[key] = Answer{std::string(buf, n), result};
  ++kept_;
  return result;
}

int CachedProfile::GetString(const char* section, const char* key, char* buf, int size,
                             const std::string& file) {
  if (!buf || size <= 0) return 0;
  // Without a section or key the platform lists names instead: not kept.
  if (!section || !key) return inner_->GetString(section, key, buf, size, file);
  if (read_) {
    std::lock_guard<std::mutex> lock(mutex_);
    FileEntry* entry = entry_for(file);
    if (entry) {
      if (!entry->text_read) {
        // Read once per stamp: a missing file has no keys.
        std::string bytes;
        if (!entry->stamp.exists || read_(file, &bytes))
          entry->text.Parse(bytes);
        else
          entry->text = ProfileText();
        entry->text_read = true;
      }
      std::string text;
      if (entry->text.Answer(section, key, size, &text)) {
        std::memcpy(buf, text.c_str(), text.size() + 1);
        return static_cast<int>(text.size());
      }
    }
  }
  return answer(
      file, answer_key('s', section, key, size), buf, size,
      [&] { return inner_->GetString(section, key, buf, size, file); },
      // The text and its terminator.
      [](int result) { return static_cast<size_t>(std::max(result, 0)) + 1; });
}

int CachedProfile::GetSection(const char* section, char* buf, int size, const std::string& file) {
  if (!buf || size <= 0) return 0;
  if (!section) return inner_->GetSection(section, buf, size, file);
  return answer(
      file, answer_key('l', section, nullptr, size), buf, size,
      [&] { return inner_->GetSection(section, buf, size, file); },
      // The entries, each with its zero, and the zero that ends the list (an
      // empty list is two zeros).
      [](int result) { return result > 0 ? static_cast<size_t>(result) + 1 : 2; });
}

bool CachedProfile::WriteString(const char* section, const char* key, const char* text,
                                const std::string& file) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Forgotten after the write as well: a write within the file system's
  // time resolution that keeps the size would keep the stamp.
  forget(file);
  const bool ok = inner_->WriteString(section, key, text, file);
  forget(file);
  return ok;
}

bool CachedProfile::WriteSection(const char* section, const char* entries,
                                 const std::string& file) {
  std::lock_guard<std::mutex> lock(mutex_);
  forget(file);
  const bool ok = inner_->WriteSection(section, entries, file);
  forget(file);
  return ok;
}

void CachedProfile::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  files_.clear();
  kept_ = 0;
}

}  // namespace krlayer
