// In-process helpers for tests that open windows (Windows only): a message-box
// catcher, a modal-dialog driver, a parent-notification recorder, a step run
// later from a modal loop and a pixel probe with screenshots into the build's
// artifacts folder. Timers are driven
// by sending WM_TIMER; nothing here waits for time to pass.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace krtest {

// Catches every message box the calling thread shows while it lives: records
// its text and caption and closes it with the given answer.
class MessageBoxCatcher {
 public:
  struct Box {
    std::string text;
    std::string caption;
  };
  explicit MessageBoxCatcher(int answer = IDOK);
  ~MessageBoxCatcher();
  MessageBoxCatcher(const MessageBoxCatcher&) = delete;
  MessageBoxCatcher& operator=(const MessageBoxCatcher&) = delete;

  const std::vector<Box>& boxes() const { return boxes_; }
  void set_answer(int answer) { answer_ = answer; }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wparam, LPARAM lparam);
  HHOOK hook_ = nullptr;
  int answer_;
  std::vector<Box> boxes_;
};

// Drives the modal dialogs (not message boxes) the calling thread opens while
// it lives: the action runs once per dialog, when it is first activated and
// its controls exist. The action ends the dialog itself, typically by posting
// a button command (Click below).
class DialogDriver {
 public:
  explicit DialogDriver(std::function<void(HWND)> action);
  ~DialogDriver();
  DialogDriver(const DialogDriver&) = delete;
  DialogDriver& operator=(const DialogDriver&) = delete;
  int seen() const { return seen_; }

  // Posts a button press (WM_COMMAND, BN_CLICKED) to a dialog.
  static void Click(HWND dialog, int control);
  static std::string Text(HWND dialog, int control);

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wparam, LPARAM lparam);
  HHOOK hook_ = nullptr;
  std::function<void(HWND)> action_;
  std::vector<HWND> done_;
  int seen_ = 0;
};

// Drives a window that runs its own message loop (a call that returns only
// when the window closes): once a top-level window of the class is activated,
// the steps run one by one from inside whatever loop the thread is running,
// each after the messages queued before it. While a message box is open or a
// modal dialog disables the window, the next step waits until it is gone, so
// that a step that posts a command sees its whole effect in the next step.
class WindowDriver {
 public:
  using Step = std::function<void(HWND)>;
  WindowDriver(const char* class_name, std::vector<Step> steps);
  ~WindowDriver();
  WindowDriver(const WindowDriver&) = delete;
  WindowDriver& operator=(const WindowDriver&) = delete;

  HWND window() const { return window_; }
  // Number of steps that ran.
  size_t done() const { return next_; }
  // Posts a command (WM_COMMAND with the id, as a menu sends it).
  static void Command(HWND window, int id);

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  void Schedule();
  HHOOK hook_ = nullptr;
  HWND helper_ = nullptr;
  HWND window_ = nullptr;
  std::string class_name_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  int waits_ = 0;
  std::vector<HWND> boxes_;  // message boxes open now
};

// A hidden top-level window that records every message sent or posted to it
// at or above WM_COMMAND (commands, notifications, WM_USER and registered
// messages), to stand as the parent or owner of the window under test.
class ParentRecorder {
 public:
  struct Message {
    UINT msg;
    WPARAM wparam;
    LPARAM lparam;
  };
  ParentRecorder();
  ~ParentRecorder();
  ParentRecorder(const ParentRecorder&) = delete;
  ParentRecorder& operator=(const ParentRecorder&) = delete;

  HWND hwnd() const { return hwnd_; }
  const std::vector<Message>& messages() const { return messages_; }
  int count(UINT msg) const;
  void clear() { messages_.clear(); }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  HWND hwnd_ = nullptr;
  std::vector<Message> messages_;
};

// A visible top-level window standing as the host of the window under test,
// as a program's main window would: its client area has the given size below
// a one-line menu bar, it
// records every message it receives (its own data lives in a window
// property, so a subclass may use the user data slot) and hands WM_SIZE to an
// optional callback.
class HostWindow {
 public:
  HostWindow(int client_width, int client_height, std::function<void(HWND)> on_size = {});
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  HWND hwnd() const { return hwnd_; }
  int count(UINT msg) const;
  void clear() { messages_.clear(); }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  HWND hwnd_ = nullptr;
  std::function<void(HWND)> on_size_;
  std::vector<ParentRecorder::Message> messages_;
};

