// Window test helpers.
#include "kr_win_harness.h"

#include <cstdio>
#include <cstdlib>

namespace krtest {

namespace {

// One catcher and one driver per thread are enough for the tests.
thread_local MessageBoxCatcher* t_catcher = nullptr;
// The DialogDriver whose hook runs on this thread. A newer driver replaces it, and a destructor
// clears it only while it still points to that driver.
thread_local DialogDriver* t_driver = nullptr;
// The same for WindowDriver, read by its hook and not by its helper window, which finds the driver
// through user data.
thread_local WindowDriver* t_window_driver = nullptr;

// A private message posted to a WindowDriver's message-only window, asking it to run its next
// step.
constexpr UINT kDriverStep = WM_APP + 0x4B52;
// A step that waits for a modal window longer than this many rounds fails the
// wait rather than hanging the test.
constexpr int kMaxWaits = 200000;

// The id of a message box's text control, also used by Hook to read that text.
constexpr int kMessageBoxTextId = 0xFFFF;

// "#32770" is the system dialog class. Longer class names are cut to 15 characters and cannot
// compare equal to it.
bool is_dialog(HWND hwnd) {
  char cls[16] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  return lstrcmpA(cls, "#32770") == 0;
}

// A message box: a dialog with the message text control and no edit field
// (dialogs from templates label their fields with the same 0xFFFF id).
bool is_message_box(HWND hwnd) {
  return is_dialog(hwnd) && GetDlgItem(hwnd, kMessageBoxTextId) != nullptr &&
         FindWindowExA(hwnd, nullptr, "Edit", nullptr) == nullptr;
}

// Registers a window class of the test program once.
void register_class(const char* name, WNDPROC proc) {
  // When GetClassInfoA succeeds the class already exists, so later calls return without
  // registering it again.
  WNDCLASSA wc = {};
  if (GetClassInfoA(GetModuleHandleA(nullptr), name, &wc)) return;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = name;
  RegisterClassA(&wc);
}

// Text beyond 4095 characters is cut. A null or stale handle gives "".
std::string window_text(HWND hwnd) {
  char buf[4096] = {};
  GetWindowTextA(hwnd, buf, sizeof buf);
  return buf;
}

// A window of a class of the test program's own, registered on first use,
// whose creation parameter lands in its user data.
HWND helper_window(const char* class_name, const char* title, WNDPROC proc, DWORD style, HWND parent,
                   void* self) {
  WNDCLASSA wc = {};
  if (!GetClassInfoA(GetModuleHandleA(nullptr), class_name, &wc)) {
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = class_name;
    RegisterClassA(&wc);
  }
  // The window has the default size of 400 by 300 at 0,0. self travels as the creation parameter,
  // which helper_of stores at WM_NCCREATE.
  return CreateWindowExA(0, class_name, title, style, 0, 0, 400, 300, parent, nullptr,
                         GetModuleHandleA(nullptr), self);
}

// The object a helper window was created for.
template <typename T>
T* helper_of(HWND hwnd, UINT msg, LPARAM lparam) {
  // Messages that arrive before WM_NCCREATE find user data 0 and give nullptr, so every caller
  // checks the result.
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lparam);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  return reinterpret_cast<T*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

}  // namespace

MessageBoxCatcher::MessageBoxCatcher(int answer) : answer_(answer) {
  // The pointer is set before the hook exists, so the hook's first call already finds this
  // catcher. The hook watches this thread only.
  t_catcher = this;
  hook_ = SetWindowsHookExA(WH_CBT, Hook, nullptr, GetCurrentThreadId());
}

MessageBoxCatcher::~MessageBoxCatcher() {
  if (hook_) UnhookWindowsHookEx(hook_);
  if (t_catcher == this) t_catcher = nullptr;
}

LRESULT CALLBACK MessageBoxCatcher::Hook(int code, WPARAM wparam, LPARAM lparam) {
  MessageBoxCatcher* self = t_catcher;
  // HCBT_ACTIVATE comes before the box is shown, while its controls already exist, so the text and
  // caption can be read here.
  if (self && code == HCBT_ACTIVATE) {
    HWND hwnd = reinterpret_cast<HWND>(wparam);
    if (is_message_box(hwnd)) {
      self->boxes_.push_back({window_text(GetDlgItem(hwnd, kMessageBoxTextId)), window_text(hwnd)});
      // A click on the answer id, for example IDOK, is posted rather than sent. The box handles it
      // once its own modal loop starts pumping, which closes the box with that answer.
      PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(self->answer_, BN_CLICKED), 0);
    }
  }
  // The event goes on to any other hooks, whether or not a box was caught.
  return CallNextHookEx(self ? self->hook_ : nullptr, code, wparam, lparam);
}

