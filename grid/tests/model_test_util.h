// Shared pieces of the model tests: a grid builder with the common defaults
// and an owner of item data that records every callback call and counts the
// objects its blocks refer to.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "grid_data.h"

inline std::unique_ptr<GridData> MakeGrid(int body_cols, int body_rows, int fixed_cols, int fixed_rows,
                                          int line_numbering = 0, int position_numbering = 0,
                                          int line_height = 20) {
  GridBuildParams p;
  p.body_cols = body_cols;
  p.body_rows = body_rows;
  p.fixed_cols = fixed_cols;
  p.fixed_rows = fixed_rows;
  p.line_numbering = line_numbering;
  p.position_numbering = position_numbering;
  p.line_height = line_height;
  return GridData::Build(p);
}

// The block an owner hands to the grid: a tag and a pointer to an object the
// owner allocated, which the owner copies on code 1 and frees on code 2.
struct OwnedItem {
  int tag;
  std::string* payload;
};

struct ItemCall {
  int code;
  void* data;
  int size;
  const void* source;
  int source_size;
};

// Process-wide, as the callback is a plain function.
struct ItemOwner {
  static std::vector<ItemCall>& Calls() {
    static std::vector<ItemCall> calls;
    return calls;
  }
  static int& Live() {
    static int live = 0;
    return live;
  }
  static void Reset() {
    Calls().clear();
    Live() = 0;
  }
  // A block referring to a fresh object; the caller hands it to the grid.
  static OwnedItem Make(int tag, const std::string& text) {
    ++Live();
    return OwnedItem{tag, new std::string(text)};
  }
  static int KR_GRID_CALLBACK Proc(int code, void* data, int size, const void* source, int source_size) {
    Calls().push_back({code, data, size, source, source_size});
    auto* item = static_cast<OwnedItem*>(data);
    if (code == GRID_ITEMDATA_COPY) {
      const auto* src = static_cast<const OwnedItem*>(source);
      item->tag = src->tag;
      item->payload = new std::string(*src->payload);
      ++Live();
    } else if (code == GRID_ITEMDATA_RELEASE) {
      delete item->payload;
      item->payload = nullptr;
      --Live();
    }
    return 0;
  }
};