// Runs a step from the message loop of whatever modal dialog the calling
// thread is in, once the messages queued before Post have been handled: for
// dialogs that finish setting themselves up after they are first activated.
class Later {
 public:
  explicit Later(std::function<void()> step);
  ~Later();
  Later(const Later&) = delete;
  Later& operator=(const Later&) = delete;
  void Post();

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  std::function<void()> step_;
  HWND hwnd_ = nullptr;
};

// Handles every queued message of the calling thread (no waiting).
void PumpMessages();

// Presses and releases a key in a window (WM_KEYDOWN, WM_KEYUP), then
// handles the queued messages.
void PressKey(HWND window, int vk);

// The text of a tree view's item.
std::string TreeItemText(HWND tree, HTREEITEM item);

// Handles the calling thread's messages until the condition holds; false when
// it does not within `bound` ms (a bound, not a pause).
bool WaitUntil(const std::function<bool()>& condition, DWORD bound = 60000);

// A program started as a process of its own; ended by force if it still runs
// when the object goes away.
class ChildProcess {
 public:
  // `folder` is the working folder; empty keeps this process's.
  ChildProcess(const std::string& exe, const std::string& args, const std::string& folder = "");
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return started_; }
  DWORD pid() const { return pi_.dwProcessId; }
  DWORD tid() const { return pi_.dwThreadId; }  // the process's first thread
  bool running() const;
  // The exit code once the process has ended within the bound, -1 when it
  // runs on. This thread's messages are handled meanwhile.
  int Ended(DWORD bound = 60000) const;
  // The first visible top-level window of the process of that class that
  // `accept` takes (any when empty), once the process's message loop has
  // handled a message sent to it; null when none comes within the bound or
  // the process ends.
  HWND WaitForWindow(const char* class_name, const std::function<bool(HWND)>& accept = {},
                     DWORD bound = 60000) const;

 private:
  PROCESS_INFORMATION pi_ = {};
  bool started_ = false;
};

// The first visible top-level window of process `pid` of that class that
// `accept` takes (any when empty); null when there is none now.
HWND FindProcessWindow(DWORD pid, const char* class_name,
                       const std::function<bool(HWND)>& accept = {});
// The first top-level window of that class of one thread `tid` of process
// `pid`, shown or not: one question to the system instead of one per desktop
// window, and it can be found as soon as it is made.
HWND FindThreadWindow(DWORD pid, DWORD tid, const char* class_name);

// The width a toolbar button would take to show its whole text: the width
// that a toolbar of the same styles, font and images gives the same button
// when it sizes the button to its text.
int ToolbarButtonNeed(HWND toolbar, int command);

// The clipboard's text, "<no clipboard>" while another window holds it open.
std::string ClipboardText();

// A copy of a window's pixels, taken after it has painted.
class PixelProbe {
 public:
  // Repainted: the window and its children are painted anew first.
  // AsShown: only what is already queued is handled, so the pixels are what
  // the window's own painting left on the screen.
  enum class Take { Repainted, AsShown };
  explicit PixelProbe(HWND window, Take take = Take::Repainted);
  int width() const { return width_; }
  int height() const { return height_; }
  bool ok() const { return width_ > 0 && height_ > 0; }
  COLORREF at(int x, int y) const;
  // Pixels inside a rectangle (window coordinates) that differ from `colour`.
  int CountOtherThan(const RECT& r, COLORREF colour) const;
  // Pixels that differ from `other`'s at the same place, leaving out those
  // inside `except` (window coordinates); -1 when the sizes differ.
  int CountDifferentFrom(const PixelProbe& other, const RECT& except = {}) const;
  // Writes the pixels as a 24-bit BMP into the build's artifacts folder
  // (KR_BUILD_DIR/artifacts); returns the path, empty on failure.
  std::string SaveArtifact(const std::string& name) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<unsigned char> bgr_;  // bottom-up rows as stored in a BMP
};

}  // namespace krtest