DialogDriver::DialogDriver(std::function<void(HWND)> action) : action_(std::move(action)) {
  t_driver = this;
  hook_ = SetWindowsHookExA(WH_CBT, Hook, nullptr, GetCurrentThreadId());
}

DialogDriver::~DialogDriver() {
  if (hook_) UnhookWindowsHookEx(hook_);
  if (t_driver == this) t_driver = nullptr;
}

LRESULT CALLBACK DialogDriver::Hook(int code, WPARAM wparam, LPARAM lparam) {
  DialogDriver* self = t_driver;
  if (self && code == HCBT_ACTIVATE) {
    HWND hwnd = reinterpret_cast<HWND>(wparam);
    bool seen = false;
    // done_ holds every dialog already given to action_, so a dialog that is activated again (for
    // example after a box it opened has closed) is not driven twice.
    for (HWND h : self->done_) seen = seen || h == hwnd;
    // Message boxes are left alone here, for a MessageBoxCatcher to answer.
    if (!seen && is_dialog(hwnd) && !is_message_box(hwnd)) {
      self->done_.push_back(hwnd);
      ++self->seen_;
      // action_ runs inside the hook, before the dialog is shown and before its modal loop runs.
      // Posting to it, as Click does, lets the dialog act once that loop starts.
      self->action_(hwnd);
    }
  }
  return CallNextHookEx(self ? self->hook_ : nullptr, code, wparam, lparam);
}

void DialogDriver::Click(HWND dialog, int control) {
  // lParam carries the button's handle, as a real click notification does.
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(control, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, control)));
}

std::string DialogDriver::Text(HWND dialog, int control) {
  return window_text(GetDlgItem(dialog, control));
}

