// A profile (ini) reader that keeps what it read while the file stays as it
// was. Every read first takes the file's stamp (whether it exists, its size
// and its last write time): a file another program changed since gives a
// different stamp and is read again, as is a file this process wrote through
// the cache. A file written within the last few seconds is always read again:
// two writes within the file system's time resolution that keep the size
// would keep the stamp. What the cache answers is what the platform's reader
// answered for the same section, key and buffer size, so it keeps that
// reader's rules.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "krlayer_settings/settings_backend.h"

namespace krlayer {

// Times in 100-nanosecond units, as the platform counts them.
struct FileStamp {
  bool exists = false;
  uint64_t size = 0;
  uint64_t write_time = 0;
  uint64_t taken_at = 0;  // when the stamp was taken (not compared)
  bool operator==(const FileStamp& o) const {
    return exists == o.exists && size == o.size && write_time == o.write_time;
  }
  bool operator!=(const FileStamp& o) const { return !(*this == o); }
};

// Fills the stamp of a file (a missing file has exists false) and the time it
// was taken; false when the state of the file cannot be told, and nothing of
// it is then kept.
using StampFn = bool (*)(const std::string& file, FileStamp* stamp);
// Fills the bytes of an existing file; false when it cannot be read.
using ReadFn = bool (*)(const std::string& file, std::string* bytes);

// What a plain reading of an ini text answers.
class ProfileText {
 public:
  // Reads `bytes`; a text with forms the plain reading does not follow
  // answers nothing.
  void Parse(const std::string& bytes);
  // The answer to a read of `key` in `section` with a buffer of `size`
  // bytes: true with *text the value (empty for a missing key), false when
  // only the platform's reader can tell.
  bool Answer(const char* section, const char* key, int size, std::string* text) const;

 private:
  struct Value {
    bool sure = true;
    std::string raw;   // as written after '=', quotes kept
    std::string text;  // what the reader copies
  };
  bool usable_ = false;
  std::map<std::string, Value> values_;  // lower-case section '\0' key
  std::map<std::string, bool> doubled_;  // lower-case sections met twice
};

class CachedProfile : public Profile {
 public:
  CachedProfile(Profile* inner, StampFn stamp, ReadFn read = nullptr)
      : inner_(inner), stamp_(stamp), read_(read) {}

  int GetString(const char* section, const char* key, char* buf, int size,
                const std::string& file) override;
  bool WriteString(const char* section, const char* key, const char* text,
                   const std::string& file) override;
  int GetSection(const char* section, char* buf, int size, const std::string& file) override;
  bool WriteSection(const char* section, const char* entries, const std::string& file) override;

  // Forgets everything read.
  void Clear();

 private:
  struct Answer {
    std::string bytes;  // what the reader copied, with every zero it wrote
    int result = 0;
  };
  struct FileEntry {
    FileStamp stamp;
    std::map<std::string, Answer> answers;
    bool text_read = false;
    ProfileText text;
  };
  // The file's entry when its stamp can be taken, emptied when the file
  // changed since its answers were kept; null when nothing may be kept.
  FileEntry* entry_for(const std::string& file);
  // Answers a read of `file` kept under `key`, or reads it with `read` and
  // keeps the first `kept(result)` bytes of the buffer.
  template <typename Read, typename Kept>
  int answer(const std::string& file, const std::string& key, char* buf, int size, Read read,
             Kept kept);
  void forget(const std::string& file);

  Profile* inner_;
  StampFn stamp_;
  ReadFn read_;
  std::mutex mutex_;
  std::map<std::string, FileEntry> files_;
  size_t kept_ = 0;
};

}  // namespace krlayer
