// Mode 3 ("SQL形式"): the class, maker and catalog-manager rows in one
// transaction ("catlist_win.txt") and one row per data catalog and per parts
// row ("partslist_win.txt"); the scripts are binary with LF line ends.
#include <cstring>

#include "bxrbase/data_records.h"
#include "bxrbase/strings.h"
#include "tool_run.h"

namespace krtool {

namespace {

// SqlStep writes mode 3's two SQL scripts: Start opens both files and writes "BEGIN;", Record adds
// rows for each catalog record it is given, and End writes "COMMIT;", closes both files and writes
// partsinfo.txt with the two counts.
class SqlStep : public ModeStep {
 public:
  bool Start(RunContext& run) override {
    // The counters are reset here so a step that is started again counts from zero.
    cats_ = parts_ = 0;
    open_ = false;
    // If this file cannot be created, the error is reported and open_ stays false, so Record
    // writes nothing and End finds no file to commit.
    if (!catlist_.Create(run.folder() + "catlist_win.txt", false)) {
      run.FileError(run.folder() + "catlist_win.txt");
      return true;
    }
    if (!partslist_.Create(run.folder() + "partslist_win.txt", false)) {
      run.FileError(run.folder() + "partslist_win.txt");
      // The first script is closed again, so End finds neither file open and writes no COMMIT into
      // a file without its partner.
      catlist_.Close();
      return true;
    }
    // BEGIN is written only once both files are open; End writes the matching COMMIT.
    catlist_.Write("BEGIN;\n");
    open_ = true;
    return true;
  }

  int Record(RunContext& run, CatInfo& record, int) override {
    // Returns 0 for every record when the scripts are not open, and 1 once the record has been
    // handled.
    if (!open_) return 0;
    const std::string ctime = TimeText(run, static_cast<int32_t>(record.CTIME));
    const std::string utime = TimeText(run, static_cast<int32_t>(record.UTIME));
    // A record without a parent gets ParentID 0; any other PID is looked up with
    // bxrGetCatIDByBaseID.
    const int parent = record.PID == 0 ? 0 : bxrGetCatIDByBaseID(record.PID);
    int class_id = 0, maker_id = 0;
    // For example, SDID 12345678 gives MakerID 1234 and ClassID 5678.
    SplitSubFolder(record.SDID, &maker_id, &class_id);
    const std::string maker_row =
        Format("INSERT INTO PartsMakerList(ClassID,MakerID,CatID,DataVar,Homepage,LicenseStatus) "
               "VALUES(%d,%d,%d,'','',0);\n", class_id, maker_id, record.ID);
    // A maker record writes only its maker row. A non-maker record with no parent writes a class
    // row and then the maker row. Other records write neither, but every record gets the
    // PartsManagerList row below.
    if (record.ATTR & BXRCAT_ATTR_MAKER) {
      catlist_.Write(maker_row);
    } else if (record.PID == 0) {
      catlist_.Printf("INSERT INTO PartsClassList(ClassID,CatID) VALUES(%d,%d);\n", class_id,
                      record.ID);
      catlist_.Write(maker_row);
    }
    // The title is quoted once and used both in the manager row and in the catalog's first
    // PartsList row.
    const std::string title = SqlQuote(CatTitle(record));
    catlist_.Printf("INSERT INTO PartsManagerList(CatID,ParentID,ClassID,MakerID,PartsAttr,"
                    "CreateTime,UpdateTime,PartsName) VALUES(%d,%d,%d,%d,%d,'%s','%s','%s');\n",
                    record.ID, parent, class_id, maker_id, static_cast<int>(record.ATTR),
                    ctime.c_str(), utime.c_str(), title.c_str());
    ++cats_;
    // A record with a nonzero FCID is counted in cats_ but gets no PartsList rows.
    if (record.FCID != 0) return 1;

    char path[260] = {};
    bxrGetDatFileName(1, &record, path, sizeof path);
    bxrdata data;
    bxrdata_ini(&data);
    // If the data file does not load, no PartsList rows are written for this record.
    bxrdataread(&data, path, "BXRDATA");
    if (data.loaded) {
      // The catalog itself comes first, with DataID 0 and its title. It is not counted in parts_.
      // Each data row after it is counted.
      WritePartsRow(record.ID, 0, title);
      for (int r = 0; r < data.rowCount; ++r) {
        const char* name = bxrgetPartsName(&data, r);
        // A row without a name is written with an empty name.
        WritePartsRow(record.ID, bxrGetPartsID(&data, r), SqlQuote(name ? name : ""));
        ++parts_;
      }
    }
    // The data is freed whether or not it loaded.
    bxrdata_free(&data);
    return 1;
  }

  void End(RunContext& run) override {
    // COMMIT is written only when the catalog script is open. A failed close is reported with the
    // file's path.
    if (catlist_.is_open()) {
      catlist_.Write("COMMIT;\n");
      if (!catlist_.Close()) run.FileError(catlist_.path());
    }
    if (partslist_.is_open() && !partslist_.Close()) run.FileError(partslist_.path());
    open_ = false;
    TextFile info;
    // partsinfo.txt is written even when Start could not open the scripts; its counts are then 0.
    if (info.Create(run.folder() + "partsinfo.txt")) {
      info.Printf("CATCOUNT=%d\nPARTSCOUNT=%d\r\n", cats_, parts_);
      if (!info.Close()) run.FileError(info.path());
    } else {
      run.FileError(run.folder() + "partsinfo.txt");
    }
  }

  // MakerID: the first four of the eight digits of the sub-folder number,
  // ClassID the last four.
  static void SplitSubFolder(int sdid, int* maker, int* klass) {
    // Only the low eight decimal digits are kept. For example, 123456789 becomes 23456789, which
    // gives maker 2345 and class 6789.
    const unsigned v = static_cast<unsigned>(sdid) % 100000000u;
    *maker = static_cast<int>(v / 10000);
    *klass = static_cast<int>(v % 10000);
  }

 private:
  // Gives "NOW" for a negative time or a failed local-time conversion. Otherwise the format is
  // "YYYY/MM/DD hh:mm:ss", as in "2023/11/14 22:20:20".
  std::string TimeText(RunContext& run, int32_t seconds) {
    if (seconds < 0) return "NOW";
    const int64_t t = seconds;
    std::tm tm = {};
    if (!run.env().LocalTime(&t, &tm)) return "NOW";
    char buf[256] = {};
    std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M:%S", &tm);
    return buf;
  }

  // The name must already be SQL-quoted. PartsAttr is always written as 0.
  void WritePartsRow(int catid, int data_id, const std::string& name) {
    partslist_.Printf("INSERT INTO PartsList(CatID,DataID,PartsAttr,PartsName)  "
                      "VALUES(%d,%d,%d,'%s');\n", catid, data_id, 0, name.c_str());
  }

  TextFile catlist_, partslist_;
  // True only between a Start that opened both files and the following End.
  bool open_ = false;
  // cats_ counts every manager row; parts_ counts only the rows read from data files.
  int cats_ = 0, parts_ = 0;
};

}  // namespace

std::unique_ptr<ModeStep> MakeSqlStep() { return std::make_unique<SqlStep>(); }

}  // namespace krtool
