// krout's command line: what it asks for, with owner and mode read as
// decimal numbers and paths cut to 259 bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bxrbase/strings.h"
#include "krout_args.h"

namespace {

using Action = krcad::KroutRequest::Action;

// The `c_str` pointers point into `args`, which outlives the call, so the parser sees the strings
// as `main` would.
krcad::KroutRequest parse(const std::vector<std::string>& args) {
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return krcad::ParseKroutArguments(static_cast<int>(argv.size()), argv.data());
}

// Per the table, fewer than three arguments give `kNothing`, mode 1 inserts, and any other mode
// saves a copy. A non-numeric mode or owner is read as 0. `names_given` holds only with both
// service and topic present and neither blank.
TEST(KroutArguments, ModeOwnerAndNamesOfEachRequest) {
  const struct {
    std::vector<std::string> args;
    Action action;
    int mode;
    int64_t owner;
    bool names_given;
  } cases[] = {
      {{"krout"}, Action::kNothing, 0, 0, false},
      {{"krout", "1"}, Action::kNothing, 0, 0, false},
      {{"krout", "1", "4660", "C:\\t\\a.dxf", "AutoCAD.R24.DDE", "system"}, Action::kInsert, 1, 4660, true},
      {{"krout", "1", "-12", "", "s", "t"}, Action::kInsert, 1, -12, true},
      {{"krout", "1", "x12", "", "s", "t"}, Action::kInsert, 1, 0, true},  // non-numeric owner
      {{"krout", "1", "5"}, Action::kInsert, 1, 5, false},
      {{"krout", "1", "5", "p", "s"}, Action::kInsert, 1, 5, false},
      // Blank names would connect to any DDE server.
      {{"krout", "1", "5", "p", "s", " "}, Action::kInsert, 1, 5, false},
      {{"krout", "1", "5", "p", "", "t"}, Action::kInsert, 1, 5, false},
      {{"krout", "0", "5", "src", "target"}, Action::kSaveCopy, 0, 5, false},
      {{"krout", "2", "5"}, Action::kSaveCopy, 2, 5, false},
      {{"krout", "one", "5", "src"}, Action::kSaveCopy, 0, 5, false},  // non-numeric mode
  };
  for (const auto& c : cases) {
    const krcad::KroutRequest r = parse(c.args);
    // The count and mode text tell failing rows apart; with only the program name the mode part is
    // empty.
    const std::string what = std::to_string(c.args.size()) + " arguments, mode " +
                             (c.args.size() > 1 ? c.args[1] : "");
    EXPECT_EQ(r.action, c.action) << what;
    EXPECT_EQ(r.mode, c.mode) << what;
    EXPECT_EQ(r.owner, c.owner) << what;
    EXPECT_EQ(r.names_given, c.names_given) << what;
  }
  // In an insert request, arguments three to five become the DXF path, the DDE service and the
  // topic.
  const krcad::KroutRequest insert = parse({"krout", "1", "4660", "C:\\t\\a.dxf", "svc", "top"});
  EXPECT_EQ(insert.dxf_path, "C:\\t\\a.dxf");
  EXPECT_EQ(insert.service, "svc");
  EXPECT_EQ(insert.topic, "top");
  // In a copy request, the fourth argument is the source DXF and the fifth the suggested target.
  const krcad::KroutRequest copy = parse({"krout", "0", "1", "C:\\t\\krdxf_temp.dxf", "C:\\out\\M6.dxf"});
  EXPECT_EQ(copy.dxf_path, "C:\\t\\krdxf_temp.dxf");
  EXPECT_EQ(copy.suggested, "C:\\out\\M6.dxf");
}

TEST(KroutArguments, PathsAreCutTo259BytesNeverInsideACharacter) {
  // Code page 932 makes 0x95 a lead byte, so the cut can see where a two-byte character starts.
  bxrbase_setmbcp(932);
  const std::string long_path(300, 'p');
  // 300 bytes in and 259 out, for the insert path and the copy's suggested name alike.
  EXPECT_EQ(parse({"krout", "1", "0", long_path, "s", "t"}).dxf_path, std::string(259, 'p'));
  EXPECT_EQ(parse({"krout", "0", "0", "src", long_path}).suggested, std::string(259, 'p'));
  // "表" would take bytes 259 and 260: it is left out whole.
  const std::string wide = std::string(258, 'p') + "\x95\x5c";
  // Four arguments are enough for the copy request's source path, and the cut applies to it too.
  EXPECT_EQ(parse({"krout", "0", "0", wide}).dxf_path, std::string(258, 'p'));
}

TEST(KroutArguments, AnEmptyPathNamesTheDxfInTheLowTempFolder) {
  // The folder, "low" and the file name are joined, and a backslash is added only when the folder
  // lacks one, as the next line shows.
  EXPECT_EQ(krcad::KroutDxfPath("", "C:\\Temp\\"), "C:\\Temp\\low\\kracad_temp.dxf");
  EXPECT_EQ(krcad::KroutDxfPath("", "C:\\Temp"), "C:\\Temp\\low\\kracad_temp.dxf");
  EXPECT_EQ(krcad::KroutDxfPath("D:\\a.dxf", "C:\\Temp\\"), "D:\\a.dxf");
  // Joined, this path would take 263 bytes (244 of folder plus 19), and the result is then empty
  // rather than cut.
  EXPECT_EQ(krcad::KroutDxfPath("", "C:\\" + std::string(240, 't') + "\\"), "");
}

}  // namespace
