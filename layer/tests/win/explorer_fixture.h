// Folders and files made on the prefix's C: drive for the explorer tree, the
// explorer file list and the favourites, and a host window that forwards the
// tree's and the list's notifications as a real host does.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <string>
#include <vector>

#include "explorer_internal.h"
#include "kr_win_harness.h"

namespace explorertest {

// "表" (table) in code page 932: its trail byte is a backslash.
constexpr const char kTable[] = "\x95\x5C";

inline bool WriteFileBytes(const std::string& path, size_t size) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  std::string bytes(size, 'x');
  DWORD written = 0;
  const BOOL ok = size == 0 || WriteFile(h, bytes.data(), static_cast<DWORD>(size), &written, nullptr);
  CloseHandle(h);
  return ok && written == size;
}

inline void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      const std::string path = folder + "\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path);
      } else {
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
      }
    } while (FindNextFileA(h, &found));
    FindClose(h);
  }
  RemoveDirectoryA(folder.c_str());
}

// C:\krexplorer<pid>\ with
//   parts\Bolt.ulk, parts\Bolt.txt, parts\表\Nut.ulk (a folder holding only a link)
//   dxf\PLATE.DXF (1025 bytes), dxf\plate.txt, dxf\small.dxf (0), dxf\big.dxf (3000),
//   dxf\sub1\inner.dxf and an empty dxf\sub2
class Folders {
 public:
  Folders() {
    root_ = "C:\\krexplorer" + std::to_string(GetCurrentProcessId());
    RemoveTree(root_);
    ok_ = CreateDirectoryA(root_.c_str(), nullptr) && Mkdir("parts") && Mkdir("parts\\" + std::string(kTable)) &&
          Mkdir("dxf") && Mkdir("dxf\\sub1") && Mkdir("dxf\\sub2") && File("parts\\Bolt.ulk", 40) &&
          File("parts\\Bolt.txt", 10) && File("parts\\" + std::string(kTable) + "\\Nut.ulk", 40) &&
          File("dxf\\PLATE.DXF", 1025) && File("dxf\\plate.txt", 5) && File("dxf\\small.dxf", 0) &&
          File("dxf\\big.dxf", 3000) && File("dxf\\sub1\\inner.dxf", 1);
  }
  ~Folders() { RemoveTree(root_); }
  Folders(const Folders&) = delete;
  Folders& operator=(const Folders&) = delete;

  bool ok() const { return ok_; }
  const std::string& root() const { return root_; }
  std::string operator()(const std::string& rel) const { return root_ + "\\" + rel; }

 private:
  bool Mkdir(const std::string& rel) { return CreateDirectoryA((*this)(rel).c_str(), nullptr) != 0; }
  bool File(const std::string& rel, size_t size) { return WriteFileBytes((*this)(rel), size); }
  std::string root_;
  bool ok_ = false;
};

// A visible top-level host that forwards WM_NOTIFY of its tree and list to
// their Notify functions, as the DXF browser window does.
class Host {
 public:
  Host(int width = 640, int height = 400) {
    CoInitialize(nullptr);
    static ATOM atom = [] {
      WNDCLASSA wc = {};
      wc.lpfnWndProc = Proc;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.lpszClassName = "KrExplorerTestHost";
      wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
      wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
      return RegisterClassA(&wc);
    }();
    (void)atom;
    hwnd_ = CreateWindowExA(0, "KrExplorerTestHost", "explorer", WS_OVERLAPPED | WS_VISIBLE, 20, 20,
                            width, height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetPropA(hwnd_, "KrExplorerTestHost", this);
  }
  ~Host() {
    ExplorerTreeViewFreeData(hwnd_);
    ExplorerListViewFreeData(hwnd_);
    RemovePropA(hwnd_, "KrExplorerTestHost");
    DestroyWindow(hwnd_);
    CoUninitialize();
  }
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  HWND hwnd() const { return hwnd_; }
  HWND tree = nullptr;
  HWND list = nullptr;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    auto* self = static_cast<Host*>(GetPropA(hwnd, "KrExplorerTestHost"));
    if (msg == WM_NOTIFY && self) {
      auto* hdr = reinterpret_cast<NMHDR*>(lparam);
      if (hdr->hwndFrom == self->tree && self->tree) {
        return ExplorerTreeViewNotify(hwnd, self->tree, self->list, wparam, hdr);
      }
      if (hdr->hwndFrom == self->list && self->list) {
        return ExplorerListViewNotify(hwnd, self->tree, self->list, nullptr, wparam, hdr);
      }
    }
    return DefWindowProcA(hwnd, msg, wparam, lparam);
  }
  HWND hwnd_ = nullptr;
};

// Tree helpers.
inline HTREEITEM Next(HWND tree, HTREEITEM item, UINT how) {
  return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
}
inline int ChildrenCount(HWND tree, HTREEITEM item) {
  TVITEMA tv = {};
  tv.mask = TVIF_CHILDREN | TVIF_HANDLE;
  tv.hItem = item;
  SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
  return tv.cChildren;
}
// Texts of the children of an item (of the top level for null).
inline std::vector<std::string> Children(HWND tree, HTREEITEM parent) {
  std::vector<std::string> texts;
  for (HTREEITEM i = parent ? Next(tree, parent, TVGN_CHILD) : Next(tree, nullptr, TVGN_ROOT); i;
       i = Next(tree, i, TVGN_NEXT)) {
    texts.push_back(krtest::TreeItemText(tree, i));
  }
  return texts;
}
inline HTREEITEM FindChild(HWND tree, HTREEITEM parent, const std::string& text) {
  for (HTREEITEM i = parent ? Next(tree, parent, TVGN_CHILD) : Next(tree, nullptr, TVGN_ROOT); i;
       i = Next(tree, i, TVGN_NEXT)) {
    if (krtest::TreeItemText(tree, i) == text) return i;
  }
  return nullptr;
}
inline std::string SelectedPath(HWND tree) {
  char path[MAX_PATH] = {};
  ExplorerTreeView_GetSelectedPath(tree, path);
  return path;
}
// Sends a tree or list notification through the host, as the control would.
inline LRESULT Notify(HWND host, HWND from, NMHDR* hdr, UINT code) {
  hdr->hwndFrom = from;
  hdr->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(from));
  hdr->code = code;
  return SendMessageA(host, WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr));
}

}  // namespace explorertest
