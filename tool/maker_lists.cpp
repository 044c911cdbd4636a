// Mode 5 ("メーカ名リスト"): the maker catalogs as a CSV of classes, makers,
// IDs, codes and page addresses, all maker IDs in "kr.mif", the maker IDs
// grouped by maker title in "krmif.ini", and a maker list file per maker ID
// of every title that occurs more than once.
#include <cstring>
#include <fstream>

#include "bxrbase/strings.h"
#include "kr_port.h"
#include "maker_codes.h"
#include "tool_run.h"
#include "tool_texts.h"

namespace krtool {

namespace {

// "" with 5 gives "5", then "5" with 9 gives "5,9".
std::string Appended(const std::string& list, int id) {
  return list.empty() ? Format("%d", id) : Format("%s,%d", list.c_str(), id);
}

class MakersStep : public ModeStep {
 public:
  bool Start(RunContext& run) override {
    folder_ = run.folder();
    ids_.clear();
    // The class of an earlier run is not carried into this one.
    class_id_ = 0;
    class_title_.clear();
    codes_.clear();
    have_codes_ = false;
    // Without the CSV, Record skips its lines but still builds the ID lists.
    if (makerlist_.Create(folder_ + "makerlist.csv")) {
      makerlist_.Write(kMakerListHeader);
    } else {
      run.FileError(folder_ + "makerlist.csv");
    }
    const std::string code_file = folder_ + "makercodelist.csv";
    // Without the code file, every code is 0.
    if (run.env().FileExists(code_file)) {
      codes_ = ParseMakerCodeList(ReadFileBytes(code_file));
      have_codes_ = true;
    }
    if (!mif_.Create(folder_ + "kr.mif")) run.FileError(folder_ + "kr.mif");
    ini_ = folder_ + "krmif.ini";
    // Record appends to values already in the ini, so a file left from an earlier run would be
    // merged in.
    run.env().RemoveFile(ini_);
    return true;
  }

  int Record(RunContext& run, CatInfo& record, int) override {
    const std::string title = CatTitle(record);
    // A PID 0 record becomes the class of the makers that follow it in the walk.
    if (record.PID == 0) {
      class_id_ = record.ID;
      class_title_ = title;
    }
    if (!(record.ATTR & BXRCAT_ATTR_MAKER)) return 1;
    int code = 0;
    if (have_codes_) {
      // No break, so the last matching entry's code wins.
      for (const MakerCode& m : codes_)
        if (run.env().SameName(m.name, title)) code = m.code;
    }
    if (makerlist_.is_open()) {
      const std::string url = run.env().CatalogURL(record);
      makerlist_.Printf("%s,%s,%d,%d,%s\n", CsvField(class_title_).c_str(),
                        CsvField(title).c_str(), record.ID, code, CsvField(url).c_str());
    }
    ids_ = Appended(ids_, record.ID);
    // E.g. a title seen as makers 12 and 40 ends with SETTING "12,40" and CLASSID listing their
    // two class IDs in the same order. A class ID is repeated when both makers lie in one class.
    const std::string setting = run.env().ReadProfile("SETTING", title, ini_);
    const std::string classes = run.env().ReadProfile("CLASSID", title, ini_);
    if (!run.env().WriteProfile("SETTING", title, Appended(setting, record.ID), ini_) ||
        !run.env().WriteProfile("CLASSID", title, Appended(classes, class_id_), ini_))
      run.FileError(ini_);
    return 1;
  }

  void End(RunContext& run) override {
    if (makerlist_.is_open() && !makerlist_.Close()) run.FileError(makerlist_.path());
    if (mif_.is_open()) {
      // Every maker ID of the run, in walk order.
      mif_.Printf("MAKERIDLIST=%s\r\n", ids_.c_str());
      if (!mif_.Close()) run.FileError(mif_.path());
    }
    // Runs after the ini is complete, since it reads the whole file back.
    WriteMakerFiles(run);
    folder_.clear();
  }

 private:
  // Titles with one ID were dropped by ReadMakerSettings. Each remaining title writes the same
  // content to one file per ID: "ACME=12,40" gives 12.mif and 40.mif, both listing 12,40.
  void WriteMakerFiles(RunContext& run) {
    for (const MakerSetting& m : ReadMakerSettings(ReadFileBytes(ini_))) {
      const std::string classes = run.env().ReadProfile("CLASSID", m.title, ini_);
      for (int id : m.ids) {
        const std::string path = Format("%s%d.mif", folder_.c_str(), id);
        TextFile f;
        if (!f.Create(path)) {
          run.FileError(path);
          continue;
        }
        f.Printf("CLASSIDLIST=%s\r\n", classes.c_str());
        f.Printf("MAKERNAME=%s\r\n", m.title.c_str());
        f.Printf("MAKERIDLIST=%s\r\n", m.list.c_str());
        if (!f.Close()) run.FileError(path);
      }
    }
  }

  std::string folder_, ids_, ini_, class_title_;
  int class_id_ = 0;
  std::vector<MakerCode> codes_;
  bool have_codes_ = false;
  TextFile makerlist_, mif_;
};

}  // namespace

std::unique_ptr<ModeStep> MakeMakersStep() { return std::make_unique<MakersStep>(); }

}  // namespace krtool
