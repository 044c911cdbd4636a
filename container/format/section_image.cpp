#include "bxrcode_format/section_image.h"

#include <cstdio>
#include <cstring>

#include "kr_port.h"

namespace bxr {

FileImage::FileImage() = default;
FileImage::~FileImage() = default;

bool FileImage::load(const char* path) {
  held_ = false;
  bytes_.clear();
  entries_.clear();
  if (!path || !*path) return false;
  FILE* f = kr_fopen(path, "rb");
  if (!f) return false;
  // Straight into our buffer, without the runtime's own: one read for a
  // small file, and one more that finds its end.
  std::setvbuf(f, nullptr, _IONBF, 0);
  constexpr size_t kFirstRead = 16 * 1024;
  size_t got = 0;
  bytes_.resize(kFirstRead);
  for (;;) {
    got += std::fread(bytes_.data() + got, 1, bytes_.size() - got, f);
    if (got < bytes_.size() || bytes_.size() > static_cast<size_t>(kMaxBytes)) break;
    bytes_.resize(bytes_.size() * 2 > static_cast<size_t>(kMaxBytes) + 1
                      ? static_cast<size_t>(kMaxBytes) + 1
                      : bytes_.size() * 2);
  }
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed || got > static_cast<size_t>(kMaxBytes) || got < static_cast<size_t>(kHeaderSize)) {
    bytes_.clear();
    return false;
  }
  bytes_.resize(got);
  Header h{};
  decode_header(bytes_.data(), &h);
  if (!bxrIsCompressHeaderMagic(h.magic)) {
    bytes_.clear();
    return false;
  }
  // The directory, expanded once: a chain that breaks ends it, as it ends a
  // search of the file.
  ByteSource src(bytes_.data(), static_cast<int64_t>(bytes_.size()));
  std::unique_ptr<Block> block(new Block);
  walk_directory(src, block.get(), [&](const Entry& e, int) {
    entries_.push_back(e);
    return false;
  });
  // Its text buffer needs no clearing: only expanded bytes are read.
  if (!lines_) lines_.reset(new SectionLines);
  held_ = true;
  return true;
}

bool FileImage::open_section(const char* name) {
  if (!held_) return false;
  for (const Entry& e : entries_) {
    if (!entry_name_is(e, name)) continue;
    if (e.data_pos < 0) return false;
    src_ = ByteSource(bytes_.data(), static_cast<int64_t>(bytes_.size()));
    src_.seek(e.data_pos);
    lines_->start(e.stored_size);
    return true;
  }
  return false;
}

LineStep FileImage::next_line(char* buf, int size) { return lines_->next(src_, buf, size); }

}  // namespace bxr
