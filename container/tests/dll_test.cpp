// The library as other modules see it (on Windows: bxrcode.dll): the files of
// a fixed sequence of operations are the same bytes on every platform, and the
// line reader's status reaches the caller's module.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bxrcode/bxrcode.h"
#include "container_fixture.h"
#include "sample_files.h"

namespace {

std::string build_folder() {
  const char* build = std::getenv("KR_BUILD_DIR");
  std::string folder = std::string(build ? build : ".") + "/container-files";
#ifdef _WIN32
  if (build && build[0] == '/') folder = "Z:" + folder;  // Wine maps the Unix root to Z:
#endif
  return folder;
}

TEST(Library, SampleFilesMatchTheCheckedInCopies) {
  std::string folder = build_folder();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  ASSERT_FALSE(ec) << folder;
  std::string error;
  auto files = ctest::write_sample_files(folder, &error);
  ASSERT_TRUE(error.empty()) << error;
  // KR_REGENERATE=1 writes the copies once; they are reviewed against the
  // layout and checked in.
  const bool regenerate = std::getenv("KR_REGENERATE") != nullptr;
  for (const auto& name : files) {
    SCOPED_TRACE(name);
    auto written = krtest::read_file(folder + "/" + name);
    ASSERT_FALSE(written.empty());
    std::string expected_path = krtest::data_path(KR_TEST_SOURCE_DIR "/tests/data", name);
    if (regenerate) {
      ASSERT_TRUE(ctest::put_file(expected_path, written));
    }
    auto expected = krtest::read_file(expected_path);
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);
  }
}

TEST(Library, LineTooLongReachesTheCaller) {
  krtest::TempDir dir;
  std::string src = dir.file("src.txt"), dat = dir.file("parts.dat");
  ASSERT_TRUE(ctest::put_file(src, std::string("short\r\n") + std::string(100, 'x') + "\r\nend\r\n"));
  ASSERT_EQ(WriteBxrCpmpressFile(1, src.c_str(), dat.c_str(), "BXRDATA"), 1);
  char buf[32];
  errno = 0;
  FILE* h = bxrdatafilereadline(dat.c_str(), nullptr, "BXRDATA", buf, sizeof buf);
  ASSERT_NE(h, nullptr);
  EXPECT_STREQ(buf, "short");
  h = bxrdatafilereadline(dat.c_str(), h, "BXRDATA", buf, sizeof buf);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(errno, BXR_LINE_TOO_LONG);
  // A normal end leaves errno at 0.
  char big[200];
  h = nullptr;
  do {
    errno = EINVAL;
    h = bxrdatafilereadline(dat.c_str(), h, "BXRDATA", big, sizeof big);
  } while (h);
  EXPECT_EQ(errno, 0);
  EXPECT_STREQ(big, "end");
}

}  // namespace
