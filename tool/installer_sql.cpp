// The installer database SQL run.
#include "installer_sql.h"

#include "tool_text.h"
#include "tool_texts.h"

namespace krtool {

namespace {

// Also true for an empty string.
bool Blank(const std::string& s) {
  return s.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

// E.g. "a\r\nb\r\n" splits to "a", "b" and "", and the trailing "" is dropped. Empty text yields
// no lines. At least one line is pushed before back() is read.
std::vector<std::string> CommandLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 4096) line.resize(4096);
    lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

std::vector<std::string> RunInstallerCommands(InstallerDatabase& db, const std::string& path,
                                              const std::string& commands) {
  std::vector<std::string> out;
  // The path is checked before the commands and before the open, so a blank path reports only
  // that.
  if (Blank(path)) {
    out.push_back(kMsiInvalidPath);
    return out;
  }
  const std::vector<std::string> lines = CommandLines(commands);
  if (lines.empty()) {
    out.push_back(kMsiNoCommand);
    return out;
  }
  if (!db.Open(path)) {
    out.push_back(kMsiOpenFailed);
    return out;
  }
  int done = 0;
  for (size_t j = 0; j < lines.size(); ++j) {
    // Line numbers in messages start at 1. Empty lines get a message without a number and do not
    // count as done.
    const int n = static_cast<int>(j) + 1;
    if (lines[j].empty()) {
      out.push_back(kMsiEmptyLine);
      continue;
    }
    switch (db.Execute(lines[j])) {
      case InstallerDatabase::kDone:
        out.push_back(Format(kMsiLineDone, n));
        ++done;
        break;
      case InstallerDatabase::kCannotOpen: out.push_back(Format(kMsiLineCannot, n)); break;
      case InstallerDatabase::kFailed: out.push_back(Format(kMsiLineFailed, n)); break;
    }
  }
  // One commit comes after all lines, so failed lines do not stop the lines that succeeded from
  // being committed.
  if (done > 0)
    out.push_back(db.Commit() ? kMsiCommitted : kMsiCommitFailed);
  else
    out.push_back(kMsiNothing);
  // Reached only after a successful Open; the early returns have nothing to close.
  db.Close();
  return out;
}

std::string PrefilledCommands(const std::vector<std::string>& values) {
  std::string text;
  for (const std::string& v : values) {
    // Values after the first blank one are ignored, even if they are not blank.
    if (Blank(v)) break;
    text += v + "\r\n";
  }
  return text;
}

}  // namespace krtool
