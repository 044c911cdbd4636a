// The command line of the standalone catalog program, without the platform:
// the first part or search, the maker list, whether a second copy hands its
// request over, and the desktop shortcut request.
#pragma once

#include <string>

namespace krmain {

constexpr int kTextSize = 1024;  // parts ID, search text and maker list buffers
constexpr const char* kDefaultMakerList = "qv";

struct StartRequest {
  std::string partsid;
  std::string search;
  std::string maker_list = kDefaultMakerList;
  bool hand_over = false;  // the "q=" or "?" form: a second copy passes it on
  bool shortcut = false;   // a desktop shortcut request: no window opens
  std::string link_name;   // its link file name ("<name>.lnk"), empty when unusable
};

// Reads a command line (without the program path). The line is URL-decoded
// first ('+' and "%XX"); key searches are plain, case-sensitive substring
// searches in the decoded line; values keep at most 1023 bytes.
StartRequest ParseCommandLine(const char* line);

// The link name of a shortcut request: the text after "CREATESHORTCUT=" up to
// the first ".lnk", with ".lnk" appended. Only a plain file name is taken:
// empty, or holding '\', '/', ':' or "..", it gives false.
bool ShortcutLinkName(const std::string& line, std::string* name);

// The text cut to at most 1023 bytes without splitting a double-byte
// character.
std::string bounded(const std::string& text);

}  // namespace krmain