WindowDriver::WindowDriver(const char* class_name, std::vector<Step> steps)
    : class_name_(class_name), steps_(std::move(steps)) {
  register_class("KrTestWindowDriver", Proc);
  // A message-only window (HWND_MESSAGE parent) is never shown or activated, so it does not
  // trigger this driver's own hook as the target window.
  helper_ = CreateWindowExA(0, "KrTestWindowDriver", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
  // Proc finds the driver through user data, because this window is created without a creation
  // parameter.
  SetWindowLongPtrA(helper_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  t_window_driver = this;
  hook_ = SetWindowsHookExA(WH_CBT, Hook, nullptr, GetCurrentThreadId());
}

WindowDriver::~WindowDriver() {
  if (hook_) UnhookWindowsHookEx(hook_);
  if (t_window_driver == this) t_window_driver = nullptr;
  if (helper_) DestroyWindow(helper_);
}

void WindowDriver::Command(HWND window, int id) {
  // This posts a WM_COMMAND of the kind a menu or accelerator sends (notification 0, no control
  // handle).
  PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void WindowDriver::Schedule() {
  // Steps run only from posted messages, so each runs when the thread next pumps, not inside the
  // caller.
  if (helper_ && next_ < steps_.size()) PostMessageA(helper_, kDriverStep, 0, 0);
}

LRESULT CALLBACK WindowDriver::Hook(int code, WPARAM wparam, LPARAM lparam) {
  WindowDriver* self = t_window_driver;
  // boxes_ tracks this thread's open message boxes so that Proc can hold steps back while any is
  // up.
  if (self && code == HCBT_ACTIVATE && is_message_box(reinterpret_cast<HWND>(wparam))) {
    HWND box = reinterpret_cast<HWND>(wparam);
    bool known = false;
    for (HWND h : self->boxes_) known = known || h == box;
    if (!known) self->boxes_.push_back(box);
  }
  if (self && code == HCBT_DESTROYWND) {
    HWND gone = reinterpret_cast<HWND>(wparam);
    // A box is added only when it is not already known, so it appears at most once and a single
    // erase removes it.
    for (size_t i = 0; i < self->boxes_.size(); ++i)
      if (self->boxes_[i] == gone) self->boxes_.erase(self->boxes_.begin() + static_cast<long>(i));
  }
  // Only the first activated window of the class is taken. After that window is gone, window_
  // keeps its handle and Proc stops running steps.
  if (self && code == HCBT_ACTIVATE && !self->window_) {
    HWND hwnd = reinterpret_cast<HWND>(wparam);
    char cls[256] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    // The comparison is exact, and a class name is cut at 255 characters.
    if (self->class_name_ == cls) {
      self->window_ = hwnd;
      self->Schedule();
    }
  }
  return CallNextHookEx(self ? self->hook_ : nullptr, code, wparam, lparam);
}

LRESULT CALLBACK WindowDriver::Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<WindowDriver*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (msg != kDriverStep || !self) return DefWindowProcA(hwnd, msg, wparam, lparam);
  // No new message is posted once the window is gone or the steps are done, so the chain of step
  // messages ends.
  if (!IsWindow(self->window_) || self->next_ >= self->steps_.size()) return 0;
  // A message box is open, or a modal dialog disables the window: wait.
  if ((!self->boxes_.empty() || !IsWindowEnabled(self->window_)) && ++self->waits_ < kMaxWaits) {
    self->Schedule();
    return 0;
  }
  self->waits_ = 0;
  // next_ advances before the step runs, so the step message that follows moves on to the next
  // step.
  const Step step = self->steps_[self->next_++];
  step(self->window_);
  // One step runs per message. Messages the step posted to the window are queued ahead of the next
  // step message, so they are handled before the next step runs.
  self->Schedule();
  return 0;
}

ParentRecorder::ParentRecorder() {
  // The window has no WS_VISIBLE, so it stays hidden while serving as a parent whose notifications
  // are logged.
  hwnd_ = helper_window("KrTestParentRecorder", "parent", Proc, WS_OVERLAPPEDWINDOW, nullptr, this);
}

ParentRecorder::~ParentRecorder() {
  if (hwnd_) DestroyWindow(hwnd_);
}

int ParentRecorder::count(UINT msg) const {
  int n = 0;
  // For example, three recorded WM_COMMAND messages and one WM_NOTIFY give count(WM_COMMAND) == 3.
  for (const Message& m : messages_) n += m.msg == msg;
  return n;
}

LRESULT CALLBACK ParentRecorder::Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  auto* self = helper_of<ParentRecorder>(hwnd, msg, lparam);
  // Only WM_COMMAND, WM_NOTIFY and messages from WM_USER up are recorded. lParam is kept as a raw
  // value, so a WM_NOTIFY header it points to must not be read after the handler returns.
  if (self && (msg == WM_COMMAND || msg == WM_NOTIFY || msg >= WM_USER))
    self->messages_.push_back({msg, wparam, lparam});
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

namespace {
constexpr const char* kHostProp = "KrTestHostWindow";
}  // namespace

HostWindow::HostWindow(int client_width, int client_height, std::function<void(HWND)> on_size)
    : on_size_(std::move(on_size)) {
  // The class is registered once per process. If registration fails, atom stays 0 and the next
  // constructor tries again.
  static ATOM atom = 0;
  if (!atom) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "KrTestHostWindow";
    atom = RegisterClassA(&wc);
  }
  // A program's main window with a one-line menu bar, which the window under
  // test may replace by its own. It has no caption or sizing frame: Wine
  // leaves such a window to itself rather than to a window manager, and the
  // test display has none, so hiding it costs no wait.
  const DWORD style = WS_POPUP | WS_BORDER | WS_CLIPCHILDREN;
  RECT r = {0, 0, client_width, client_height};
  // TRUE accounts for the menu bar, so the window's client area comes out exactly client_width by
  // client_height for a one-line bar.
  AdjustWindowRect(&r, style, TRUE);
  HMENU bar = CreateMenu();
  AppendMenuA(bar, MF_STRING, 1, "&File");
  // The menu bar is passed as the window's menu and this as the creation parameter, which Proc
  // keeps in a window property.
  hwnd_ = CreateWindowExA(0, "KrTestHostWindow", "host", style, 10, 10, r.right - r.left,
                          r.bottom - r.top, nullptr, bar, GetModuleHandleA(nullptr), this);
}

HostWindow::~HostWindow() {
  // IsWindow guards the case where the window was destroyed first, because Proc clears hwnd_ at
  // WM_NCDESTROY.
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

int HostWindow::count(UINT msg) const {
  int n = 0;
  for (const ParentRecorder::Message& m : messages_) n += m.msg == msg;
  return n;
}

LRESULT CALLBACK HostWindow::Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lparam);
    SetPropA(hwnd, kHostProp, cs->lpCreateParams);
  }
  // Every message from WM_NCCREATE through WM_NCDESTROY is recorded. Earlier messages find no
  // property and are neither recorded nor passed to on_size_.
  auto* self = static_cast<HostWindow*>(GetPropA(hwnd, kHostProp));
  if (self) {
    self->messages_.push_back({msg, wparam, lparam});
    if (msg == WM_SIZE && self->on_size_) self->on_size_(hwnd);
    if (msg == WM_NCDESTROY) {
      // WM_NCDESTROY is the window's last message. Clearing hwnd_ keeps the destructor from
      // destroying the window a second time.
      RemovePropA(hwnd, kHostProp);
      self->hwnd_ = nullptr;
    }
  }
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

