/*
 * Implements pure string and number rules for the explorer tree, file list and favourites; nothing
 * here keeps state. Two helpers carry the multibyte handling: char_starts marks where each
 * character begins, so cuts and backslash tests never land on a trail byte, and equal_fold
 * compares without ASCII case while matching lead and trail bytes exactly. The backslash functions
 * are built on ExplorerEndsWithBackslash. The favourite path builders finish with FavoritePathFits
 * and return an empty string when a path is too long.
 */
#include "explorer_rules.h"

#include <cstring>
#include <vector>

#include "kr_port.h"
#include "core_api.h"
#include "kr_safe_format.h"
#include "layer_utils.h"

namespace krbrowser {
namespace {

// Only these six bits take part in ExplorerRank's comparisons; all other attribute bits are masked
// off.
constexpr uint32_t kCapabilities = kShellCanCopy | kShellCanMove | kShellCanLink |
                                   kShellCanRename | kShellCanDelete | kShellHasPropSheet;

// Folds ASCII capitals only; bytes of 0x80 and above pass through unchanged.
char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Offsets where characters start: a lead byte and its trail byte are one
// character, so a trail byte is never folded or taken for a separator.
std::vector<bool> char_starts(const char* text, size_t n) {
  // Has n+1 entries so that starts[n] marks the end as a boundary; callers index up to n.
  std::vector<bool> starts(n + 1, false);
  for (size_t i = 0; i < n;) {
    starts[i] = true;
    // A lead byte in the last position counts as one byte, since it has no trail. For example,
    // 'a', lead, trail gives starts at 0, 1 and 3, with 2 false.
    i += (kr_is_lead_byte(text[i]) && i + 1 < n) ? 2 : 1;
  }
  starts[n] = true;
  return starts;
}

// Equal over n bytes without case; letters are folded only where they are
// single-byte characters of `a`.
bool equal_fold(const char* a, const char* b, size_t n) {
  // The trail byte after a lead byte of a is compared exactly, even when its value looks like a
  // capital letter.
  bool trail = false;
  for (size_t i = 0; i < n; ++i) {
    if (trail) {
      if (a[i] != b[i]) return false;
      trail = false;
      continue;
    }
    if (kr_is_lead_byte(a[i])) {
      if (a[i] != b[i]) return false;
      trail = true;
      continue;
    }
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string ExplorerSizeText(bool folder, bool known, uint64_t size) {
  if (folder || !known) return std::string();
  // Rounds up: 0 bytes gives 0KB, 1 and 1024 give 1KB, and 1025 gives 2KB.
  const uint64_t kb = (size + 1023) / 1024;
  return std::to_string(static_cast<int>(kb)) + "KB";
}

int ExplorerRank(uint32_t attributes) {
  // For example, a folder with only link and property sheet ranks -40, a file with all six
  // capabilities ranks 0, and a copy-only file ranks -20. Because ExplorerCompare returns rank_a -
  // rank_b, lower ranks come first.
  int rank = (attributes & kShellFolder) ? -10 : 0;
  const uint32_t caps = attributes & kCapabilities;
  if (caps == (kShellCanLink | kShellHasPropSheet)) {
    rank -= 30;
  } else if (caps != kCapabilities) {
    rank -= 20;
  }
  return rank;
}

int ExplorerCompare(int rank_a, int rank_b, int column_result, int tie_break, bool descending) {
  // The rank difference is not negated, so rank groups keep their order when sorting descending.
  if (rank_a != rank_b) return rank_a - rank_b;
  const int result = column_result != 0 ? column_result : tie_break;
  return descending ? -result : result;
}

int ExplorerCompareSizes(bool known_a, uint64_t a, bool known_b, uint64_t b) {
  if (!known_a || !known_b) return 0;
  return a < b ? -1 : (a > b ? 1 : 0);
}

int ExplorerCompareTimes(bool known_a, int64_t a, bool known_b, int64_t b) {
  if (!known_a || !known_b) return 0;
  // The operands are swapped, so the later time gives -1 and sorts first.
  return b < a ? -1 : (b > a ? 1 : 0);
}

int ExplorerShellOrder(long result) {
  // For example, 0x0001FFFF keeps its low word 0xFFFF, which gives -1.
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long>(result) & 0xFFFF));
}

// Any other value, 0 included, gives 1.
int ExplorerNextDirection(int direction) { return direction == 1 ? 2 : 1; }

bool ExplorerEndsWith(const char* name, const char* tail) {
  if (!tail || !*tail) return true;
  if (!name) return false;
  const size_t n = std::strlen(name), t = std::strlen(tail);
  if (t > n) return false;
  const std::vector<bool> starts = char_starts(name, n);
  // The tail must begin on a character start, or it could match starting at a trail byte.
  if (!starts[n - t]) return false;
  return equal_fold(name + (n - t), tail, t);
}

std::string ExplorerFileTitle(const char* display_name) {
  if (!display_name) return std::string();
  const size_t n = std::strlen(display_name);
  const std::vector<bool> starts = char_starts(display_name, n);
  size_t dot = n;
  // Keeps the last dot that starts a character: "a.b.txt" gives "a.b", and a name with no dot is
  // returned whole.
  for (size_t i = 0; i < n; ++i) {
    if (starts[i] && display_name[i] == '.') dot = i;
  }
  return std::string(display_name, dot);
}

int ExplorerAddExtension(const char* extension, char* name, size_t size) {
  if (!name || bxrIsStrNullSpace(name)) return 0;
  const size_t n = std::strlen(name);
  // A name already ending with the extension, in any case, is left as it is and its length
  // returned.
  if (!extension || !*extension || ExplorerEndsWith(name, extension)) return static_cast<int>(n);
  const size_t e = std::strlen(extension);
  // Needs room for the dot, the extension and the NUL. For example, "ab" with "ulk" needs 2+1+3+1
  // = 7 bytes.
  if (n + 1 + e + 1 > size) return static_cast<int>(n);
  name[n] = '.';
  std::memcpy(name + n + 1, extension, e + 1);
  return static_cast<int>(n + 1 + e);
}

bool ExplorerEndsWithBackslash(const std::string& path) {
  if (path.empty()) return false;
  const std::vector<bool> starts = char_starts(path.c_str(), path.size());
  // The last byte must start a character, so a trail byte equal to a backslash does not count.
  return starts[path.size() - 1] && path.back() == '\\';
}

std::string ExplorerWithBackslash(const std::string& path) {
  return ExplorerEndsWithBackslash(path) ? path : path + '\\';
}

std::string ExplorerWithoutBackslash(const std::string& path) {
  std::string out = path;
  while (ExplorerEndsWithBackslash(out) && !(out.size() == 3 && out[1] == ':')) out.pop_back();
  return out;
}

bool ExplorerSamePath(const std::string& item, const std::string& path) {
  const std::string a = ExplorerWithBackslash(item), b = ExplorerWithBackslash(path);
  // Both paths get a trailing backslash first, so "C:\a" and "c:\A\" count as the same.
  return a.size() == b.size() && equal_fold(a.c_str(), b.c_str(), a.size());
}

bool ExplorerPathBegins(const std::string& path, const std::string& item) {
  if (item.empty()) return false;
  size_t from = 0;
  // For example, item "srv\share" is compared with path "\\srv\share\x" starting at index 2.
  if (item[0] != '\\' && path.size() >= 2 && path[0] == '\\' && path[1] == '\\') from = 2;
  if (path.size() - from < item.size()) return false;
  // The prefix must end on a character boundary of the path.
  const std::vector<bool> starts = char_starts(path.c_str() + from, path.size() - from);
  // Safe to index because the check above ensures item.size() does not exceed the remaining
  // length.
  if (!starts[item.size()]) return false;
  return equal_fold(path.c_str() + from, item.c_str(), item.size());
}

std::string ExplorerFolderOf(const std::string& path) {
  const std::vector<bool> starts = char_starts(path.c_str(), path.size());
  // Scans backwards for the last backslash that starts a character: "C:\a\b.ulk" gives "C:\a\".
  for (size_t i = path.size(); i-- > 0;) {
    if (starts[i] && path[i] == '\\') return path.substr(0, i + 1);
  }
  return std::string();
}

std::string FavoriteRootFrom(bool have_setting, const std::string& setting,
                             const std::string& user_data) {
  std::string root;
  // A setting that was read wins even when blank, and then the result is empty; it does not fall
  // back to the user data folder.
  if (have_setting) {
    root = setting;
  } else if (!user_data.empty()) {
    root = ExplorerWithBackslash(user_data) + "favorites";
  }
  if (bxrIsStrNullSpace(root.c_str())) return std::string();
  return ExplorerWithoutBackslash(root);
}

bool FavoritePathFits(const std::string& path) { return path.size() + 1 < kExplorerPathSize; }

std::string FavoriteLinkPath(const std::string& folder, const std::string& name) {
  if (bxrIsStrNullSpace(folder.c_str()) || bxrIsStrNullSpace(name.c_str())) return std::string();
  const std::string path =
      ExplorerWithBackslash(folder) + name + "." + kFavoriteExtension;
  return FavoritePathFits(path) ? path : std::string();
}

std::string FavoriteProposedName(const std::string& title, const std::string& model) {
  std::string name = title;
  if (!bxrIsStrNullSpace(model.c_str())) name += "(" + model + ")";
  constexpr size_t kMax = 299;
  if (name.size() <= kMax) return name;
  const std::vector<bool> starts = char_starts(name.c_str(), name.size());
  // Steps back to a character start at or below 299, so a double-byte character crossing the limit
  // is dropped whole.
  size_t cut = kMax;
  while (cut > 0 && !starts[cut]) --cut;
  return name.substr(0, cut);
}

std::string FavoriteLinkSection(const std::string& folder_name, const std::string& parts_name,
                                const std::string& parts_id) {
  auto cut = [](const std::string& s, size_t max) {
    if (s.size() <= max) return s;
    const std::vector<bool> starts = char_starts(s.c_str(), s.size());
    size_t n = max;
    while (n > 0 && !starts[n]) --n;
    return s.substr(0, n);
  };
  std::string text;
  // Appending '\0' with += stores the NUL inside the string, so the separators survive.
  text += "PARTSFOLDERNAME=" + cut(folder_name, 299) + '\0';
  text += "PARTSNAME=" + cut(parts_name, 299) + '\0';
  text += "PARTSID=" + cut(parts_id, 1023) + '\0';
  text += '\0';
  return text;
}

bool FavoriteLinkIsOther(const std::string& link_id, const std::string& current) {
  if (bxrIsStrNullSpace(link_id.c_str()) || bxrIsStrNullSpace(current.c_str())) return false;
  // The profile functions drop the separator that ends the last field, so
  // trailing blanks and tabs do not count.
  auto trimmed = [](std::string s) {
    while (!s.empty() && (s.back() == '\t' || s.back() == ' ')) s.pop_back();
    return s;
  };
  const std::string a = trimmed(link_id), b = trimmed(current);
  // The length check must come first, because equal_fold compares exactly a.size() bytes.
  return a.size() != b.size() || !equal_fold(a.c_str(), b.c_str(), a.size());
}

std::string FavoriteNewFolderPath(const std::string& folder, const std::string& first,
                                  const std::string& numbered,
                                  const std::function<bool(const std::string&)>& exists) {
  std::string candidate = folder + first;
  // Each taken candidate moves to the next counter, and the search gives up after 9999. The format
  // receives the folder and then the counter.
  for (int counter = 1; exists(candidate); ++counter) {
    if (counter > 9999) return std::string();
    char buf[kExplorerPathSize];
    kr_safe_format(buf, sizeof buf, numbered.c_str(), "sd", folder.c_str(), counter);
    candidate = buf;
    if (!FavoritePathFits(candidate)) return std::string();
  }
  return FavoritePathFits(candidate) ? candidate : std::string();
}

std::string FavoriteRenamePath(const std::string& folder, const std::string& label, bool folder_item,
                               const char* extension) {
  char name[kExplorerPathSize * 2] = {};
  // The zero-filled buffer keeps the copied label NUL-terminated for bxrCheckFileName, whose
  // result must be positive.
  if (label.size() >= sizeof name) return std::string();
  std::memcpy(name, label.data(), label.size());
  if (bxrCheckFileName(name) <= 0 || bxrIsStrNullSpace(name)) return std::string();
  std::string path = ExplorerWithBackslash(folder) + name;
  // The safe name holds no dot, so a file always gets its extension.
  if (!folder_item && extension && *extension) path += std::string(".") + extension;
  return FavoritePathFits(path) ? path : std::string();
}

}  // namespace krbrowser
