// The tool's outputs run natively: a platform of plain files with a fixed
// clock (UTC) and profile files through the application layer, a catalog
// folder and an output folder per test, and helpers to read what was
// written and to ask Python's own readers about it.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kr_port.h"
#include "kr_test_util.h"
#include "recording_sheet.h"
#include "bxrlayer/settings.h"
#include "bxrbase/settings.h"
#include "tool_catalog_gen.h"
#include "tool_env.h"
#include "tool_run.h"
#include "tool_text.h"

namespace tooltest {

namespace fs = std::filesystem;

inline std::string Posix(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

class NativeEnv : public krtool::ToolEnv {
 public:
  // 2026-12-14 09:05:00 UTC.
  int64_t now = 1797239100;
  std::vector<std::string> copies;
  std::vector<std::string> statuses;
  bool fail_copies = false;
  // Called from Progress (a test's way to click Cancel during a walk).
  std::function<void()> on_progress;

  bool LocalTime(const int64_t* t, std::tm* out) override {
    const time_t v = static_cast<time_t>(t ? *t : now);
    return gmtime_r(&v, out) != nullptr;
  }
  bool MakeDir(const std::string& path) override {
    const std::string p = Posix(path);
    return ::mkdir(p.c_str(), 0777) == 0 || fs::is_directory(p);
  }
  bool RemoveFile(const std::string& path) override { return kr_remove(path.c_str()) == 0; }
  bool FileExists(const std::string& path) override { return fs::exists(Posix(path)); }
  // Sizes that FileStat reports in place of the real ones, by the end of the
  // path (a test's way to have files larger than this machine should write).
  std::vector<std::pair<std::string, int64_t>> stat_sizes;
  bool FileStat(const std::string& path, int64_t* size, int64_t* mtime) override {
    if (!kr_file_stat(path.c_str(), size, mtime) || !fs::is_regular_file(Posix(path))) return false;
    for (const auto& [end, stubbed] : stat_sizes)
      if (path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0)
        *size = stubbed;
    return true;
  }
  std::vector<std::string> ListFiles(const std::string& folder) override {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Posix(folder), ec))
      if (e.is_regular_file()) names.push_back(e.path().filename().string());
    return names;
  }
  bool CopyPath(const std::string& from, const std::string& to, int flags) override {
    copies.push_back(from + " > " + to + " " + std::to_string(flags));
    if (fail_copies) return false;
    std::error_code ec;
    const fs::path target = Posix(to);
    fs::create_directories(target.parent_path(), ec);
    fs::copy(Posix(from), target,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    return !ec;
  }
  // Profile files as the platform keeps them: "[section]" lines and
  // "key=value" lines, names without regard to case, CR LF line ends.
  std::string ReadProfile(const std::string& section, const std::string& key,
                          const std::string& file) override {
    const std::vector<std::string> lines = ProfileLines(file);
    bool in = false;
    for (const std::string& l : lines) {
      if (!l.empty() && l[0] == '[') {
        in = krtool::SameIgnoreCase(l, "[" + section + "]");
      } else if (in) {
        const size_t eq = l.find('=');
        if (eq != std::string::npos && krtool::SameIgnoreCase(l.substr(0, eq), key))
          return l.substr(eq + 1);
      }
    }
    return "";
  }
  bool WriteProfile(const std::string& section, const std::string& key, const std::string& value,
                    const std::string& file) override {
    std::vector<std::string> lines = ProfileLines(file);
    size_t at = lines.size();
    bool in = false, found_section = false;
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& l = lines[i];
      if (!l.empty() && l[0] == '[') {
        if (in) { at = i; break; }
        in = krtool::SameIgnoreCase(l, "[" + section + "]");
        found_section = found_section || in;
        if (in) at = lines.size();
      } else if (in) {
        const size_t eq = l.find('=');
        if (eq != std::string::npos && krtool::SameIgnoreCase(l.substr(0, eq), key)) {
          lines[i] = l.substr(0, eq) + "=" + value;
          return SaveProfile(file, lines);
        }
      }
    }
    if (!found_section) {
      lines.push_back("[" + section + "]");
      at = lines.size();
    }
    lines.insert(lines.begin() + static_cast<long>(at), key + "=" + value);
    return SaveProfile(file, lines);
  }
  // ASCII letters in either case and their full-width forms (code page 932)
  // compare equal.
  bool SameName(const std::string& a, const std::string& b) override {
    return Fold(a) == Fold(b);
  }
  std::string CatalogURL(const CatInfo& record) override {
    return "file:///catalog/" + std::to_string(record.ID) + ".htm";
  }
  std::string SelectedTitle() override { return selected_title; }
  std::string LastErrorText() override { return ""; }
  void Progress(const std::string& status, bool show) override {
    if (show) statuses.push_back(status);
    if (on_progress) on_progress();
  }