Later::Later(std::function<void()> step) : step_(std::move(step)) {
  hwnd_ = helper_window("KrTestLater", "", Proc, 0, HWND_MESSAGE, this);
}

Later::~Later() {
  if (hwnd_) DestroyWindow(hwnd_);
}

// Each Post runs step_ once, at the next pump of this thread. Two posts run it twice.
void Later::Post() { PostMessageA(hwnd_, WM_APP, 0, 0); }

LRESULT CALLBACK Later::Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  auto* self = helper_of<Later>(hwnd, msg, lparam);
  if (msg == WM_APP && self) {
    self->step_();
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

void PumpMessages() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

void PressKey(HWND window, int vk) {
  // The key messages are sent straight to the window, skipping focus, keyboard state and
  // TranslateMessage, so no WM_CHAR is produced. The pump afterwards handles what the handlers
  // posted.
  SendMessageA(window, WM_KEYDOWN, static_cast<WPARAM>(vk), 0);
  SendMessageA(window, WM_KEYUP, static_cast<WPARAM>(vk), 0);
  PumpMessages();
}

std::string TreeItemText(HWND tree, HTREEITEM item) {
  char text[MAX_PATH] = {};
  TVITEMA tv = {};
  tv.mask = TVIF_TEXT | TVIF_HANDLE;
  tv.hItem = item;
  tv.pszText = text;
  // With the ANSI message the byte count equals the character count, and longer item text is cut.
  tv.cchTextMax = sizeof text;
  SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
  return text;
}

bool WaitUntil(const std::function<bool()>& condition, DWORD bound) {
  // The unsigned subtraction stays right across a GetTickCount wraparound.
  const DWORD start = GetTickCount();
  // The condition is checked first, so one already true returns at once without pumping. With
  // bound 1000, the first check after more than 1000 ms returns false, after up to 50 ms of
  // waiting per round.
  while (!condition()) {
    if (GetTickCount() - start > bound) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    PumpMessages();
  }
  return true;
}

ChildProcess::ChildProcess(const std::string& exe, const std::string& args,
                           const std::string& folder) {
  // The program path is quoted so that spaces in it do not split the command line. args are
  // appended as given.
  std::string line = "\"" + exe + "\" " + args;
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  // CreateProcessA needs a writable command line, so line.data() is passed. An empty folder starts
  // the child in this process's current directory. No handles are inherited.
  started_ = CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            folder.empty() ? nullptr : folder.c_str(), &si, &pi_) != 0;
}

