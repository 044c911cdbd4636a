// Fuzz target: the user menu commands of the main ini's MENUCMD section
// (one value per input line, keys "1", "2", ...), with the checks every
// command goes through: visibility, link test, item state and the file a
// command names under the application folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "user_menu_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> values;
  size_t at = 0;
  while (at <= text.size() && values.size() < 64) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    values.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  namespace um = krbrowser::usermenu;
  std::vector<um::UserMenuCmd> table = um::ReadUserMenuCmds([&](int key) {
    return key >= 1 && static_cast<size_t>(key) <= values.size() ? values[key - 1] : std::string();
  });
  for (um::UserMenuCmd& c : table) {
    if (c.title.size() > um::kTextMax || c.path.size() > um::kTextMax ||
        c.func.size() > um::kTextMax)
      std::abort();
    um::Visible(c, 1);
    um::IsLinkPath(c.path);
    um::UserMenuState(&c, 1, true, false);
    const std::string file = um::CommandFile("C:\\app\\", c.path);
    if (file.size() > 255) std::abort();
  }
  return 0;
}
