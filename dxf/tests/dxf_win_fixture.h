// Windows test helpers of the DXF library: an application folder of its own
// (a folder with a copy of a stand-in library whose module the application
// layer takes as its main module) into which stand-in programs are copied.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kr_test_util.h"
#include "layer_settings.h"

namespace dxftest {

// The build's stand-ins folder as Wine sees it.
inline std::string StandinsFolder() {
  const char* build = std::getenv("KR_BUILD_DIR");
  return std::string("Z:") + (build ? build : "..") + "\\standins\\";
}

class AppFolder {
 public:
  explicit AppFolder(const std::string& name) : folder_(dir_.file(name)) {
    CreateDirectoryA(folder_.c_str(), nullptr);
    module_ = folder_ + "\\krcad.dll";
    EXPECT_TRUE(CopyFileA((StandinsFolder() + "krcad.dll").c_str(), module_.c_str(), FALSE));
    library_ = LoadLibraryA(module_.c_str());
    EXPECT_NE(library_, nullptr);
    KRSetKRMainModuleFileName(module_.c_str());
  }
  ~AppFolder() {
    KRSetKRMainModuleFileName("bxrlayer.dll");
    if (library_) FreeLibrary(library_);
  }
  AppFolder(const AppFolder&) = delete;
  AppFolder& operator=(const AppFolder&) = delete;

  // Copies a stand-in program into the folder under the given name.
  void Add(const std::string& standin, const std::string& as) {
    EXPECT_TRUE(CopyFileA((StandinsFolder() + standin).c_str(), (folder_ + "\\" + as).c_str(), FALSE));
  }
  const std::string& folder() const { return folder_; }
  // A log file for the stand-ins, beside the folder.
  std::string Log() const { return dir_.file("standin.log"); }

 private:
  krtest::TempDir dir_;
  std::string folder_, module_;
  HMODULE library_ = nullptr;
};

}  // namespace dxftest
