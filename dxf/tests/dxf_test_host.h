// Test control of the DXF library's host record: a scope that replaces some
// members and puts the record back, with recorders for the calls the tests
// watch. The model-title format is the Japanese resource text (code page
// 932), so that files written natively equal those the DLL writes with the
// language resource library.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "dxf_host.h"

namespace dxftest {

// "型式：%s" in code page 932, as resource string 212 of krresjp.
constexpr const char* kModelTitleFormat = "\x8c\x5e\x8e\xae\x81\x46%s";

struct HostCalls {
  std::vector<std::pair<int, std::string>> messages;
  int reports = 0;
  std::vector<std::string> folders;
  struct Read {
    uint64_t view;
    int row;
    double angle;
    int mirror;
  };
  std::vector<Read> reads;
};

inline HostCalls*& CurrentCalls() {
  static HostCalls* calls = nullptr;
  return calls;
}

class HostScope {
 public:
  HostScope() : saved_(krdxf::Host()) {
    CurrentCalls() = &calls_;
    krdxf::DxfHost& h = krdxf::Host();
    h.message = [](int id, const char* arg) {
      CurrentCalls()->messages.push_back({id, arg ? arg : ""});
    };
    h.report_output = [] { ++CurrentCalls()->reports; };
    h.format_text = [](char* buf, int size, int id, const char* arg) {
      if (id == 212)
        std::snprintf(buf, static_cast<size_t>(size), kModelTitleFormat, arg);
      else if (size > 0)
        buf[0] = '\0';
    };
  }
  ~HostScope() {
    krdxf::Host() = saved_;
    CurrentCalls() = nullptr;
  }
  HostScope(const HostScope&) = delete;
  HostScope& operator=(const HostScope&) = delete;

  HostCalls& calls() { return calls_; }
  krdxf::DxfHost& host() { return krdxf::Host(); }

 private:
  krdxf::DxfHost saved_;
  HostCalls calls_;
};

}  // namespace dxftest
