// The project's independent catalog reader (core/tests/tdm_reader.py), kept
// running beside a test so that the catalog files can be checked after every
// step of a long edit sequence. It shares no code with the library. It runs
// on the build machine only: under Wine the C++ checker stands alone.
#pragma once

#include <string>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#endif

namespace edittest {

class PyCatalogReader {
 public:
  // The one reader of the test program, started on first use (before a test
  // sets a file-size limit, which the reader would otherwise inherit).
  static PyCatalogReader& get() {
    static PyCatalogReader reader;
    return reader;
  }

  bool available() const { return available_; }

  // Empty when the reader accepts both files, else its first error; empty
  // as well when the reader is not available.
  std::string check(const std::string& tdm, const std::string& tdi) {
    std::string answer = ask(tdm + "\t" + tdi);
    return answer == "ok" ? std::string() : answer;
  }

  // A digest of every field the reader decodes from both files ("digest
  // <hex>"), or its error; empty when the reader is not available.
  std::string digest(const std::string& tdm, const std::string& tdi) {
    return ask(tdm + "\t" + tdi + "\tdigest");
  }

 private:
  // One request line and its answer line.
  std::string ask(const std::string& request) {
#ifndef _WIN32
    if (!available_) return std::string();
    std::fprintf(to_, "%s\n", request.c_str());
    std::fflush(to_);
    char line[4096];
    if (!std::fgets(line, sizeof line, from_)) {
      available_ = false;
      return "the reader ended";
    }
    std::string answer(line);
    while (!answer.empty() && answer.back() == '\n') answer.pop_back();
    return answer;
#else
    (void)request;
    return std::string();
#endif
  }

#ifndef _WIN32
  PyCatalogReader() {
    signal(SIGPIPE, SIG_IGN);
    std::string script = std::string(KR_TEST_SOURCE_DIR) + "/tests/tdm_reader.py";
    int in[2], out[2];
    if (pipe(in) != 0) return;
    if (pipe(out) != 0) {
      close(in[0]);
      close(in[1]);
      return;
    }
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[0]);
      close(in[1]);
      close(out[0]);
      close(out[1]);
      execlp("python3", "python3", script.c_str(), "--serve", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
    available_ = pid_ > 0 && to_ && from_;
    // A first exchange tells whether python3 started at all.
    if (available_) {
      check("/nonexistent.tdm", "/nonexistent.tdi");
    }
  }
  ~PyCatalogReader() {
    if (to_) std::fclose(to_);
    if (from_) std::fclose(from_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
#else
  PyCatalogReader() = default;
#endif
  bool available_ = false;
};

}  // namespace edittest
