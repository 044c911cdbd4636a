// A data file read whole into memory once, for several readings of its
// sections: building a part's drawing reads the program of every view the
// part offers out of the same file, and with the file held it is opened, read
// and its directory expanded once per drawing instead of once per view. The
// sections' lines are those the exported line reader delivers, and a damaged
// file ends each reading where that reader would end it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "bxrcode_format/format.h"
#include "bxrcode_format/section_lines.h"

namespace bxr {

class FileImage {
 public:
  // Files above this size are not held: reading them whole would cost more
  // than the readings of a few sections save.
  static constexpr int64_t kMaxBytes = 64 * 1024;

  FileImage();
  ~FileImage();
  FileImage(const FileImage&) = delete;
  FileImage& operator=(const FileImage&) = delete;

  // Reads the file whole when it is a container of at most kMaxBytes bytes
  // and expands its directory. False otherwise (missing or unreadable, a
  // plain text file, shorter than a header, larger): nothing is held, and the
  // caller reads through the exported reader.
  bool load(const char* path);
  bool held() const { return held_; }

  // Starts the reading of the section of that name (upper case, as stored),
  // the first entry of that name in directory order. False when the held file
  // has no such section or its entry has no data position.
  bool open_section(const char* name);
  // The next line of the open section (see SectionLines::next).
  LineStep next_line(char* buf, int size);

 private:
  std::vector<unsigned char> bytes_;
  std::vector<Entry> entries_;   // every entry along the directory chain, in file order
  std::unique_ptr<SectionLines> lines_;
  ByteSource src_{nullptr, 0};
  bool held_ = false;
};

}  // namespace bxr
