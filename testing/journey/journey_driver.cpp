#include "journey_driver.h"

#include <commctrl.h>

#include <cstdlib>
#include <cstring>

namespace journey {

namespace {

constexpr char kMainClass[] = "Kestrel";
constexpr char kMarker[] = "QV_Parts_2_001_doubleRun";
constexpr char kProductKey[] = "SOFTWARE\\Brixane Co Ltd\\Kestrel";
constexpr DWORD kWait = 60000;  // ms; a bound, not a pause
constexpr size_t kTextSize = 1024;

struct ChildSearch {
  const char* class_name;
  int id;
  bool visible_only;
  HWND found;
};

BOOL CALLBACK AcceptChild(HWND window, LPARAM param) {
  auto* s = reinterpret_cast<ChildSearch*>(param);
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  if (lstrcmpiA(name, s->class_name) != 0) return TRUE;
  if (s->id != -1 && GetDlgCtrlID(window) != s->id) return TRUE;
  if (s->visible_only && !IsWindowVisible(window)) return TRUE;
  s->found = window;
  return FALSE;
}

// Opens the item's folder and returns its first child (null for a leaf).
HTREEITEM OpenFolder(HWND tree, HTREEITEM item) {
  SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
  return reinterpret_cast<HTREEITEM>(
      SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
}

HTREEITEM Search(HWND tree, HTREEITEM first, const std::string& needle, int depth) {
  for (HTREEITEM item = first; item;
       item = reinterpret_cast<HTREEITEM>(
           SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
    if (TreeText(tree, item).find(needle) != std::string::npos) return item;
    if (depth < 8) {
      if (HTREEITEM found = Search(tree, OpenFolder(tree, item), needle, depth + 1)) return found;
    }
  }
  return nullptr;
}

}  // namespace

std::string WindowsPath(const std::string& path) {
  if (path.empty() || path[0] != '/') return path;
  std::string out = "Z:" + path;
  for (char& c : out)
    if (c == '/') c = '\\';
  return out;
}

std::string EnvPath(const char* name) {
  const char* value = std::getenv(name);
  return value ? WindowsPath(value) : std::string();
}

RemoteBuffer::RemoteBuffer(HWND window, size_t size) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (process_)
    address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

RemoteBuffer::~RemoteBuffer() {
  if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
  if (process_) CloseHandle(process_);
}

bool RemoteBuffer::Write(const void* data, size_t size, size_t offset) {
  SIZE_T done = 0;
  return address_ && WriteProcessMemory(process_, at(offset), data, size, &done) && done == size;
}

bool RemoteBuffer::Read(void* data, size_t size, size_t offset) const {
  SIZE_T done = 0;
  return address_ && ReadProcessMemory(process_, at(offset), data, size, &done) && done == size;
}

HWND FindChild(HWND root, const char* class_name, int id, bool visible_only) {
  ChildSearch search{class_name, id, visible_only, nullptr};
  EnumChildWindows(root, AcceptChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string TreeText(HWND tree, HTREEITEM item) {
  RemoteBuffer remote(tree, sizeof(TVITEMA) + kTextSize);
  if (!remote.ok()) return "";
  TVITEMA tv = {};
  tv.mask = TVIF_TEXT | TVIF_HANDLE;
  tv.hItem = item;
  tv.pszText = static_cast<char*>(remote.at(sizeof tv));
  tv.cchTextMax = static_cast<int>(kTextSize);
  char text[kTextSize] = {};
  if (!remote.Write(&tv, sizeof tv) || !remote.Write(text, sizeof text, sizeof tv)) return "";
  if (!SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(remote.at()))) return "";
  remote.Read(text, sizeof text - 1, sizeof tv);
  return text;
}

HTREEITEM FindTreeItem(HWND tree, const std::string& needle) {
  auto root = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  return Search(tree, root, needle, 0);
}

bool ClickTreeItem(HWND tree, HTREEITEM item) {
  SendMessageA(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
  RemoteBuffer remote(tree, sizeof(RECT));
  RECT r = {};
  // The message takes the item in the rectangle's place and gives it back.
  std::memcpy(&r, &item, sizeof item);
  if (!remote.Write(&r, sizeof r)) return false;
  if (!SendMessageA(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(remote.at())))
    return false;
  if (!remote.Read(&r, sizeof r)) return false;
  Click(tree, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  return true;
}

std::string ListText(HWND list, int row, int column) {
  RemoteBuffer remote(list, sizeof(LVITEMA) + kTextSize);
  if (!remote.ok()) return "";
  LVITEMA lv = {};
  lv.iSubItem = column;
  lv.pszText = static_cast<char*>(remote.at(sizeof lv));
  lv.cchTextMax = static_cast<int>(kTextSize);
  char text[kTextSize] = {};
  if (!remote.Write(&lv, sizeof lv) || !remote.Write(text, sizeof text, sizeof lv)) return "";
  SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(remote.at()));
  remote.Read(text, sizeof text - 1, sizeof lv);
  return text;
}

bool SelectListRow(HWND list, int row) {
  RemoteBuffer remote(list, sizeof(LVITEMA));
  LVITEMA lv = {};
  lv.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  lv.state = LVIS_SELECTED | LVIS_FOCUSED;
  if (!remote.Write(&lv, sizeof lv)) return false;
  return SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                      reinterpret_cast<LPARAM>(remote.at())) != 0;
}

void Press(HWND button) { PostMessageA(button, BM_CLICK, 0, 0); }

bool Shot(HWND window, const char* name) {
  krtest::PixelProbe probe(window);
  return !probe.SaveArtifact(name).empty();
}

void Click(HWND window, int x, int y) {
  PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

Program::Program(const std::string& app, const std::string& args)
    : ChildProcess(app + "\\kestrelmain.exe", args, app) {}

HWND Program::MainWindow() const {
  return WaitForWindow(kMainClass, [](HWND w) { return GetPropA(w, kMarker) == w; }, kWait);
}

Settings::Settings() {
  const char* keyword = std::getenv("KR_JOURNEY_KEYWORD");
  if (keyword && *keyword) key_ = std::string(kProductKey) + "\\" + keyword;
  Forget();
}

Settings::~Settings() { Forget(); }

void Settings::Forget() const {
  if (key_.empty()) return;
  RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str());
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, key_.c_str());
}

}  // namespace journey
