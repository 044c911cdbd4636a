// Texts of files, filters, times, links and program starts that the window
// utilities build; all bounded and free of the platform.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core_api.h"
#include "layer_utils.h"

namespace {

constexpr size_t kFilterSize = 256;  // a filter text, with its terminators
constexpr size_t kPartSize = 256;    // one description or pattern

// The parts of one extension group: description and pattern; false when
// either passes its 255 characters.
bool filter_pair(const std::string& group, std::string* pair) {
  std::string description, pattern;
  if (bxrIsStrNullSpace(group.c_str())) {
    description = "All files(*.*)";
    pattern = "*.*";
  } else if (group.find(',') == std::string::npos) {
    description = group + " files(*." + group + ")";
    pattern = "*." + group;
  } else {
    description = group + " files(";
    size_t start = 0;
    bool first = true;
    while (start <= group.size()) {
      size_t comma = group.find(',', start);
      if (comma == std::string::npos) comma = group.size();
      const std::string ext = group.substr(start, comma - start);
      if (!first) {
        description += ";";
        pattern += ";";
      }
      description += "*." + ext;
      pattern += "*." + ext;
      first = false;
      start = comma + 1;
    }
    description += ")";
  }
  if (description.size() >= kPartSize || pattern.size() >= kPartSize) return false;
  *pair = description;
  pair->push_back('\0');
  *pair += pattern;
  pair->push_back('\0');
  return true;
}

std::vector<std::string> split(const std::string& text, char mark) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(mark, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts;
}

// Copies a filter text (with its embedded terminators and the final one)
// into a caller buffer; false when it does not fit.
bool put_filter(const std::string& text, char* buf, int size) {
  if (!buf || size <= 0) return false;
  if (text.size() + 1 > static_cast<size_t>(size)) return false;
  std::memcpy(buf, text.data(), text.size());
  buf[text.size()] = '\0';
  return true;
}

}  // namespace

namespace krlayer {

bool EndsWithBackslash(const std::string& text) {
  bool last_single_backslash = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (bxrIsTwoByteChar(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
      ++i;
      last_single_backslash = false;
      continue;
    }
    last_single_backslash = text[i] == '\\';
  }
  return last_single_backslash;
}

std::string UpperSingleBytes(const std::string& text) {
  std::string out = text;
  for (size_t i = 0; i < out.size(); ++i) {
    if (bxrIsTwoByteChar(static_cast<unsigned char>(out[i])) && i + 1 < out.size()) {
      ++i;
      continue;
    }
    if (out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
  }
  return out;
}

std::string FirstFilterGroup(const char* list) {
  if (!list) return {};
  const std::string text = list;
  return text.substr(0, text.find(';'));
}

long TimeLongData(int year, int month, int day, int hour, int day_flag) {
  const long days = static_cast<long>(year) * 365 + static_cast<long>(month) * 30 + day;
  if (day_flag) return days - 731490;
  return days * 24 + hour - 17555760;
}

bool PointOnText(int x, int y, int text_w, int text_h, int client_w, int client_h, bool centred) {
  bool in_x;
  if (centred)
    in_x = std::abs(client_w - text_w + 40) / 2 < x && x < std::abs(client_w + text_w - 40) / 2;
  else
    in_x = 0 < x && x < std::abs(text_w);
  return in_x && std::abs(client_h - text_h) / 2 < y && y < std::abs(client_h + text_h) / 2;
}

bool IsWebAddress(const char* text) {
  if (!text) return false;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
    if (*p < 0x20 || *p == 0x7F) return false;
  const std::string upper = UpperSingleBytes(text);
  const auto starts = [&](const char* prefix) {
    const size_t n = std::strlen(prefix);
    return upper.compare(0, n, prefix) == 0 && upper.size() > n;
  };
  return starts("HTTP://") || starts("HTTPS://");
}

bool MakeLinkUrl(const std::string& base, const std::string& key, const std::string& partsid,
                 int folder_id, size_t limit, std::string* url) {
  std::string text = base + "?mifid=" + key;
  if (partsid.empty()) {
    char tail[32];
    std::snprintf(tail, sizeof tail, "&CATID=%d", folder_id);
    text += tail;
  } else {
    // The parts ID goes into the link only encoded; a string too long for the
    // encoding buffer gives no link rather than an unencoded one.
    char encoded[1024];
    if (bxrUrlEncode(partsid.c_str(), encoded, sizeof encoded) <= 0) return false;
    text += "&PARTSID=";
    text += encoded;
  }
  if (text.size() >= limit) return false;
  *url = text;
  return true;
}

bool ProgramPath(const std::string& app_folder, const std::string& program, std::string* full) {
  if (app_folder.empty() || bxrIsStrNullSpace(program.c_str())) return false;
  // A name relative to the application folder: no drive, no root, no
  // climbing out of the folder.
  if (program.find(':') != std::string::npos || program[0] == '\\' || program[0] == '/')
    return false;
  for (const std::string& part : split(program, '\\'))
    for (const std::string& piece : split(part, '/'))
      if (piece == ".." || piece.empty()) return false;
  // Only programs: another kind of file would be run by whatever the
  // platform associates with it.
  const std::string upper = UpperSingleBytes(program);
  if (upper.size() < 5 || upper.compare(upper.size() - 4, 4, ".EXE") != 0) return false;
  const std::string path = app_folder + program;
  if (path.size() > 255) return false;
  *full = path;
  return true;
}

std::string QuoteArgument(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      out.append(backslashes * 2 + 1, '\\');
    } else {
      out.append(backslashes, '\\');
    }
    backslashes = 0;
    out.push_back(c);
  }
  out.append(backslashes * 2, '\\');
  out.push_back('"');
  return out;
}

