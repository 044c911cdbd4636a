// Path helpers. The folder mark is the backslash; a byte that is the trail
// byte of a double-byte character is never taken for a mark or a dot.
#include <cstring>

#include "bxrstr.h"

using bxr::char_len;
using bxr::last_single;

namespace {

// True when the last byte of the text is a character of its own (not the
// trail byte of a double-byte character).
bool last_is_single(const char* text, size_t len) {
  size_t i = 0;
  size_t last = 0;
  while (i < len) {
    last = i;
    i += static_cast<size_t>(char_len(text + i));
  }
  return len > 0 && last == len - 1;
}

// Index of the last folder mark of a path: the last backslash, or when there
// is none the last slash; -1 without either.
int last_folder_mark(const char* path) {
  int i = last_single(path, '\\');
  return i >= 0 ? i : last_single(path, '/');
}

int append_mark(char* text, int size, char mark, bool accept_backslash) {
  if (bxrIsStrNullSpace(text)) return 0;
  size_t len = std::strlen(text);
  if (last_is_single(text, len)) {
    char c = text[len - 1];
    if (c == '/' || (accept_backslash && c == '\\')) return 1;
  }
  if (size < 0 || static_cast<size_t>(size) < len + 2) return 0;
  text[len] = mark;
  text[len + 1] = 0;
  return 1;
}

int remove_mark(char* text, bool accept_backslash) {
  if (bxrIsStrNullSpace(text)) return 0;
  size_t len = std::strlen(text);
  if (len <= 3 || !last_is_single(text, len)) return 0;
  char c = text[len - 1];
  if (c == '/' || (accept_backslash && c == '\\')) text[len - 1] = 0;
  return 1;
}

}  // namespace

extern "C" {

int bxrgetDirName(const char* path, char* dir, int dir_size, char* name, int name_size) {
  if (dir && dir_size > 0) std::memset(dir, 0, static_cast<size_t>(dir_size));
  if (name && name_size > 0) std::memset(name, 0, static_cast<size_t>(name_size));
  if (bxrIsStrNullSpace(path)) return 0;
  int mark = last_single(path, '\\');
  size_t dir_len = mark >= 0 ? static_cast<size_t>(mark) + 1 : 0;
  const char* rest = path + dir_len;
  if (dir && dir_size > 0 && dir_len < static_cast<size_t>(dir_size))
    std::memcpy(dir, path, dir_len);
  size_t rest_len = std::strlen(rest);
  if (name && name_size > 0 && rest_len < static_cast<size_t>(name_size))
    std::memcpy(name, rest, rest_len);
  return mark;
}

int bxrAddDirMark(char* path, int size) { return append_mark(path, size, '\\', true); }

int bxrDelDirMark(char* path) { return remove_mark(path, true); }

int bxrChangeDirMarkToSlash(char* path) {
  if (bxrIsStrNullSpace(path)) return 0;
  bxrreplacechar(path, '\\', '/');
  return 1;
}

int bxrAddInternetSlash(char* url, int size) { return append_mark(url, size, '/', false); }

int bxrDelInternetSlash(char* url) { return remove_mark(url, false); }

char* bxrGetRelativeFileName(const char* path, const char* base) {
  if (!path || !base) return nullptr;
  size_t bl = std::strlen(base);
  if (std::strncmp(path, base, bl) != 0) return nullptr;
  // The base must end at a folder boundary: its own last character is a
  // folder mark, or the path goes on with one (or ends there).
  const char* p = path + bl;
  bool base_has_mark = bl > 0 && last_is_single(base, bl) &&
                       (base[bl - 1] == '\\' || base[bl - 1] == '/');
  if (*p == '\\' || *p == '/') return const_cast<char*>(p + 1);
  if (*p == 0 || base_has_mark || bl == 0) return const_cast<char*>(p);
  return nullptr;
}

char* bxrGetNewFileNameByNewExpand(const char* file, char* out, int size, const char* ext) {
  if (bxrIsStrNullSpace(file) || !out || size <= 0) return nullptr;
  bxr_strncpy(out, file, size);
  // Only a dot in the file name itself starts the extension, not one in a
  // folder name.
  int dot = last_single(out, '.');
  if (dot >= 0 && dot > last_folder_mark(out)) out[dot] = 0;
  if (bxrIsStrNullSpace(ext)) return out;
  size_t len = std::strlen(out);
  size_t room = static_cast<size_t>(size) - 1 - len;
  if (ext[0] != '.') {
    if (room == 0) return out;
    out[len++] = '.';
    out[len] = 0;
    --room;
  }
  bxr_strncpy(out + len, ext, static_cast<int>(room + 1));
  return out;
}

int bxrGetBaseFileName(const char* path, char* out, int size) {
  if (!out || size <= 0) return 0;
  std::memset(out, 0, static_cast<size_t>(size));
  if (bxrIsStrNullSpace(path)) return 0;
  // The name starts after the last folder mark, or at the start when the
  // path has none; its extension starts at its own last dot.
  const char* name = path + (last_folder_mark(path) + 1);
  int dot = last_single(name, '.');
  size_t len = dot >= 0 ? static_cast<size_t>(dot) : std::strlen(name);
  int n = 0;
  while (static_cast<size_t>(n) < len) {
    int cl = char_len(name + n);
    if (n + cl > size - 1 || static_cast<size_t>(n + cl) > len) break;
    n += cl;
  }
  std::memcpy(out, name, static_cast<size_t>(n));
  return n;
}

}  // extern "C"
