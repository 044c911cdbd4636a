// The texts of the tool's small exports: the current part's information for
// the clipboard and the labels of the raw 3D data registration dialog.
#pragma once

#include <string>

namespace krtool {

// What the browser and the core say of the current part (each may be empty).
struct PartsInfo {
  std::string maker;
  std::string parts;
  std::string parts_id;
  std::string model;
  std::string view;  // the start section name without its brackets
};

// The buffer the text is kept within, terminator included.
constexpr size_t kPartsInfoTextSize = 16384;

// Up to five lines "メーカ名：", "部品名：", "部品ID：", "型番：" and
// "部品図(ビュー)ID：", each only when its value is not empty, each appended
// to the text so far (never formatted into itself), cut to the buffer.
std::string PartsInfoText(const PartsInfo& info);

// "%s   (%08d)": a name with a catalog ID, as dialog 116 shows it.
std::string NameWithID(const std::string& name, int id);

}  // namespace krtool
