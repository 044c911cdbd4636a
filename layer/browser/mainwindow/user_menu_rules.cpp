// User menu commands: parser, table, insertion, states and the path checks.
#include "user_menu_rules.h"

#include <cctype>
#include <climits>
#include <cstring>

#include "kr_port.h"

namespace krbrowser::usermenu {
namespace {

// Once nine fields exist, a further ';' ends the parse and the rest of the value is dropped.
constexpr size_t kFieldCount = 9;
// The longest full file name CommandFile returns, in bytes.
constexpr size_t kFileMax = 255;

// The leading decimal number of a field, as atoi reads it; 0 without one.
int leading_int(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    // Clamping while accumulating keeps long digit runs from overflowing. For example,
    // "99999999999" gives INT_MAX and "-12abc" gives -12.
    if (value > INT_MAX) value = INT_MAX;
  }
  return static_cast<int>(negative ? -value : value);
}

// Cuts a text to `max` bytes without leaving half a double-byte character.
std::string bounded(const std::string& text, size_t max) {
  size_t n = 0;
  while (n < text.size()) {
    // A lead byte steps two bytes only when a second byte follows. A pair that would cross max is
    // dropped whole, so with max 3, "a" and two pairs give "a" and one pair.
    const size_t step = kr_is_lead_byte(text[n]) && n + 1 < text.size() ? 2 : 1;
    if (n + step > max) break;
    n += step;
  }
  return text.substr(0, n);
}

std::vector<std::string> split_fields(const std::string& value) {
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < value.size(); ++i) {
    // A lead byte takes the next byte with it, so a ';' that is a second byte never splits a
    // field.
    if (kr_is_lead_byte(value[i]) && i + 1 < value.size()) {
      fields.back() += value.substr(i, 2);
      ++i;
    } else if (value[i] == ';') {
      if (fields.size() == kFieldCount) break;
      fields.emplace_back();
    } else {
      fields.back() += value[i];
    }
  }
  // Missing fields are padded with empty strings, so callers can always index f[0] to f[8].
  fields.resize(kFieldCount);
  return fields;
}

bool starts_no_case(const std::string& text, const char* prefix) {
  const size_t n = std::strlen(prefix);
  if (text.size() < n) return false;
  // Only the text is lowered, so every prefix passed in must be lowercase.
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

bool ends_exe(const std::string& path) {
  // At least five bytes are required, so ".exe" alone is not taken as a program path.
  if (path.size() < 5) return false;
  const std::string tail = path.substr(path.size() - 4);
  return starts_no_case(tail, ".exe");
}

}  // namespace

UserMenuCmd ParseUserMenuCmd(const std::string& value) {
  const std::vector<std::string> f = split_fields(value);
  UserMenuCmd c;
  // The id is read from the whole value. leading_int stops at the first non-digit, so it equals
  // field 0's number.
  c.id = leading_int(value);
  c.menu_pos = leading_int(f[1]);
  c.item_pos = leading_int(f[2]);
  c.kind = leading_int(f[3]);
  c.type = leading_int(f[4]);
  c.flags = leading_int(f[5]);
  c.title = bounded(f[6], kTextMax);
  c.path = bounded(f[7], kTextMax);
  c.func = bounded(f[8], kTextMax);
  return c;
}

std::vector<UserMenuCmd> ReadUserMenuCmds(const std::function<std::string(int key)>& read) {
  std::vector<UserMenuCmd> table;
  for (int key = 1;; ++key) {
    const std::string value = read(key);
    if (value.empty()) break;
    table.push_back(ParseUserMenuCmd(value));
  }
  return table;
}

bool Visible(const UserMenuCmd& cmd, int app_type) { return !(cmd.flags & 1) || app_type == 1; }

void InsertUserMenuCmds(menu::MenuBar& bar, std::vector<UserMenuCmd>* table, int app_type) {
  // The count is taken once before any insertion, so top-level menus added by earlier commands do
  // not raise the clamp.
  const int count = bar.TopCount();
  for (UserMenuCmd& c : *table) {
    if (!Visible(c, app_type) || c.menu_pos < 0) continue;
    // For example, a count of 5 and menu_pos 9 stores 5 in the table entry, which appends at the
    // end.
    if (count >= 0 && c.menu_pos > count) c.menu_pos = count;
    // Kind 0 makes a new top-level menu. Any other kind becomes an item of the menu at menu_pos,
    // and InsertItem's result is not checked.
    if (c.kind == 0)
      bar.InsertTop(c.menu_pos, c.id, static_cast<unsigned>(c.type), c.title);
    else
      bar.InsertItem(c.menu_pos, c.item_pos, c.id, static_cast<unsigned>(c.type), c.title);
  }
}

bool IsLinkPath(const std::string& path) {
  return starts_no_case(path, "http://") || starts_no_case(path, "https://") ||
         starts_no_case(path, "mailto:");
}

int UserMenuState(UserMenuCmd* cmd, int edit_state, bool online, bool data_loaded) {
  // The checks run in order: link, ".exe" path, flag 4, then flag 2. Each of them can enable the
  // item before the online test is reached.
  if (IsLinkPath(cmd->path)) return menu::kEnabled;
  if (ends_exe(cmd->path)) {
    cmd->func.clear();
    return menu::kEnabled;
  }
  if (cmd->flags & 4) return menu::kEnabled;
  if (cmd->flags & 2) {
    // With flag 2, flag 8 follows whether data is loaded instead of the editing state.
    if (cmd->flags & 8) return data_loaded ? menu::kEnabled : menu::kGrayed;
    return edit_state;
  }
  // A command with none of these conditions is grayed while online.
  return online ? menu::kGrayed : menu::kEnabled;
}

std::string CommandFile(const std::string& app_folder, const std::string& path) {
  if (app_folder.empty() || path.empty()) return {};
  // Rooted paths and drive letters are rejected, for example "\\tools\\x" or "C:x".
  if (path[0] == '\\' || path[0] == '/') return {};
  if (path.size() >= 2 && path[1] == ':') return {};
  // A ".." component: between separators or at either end.
  for (size_t at = path.find(".."); at != std::string::npos; at = path.find("..", at + 1)) {
    // For example, "a\\..\\b" and ".." are rejected, while "a..b" and "..x" are kept.
    const bool open = at == 0 || path[at - 1] == '\\' || path[at - 1] == '/';
    const size_t end = at + 2;
    const bool close = end == path.size() || path[end] == '\\' || path[end] == '/';
    if (open && close) return {};
  }
  const std::string file = app_folder + path;
  // The check covers the whole name. For example, a 250-byte folder and a 10-byte path make 260
  // bytes, which is rejected.
  if (file.size() > kFileMax) return {};
  return file;
}

}  // namespace krbrowser::usermenu
