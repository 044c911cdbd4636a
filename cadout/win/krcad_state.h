// What krcad keeps for the process (the current CAD type id and its own
// module) and the per-call binding of a function of another library of the
// application folder.
#pragma once

#include <windows.h>

namespace krcad {

// The current CAD type id of the process, 1 at start.
int CurrentId();
void SetCurrentId(int id);

// krcad's own module: the fallback module of its dialog template.
HINSTANCE Module();
void SetModule(HINSTANCE module);

// A function of a library of the application folder, loaded with the
// altered search path for one call and freed when this object goes.
class LibraryFunction {
 public:
  LibraryFunction(const char* library, const char* function);
  ~LibraryFunction();
  LibraryFunction(const LibraryFunction&) = delete;
  LibraryFunction& operator=(const LibraryFunction&) = delete;

  explicit operator bool() const { return proc_ != nullptr; }
  template <typename F>
  F as() const {
    return reinterpret_cast<F>(reinterpret_cast<void*>(proc_));
  }

 private:
  HMODULE library_ = nullptr;
  FARPROC proc_ = nullptr;
};

// The signatures of the functions called by name.
using CadFunction = int (*)(HWND owner, int cad_type_id);
using DxfWriter = int (*)(const char* path, int crlf, int title, int cad_type_id);

constexpr const char* kDxfLibrary = "bxrdxf.dll";
constexpr const char* kDxfWriter = "bxrDXFOutForHAITI";

}  // namespace krcad
