#include "parts_info_text.h"

#include "tool_text.h"
#include "tool_texts.h"

namespace krtool {

namespace {

// Appends one line whose format takes the text so far and the value; stops
// at the buffer's size without cutting a line in two.
void AppendLine(std::string* text, const char* fmt, const std::string& value) {
  if (value.empty()) return;
  std::string line = Format(fmt, "", value.c_str());
  if (text->size() + line.size() < kPartsInfoTextSize) *text += line;
}

}  // namespace

std::string PartsInfoText(const PartsInfo& info) {
  std::string text;
  if (!info.maker.empty()) {
    std::string first = Format(kMakerLine, info.maker.c_str());
    if (first.size() < kPartsInfoTextSize) text = first;
  }
  AppendLine(&text, kPartsLine, info.parts);
  AppendLine(&text, kPartsIDLine, info.parts_id);
  AppendLine(&text, kModelLine, info.model);
  AppendLine(&text, kViewLine, info.view);
  return text;
}

std::string NameWithID(const std::string& name, int id) {
  return Format("%s   (%08d)", name.c_str(), id);
}

}  // namespace krtool
