// The command line of the standalone catalog program.
#include "command_line.h"

#include <vector>

#include "bxrlayer/url.h"
#include "bxrbase/strings.h"

namespace krmain {

namespace {

// The text after `key` up to the next '&' or the end, at most 1023 bytes
// (never splitting a double-byte character).
std::string value_after(const std::string& line, size_t at) {
  const size_t end = line.find('&', at);
  return bounded(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
}

}  // namespace

std::string bounded(const std::string& text) {
  std::vector<char> buf(kTextSize, '\0');
  bxr_strncpy(buf.data(), text.c_str(), kTextSize);
  return buf.data();
}

bool ShortcutLinkName(const std::string& line, std::string* name) {
  name->clear();
  static const std::string kKey = "CREATESHORTCUT=";
  const size_t at = line.find(kKey);
  if (at == std::string::npos) return false;
  const size_t start = at + kKey.size();
  const size_t end = line.find(".lnk", start);
  if (end == std::string::npos || end == start) return false;
  const std::string base = line.substr(start, end - start);
  if (base.find_first_of("\\/:") != std::string::npos || base.find("..") != std::string::npos)
    return false;
  // The name with ".lnk" lives in a 1000-byte buffer.
  if (base.size() + 4 >= 1000) return false;
  *name = base + ".lnk";
  return true;
}

StartRequest ParseCommandLine(const char* text) {
  StartRequest r;
  if (!text) return r;
  std::vector<char> buf(text, text + std::char_traits<char>::length(text));
  buf.push_back('\0');
  bxrURLDecode(buf.data(), static_cast<int>(buf.size()));
  std::string line = buf.data();
  if (line.empty()) return r;

  if (line.find("CREATESHORTCUT") != std::string::npos) {
    r.shortcut = true;
    ShortcutLinkName(line, &r.link_name);
    return r;
  }
  // A line in double quotes keeps its leading quote.
  if (line.front() == '"' && line.size() > 1 && line.back() == '"') line.pop_back();

  if (const size_t at = line.find("mifid="); at != std::string::npos) {
    const std::string id = value_after(line, at + 6);
    if (!id.empty()) r.maker_list = id;
  }
  if (const size_t at = line.find("q="); at != std::string::npos) {
    r.search = value_after(line, at + 2);
    r.hand_over = true;
  } else if (const size_t mark = line.find('?'); mark != std::string::npos) {
    std::vector<char> ids(kTextSize, '\0');
    bxr_strncpy(ids.data(), line.c_str() + mark + 1, kTextSize);
    bxrreplacechar(ids.data(), '&', '\t');
    r.partsid = ids.data();
    r.hand_over = true;
  } else {
    r.partsid = bounded(line);
  }
  return r;
}

}  // namespace krmain
