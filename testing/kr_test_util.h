// Small helpers shared by the tests.
#pragma once

#include <string>
#include <vector>

namespace krtest {

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // Path of a file inside the folder.
  std::string file(const std::string& name) const;

 private:
  std::string path_;
};

std::vector<unsigned char> read_file(const std::string& path);
bool write_file(const std::string& path, const std::vector<unsigned char>& data);
bool write_file(const std::string& path, const std::string& text);

// Path of a fixture in the calling test's data folder (KR_TEST_DATA_DIR).
std::string data_path(const char* data_dir, const std::string& name);

// Bytes as lower-case hexadecimal digits, two a byte (the fake online
// service's scripts carry replies that are not text this way).
std::string hex(const std::string& bytes);

}  // namespace krtest
