// Mode 4 ("データ抽出"): the data files of the visited catalogs, the catalog
// database and the help and parts-information folders copied into a new
// "data" folder.
#include <cstring>

#include "bxrbase/settings.h"
#include "tool_run.h"

namespace krtool {

namespace {

// Silent, folders made without asking.
constexpr int kCopyFlags = 0x204;

class CopyStep : public ModeStep {
 public:
  bool Start(RunContext& run) override {
    source_.clear();
    target_.clear();
    const std::string data = run.folder() + "data";
    if (!run.env().MakeDir(data)) {
      run.FileError(data);
      return false;
    }
    char db[1024] = {};
    bxrGetDataBasePath(db);
    source_ = WithBackslash(db);
    target_ = data + "\\";
    return true;
  }

  int Record(RunContext& run, CatInfo& record, int) override {
    char rel[1024] = {};
    if (bxrGetDatFileName(0, &record, rel, sizeof rel) <= 0) return 1;
    const std::string from = source_ + rel;
    if (!run.env().FileExists(from)) return 1;
    const std::string to = target_ + rel;
    if (!run.env().CopyPath(from, to, kCopyFlags)) throw StepError{};
    return 1;
  }

  void End(RunContext& run) override {
    if (!source_.empty() && !target_.empty()) {
      for (const char* name : {"help", "partinfo", "kestrel.tdm", "kestrel.tdi"}) {
        const std::string from = source_ + name;
        if (!run.env().FileExists(from)) continue;
        if (!run.env().CopyPath(from, target_ + name, kCopyFlags)) run.FileError(target_ + name);
      }
    }
    source_.clear();
    target_.clear();
  }

 private:
  std::string source_, target_;
};

}  // namespace

std::unique_ptr<ModeStep> MakeCopyStep() { return std::make_unique<CopyStep>(); }

}  // namespace krtool
