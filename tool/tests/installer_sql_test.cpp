// The installer database SQL run against a recording database: line
// numbers, the empty line, the last line, commit once or not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "installer_sql.h"
#include "tool_texts.h"
#include "tool_text.h"

namespace {

// Records every call in log. Execute picks its result from the command's prefix: "BAD" gives
// kCannotOpen, "FAIL" gives kFailed, and anything else gives kDone. open_ok and commit_ok set the
// results of Open and Commit.
class FakeDatabase : public krtool::InstallerDatabase {
 public:
  std::vector<std::string> log;
  bool open_ok = true, commit_ok = true;
  bool Open(const std::string& path) override {
    log.push_back("open " + path);
    return open_ok;
  }
  LineResult Execute(const std::string& sql) override {
    log.push_back("run " + sql);
    // rfind with position 0 only tests whether the text starts with the prefix.
    if (sql.rfind("BAD", 0) == 0) return kCannotOpen;
    if (sql.rfind("FAIL", 0) == 0) return kFailed;
    return kDone;
  }
  bool Commit() override {
    log.push_back("commit");
    return commit_ok;
  }
  void Close() override { log.push_back("close"); }
};

using krtool::Format;

TEST(InstallerSql, LinesAreRunOneByOneAndCommittedOnce) {
  FakeDatabase db;
  const auto out = krtool::RunInstallerCommands(db, "a.msi", "UPDATE 1\r\n\r\nFAIL 3\r\nBAD 4\r\n");
  EXPECT_EQ((std::vector<std::string>{Format(krtool::kMsiLineDone, 1), krtool::kMsiEmptyLine,
                                      Format(krtool::kMsiLineFailed, 3),
                                      Format(krtool::kMsiLineCannot, 4), krtool::kMsiCommitted}),
            out);
  // The empty line never reaches Execute. Commit happens once, after the last line, and close
  // comes last.
  EXPECT_EQ((std::vector<std::string>{"open a.msi", "run UPDATE 1", "run FAIL 3", "run BAD 4",
                                      "commit", "close"}),
            db.log);
}

TEST(InstallerSql, TheLastLineAndTheFailures) {
  struct Case {
    const char* path;
    const char* text;
    bool open_ok, commit_ok;
    std::vector<std::string> out;
  } cases[] = {
      // A single command typed without Enter runs.
      {"a.msi", "UPDATE 1", true, true, {Format(krtool::kMsiLineDone, 1), krtool::kMsiCommitted}},
      {"a.msi", "", true, true, {krtool::kMsiNoCommand}},
      {"a.msi", "\r\n", true, true, {krtool::kMsiEmptyLine, krtool::kMsiNothing}},
      {" ", "UPDATE 1\r\n", true, true, {krtool::kMsiInvalidPath}},
      {"a.msi", "UPDATE 1\r\n", false, true, {krtool::kMsiOpenFailed}},
      {"a.msi", "FAIL\r\nBAD\r\n", true, true,
       {Format(krtool::kMsiLineFailed, 1), Format(krtool::kMsiLineCannot, 2), krtool::kMsiNothing}},
      {"a.msi", "UPDATE\n", true, false, {Format(krtool::kMsiLineDone, 1), krtool::kMsiCommitFailed}},
  };
  // Each case runs against a fresh database with the chosen Open and Commit results.
  for (const Case& c : cases) {
    FakeDatabase db;
    db.open_ok = c.open_ok;
    db.commit_ok = c.commit_ok;
    EXPECT_EQ(c.out, krtool::RunInstallerCommands(db, c.path, c.text)) << c.text;
    // A run that ends with kMsiNothing must have closed the database without committing. In every
    // other case, either a commit was logged or no close was.
    const bool nothing = c.out.back() == krtool::kMsiNothing;
    EXPECT_EQ(nothing, std::find(db.log.begin(), db.log.end(), "commit") == db.log.end() &&
                           std::find(db.log.begin(), db.log.end(), "close") != db.log.end())
        << c.text;
  }
  // A line of 5000 characters is cut to its first 4096 by CommandLines.
  EXPECT_EQ(4096u, krtool::CommandLines(std::string(5000, 'x')).at(0).size());
}

TEST(InstallerSql, PrefilledCommandsStopAtTheFirstBlankValue) {
  // The values are joined with CRLF up to the first blank one. " " counts as blank, so "C" is
  // dropped. An empty list gives an empty text.
  EXPECT_EQ("A\r\nB\r\n", krtool::PrefilledCommands({"A", "B", " ", "C"}));
  EXPECT_EQ("", krtool::PrefilledCommands({}));
}

}  // namespace