  std::string selected_title;

  // The spreadsheet of the parts report: what the runs recorded, whether it
  // can be started, and the member that fails.
  RecordingSheets::Record sheets;
  bool sheets_unavailable = false;
  std::string sheet_fail;
  std::vector<std::string> messages;
  std::unique_ptr<krtool::SheetApp> StartSheets() override {
    if (sheets_unavailable) return nullptr;
    return std::make_unique<RecordingSheets>(&sheets, sheet_fail);
  }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }

  static std::vector<std::string> ProfileLines(const std::string& file) {
    std::vector<std::string> lines;
    const std::string b = krtool::ReadFileBytes(file);
    size_t at = 0;
    while (at < b.size()) {
      size_t end = b.find('\n', at);
      if (end == std::string::npos) end = b.size();
      size_t stop = end;
      if (stop > at && b[stop - 1] == '\r') --stop;
      lines.push_back(b.substr(at, stop - at));
      at = end + 1;
    }
    return lines;
  }
  static bool SaveProfile(const std::string& file, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return krtest::write_file(Posix(file), text);
  }

  static std::string Fold(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(s[i]);
      if (c == 0x82 && i + 1 < s.size()) {
        const unsigned char d = static_cast<unsigned char>(s[i + 1]);
        if (d >= 0x60 && d <= 0x79) { out += char('A' + d - 0x60); ++i; continue; }
        if (d >= 0x81 && d <= 0x9a) { out += char('A' + d - 0x81); ++i; continue; }
        if (d >= 0x4f && d <= 0x58) { out += char('0' + d - 0x4f); ++i; continue; }
      }
      if (kr_is_lead_byte(s[i]) && i + 1 < s.size()) {
        out += s.substr(i, 2);
        ++i;
        continue;
      }
      out += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : char(c);
    }
    return out;
  }
};

inline std::string ReadText(const std::string& path) {
  const std::vector<unsigned char> b = krtest::read_file(Posix(path));
  return std::string(b.begin(), b.end());
}

// Runs python3 with a script of tests/scripts and its arguments; returns its
// exit code and keeps its output.
inline int RunPython(const std::string& script, const std::vector<std::string>& args,
                     std::string* output) {
  std::string cmd = "/usr/bin/python3 '" + std::string(KR_TOOL_SCRIPTS_DIR) + "/" + script + "'";
  for (const std::string& a : args) cmd += " '" + a + "'";
  cmd += " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  size_t n;
  output->clear();
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) output->append(buf, n);
  const int rc = pclose(p);
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

class ToolRun : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = dir_.file("db");
    out_ = dir_.file("out");
    fs::create_directories(db_);
    fs::create_directories(out_);
    // Local times are UTC here, as the fixed clock is.
    setenv("TZ", "UTC", 1);
  }
  void TearDown() override {
    bxrSetDataBasePath("");
    bxrSetDataBaseCatfileName("");
  }

  void Generate(const std::vector<GenNode>& nodes = StandardTree()) {
    std::string err;
    ASSERT_TRUE(GenerateCatalog(db_, nodes, &err)) << err;
  }
  void UseSamples() {
    std::string err;
    ASSERT_TRUE(CopySampleCatalog(db_, &err)) << err;
  }

  // Runs one output; returns the run's output folder (POSIX form).
  std::string Run(krtool::RunOptions o, bool* ok = nullptr) {
    krtool::RunContext run(env_, o);
    const bool done = run.Run(out_);
    if (ok) *ok = done;
    errors_ = run.errors();
    return Posix(run.folder());
  }

  krtest::TempDir dir_;
  std::string db_, out_;
  NativeEnv env_;
  std::vector<std::string> errors_;
};

}  // namespace tooltest
