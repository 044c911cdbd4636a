// The process-wide holders of the application windows, the module instance,
// the creation mode and the busy flag. The catalog browser sets them as it
// makes and closes its windows; the services read them to find their owners.
#pragma once

#include <windows.h>

// A process-wide holder of one window handle, null at start.
class BXR_DIALOG_PROPERTY {
 public:
  virtual ~BXR_DIALOG_PROPERTY() = default;
  HWND GetHandle() const { return handle_; }
  // Stores the handle and returns the one held before.
  HWND SetHandle(HWND handle) {
    HWND old = handle_;
    handle_ = handle;
    return old;
  }

 private:
  HWND handle_ = nullptr;
};

// A process-wide holder of one module instance, null at start.
class BXRHINSTANCE {
 public:
  virtual ~BXRHINSTANCE() = default;
  HINSTANCE GetHandle() const { return handle_; }
  HINSTANCE SetHandle(HINSTANCE handle) {
    HINSTANCE old = handle_;
    handle_ = handle;
    return old;
  }

 private:
  HINSTANCE handle_ = nullptr;
};

// A process-wide int holder, 0 at start.
class BXR_PROPERTY {
 public:
  virtual ~BXR_PROPERTY() = default;
  int GetValue() const { return value_; }
  // Stores the value and returns the one it replaced.
  int SetValue(int value) {
    const int old = value_;
    value_ = value;
    return old;
  }

 private:
  int value_ = 0;
};

namespace krbrowser {

// The holders, living as long as the layer is loaded.
BXR_DIALOG_PROPERTY& MainDialog();
BXR_DIALOG_PROPERTY& HostWindow();
BXR_DIALOG_PROPERTY& OwnerWindow();
BXR_DIALOG_PROPERTY& MenuHost();
BXR_DIALOG_PROPERTY& CommandPanel();
BXR_DIALOG_PROPERTY& CatalogDialog();
BXR_DIALOG_PROPERTY& DataList();
BXR_DIALOG_PROPERTY& DataListGrid();
BXR_DIALOG_PROPERTY& ViewContainer();
BXR_DIALOG_PROPERTY& CurrentDrawView();
BXRHINSTANCE& ModuleInstance();
BXR_PROPERTY& CreationMode();
BXR_PROPERTY& Busy();

}  // namespace krbrowser