ChildProcess::~ChildProcess() {
  if (!started_) return;
  if (running()) {
    // A child still running is ended with exit code 99, and the destructor waits up to 60 s before
    // closing the handles.
    TerminateProcess(pi_.hProcess, 99);
    WaitForSingleObject(pi_.hProcess, 60000);
  }
  CloseHandle(pi_.hThread);
  CloseHandle(pi_.hProcess);
}

bool ChildProcess::running() const {
  // A zero-time wait that times out means the process has not exited.
  return started_ && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT;
}

int ChildProcess::Ended(DWORD bound) const {
  // -1 means not started, or not exited within bound. A child whose own exit code is 0xFFFFFFFF
  // also reads as -1.
  if (!started_ || !WaitUntil([&] { return !running(); }, bound)) return -1;
  DWORD code = 0;
  GetExitCodeProcess(pi_.hProcess, &code);
  return static_cast<int>(code);
}

HWND ChildProcess::WaitForWindow(const char* class_name,
                                 const std::function<bool(HWND)>& accept, DWORD bound) const {
  if (!started_) return nullptr;
  HWND found = nullptr;
  WaitUntil(
      [&] {
        found = FindProcessWindow(pi_.dwProcessId, class_name, accept);
        // The wait stops early when the child exits, and the result is then nullptr.
        return found || !running();
      },
      bound);
  if (!found) return nullptr;
  DWORD_PTR unused = 0;
  // A WM_NULL round trip returns once the window's thread handles a message, taking up to a second
  // bound. found is returned even if this times out.
  SendMessageTimeoutA(found, WM_NULL, 0, 0, SMTO_BLOCK, bound, &unused);
  return found;
}

namespace {
// The search state reaches the callback through LPARAM, and found is filled by the first match.
struct WindowSearch {
  DWORD pid;
  const char* name;
  const std::function<bool(HWND)>* accept;
  bool visible_only;
  HWND found;
};

// Enumeration callbacks take the system's calling convention (stdcall on
// x86), which a lambda cannot give.
BOOL CALLBACK AcceptProcessWindow(HWND window, LPARAM param) {
  auto* s = reinterpret_cast<WindowSearch*>(param);
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // Windows of other processes and other classes are skipped, and hidden ones too when
  // visible_only is set. Class names are cut to 63 characters.
  if (owner != s->pid || lstrcmpA(name, s->name) != 0 || (s->visible_only && !IsWindowVisible(window)))
    return TRUE;
  // An empty function accepts every window that passed the filters.
  if (*s->accept && !(*s->accept)(window)) return TRUE;
  s->found = window;
  // Returning FALSE stops the enumeration at the first match.
  return FALSE;
}
}  // namespace

