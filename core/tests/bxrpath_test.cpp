// Path helpers with folder marks, dots and trail bytes 0x5C.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bxrstr.h"
#include "codepage_fixture.h"

namespace bxrpath_test {

// bxrAddDirMark appends '\\' only when the path, the mark and the terminator fit in size.
// "C:\\data" is 7 bytes, so size 8 is refused and size 9 accepted. A final '\\' or '/' already
// counts as a mark and gives 1 unchanged. Blank or empty paths give 0.
TEST(DirMark, AddKeepsWithinTheBuffer) {
  CodePage cp(932);
  struct Case {
    const char* path;
    int size;
    int result;
    std::string after;
  } cases[] = {
      {"C:\\data", 8, 0, "C:\\data"},
      {"C:\\data", 9, 1, "C:\\data\\"},
      {"C:/x/", 6, 1, "C:/x/"},
      {"C:\\x\\", 6, 1, "C:\\x\\"},
      {"C:\\" CP932_HYO, 16, 1, "C:\\" CP932_HYO "\\"},  // the trail byte is no mark
      {"   ", 16, 0, "   "},
      {"", 16, 0, ""},
  };
  for (const auto& c : cases) {
    char buf[32];
    std::strcpy(buf, c.path);
    EXPECT_EQ(bxrAddDirMark(buf, c.size), c.result) << c.path;
    EXPECT_EQ(std::string(buf), c.after) << c.path;
  }
  // A null path gives 0.
  EXPECT_EQ(bxrAddDirMark(nullptr, 10), 0);
}

// bxrDelDirMark drops one final '\\' or '/', and returns 1 even when there was none ("C:\\ab"). It
// keeps a drive root, and a final 0x5C that is the trail byte of CP932_HYO, and returns 0 for
// those.
TEST(DirMark, DeleteKeepsDriveRootsAndTrailBytes) {
  CodePage cp(932);
  struct Case {
    const char* path;
    int result;
    std::string after;
  } cases[] = {
      {"C:\\", 0, "C:\\"},
      {"C:\\a\\", 1, "C:\\a"},
      {"C:\\ab/", 1, "C:\\ab"},
      {"C:\\ab", 1, "C:\\ab"},
      {"C:\\" CP932_HYO, 0, "C:\\" CP932_HYO},
      {"C:\\" CP932_HYO "\\", 1, "C:\\" CP932_HYO},
  };
  for (const auto& c : cases) {
    char buf[32];
    std::strcpy(buf, c.path);
    EXPECT_EQ(bxrDelDirMark(buf), c.result) << c.path;
    EXPECT_EQ(std::string(buf), c.after) << c.path;
  }
}

TEST(InternetSlash, AddAndDelete) {
  char u[16] = "http://a";
  EXPECT_EQ(bxrAddInternetSlash(u, 9), 0);
  EXPECT_EQ(bxrAddInternetSlash(u, 10), 1);
  EXPECT_STREQ(u, "http://a/");
  EXPECT_EQ(bxrAddInternetSlash(u, 10), 1);
  EXPECT_STREQ(u, "http://a/");
  EXPECT_EQ(bxrDelInternetSlash(u), 1);
  EXPECT_STREQ(u, "http://a");
  char s[] = "ab/";
  EXPECT_EQ(bxrDelInternetSlash(s), 0);
  char b[] = "a\\b";
  EXPECT_EQ(bxrChangeDirMarkToSlash(b), 1);
  EXPECT_STREQ(b, "a/b");
  CodePage cp(932);
  char m[] = "C:\\" CP932_SO "\\x";
  // Under code page 932 the 0x5C trail byte inside CP932_SO stays as it is; only the real folder
  // marks become '/'.
  bxrChangeDirMarkToSlash(m);
  EXPECT_EQ(std::string(m), "C:/" CP932_SO "/x");
}

// Returns the offset of the last real backslash (4 in "C:\\x\\part.dat"), -1 when there is none
// and 0 for a blank path. The folder part keeps its backslash. A part that does not fit its size
// comes back empty rather than cut: "C:\\x\\" needs 6 bytes and "part.dat" needs 9.
TEST(DirName, SplitsAtTheLastRealBackslash) {
  CodePage cp(932);
  struct Case {
    const char* path;
    int dir_size, name_size;
    int result;
    std::string dir, name;
  } cases[] = {
      {"C:\\x\\part.dat", 64, 64, 4, "C:\\x\\", "part.dat"},
      {"C:\\" CP932_HYO ".dat", 64, 64, 2, "C:\\", CP932_HYO ".dat"},
      {"abc", 64, 64, -1, "", "abc"},
      {"C:\\x\\part.dat", 5, 64, 4, "", "part.dat"},  // folder does not fit
      {"C:\\x\\part.dat", 64, 8, 4, "C:\\x\\", ""},   // name does not fit
      {"  ", 64, 64, 0, "", ""},
  };
  for (const auto& c : cases) {
    char dir[64], name[64];
    // Filling with 'X' shows that every output gets a terminator, even when it is left empty.
    std::memset(dir, 'X', sizeof dir);
    std::memset(name, 'X', sizeof name);
    EXPECT_EQ(bxrgetDirName(c.path, dir, c.dir_size, name, c.name_size), c.result) << c.path;
    EXPECT_EQ(std::string(dir), c.dir) << c.path;
    EXPECT_EQ(std::string(name), c.name) << c.path;
  }
  char dir[16];
  // The name output may be null while the folder is still written.
  EXPECT_EQ(bxrgetDirName("a\\b", dir, 16, nullptr, 0), 1);
  EXPECT_STREQ(dir, "a\\");
}

// Returns a pointer into path just past base and its separator. This happens only when base is at
// the very front and ends at a folder boundary. A final mark on base is optional, and a path equal
// to base gives "".
TEST(RelativeFileName, OnlyBelowTheBaseFolder) {
  CodePage cp(932);
  struct Case {
    const char* path;
    const char* base;
    const char* rel;  // null: no relative part
  } cases[] = {
      {"C:\\db\\sub\\a.dat", "C:\\db", "sub\\a.dat"},
      {"C:\\db\\sub\\a.dat", "C:\\db\\", "sub\\a.dat"},
      {"C:\\db", "C:\\db", ""},
      {"D:\\x\\C:\\db\\a.dat", "C:\\db", nullptr},  // base inside, not in front
      {"C:\\database\\a.dat", "C:\\db", nullptr},   // not at a folder boundary
      {"C:\\other\\a.dat", "C:\\db", nullptr},
      {"C:\\" CP932_HYO "\\a", "C:\\" CP932_HYO, "a"},
      {"C:\\" CP932_HYO "x", "C:\\" CP932_HYO, nullptr},  // 0x5C ends a character
  };
  for (const auto& c : cases) {
    const char* r = bxrGetRelativeFileName(c.path, c.base);
    if (!c.rel) {
      EXPECT_EQ(r, nullptr) << c.path;
    } else {
      ASSERT_NE(r, nullptr) << c.path;
      EXPECT_STREQ(r, c.rel);
      // The result points into the caller's path, at or after its start.
      EXPECT_GE(r, c.path);
    }
  }
  EXPECT_EQ(bxrGetRelativeFileName(nullptr, "a"), nullptr);
  EXPECT_EQ(bxrGetRelativeFileName("a", nullptr), nullptr);
}

// Replaces what follows the last dot of the file name; dots in folder names are ignored. A leading
// dot in ext is optional, and an empty or null ext drops the extension. The output is cut at size:
// "abc.dat" into 6 bytes gives "abc.d".
TEST(NewExtension, ReplacesTheExtensionOfTheFileName) {
  CodePage cp(932);
  struct Case {
    const char* file;
    int size;
    const char* ext;
    std::string out;
  } cases[] = {
      {"a.dxf", 64, "dat", "a.dat"},
      {"a.dxf", 64, ".dat", "a.dat"},
      {"readme", 64, "dat", "readme.dat"},
      {"a.dxf", 64, "", "a"},
      {"a.dxf", 64, nullptr, "a"},
      {"C:\\v1.2\\part", 64, "dat", "C:\\v1.2\\part.dat"},  // dot of a folder
      {CP932_HYO ".dxf", 64, "dat", CP932_HYO ".dat"},
      {"abc.dxf", 6, "dat", "abc.d"},
  };
  for (const auto& c : cases) {
    char out[64];
    std::memset(out, 'X', sizeof out);
    EXPECT_EQ(bxrGetNewFileNameByNewExpand(c.file, out, c.size, c.ext), out) << c.file;
    EXPECT_EQ(std::string(out), c.out) << c.file;
  }
  char out[8];
  // A blank file name or a zero size gives null.
  EXPECT_EQ(bxrGetNewFileNameByNewExpand(" ", out, 8, "dat"), nullptr);
  EXPECT_EQ(bxrGetNewFileNameByNewExpand("a", out, 0, "dat"), nullptr);
}

// Returns the length of the name with no folder and no last extension. "abcdef" into 4 bytes keeps
// 3. Into 3 bytes, "a" followed by CP932_HYO keeps only "a", because the 2-byte character and the
// terminator would not fit.
TEST(BaseFileName, NameWithoutFolderAndLastExtension) {
  CodePage cp(932);
  struct Case {
    const char* path;
    int size;
    std::string out;
  } cases[] = {
      {"C:\\x\\part.a2.dat", 64, "part.a2"},
      {"part.dat", 64, "part"},             // no folder
      {"C:\\v1.2\\part", 64, "part"},       // dot in a folder name only
      {"C:/x/y.z", 64, "y"},
      {"C:\\" CP932_HYO ".dat", 64, CP932_HYO},  // 0x5C of the name is no mark
      {"C:\\x\\" CP932_SO "x.dat", 64, CP932_SO "x"},
      {"abcdef.x", 4, "abc"},
      {"a" CP932_HYO ".x", 3, "a"},  // never half a character
  };
  for (const auto& c : cases) {
    char out[64];
    std::memset(out, 'X', sizeof out);
    EXPECT_EQ(bxrGetBaseFileName(c.path, out, c.size), static_cast<int>(c.out.size())) << c.path;
    EXPECT_EQ(std::string(out), c.out) << c.path;
  }
  char out[8];
  // An empty path or a null output gives 0.
  EXPECT_EQ(bxrGetBaseFileName("", out, 8), 0);
  EXPECT_EQ(bxrGetBaseFileName("a", nullptr, 8), 0);
}

}  // namespace bxrpath_test
