// Disk faults a test can put the catalog files under on the build machine:
// a file-size limit of the process (writes past it fail, possibly in part)
// and a read-only file. Windows builds have neither; there the write hook of
// the library stands in for them.
#pragma once

#ifndef _WIN32
#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace edittest {

// Limits the size of every file this process writes, while it lives. A
// write past the limit fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(int64_t bytes) {
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit r = old_;
    r.rlim_cur = static_cast<rlim_t>(bytes);
    ok_ = setrlimit(RLIMIT_FSIZE, &r) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, old_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool ok() const { return ok_; }

 private:
  rlimit old_{};
  sighandler_t old_handler_ = SIG_DFL;
  bool ok_ = false;
};

// Makes a file read-only while it lives. A process running as root writes
// any file, so this thread also gives up the capability that lets it.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const std::string& path) : path_(path) {
    chmod(path_.c_str(), 0444);
    if (geteuid() == 0 && syscall(SYS_capget, &head_, caps_) == 0) {
      saved_ = caps_[0].effective;
      caps_[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
      dropped_ = syscall(SYS_capset, &head_, caps_) == 0;
    }
  }
  ~ReadOnlyFile() {
    if (dropped_) {
      caps_[0].effective = saved_;
      syscall(SYS_capset, &head_, caps_);
    }
    chmod(path_.c_str(), 0644);
  }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // Whether opening the file for update is really refused here.
  bool effective() const {
    FILE* f = std::fopen(path_.c_str(), "r+b");
    if (!f) return true;
    std::fclose(f);
    return false;
  }

 private:
  std::string path_;
  __user_cap_header_struct head_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct caps_[2]{};
  uint32_t saved_ = 0;
  bool dropped_ = false;
};

}  // namespace edittest
#endif