std::string CommandLine(const std::string& full, const std::string& tail) {
  std::string line = QuoteArgument(full);
  if (!tail.empty()) line += " " + tail;
  return line;
}

}  // namespace krlayer

extern "C" {

int bxrCheckFileName(char* text) {
  if (bxrIsStrNullSpace(text)) return 0;
  size_t out = 0;
  for (size_t i = 0; text[i]; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (bxrIsTwoByteChar(c) && text[i + 1]) {
      text[out++] = text[i];
      text[out++] = text[++i];
      continue;
    }
    if (c == '\t' || c == '.' || c == '/' || c == '\\' || c == '|') {
      text[out++] = '-';
    } else if (std::strchr("\"*,:;<>?", c) == nullptr) {
      text[out++] = static_cast<char>(c);
    }
  }
  text[out] = '\0';
  return static_cast<int>(out);
}

int bxrIsRelativePath(const char* path) {
  if (!path || std::strlen(path) < 3) return 1;
  if (path[1] == ':') return 0;
  if (path[0] == '\\' && path[1] == '\\') return 0;
  return 1;
}

int bxrMakeFileFilter(const char* group, char* buf, int size) {
  std::string pair;
  if (!filter_pair(group ? group : "", &pair)) return 0;
  if (pair.size() + 1 > kFilterSize || !put_filter(pair, buf, size)) return 0;
  return static_cast<int>(pair.size() + 1);
}

int bxrMakeFileFilterList(const char* list, char* buf, int size) {
  if (!buf || size <= 0) return 0;
  const std::string text = list ? list : "";
  const size_t limit = static_cast<size_t>(size) < kFilterSize ? size : kFilterSize;
  std::string filter;
  int groups = 0;
  for (const std::string& group : split(text, ';')) {
    std::string pair;
    // Groups that do not fit the filter text are left out whole.
    if (!filter_pair(group, &pair) || filter.size() + pair.size() + 1 > limit) break;
    filter += pair;
    ++groups;
  }
  buf[0] = '\0';
  if (size > 1) buf[1] = '\0';
  if (groups == 0) return 0;
  put_filter(filter, buf, size);
  return groups;
}

}  // extern "C"
