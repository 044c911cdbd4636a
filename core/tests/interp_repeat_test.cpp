// Rectangles, copies and loops: corner styles and sizes, pass counts,
// placements with mirrors, clamped command ranges, loops that re-execute
// settings, and the bound on the work of one run.
#include <gtest/gtest.h>

#include <string>

#include "interp_test_util.h"

namespace interp_repeat_test {

namespace {

using interptest::Prog;

// Rectangle line: type, style, size, corners (f3 line type, f4 colour, f5
// style, f7..f10 corners, f11 size).
std::string rect(int type, const char* style, const char* size, const char* corners) {
  // Builds command 1 with line type 1 and colour 7; rect(6, "5", "0", "0,0,10,5") gives
  // "1,6,1,7,5,0,0,0,10,5,0", with 0 in the sixth field.
  return "1," + std::to_string(type) + ",1,7," + style + ",0," + corners + "," + size;
}

std::string geometry(Prog& r) {
  // The dump without the attribute part, one element per line.
  std::string out, all = r.dump();
  size_t pos = 0;
  while (pos < all.size()) {
    size_t nl = all.find('\n', pos);
    std::string line = all.substr(pos, nl - pos);
    // Keeps four characters from the 't' of " t=" and all text after the ':'; "0 t=2 row=0 c=7
    // lt=1 a=0,0 0: 3.000000 4.000000" becomes "t=2  3.000000 4.000000", two blanks since the text
    // after ':' starts with one, while a two-digit type keeps only that one.
    out += line.substr(line.find(" t=") + 1, 4) + line.substr(line.find(':') + 1) + "\n";
    pos = nl + 1;
  }
  return out;
}

// Each case is one rectangle command; the type 6 cases draw straight sides and chamfers, the type
// 7 cases quarter arcs (t=4) whose radius is the size.
TEST(InterpRect, CornerStylesAndSizes) {
  struct Case {
    const char* name;
    int type;
    const char* style;
    const char* size;
    const char* corners;
    const char* expected;
  } cases[] = {
      {"all four sides", 6, "5", "0", "0,0,10,5",
       "t=1  0.000000 0.000000 0.000000 5.000000\n"
       "t=1  0.000000 5.000000 10.000000 5.000000\n"
       "t=1  10.000000 5.000000 10.000000 0.000000\n"
       "t=1  10.000000 0.000000 0.000000 0.000000\n"},
      {"rounded all four", 7, "5", "1", "0,0,10,5",
       "t=4  1.000000 1.000000 1.000000 180.000000 270.000000\n"
       "t=4  9.000000 1.000000 1.000000 270.000000 0.000000\n"
       "t=4  1.000000 4.000000 1.000000 90.000000 180.000000\n"
       "t=4  9.000000 4.000000 1.000000 0.000000 90.000000\n"
       "t=1  0.000000 1.000000 0.000000 4.000000\n"
       "t=1  1.000000 5.000000 9.000000 5.000000\n"
       "t=1  10.000000 4.000000 10.000000 1.000000\n"
       "t=1  9.000000 0.000000 1.000000 0.000000\n"},
      {"bottom left from swapped corners", 6, "1", "0", "10,5,0,0",
       "t=1  0.000000 5.000000 0.000000 0.000000\n"
       "t=1  0.000000 0.000000 10.000000 0.000000\n"},
      {"chamfer bottom left", 6, "1", "1", "0,0,10,5",
       "t=1  0.000000 1.000000 1.000000 0.000000\n"
       "t=1  0.000000 5.000000 0.000000 1.000000\n"
       "t=1  1.000000 0.000000 10.000000 0.000000\n"},
      {"chamfers left side, top first", 6, "4", "1", "0,0,10,5",
       "t=1  1.000000 5.000000 0.000000 4.000000\n"
       "t=1  0.000000 1.000000 1.000000 0.000000\n"
       "t=1  10.000000 5.000000 1.000000 5.000000\n"
       "t=1  0.000000 4.000000 0.000000 1.000000\n"
       "t=1  1.000000 0.000000 10.000000 0.000000\n"},
      {"chamfers right side", 6, "6", "1", "0,0,10,5",
       "t=1  9.000000 5.000000 10.000000 4.000000\n"
       "t=1  10.000000 1.000000 9.000000 0.000000\n"
       "t=1  0.000000 5.000000 9.000000 5.000000\n"
       "t=1  10.000000 4.000000 10.000000 1.000000\n"
       "t=1  9.000000 0.000000 0.000000 0.000000\n"},
      {"rounded top", 7, "8", "1", "0,0,10,5",
       "t=4  1.000000 4.000000 1.000000 90.000000 180.000000\n"
       "t=4  9.000000 4.000000 1.000000 0.000000 90.000000\n"
       "t=1  0.000000 0.000000 0.000000 4.000000\n"
       "t=1  1.000000 5.000000 9.000000 5.000000\n"
       "t=1  10.000000 4.000000 10.000000 0.000000\n"},
      {"style truncated", 6, "9.9", "0", "0,0,10,5",
       "t=1  0.000000 5.000000 10.000000 5.000000\n"
       "t=1  10.000000 5.000000 10.000000 0.000000\n"},
      {"unknown style draws all", 6, "12", "0", "0,0,1,1",
       "t=1  0.000000 0.000000 0.000000 1.000000\n"
       "t=1  0.000000 1.000000 1.000000 1.000000\n"
       "t=1  1.000000 1.000000 1.000000 0.000000\n"
       "t=1  1.000000 0.000000 0.000000 0.000000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prog r({rect(c.type, c.style, c.size, c.corners)});
    r.run();
    EXPECT_EQ(geometry(r), c.expected);
    // The one command owns every element, so its record's count equals the store's.
    EXPECT_EQ(r.prg.cmds[0].eleCount, r.store.count);
  }
}

// A line from (0, 0) to (5, 0) as command 1, then a copy (command 2).
std::string copy_line(const char* mirror, const char* count, const char* dx, const char* dy,
                      const char* angle, const char* first = "1", const char* last = "1") {
  // The fields after the type are mirror, an empty field, count, 0, dx, dy, angle, and first and
  // last command; copy_line("0", "2.9", "10", "1", "0") gives "2,8,0,,2.9,0,10,1,0,1,1".
  return std::string("2,8,") + mirror + ",," + count + ",0," + dx + "," + dy + "," + angle + "," +
         first + "," + last;
}

// Counts are truncated: 2.9 makes two passes, each moved a further (10, 1), 0.5 and -1 make none,
// while a count text of 0 still makes one.
TEST(InterpCopy, PassCountsAndPlacements) {
  struct Case {
    const char* name;
    std::string copy;
    const char* expected;  // the copies after the source line
  } cases[] = {
      {"count text 0 makes one pass", copy_line("0", "0", "10", "0", "0"),
       "t=1  10.000000 0.000000 15.000000 0.000000\n"},
      {"count 2.9 makes two", copy_line("0", "2.9", "10", "1", "0"),
       "t=1  10.000000 1.000000 15.000000 1.000000\n"
       "t=1  20.000000 2.000000 25.000000 2.000000\n"},
      {"count -1 makes none", copy_line("0", "-1", "10", "0", "0"), ""},
      {"count 0.5 makes none", copy_line("0", "0.5", "10", "0", "0"), ""},
      {"mirror 1 about the displacement", copy_line("1", "1", "20", "0", "0"),
       "t=1  40.000000 0.000000 35.000000 0.000000\n"},
      {"mirror 2", copy_line("2", "1", "0", "3", "0"),
       "t=1  0.000000 6.000000 5.000000 6.000000\n"},
      {"turned each pass", copy_line("0", "2", "0", "0", "90"),
       "t=1  0.000000 0.000000 0.000000 5.000000\n"
       "t=1  0.000000 0.000000 -5.000000 0.000000\n"},
  };
  // Mirror 1 with dx 20 maps x to 40 - x, turning (0, 0)-(5, 0) into (40, 0)-(35, 0); an angle of
  // 90 turns each pass a further quarter turn about the origin.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prog r({"1,1,1,7,,0,0,0,5,0", c.copy});
    r.run();
    std::string all = geometry(r);
    // The first geometry line is the source line, so only the copies are compared.
    EXPECT_EQ(all.substr(all.find('\n') + 1), c.expected);
    // The copy's record starts at element 1, right after the source line, even when the copy makes
    // no element.
    EXPECT_EQ(r.prg.cmds[1].firstEle, 1);
  }
}

// With no displacement under mirror 1, x becomes -x: the line ends at -1, the point moves to (-2,
// 2) and the ellipse's rotation of 30 turns to 150.
TEST(InterpCopy, CopiesKeepAttributesAndTakeTheCopyRow) {
  // Two lines and an ellipse, then a copy of commands 1 to 3 under mirror 1.
  Prog r({"1,1,3,4,,0,0,0,1,0", "2,2,5,6,,0,2,2", "3,11,1,7,30,0,0,0,4,2",
          "4,8,1,,1,0,0,0,0,1,3"});
  r.store.eles = nullptr;
  r.run();
  // Three source elements and their three copies.
  ASSERT_EQ(r.store.count, 6);
  // The copies take the copy command's row 3 but keep each source's colour and line type.
  EXPECT_EQ(r.dump().substr(r.dump().find("\n3 ")),
            "\n3 t=1 row=3 c=4 lt=3 a=0,0 0: 0.000000 0.000000 -1.000000 0.000000\n"
            "4 t=2 row=3 c=6 lt=5 a=0,0 0: -2.000000 2.000000\n"
            "5 t=11 row=3 c=7 lt=1 a=0,0 0: 0.000000 0.000000 4.000000 2.000000 150.000000\n");
}

TEST(InterpCopy, RangeIsClampedToTheProgram) {
  // Last command 9 of a program of 3: clamped to command 2 (the one before
  // the last); first 0 raised to 1.
  Prog r({"1,2,1,7,,0,1,0", "2,2,1,7,,0,2,0", "3,8,0,,1,0,10,0,0,0,9"});
  // Commands 1 and 2 are points at x 1 and 2; the copy moves both by 10, giving 11 and 12.
  r.run();
  EXPECT_EQ(geometry(r),
            "t=2  1.000000 0.000000\nt=2  2.000000 0.000000\n"
            "t=2  11.000000 0.000000\nt=2  12.000000 0.000000\n");
}

// N is set to 0, then 1 before the first point; each of the three loop passes over commands 2 and
// 3 runs N=N+1 again, so the points go to 2, 3 and 4.
TEST(InterpLoop, ReExecutesSettingsEachPass) {
  Prog r({"1,0,,,,0,N=0", "2,0,,,,0,N=N+1", "3,2,1,7,,0,N,0", "4,13,0,,3,0,0,0,0,2,3"});
  r.run();
  EXPECT_EQ(geometry(r),
            "t=2  1.000000 0.000000\nt=2  2.000000 0.000000\n"
            "t=2  3.000000 0.000000\nt=2  4.000000 0.000000\n");
  // The loop's record covers the three elements its passes made, starting at element 1.
  EXPECT_EQ(r.prg.cmds[3].firstEle, 1);
  EXPECT_EQ(r.prg.cmds[3].eleCount, 3);
  // Element 3 reports the loop command, index 3, as its program row.
  EXPECT_EQ(bxrgetEledata_PrgIndex(3, &r.store), 3);
}

TEST(InterpLoop, RectangleCornerStyleFollowsTheMirror) {
  // The loop repeats command 1 once under mirror 1 with dx 20, so x becomes 40 - x: the left side
  // lands on x 40, and the looped rectangle shows bottom and right sides, the images of the bottom
  // and left.
  Prog r({rect(6, "1", "0", "0,0,10,5"), "2,13,1,,1,0,20,0,0,1,1"});
  r.run();
  // The looped rectangle: placed corners (40, 0) and (30, 5), style 3.
  EXPECT_EQ(geometry(r),
            "t=1  0.000000 5.000000 0.000000 0.000000\n"
            "t=1  0.000000 0.000000 10.000000 0.000000\n"
            "t=1  30.000000 0.000000 40.000000 0.000000\n"
            "t=1  40.000000 0.000000 40.000000 5.000000\n");
}

TEST(InterpLoop, ConditionsApplySettingsWithoutJumping) {
  // Normal run: N=0, N<2 holds, N becomes 1 and control jumps to command 4. Loop passes, each 1
  // further in x: N=1 is true, giving 2 and a point at 3; N=2 is false, giving 12 and 14; N=12
  // gives 22 and 25.
  Prog r({"1,0,,,,0,N=0", "2,10,4,4,,,N<2,N=N+1,,N=N+10,", "3,2,1,7,,0,N,0",
          "4,13,0,,3,0,1,0,0,2,3"});
  r.run();
  // The normal run jumps from command 2 past the point; the loop passes
  // execute both (true once, then false twice).
  EXPECT_EQ(geometry(r),
            "t=2  3.000000 0.000000\nt=2  14.000000 0.000000\nt=2  25.000000 0.000000\n");
}

TEST(InterpLoop, PassesOverCopiesLoopsAndItself) {
  // A point at (1, 0) and its copy at (2, 0), then a message and a loop of two passes, 5 further
  // in y each, over commands 1 to 5 of a program of four.
  Prog r({"1,2,1,7,,0,1,0", "2,8,0,,1,0,1,0,0,1,1", "3,14,0,0,,0,m", "4,13,0,,2,0,0,5,0,1,5"});
  r.run();
  // A message count of 1 shows the loop passes do not repeat the message; each pass redraws only
  // the point, not the copy or the loop itself.
  EXPECT_EQ(r.dd.current.prgMsgCount, 1);
  EXPECT_EQ(geometry(r),
            "t=2  1.000000 0.000000\nt=2  2.000000 0.000000\n"
            "t=2  1.000000 5.000000\nt=2  1.000000 10.000000\n");
}

// Counts of a billion must end within the bound instead of running to completion.
TEST(InterpBounds, HugeCountsStopAtTheBudget) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
  } cases[] = {
      {"copy of 1e9", {"1,1,1,7,,0,0,0,1,0", "2,8,0,,1e9,0,1,0,0,1,1"}},
      {"loop of 1e9", {"1,1,1,7,,0,0,0,1,0", "2,13,0,,1000000000,0,1,0,0,1,1"}},
      {"loop of settings", {"1,0,,,,0,N=N+1", "2,13,0,,1000000000,0,1,0,0,1,1"}},
      {"copy doubling", {"1,1,1,7,,0,0,0,1,0", "2,8,0,,1e9,0,1,0,0,1,1",
                         "3,8,0,,1e9,0,1,0,0,1,2"}},
  };
  // The second field caps the store at 5000 elements, the limit the check in the loop expects.
  interptest::Limits limits({20000, 5000, 4});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prog r({});
    // The lines go in directly, so the program is marked loaded by hand.
    for (const auto& l : c.lines) bxrPrgAddLine(&r.prg, l.c_str());
    r.prg.loaded = 1;
    // Reaching the bound still returns the store, not null.
    ASSERT_EQ(r.run(), &r.store);
    EXPECT_LE(r.store.count, 5000);
    // Every record is still filled in.
    int n = r.prg.count;
    EXPECT_EQ(r.prg.cmds[n - 1].firstEle + r.prg.cmds[n - 1].eleCount, r.store.count);
  }
  // The default bound caps a huge copy at its documented number of elements.
  interptest::Limits defaults(bxr::kDefaultRunLimits);
  // Under the default limits, a copy of a billion stops at exactly maxElements.
  Prog big({"1,1,1,7,,0,0,0,1,0", "2,8,0,,1e9,0,1,0,0,1,1"});
  big.run();
  EXPECT_EQ(big.store.count, bxr::kDefaultRunLimits.maxElements);
}

}  // namespace

}  // namespace interp_repeat_test
