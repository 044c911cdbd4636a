// Mode 6 ("インストーラの作成"): the catalog database, help, parts information
// and data files laid out into media folders "disk1", "disk2", ... for an
// installer, described in "disk1\krdata.ini".
#include <cstring>

#include "bxrbase/settings.h"
#include "bxrbase/strings.h"
#include "tool_run.h"
#include "tool_texts.h"

namespace krtool {

namespace {

// Silent, no confirmation, folders made without asking.
constexpr int kMediaCopyFlags = 0x214;

// "a\b/c.dat" gives "c.dat"; a path without a separator is returned whole.
std::string FileNamePart(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Start lays out the first medium and its ini entries. Record adds partitions, maker folders and
// data files as the walk reaches them, and End writes the totals. run_ is set in Start and used by
// every helper.
class MediaStep : public ModeStep {
 public:
  bool Start(RunContext& run) override {
    run_ = &run;
    base_ = run.folder();
    root_ = WithoutBackslash(run.options().root_folder);
    media_ = 1;
    key_ = 1;
    total_ = 0;
    // The maker folder of an earlier run is not carried into this one.
    maker_folder_.clear();
    file_counter_ = 1;
    char db[1024] = {};
    bxrGetDataBasePath(db);
    db_ = WithBackslash(db);
    ini_ = base_ + "disk1\\krdata.ini";

    // disk1 must exist before the ini is written into it. The old ini is removed so that no keys
    // of an earlier run remain.
    MakeMedium();
    run.env().RemoveFile(ini_);
    Write("setting", "rootfolder", root_);
    // The database files go under the section named after the root folder, with keys 1 and 2.
    ListFile(db_ + "kestrel.tdm", "", root_, "1", 0);
    ListFile(db_ + "kestrel.tdi", "", root_, "2", 0);
    Write(Format("media%d", media_), "1", "help");
    // In media1, keys 1 and 2 are help and partinfo, so the first maker folder gets key 3.
    key_ = 2;
    ListFile(db_ + "help\\siryou.chm", "help", "help", "1", 0);
    Write(Format("media%d", media_), "2", "partinfo");
    key_ = 3;
    ListFile(db_ + "partinfo\\infolink.htm", "partinfo", "partinfo", "1", 0);
    ListFile(db_ + "partinfo\\kestrel.xml", "partinfo", "partinfo", "2", 0);
    return true;
  }

  int Record(RunContext& run, CatInfo& record, int) override {
    const RunOptions& o = run.options();
    // A listed record opens the next medium, with keys starting from 1, and copies the five base
    // files again. They are not listed or added to the size a second time.
    if (o.partition && IsPartition(o.partition_ids, record.ID)) {
      ++media_;
      key_ = 1;
      MakeMedium();
      CopyIntoMedium(db_ + "kestrel.tdm", "", 0);
      CopyIntoMedium(db_ + "kestrel.tdi", "", 0);
      CopyIntoMedium(db_ + "help\\siryou.chm", "help", 0);
      CopyIntoMedium(db_ + "partinfo\\infolink.htm", "partinfo", 0);
      CopyIntoMedium(db_ + "partinfo\\kestrel.xml", "partinfo", 0);
    }
    // A maker with a non-blank folder name becomes the next key of this medium's section and
    // restarts the file numbering. Its folder stays in effect for the records after it.
    if (record.ATTR & BXRCAT_ATTR_MAKER) {
      char sub[1024] = {};
      bxrGetSubDirName(0, &record, sub, sizeof sub);
      maker_folder_ = WithoutBackslash(sub);
      if (!bxrIsStrNullSpace(maker_folder_.c_str())) {
        Write(Format("media%d", media_), Format("%d", key_), maker_folder_);
        ++key_;
        file_counter_ = 1;
      }
    }
    // Data files of FCID 0 records are listed under the section named after the current maker
    // folder. Folder "m12" with a.dat and b.dat gives [m12] 1=a.dat, 2=b.dat.
    if (record.FCID == 0) {
      char path[256] = {};
      bxrGetDatFileName(1, &record, path, sizeof path);
      if (!bxrIsStrNullSpace(path)) {
        ListFile(path, maker_folder_, maker_folder_, Format("%d", file_counter_), record.ID);
        ++file_counter_;
      }
    }
    return 1;
  }

  void End(RunContext&) override {
    // In units of 1024 bytes, rounded down: 3,500 bytes give 3.
    Write("setting", "filesize", Format("%lld", static_cast<long long>(total_ / 1024)));
    // The number of the last medium made.
    Write("setting", "media", Format("%d", media_));
    run_ = nullptr;
  }

 private:
  // The IDs are comma-separated, and "<=" lets the last piece be read. A zero or unreadable piece
  // never matches, so "12,40" matches only 12 and 40.
  static bool IsPartition(const std::string& ids, int catid) {
    size_t at = 0;
    while (at <= ids.size()) {
      size_t comma = ids.find(',', at);
      if (comma == std::string::npos) comma = ids.size();
      const int id = bxratoi(ids.substr(at, comma - at).c_str());
      if (id != 0 && id == catid) return true;
      at = comma + 1;
    }
    return false;
  }

  // The base folder followed directly by "disk" and the medium number.
  std::string Medium() const { return Format("%sdisk%d", base_.c_str(), media_); }

  void MakeMedium() {
    run_->env().MakeDir(Medium());
    run_->env().MakeDir(Medium() + "\\" + root_);
  }

  void Write(const std::string& section, const std::string& key, const std::string& value) {
    if (!run_->env().WriteProfile(section, key, value, ini_)) run_->FileError(ini_);
  }

  void CopyIntoMedium(const std::string& source, const std::string& folder, int catid) {
    std::string target = Medium();
    if (!bxrIsStrNullSpace(root_.c_str())) target += "\\" + root_;
    if (!bxrIsStrNullSpace(folder.c_str())) {
      target += "\\" + folder;
      run_->env().MakeDir(target);
    }
    target += "\\" + FileNamePart(source);
    if (!run_->env().CopyPath(source, target, kMediaCopyFlags))
      run_->AddError(Format("%d=%s", catid,
                            Format(kCopyFailed, source.c_str(), target.c_str()).c_str()));
  }

  // The size counts (all 64 bits of it) even when the copy fails.
  void ListFile(const std::string& source, const std::string& folder, const std::string& section,
                const std::string& key, int catid) {
    // A file that cannot be stat'ed adds nothing to the size but is still copied. Its ini entry is
    // written whether or not the copy succeeds.
    int64_t size = 0, mtime = 0;
    if (run_->env().FileStat(source, &size, &mtime)) total_ += size;
    CopyIntoMedium(source, folder, catid);
    Write(section, key, FileNamePart(source));
  }

  RunContext* run_ = nullptr;
  std::string base_, root_, db_, ini_, maker_folder_;
  int media_ = 1, key_ = 1, file_counter_ = 1;
  // The sum of the bytes of listed files; End writes it in units of 1024.
  int64_t total_ = 0;
};

}  // namespace

std::unique_ptr<ModeStep> MakeMediaStep() { return std::make_unique<MediaStep>(); }

}  // namespace krtool
