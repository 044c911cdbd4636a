// Test side of the stand-in spreadsheet: registers it for "Excel.Application"
// with a fixture and a call log of the test's own, reads the log, reaches the
// running instance and ends it.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <vector>

namespace sheettest {

class XlsStandin {
 public:
  // Writes `fixture` (UTF-8 lines, see the stand-in's model) and registers
  // the stand-in with it; "-" as fixture starts it without workbooks.
  explicit XlsStandin(const std::string& fixture);
  ~XlsStandin();
  XlsStandin(const XlsStandin&) = delete;
  XlsStandin& operator=(const XlsStandin&) = delete;

  // The log lines so far (UTF-8).
  std::vector<std::string> Log() const;
  // The log lines that start with `prefix`.
  std::vector<std::string> LogStartingWith(const std::string& prefix) const;
  int Count(const std::string& line) const;
  // Number of stand-in processes started with this registration.
  int Starts() const { return static_cast<int>(LogStartingWith("start ").size()); }

  // The running instance from the running object table, or null.
  IDispatch* Running() const;
  // Asks the running instance to fire an application event; the number of
  // sinks it called, -1 when it could not be asked.
  int Fire(int id, const wchar_t* text);
  // The running instance's objects still referenced, less the application;
  // -1 when it could not be asked.
  int LiveObjects();
  // Calls Quit on every running instance and waits until their processes end.
  void QuitAll();
  // Waits until the processes logged as started have ended; false on time out.
  bool WaitAllEnded(DWORD ms);

  // Points the registration at a program that does not exist.
  void BreakServerPath();

  const std::string& log_path() const { return log_; }
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
  std::string fixture_;
  std::string log_;
  std::string exe_;
};

}  // namespace sheettest
