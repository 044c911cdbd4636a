// A reply of the parts service for the fuzz targets: the input served in
// chunks of a given size, with a read that fails once `fail_at` bytes were
// served (SIZE_MAX: never).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "online_reply.h"

namespace krfuzz {

class Chunks : public krlayer::ReplySource {
 public:
  Chunks(const uint8_t* data, size_t size, size_t step, size_t fail_at = SIZE_MAX)
      : data_(data), size_(size), step_(step), fail_at_(fail_at) {}
  bool Read(void* buf, uint32_t size, uint32_t* got) override {
    if (pos_ >= fail_at_) return false;
    size_t n = size_ - pos_;
    if (n > step_) n = step_;
    if (n > size) n = size;
    std::memcpy(buf, data_ + pos_, n);
    pos_ += n;
    *got = static_cast<uint32_t>(n);
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t step_;
  size_t fail_at_;
  size_t pos_ = 0;
};

}  // namespace krfuzz
