// Windows test helpers of the CAD output: an application folder and a temp
// folder of the test's own with the stand-ins it copies in, the registry
// values the library reads, a running DDE CAD stand-in, programs started by
// the test and the dialogs of other processes.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog_path.h"
#include "handover_text.h"
#include "kr_test_util.h"
#include "kr_win_harness.h"

namespace cadtest {

// The test program's folder and the stand-ins' folder, with backslashes.
std::string BinFolder();
std::string StandinsFolder();

// Waits for a handle while handling the thread's messages (DDE starts a
// conversation by sending to every top-level window, the test's included).
// False when it has not come after a minute: a fault, not a measured time.
bool WaitPumping(HANDLE handle);

// Registry: the stored CAD type id, the Dravon name and the CAD versions.
void StoreCadTypeId(int id);
void SetUserValue(const char* key, const char* name, const char* text);
void ClearRegistry();

// The seconds from `before` to `after`, as the library reads local time.
std::vector<krcad::LocalTime> SecondsBetween(const SYSTEMTIME& before, const SYSTEMTIME& after);

// A program started by the test.
class Process {
 public:
  Process(const std::string& program, const std::string& parameters);
  // A process that another one started: the newest child of this process
  // running the named program, waited for until it appears.
  static Process* ChildRunning(const char* program_name);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  bool started() const { return info_.hProcess != nullptr; }
  HANDLE handle() const { return info_.hProcess; }
  DWORD id() const { return info_.dwProcessId; }
  // Waits for the end (pumping messages); the exit code, -1 when it does not end.
  int Wait();

 private:
  Process() = default;
  PROCESS_INFORMATION info_ = {};
};

// A dialog window (message box, save dialog) of another process: waits
// until one other than `except` is shown; null when the process ended first.
HWND WaitForDialogOf(const Process& process, HWND except = nullptr);
std::string WindowText(HWND window);
// The text of a message box.
std::string BoxText(HWND box);

// The DDE CAD stand-in, running while the object lives.
class DdeCad {
 public:
  DdeCad(const std::string& service, const std::string& topic);
  ~DdeCad();
  DdeCad(const DdeCad&) = delete;
  DdeCad& operator=(const DdeCad&) = delete;
  bool ready() const { return ready_; }
  // The bytes of the next execute transaction it receives; empty when none
  // comes.
  std::string NextCommand();
  // Everything received so far.
  std::string Received() const;

 private:
  krtest::TempDir dir_;
  std::string log_;
  HANDLE signal_ = nullptr;
  HANDLE quit_ = nullptr;
  Process* process_ = nullptr;
  bool ready_ = false;
  size_t taken_ = 0;
};

// An application folder for the library and a temp folder, both fresh for
// each test; the registry values are cleared before and after; the library's
// current CAD type is 1 at the start. The stand-in DXF library and the
// recording programs log into files of the test.
class CadOutTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  const std::string& app() const { return app_; }
  const std::string& temp() const { return temp_; }
  HWND owner() const { return owner_.hwnd(); }
  std::string owner_text() const;

  // The browser's selection as this library reads it.
  layertest::CatalogPath path_;

  // Copies the DXF library stand-in ("full", "noattr" or "nohaiti").
  void AddDxfLibrary(const char* form);
  // Copies the recording program as the converter.
  void AddConverter();
  // Copies krout: the real program (with the language libraries it reads
  // from its own folder) or the recording stand-in.
  void AddKrout(bool real);
  // The main ini file of the application folder.
  void WriteMainIni(const std::string& text);

  // Lines the DXF library stand-in logged.
  std::vector<std::string> DxfCalls() const;
  // Command lines the recording programs logged.
  std::vector<std::string> Started() const;
  // Waits until a recording program has logged its start.
  bool WaitForStart();
  // The arguments after the program name of the one start logged, waited for.
  std::vector<std::string> ArgumentsOfTheStart();

  // Makes the id current through a combo box item carrying it.
  void MakeCurrent(int id);
  std::string TempDxf() const { return temp_ + krcad::kTempDxfName; }

 private:
  krtest::TempDir dir_;
  std::string app_, temp_, saved_tmp_, saved_temp_;
  krtest::ParentRecorder owner_;
  HANDLE started_ = nullptr;
};

// The arguments of a command line as a program's C runtime splits them.
std::vector<std::string> SplitCommandLine(const std::string& line);

// The sample part's model name as a block name must carry it: written out
// by hand for its characters (letters, digits, blanks, "-" and "."), blanks
// dropped and periods replaced.
std::string SampleBlockModel(const std::string& model);

// A string of the language resource library.
std::string Resource(int id);
// Whether the bytes are one of the candidates.
bool OneOf(const std::string& bytes, const std::vector<std::string>& candidates);

}  // namespace cadtest
