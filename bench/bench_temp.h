// Files a benchmark writes go to a folder of this run's own in the temporary
// folder, removed with everything in it when the program ends: two runs at
// once never write over each other's files, and no run leaves files behind.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace krbench {

class TempFolder {
 public:
  TempFolder() {
    namespace fs = std::filesystem;
    std::random_device random;
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      fs::path p = base / ("kr_bench_" + std::to_string(getpid()) + "_" + std::to_string(random()));
      if (fs::create_directory(p, ec)) path_ = p;
    }
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A file of that name in this run's folder.
inline std::filesystem::path TempPath(const std::string& name) {
  static TempFolder folder;
  return folder.path() / name;
}

}  // namespace krbench
