// GridItemData: the caller's bytes kept in a cell. The grid owns its own
// zeroed copy of the block; what the block refers to belongs to the owner,
// who copies it on code 1 and frees it on code 2 of its callback. Every
// block the grid allocates is released exactly once: through Release, by
// being replaced, or when the object goes away.
#pragma once

#include "bxrgrid/bxrgrid_types.h"

class GridItemData {
 public:
  GridItemData() = default;
  ~GridItemData() { Release(); }
  GridItemData(const GridItemData&) = delete;
  GridItemData& operator=(const GridItemData&) = delete;
  GridItemData(GridItemData&& other) noexcept;
  GridItemData& operator=(GridItemData&& other) noexcept;

  // Stores a copy of size bytes at bytes with the owner's callback (may be
  // null); the callback is not called for the copy: the owner hands over what
  // the bytes refer to. The old block is released first (code 2), unless the
  // bytes lie inside it: then what it refers to passes to the new block and
  // only the old block's memory is freed. False for null bytes, size <= 0 or
  // no memory (the old block is then released and nothing is kept).
  bool Set(const void* bytes, int size, GridItemDataProc proc);

  // Replaces this item data by a deep copy of src: the old block is released
  // (code 2); when src holds a block, a fresh zeroed block of its size is
  // filled by src's callback (code 1) or by a byte copy without one. Without
  // memory nothing is kept. Copying an object onto itself changes nothing.
  void CopyFrom(const GridItemData& src);

  // Callback code 2 (when there is a callback), frees the block, resets the
  // size, pointer and callback. Nothing happens without a block.
  void Release();

  void* Data() const { return data_; }
  int Size() const { return size_; }
  GridItemDataProc Proc() const { return proc_; }
  bool Empty() const { return data_ == nullptr; }

 private:
  void* data_ = nullptr;
  int size_ = 0;
  GridItemDataProc proc_ = nullptr;
};
