// Helpers of the reader tests: parsing a text or a file into program lines,
// and comparing program lines field by field (integers exactly, reals within
// the printed precision).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dxf_reader.h"
#include "kr_port.h"
#include "kr_test_util.h"

namespace dxftest {

// The program lines of a file; result (when given) is 1 when it was read
// whole, 0 otherwise, and read (when given) how the read ended.
inline std::vector<std::string> ParseFile(const std::string& path, int* result = nullptr,
                                          krdxf::DxfRead* read = nullptr) {
  std::vector<std::string> lines;
  FILE* f = kr_fopen(path.c_str(), "rb");
  EXPECT_NE(f, nullptr) << path;
  if (!f) return lines;
  krdxf::DxfProgram program;
  const krdxf::DxfRead r = krdxf::ParseDxf(f, &program);
  std::fclose(f);
  if (result) *result = r == krdxf::DxfRead::Read ? 1 : 0;
  if (read) *read = r;
  for (int i = 0; i < program.size(); ++i) lines.push_back(program.line(i));
  return lines;
}

inline std::vector<std::string> ParseText(const krtest::TempDir& dir, const std::string& text,
                                          int* result = nullptr, krdxf::DxfRead* read = nullptr) {
  const std::string path = dir.file("in.dxf");
  EXPECT_TRUE(krtest::write_file(path, text));
  return ParseFile(path, result, read);
}

inline std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == ',')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// Empty when the two program lines agree, else what differs.
inline std::string CompareLines(const std::string& got, const std::string& want, double tol) {
  const std::vector<std::string> g = Fields(got), w = Fields(want);
  if (g.size() != w.size()) return "field count: " + got + " vs " + want;
  for (size_t i = 0; i < g.size(); ++i) {
    if (g[i] == w[i]) continue;
    char* ge = nullptr;
    char* we = nullptr;
    const double a = std::strtod(g[i].c_str(), &ge), b = std::strtod(w[i].c_str(), &we);
    if (g[i].empty() || w[i].empty() || *ge || *we || std::fabs(a - b) > tol)
      return "field " + std::to_string(i + 1) + ": " + got + " vs " + want;
  }
  return "";
}

}  // namespace dxftest
