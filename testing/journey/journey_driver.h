// Driving the standalone catalog program from another process, as a user
// does: its windows are found by class and control id, list and tree items
// are read and chosen through a buffer in the program's own memory (the
// controls' item messages carry pointers, which no process boundary
// translates), buttons are pressed and keys released by posted messages.
// The application folder is the one tools/app-folder.sh laid out for the
// test (KR_JOURNEY_APP), so the program runs from the very layout run.sh
// makes.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "kr_win_harness.h"

namespace journey {

// A Unix path as Wine's drive Z: shows it; a Windows path unchanged.
std::string WindowsPath(const std::string& path);

// The environment variable's value as a Windows path; empty when unset.
std::string EnvPath(const char* name);

// A buffer in the memory of the process that owns a window.
class RemoteBuffer {
 public:
  RemoteBuffer(HWND window, size_t size);
  ~RemoteBuffer();
  RemoteBuffer(const RemoteBuffer&) = delete;
  RemoteBuffer& operator=(const RemoteBuffer&) = delete;
  bool ok() const { return address_ != nullptr; }
  // The address inside the other process, `offset` bytes in.
  void* at(size_t offset = 0) const { return static_cast<char*>(address_) + offset; }
  bool Write(const void* data, size_t size, size_t offset = 0);
  bool Read(void* data, size_t size, size_t offset = 0) const;

 private:
  HANDLE process_ = nullptr;
  void* address_ = nullptr;
};

// The first descendant of `root` of that window class with that control id
// (any id when -1); visible ones only when asked.
HWND FindChild(HWND root, const char* class_name, int id, bool visible_only = false);

// Tree view items of another process.
std::string TreeText(HWND tree, HTREEITEM item);
// The first item whose text contains `needle`, opening folders on the way
// (as clicking their buttons does, so the program fills them); null when
// none has it.
HTREEITEM FindTreeItem(HWND tree, const std::string& needle);

// Clicks the item's text (scrolled into view first), as the user chooses it.
bool ClickTreeItem(HWND tree, HTREEITEM item);

// List view rows of another process.
std::string ListText(HWND list, int row, int column = 0);
// Selects and focuses a row, as a click on it does.
bool SelectListRow(HWND list, int row);

// Posts a button press (BM_CLICK, the button's own click).
void Press(HWND button);

// Saves the window's pixels as a screenshot in the artifacts folder; false
// when it could not.
bool Shot(HWND window, const char* name);

// Posts a left click at a point of a window's client area.
void Click(HWND window, int x, int y);

// The program started from the application folder, with its main window.
class Program : public krtest::ChildProcess {
 public:
  Program(const std::string& app, const std::string& args);
  // The marked main window once its message loop runs; null when none comes.
  HWND MainWindow() const;
};

// The program's settings under the registry keyword of the test's main ini
// (KR_JOURNEY_KEYWORD, its KEYNAME): removed when the object is made, so
// that the run starts as a first start, and when it goes.
class Settings {
 public:
  Settings();
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

 private:
  void Forget() const;
  std::string key_;
};

}  // namespace journey
