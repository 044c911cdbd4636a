#include "grid_item_data.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

GridItemData::GridItemData(GridItemData&& other) noexcept
    : data_(other.data_), size_(other.size_), proc_(other.proc_) {
  other.data_ = nullptr;
  other.size_ = 0;
  other.proc_ = nullptr;
}

GridItemData& GridItemData::operator=(GridItemData&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = other.data_;
    size_ = other.size_;
    proc_ = other.proc_;
    other.data_ = nullptr;
    other.size_ = 0;
    other.proc_ = nullptr;
  }
  return *this;
}

void GridItemData::Release() {
  if (!data_) {
    size_ = 0;
    proc_ = nullptr;
    return;
  }
  // The fields are reset before the owner is called, so that the cell is
  // already empty whatever the callback looks at.
  void* data = data_;
  int size = size_;
  GridItemDataProc proc = proc_;
  data_ = nullptr;
  size_ = 0;
  proc_ = nullptr;
  if (proc) proc(GRID_ITEMDATA_RELEASE, data, size, nullptr, 0);
  std::free(data);
}

bool GridItemData::Set(const void* bytes, int size, GridItemDataProc proc) {
  if (!bytes || size <= 0) return false;
  // The copy is made before the old block goes, so that bytes taken from the
  // old block itself (a caller handing back the grid's own pointer) are still
  // readable.
  void* fresh = std::calloc(1, static_cast<size_t>(size));
  if (fresh) std::memcpy(fresh, bytes, static_cast<size_t>(size));
  auto p = reinterpret_cast<uintptr_t>(bytes);
  auto b = reinterpret_cast<uintptr_t>(data_);
  bool inside_old = data_ && p >= b && p < b + static_cast<uintptr_t>(size_);
  if (inside_old && fresh) {
    // What the old block referred to now belongs to the new one.
    std::free(data_);
    data_ = nullptr;
    size_ = 0;
    proc_ = nullptr;
  } else {
    Release();
  }
  if (!fresh) return false;
  data_ = fresh;
  size_ = size;
  proc_ = proc;
  return true;
}

void GridItemData::CopyFrom(const GridItemData& src) {
  if (&src == this) return;
  Release();
  if (!src.data_) return;
  void* fresh = std::calloc(1, static_cast<size_t>(src.size_));
  if (!fresh) return;
  if (src.proc_) {
    src.proc_(GRID_ITEMDATA_COPY, fresh, src.size_, src.data_, src.size_);
  } else {
    std::memcpy(fresh, src.data_, static_cast<size_t>(src.size_));
  }
  data_ = fresh;
  size_ = src.size_;
  proc_ = src.proc_;
}
