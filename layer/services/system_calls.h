// System functions that the browser's start does not need, bound on their
// first call: the file dialogs (whose library brings the printing libraries
// along), the data protection of the login key and the component library of
// the desktop shortcut. Their libraries are loaded from the system folder when
// first asked for and kept, so a program that never uses them never loads
// them.
#pragma once

#include <windows.h>
#include <commdlg.h>

namespace krlayer {

// The address of `name` in the system library `library` (a name the caller
// keeps); null when either is missing.
FARPROC SystemProc(const char* library, const char* name);

// The function `name` of `library`, typed as the platform declares it:
// SystemFunction<decltype(&GetOpenFileNameA)>("comdlg32.dll", "GetOpenFileNameA").
template <typename Fn>
Fn SystemFunction(const char* library, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(SystemProc(library, name)));
}

// The platform's open (save false) or save dialog, as GetOpenFileNameA and
// GetSaveFileNameA; FALSE when the dialog library is missing.
BOOL FileNameDialog(OPENFILENAMEA* ofn, bool save);

}  // namespace krlayer
