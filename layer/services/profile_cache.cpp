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

}  // namespace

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