HWND FindProcessWindow(DWORD pid, const char* class_name,
                       const std::function<bool(HWND)>& accept) {
  WindowSearch search{pid, class_name, &accept, true, nullptr};
  // EnumWindows visits top-level windows in z-order, so the match is the topmost one.
  EnumWindows(AcceptProcessWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND FindThreadWindow(DWORD pid, DWORD tid, const char* class_name) {
  // An empty predicate accepts any window, and hidden windows count as well.
  const std::function<bool(HWND)> any;
  WindowSearch search{pid, class_name, &any, false, nullptr};
  EnumThreadWindows(tid, AcceptProcessWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

int ToolbarButtonNeed(HWND toolbar, int command) {
  // The width needed is measured by rebuilding the button alone in a hidden probe toolbar with the
  // same font, images, styles and text, autosized, and reading its rectangle. An unknown command
  // gives -1.
  const LRESULT index = SendMessageA(toolbar, TB_COMMANDTOINDEX, static_cast<WPARAM>(command), 0);
  TBBUTTON button = {};
  if (index < 0 || !SendMessageA(toolbar, TB_GETBUTTON, static_cast<WPARAM>(index),
                                 reinterpret_cast<LPARAM>(&button)))
    return -1;
  char text[256] = {};
  // TB_GETBUTTONTEXTA takes the command id, not the index.
  SendMessageA(toolbar, TB_GETBUTTONTEXTA, static_cast<WPARAM>(command),
               reinterpret_cast<LPARAM>(text));
  const DWORD styles = static_cast<DWORD>(GetWindowLongA(toolbar, GWL_STYLE)) &
                       (TBSTYLE_LIST | TBSTYLE_FLAT);
  HWND probe = CreateWindowExA(0, TOOLBARCLASSNAMEA, "",
                               WS_CHILD | styles | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER,
                               0, 0, 0, 0, GetParent(toolbar), nullptr, nullptr, nullptr);
  if (!probe) return -1;
  SendMessageA(probe, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageA(probe, WM_SETFONT, static_cast<WPARAM>(SendMessageA(toolbar, WM_GETFONT, 0, 0)), 0);
  SendMessageA(probe, TB_SETIMAGELIST, 0, SendMessageA(toolbar, TB_GETIMAGELIST, 0, 0));
  SendMessageA(probe, TB_SETEXTENDEDSTYLE, 0, SendMessageA(toolbar, TB_GETEXTENDEDSTYLE, 0, 0));
  // A string pool passed by pointer must end in two nulls. The added '\0' together with c_str's
  // terminator supplies them.
  std::string pool = std::string(text) + '\0';
  const LRESULT string = SendMessageA(probe, TB_ADDSTRINGA, 0, reinterpret_cast<LPARAM>(pool.c_str()));
  TBBUTTON copy = {};
  copy.iBitmap = button.iBitmap;
  // Command id 1 is the id TB_GETRECT below looks up.
  copy.idCommand = 1;
  copy.fsState = TBSTATE_ENABLED;
  // The separator bit is cleared and autosize set, so the rectangle is sized by the image and
  // text.
  copy.fsStyle = static_cast<BYTE>((button.fsStyle & ~BTNS_SEP) | BTNS_AUTOSIZE);
  copy.iString = string;
  SendMessageA(probe, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&copy));
  RECT r = {};
  SendMessageA(probe, TB_GETRECT, 1, reinterpret_cast<LPARAM>(&r));
  // The borrowed image list is detached before the probe is destroyed.
  SendMessageA(probe, TB_SETIMAGELIST, 0, 0);
  DestroyWindow(probe);
  return r.right - r.left;
}

PixelProbe::PixelProbe(HWND window, Take take) {
  RECT r;
  if (!window || !GetWindowRect(window, &r)) return;
  if (take == Take::Repainted) {
    // Repainted raises the window to topmost, and it stays topmost. It then repaints the window
    // and its children at once, so the capture shows fresh drawing.
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
  PumpMessages();
  const int w = r.right - r.left, h = r.bottom - r.top;
  // A window of zero width or height leaves the probe empty.
  if (w <= 0 || h <= 0) return;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = h;  // bottom-up
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bmp && bits) {
    HGDIOBJ old = SelectObject(mem, bmp);
    // What the screen shows of a visible window (the test display has nothing
    // above it); a hidden window is asked to print itself.
    if (!IsWindowVisible(window) || !BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY))
      PrintWindow(window, mem, 0);
    GdiFlush();
    // Rows are padded to 4 bytes. For example, w=5 gives 15 bytes, rounded up to 16.
    const int stride = (w * 3 + 3) & ~3;
    // The copy is taken after GdiFlush, so all drawing has reached the bits.
    bgr_.assign(static_cast<unsigned char*>(bits), static_cast<unsigned char*>(bits) + stride * h);
    width_ = w;
    height_ = h;
    SelectObject(mem, old);
  }
  if (bmp) DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
}

COLORREF PixelProbe::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  const int stride = (width_ * 3 + 3) & ~3;
  // The bitmap is bottom-up, so the top row y=0 is the last row in the buffer. With height 10, y=0
  // reads row 9.
  const unsigned char* p = &bgr_[static_cast<size_t>(height_ - 1 - y) * stride + x * 3];
  // Each pixel is stored as blue, green, red.
  return RGB(p[2], p[1], p[0]);
}

int PixelProbe::CountOtherThan(const RECT& r, COLORREF colour) const {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const COLORREF c = at(x, y);
      // Points outside the capture give CLR_INVALID and are not counted, so only the part of r
      // inside the capture is counted.
      n += c != CLR_INVALID && c != colour;
    }
  return n;
}

int PixelProbe::CountDifferentFrom(const PixelProbe& other, const RECT& except) const {
  // Captures of different sizes give -1. Per PtInRect, except covers its left and top edges but
  // not its right and bottom edges.
  if (width_ != other.width_ || height_ != other.height_) return -1;
  int n = 0;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      n += !PtInRect(&except, {x, y}) && at(x, y) != other.at(x, y);
  return n;
}

std::string PixelProbe::SaveArtifact(const std::string& name) const {
  if (!ok()) return {};
  const char* build = std::getenv("KR_BUILD_DIR");
  std::string folder = build && *build ? std::string(build) : std::string("..");
  // The build folder comes as a Unix path; Wine reaches it through drive Z:.
  if (!folder.empty() && folder[0] == '/') folder = "Z:" + folder;
  folder += "\\artifacts";
  // The folder may already exist, so the result of CreateDirectoryA is not checked.
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string path = folder + "\\" + name + ".bmp";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return {};
  BITMAPFILEHEADER fh = {};
  BITMAPINFOHEADER ih = {};
  ih.biSize = sizeof ih;
  ih.biWidth = width_;
  ih.biHeight = height_;
  ih.biPlanes = 1;
  ih.biBitCount = 24;
  ih.biCompression = BI_RGB;
  // The size includes row padding, since bgr_ holds the padded rows.
  ih.biSizeImage = static_cast<DWORD>(bgr_.size());
  fh.bfType = 0x4D42;
  // The pixels follow the two headers directly, because a 24-bit bitmap has no palette.
  fh.bfOffBits = sizeof fh + sizeof ih;
  fh.bfSize = fh.bfOffBits + ih.biSizeImage;
  bool ok = std::fwrite(&fh, sizeof fh, 1, f) == 1 && std::fwrite(&ih, sizeof ih, 1, f) == 1 &&
            std::fwrite(bgr_.data(), 1, bgr_.size(), f) == bgr_.size();
  // A failing fclose also fails the save, since buffered data is written out there.
  ok = std::fclose(f) == 0 && ok;
  return ok ? path : std::string();
}

std::string ClipboardText() {
  std::string text;
  // "<no clipboard>" marks a clipboard that could not be opened, while "" means it held no text.
  if (!OpenClipboard(nullptr)) return "<no clipboard>";
  // CF_TEXT is also produced by the system from Unicode text on the clipboard.
  if (HANDLE h = GetClipboardData(CF_TEXT)) {
    if (const char* p = static_cast<const char*>(GlobalLock(h))) {
      text = p;
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  return text;
}

}  // namespace krtest
