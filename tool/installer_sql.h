// The installer database SQL run: the lines of the command edit are run
// one by one against an installer database, each line's outcome reported,
// and the database committed once when at least one line succeeded.
#pragma once

#include <string>
#include <vector>

namespace krtool {

// The database functions the run needs (the Windows Installer on Windows, a
// recording fake in the tests).
class InstallerDatabase {
 public:
  virtual ~InstallerDatabase() = default;
  virtual bool Open(const std::string& path) = 0;
  enum LineResult { kDone, kCannotOpen, kFailed };
  virtual LineResult Execute(const std::string& sql) = 0;
  virtual bool Commit() = 0;
  // Closes the database and every handle the run opened.
  virtual void Close() = 0;
};

// The lines of an edit's text (CR LF or LF separated). A last line that is
// empty is dropped; a non-empty last line is kept (a single command typed
// without Enter runs too). Each line is cut to 4096 bytes.
std::vector<std::string> CommandLines(const std::string& text);

// The run; returns the result lines in order.
std::vector<std::string> RunInstallerCommands(InstallerDatabase& db, const std::string& path,
                                              const std::string& commands);

// The pre-filled commands: the values of keys "1", "2", ... up to the first
// empty or blank one, each followed by CR LF.
std::string PrefilledCommands(const std::vector<std::string>& values);

}  // namespace krtool
