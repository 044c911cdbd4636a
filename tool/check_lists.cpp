// Mode 0 ("データチェック"): faulty program lines, folders that carry a data
// file and computed variables with input data go to the error list; the
// parts per view of every record, rolled up the tree, go to "datalist.txt";
// sections that no parts row uses go to "Garbage-list.txt".
#include "check_lists.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bxrcode/bxrcode.h"
#include "bxrbase/data_records.h"
#include "bxrbase/enum_records.h"
#include "bxrbase/list_records.h"
#include "bxrbase/strings.h"
#include "bxrbase/current.h"
#include "bxrbase/vars.h"
#include "tool_run.h"
#include "tool_texts.h"

namespace krtool {

namespace {
// This section is left out of the program line and unused-section checks, and it is the one
// section named when the parts data is read.
constexpr char kDataSection[] = "BXRDATA";
}  // namespace

// Builds a sum of flags from the lowercased line. It adds 1 if "null" appears anywhere, 2 for a
// line type outside 0..6 and 4 for a colour outside 0..16. The last two count only for drawn types
// 1–7, 11 and 12. Field 0 is ignored and missing fields read as 0. For example, "x,3,9,2" has type
// 3 and line type 9, so it returns 2.
int ProgramLineCode(const std::string& line) {
  const std::string lower = LowerMultibyte(line);
  int code = lower.find("null") != std::string::npos ? 1 : 0;
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t comma = lower.find(',', start);
    fields.push_back(lower.substr(start, comma == std::string::npos ? std::string::npos
                                                                    : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  auto field = [&](size_t i) { return i < fields.size() ? bxratoi(fields[i].c_str()) : 0; };
  const int type = field(1), line_type = field(2), colour = field(3);
  const bool drawn = (type >= 1 && type <= 7) || type == 11 || type == 12;
  if (drawn && (line_type < 0 || line_type > 6)) code += 2;
  if (drawn && (colour < 0 || colour > 16)) code += 4;
  return code;
}

namespace {

// One row of datalist.txt. parent is the table index of the enclosing folder, and the root at
// index 0 keeps -1.
struct Entry {
  int parent = -1;
  BxrPartsCountInfo count = {};
  int parts = 0;
  CatInfo record = {};
};

// The section names of a data file, in directory order.
std::vector<std::string> SectionNames(const std::string& path) {
  // The first call gives the first name and the next position. Further names are read while the
  // position stays non-negative, and empty names are skipped.
  std::vector<std::string> names;
  char name[64] = {};
  int next = -1;
  bxrsectioniter* it = bxrgetfirstsectionname(path.c_str(), name, &next);
  if (it && name[0]) names.push_back(name);
  while (it && next >= 0) {
    std::memset(name, 0, sizeof name);
    next = bxrgetnextsectionname(it, name, next);
    if (name[0]) names.push_back(name);
  }
  bxrclosecompressfile(it);
  return names;
}

// The code of the first faulty line of a section, 0 when there is none.
int SectionLineCode(const std::string& path, const std::string& section) {
  // The handle returned by each read is passed to the next. Lines count only after one that holds
  // "[SECTION]" and stop at "[SECTION_END]", both matched without regard to case. Empty lines are
  // skipped. The loop also ends once the reader returns no handle, after that last line has been
  // checked.
  std::vector<char> line(16384);
  const std::string start = "[" + section + "]";
  const std::string end = "[" + section + "_END]";
  const std::string start_upper = UpperMultibyte(start), end_upper = UpperMultibyte(end);
  bool checking = false;
  void* h = nullptr;
  int code = 0;
  for (;;) {
    line[0] = 0;
    h = bxrgetlinefromfile(path.c_str(), section.c_str(), reinterpret_cast<void*>(1), line.data(),
                           static_cast<int>(line.size()), h);
    const std::string text = line.data();
    const std::string upper = UpperMultibyte(text);
    if (!checking) {
      if (upper.find(start_upper) != std::string::npos) checking = true;
    } else if (upper.find(end_upper) != std::string::npos) {
      break;
    } else if (!text.empty()) {
      code = ProgramLineCode(text);
      if (code) break;
    }
    if (!h) break;
  }
  // A handle is still open only when the loop broke early on a faulty line or the end marker.
  if (h) bxrdatafileclose(static_cast<FILE*>(h));
  return code;
}

// The variables that have a calculation and also input data, as
// "<index>name," pieces.
std::string ComputedWithInput(const std::string& path, int catid) {
  // A variable is listed when it has a non-empty calculation and also has one of: question text,
  // question data, or, in any row, an original value or custom question data. An example result is
  // "<2>W,<5>H,".
  bxrcurrentdb db;
  bxrcurrentdbini(static_cast<uint64_t>(catid) + 1, &db);
  std::string list;
  // The parts data section is named: the core reads nothing without a name.
  if (bxrgetdatafromfile(&db, path.c_str(), kDataSection, catid) && db.data.loaded) {
    bxrdata& d = db.data;
    for (int k = 0; k < d.varCount; ++k) {
      const char* calc = bxrGetVarCalcFunc(&db, k);
      if (!calc || !calc[0]) continue;
      const VarData& v = d.vars[k];
      bool input = (v.question.rawText && v.question.rawText[0]) ||
                   bxrGetQuestionDataCount(&db, k) >= 1;
      for (int r = 0; !input && r < d.rowCount; ++r) {
        const char* value = bxrGetOriginalDataValue(&d, k, r);
        if ((value && value[0]) || bxrGetCustomQuestionDataCount(&db, k, r) >= 1) input = true;
      }
      if (input) {
        const char* name = bxrGetVarName(&db, k);
        list += Format("<%d>%s,", k, name ? name : "");
      }
    }
  }
  bxrcurrentdbfree(&db);
  return list;
}

// Each element is released with free, then the list itself and its node are freed. Setting the
// pointer to null makes a second call do nothing.
void FreeSections(bxrlist*& list) {
  if (!list) return;
  for (bxrlist* at = bxrlist_MoveFirst(list); at && list->cursor; at = bxrlist_MoveNext(list))
    std::free(bxrlist_getListElement(list));
  bxrlist_free(list);
  delete list;
  list = nullptr;
}

// Start resets the state, Record takes each catalog record with its depth, and End writes
// datalist.txt. depth_[d] holds the table index of the last folder seen at depth d, and index 0 is
// the root titled with the access text.
class CheckStep : public ModeStep {
 public:
  bool Start(RunContext& run) override {
    table_.clear();
    Entry root;
    root.record.ID = 0;
    bxr_strncpy(root.record.TITLE, run.options().access_text.c_str(), sizeof root.record.TITLE);
    table_.push_back(root);
    // Every counter and the depth table are reset, so a second run starts from zero.
    for (int& d : depth_) d = 0;
    data_ = unpublished_ = exist_ = unpublished_exist_ = 0;
    unpublished_size_ = 0;
    garbage_count_ = 0;
    // A failed create is reported but the run goes on. Record then skips the unused-section check
    // because the file is not open.
    if (run.options().check_garbage &&
        !garbage_.Create(run.folder() + "Garbage-list.txt")) {
      run.FileError(run.folder() + "Garbage-list.txt");
    }
    return true;
  }

  int Record(RunContext& run, CatInfo& record, int depth) override {
    const RunOptions& o = run.options();
    const std::string title = CatTitle(record);
    // depth indexes depth_ here and depth - 1 indexes it below, so values outside the table are
    // refused.
    if (depth < 0 || depth >= kCheckDepths) {
      throw StepError{Format("depth %d", depth)};
    }
    const bool folder =
        bxrCatInfo_ChildIsExistByCatID(record.ID, o.include_unpublished, o.access_right) != 0;
    char pathbuf[1024] = {};
    bxrGetDatFileName(1, &record, pathbuf, sizeof pathbuf);
    const std::string path = pathbuf;

    // Program lines of every section but the parts data.
    std::string date;
    int64_t size = 0, mtime = 0;
    // Without file information the date stays empty. The record then gets no section list, no line
    // or computed-variable checks and no folder report.
    if (run.env().FileStat(path, &size, &mtime)) {
      std::tm tm = {};
      char buf[128] = {};
      if (run.env().LocalTime(&mtime, &tm)) std::strftime(buf, sizeof buf, kDateFormat, &tm);
      date = buf;
    }
    const std::vector<std::string> sections = date.empty() ? std::vector<std::string>()
                                                           : SectionNames(path);
    for (const std::string& s : sections) {
      if (s == kDataSection) continue;
      const int code = SectionLineCode(path, s);
      if (code)
        run.AddError(Format("%d=%s,%s,%d,%s,%s", record.ID, title.c_str(), s.c_str(), code,
                            date.c_str(), path.c_str()));
    }
    // A folder that has a data file of its own is reported with code 1.
    if (folder && !date.empty())
      run.AddError(Format("IsExistChild %d=%s,%d,%s,%s", record.ID, title.c_str(), 1,
                          date.c_str(), path.c_str()));
    if (!date.empty()) {
      const std::string computed = ComputedWithInput(path, record.ID);
      if (!computed.empty())
        run.AddError(Format("%d=%s;%s;%s", record.ID, title.c_str(), computed.c_str(),
                            path.c_str()));
    }

    Entry e;
    e.record = record;
    e.count.combine = o.custom_sum;
    // The parent is the folder most recently recorded one level up, so a parent must come before
    // its children. Depth 0 hangs under the root.
    e.parent = depth == 0 ? 0 : depth_[depth - 1];
    const int index = static_cast<int>(table_.size());
    bxrlist* names = nullptr;
    if (folder) {
      table_.push_back(e);
      // Only folders enter depth_. Data records never become parents.
      depth_[depth] = index;
    } else {
      ++data_;
      const bool unpublished = !(record.ATTR & BXRCAT_ATTR_DISPLAY);
      if (unpublished) ++unpublished_;
      if (bxrCheckDataExist(&record)) {
        ++exist_;
        if (unpublished) {
          ++unpublished_exist_;
          unpublished_size_ += size;
        }
      }
      // The parts count fills this list with the sections that parts rows use. The pointer is
      // detached before the entry is copied into the table, so no table row refers to the list
      // freed below.
      names = new bxrlist;
      bxrlist_ini(names);
      e.count.sections = names;
      e.parts = bxrGetPartsCount(&record, path.c_str(), &e.count, NotExistReport);
      e.count.sections = nullptr;
      table_.push_back(e);
      // Adds the record's view counts and parts to each ancestor up to the root. For a record
      // under folders at indexes 1 and 2, it adds to 2, then 1, then 0.
      for (int up = e.parent; up >= 0; up = table_[static_cast<size_t>(up)].parent) {
        Entry& a = table_[static_cast<size_t>(up)];
        for (int v = 0; v < 8; ++v) a.count.viewCount[v] += e.count.viewCount[v];
        a.parts += e.parts;
        if (up == 0) break;
      }
    }

    // Sections are compared without regard to case. For a folder, names stays null, so each of its
    // sections other than the data section is listed. The numbering runs on across the whole run.
    if (o.check_garbage && garbage_.is_open()) {
      for (const std::string& s : sections) {
        if (s == kDataSection) continue;
        bool used = false;
        if (names) {
          for (bxrlist* at = bxrlist_MoveFirst(names); at && names->cursor && !used;
               at = bxrlist_MoveNext(names)) {
            const char* n = static_cast<const char*>(bxrlist_getListElement(names));
            used = n && SameIgnoreCase(n, s);
          }
        }
        if (!used)
          garbage_.Printf("%d:CATID=%d:%s=%s,%s\n", ++garbage_count_, record.ID, title.c_str(),
                          path.c_str(), s.c_str());
      }
    }
    // The list is freed for data records. For folders, names is null and the call does nothing.
    FreeSections(names);
    return 1;
  }

  // One line is written per table row, root first, with the ID in decimal and as eight hex digits.
  // The totals follow, where published counts are the total minus the unpublished ones.
  void End(RunContext& run) override {
    TextFile list;
    if (list.Create(run.folder() + "datalist.txt")) {
      list.Write(kDataListHeader);
      for (const Entry& e : table_) {
        const auto& v = e.count.viewCount;
        list.Printf("%d,%08x,%s,%d,%d,%u,%u,%u,%u,%u,%u,%u,%u,%u\n", e.record.ID,
                    static_cast<unsigned>(e.record.ID), CatTitle(e.record).c_str(),
                    static_cast<int>(e.record.CTIME), static_cast<int>(e.record.UTIME),
                    static_cast<unsigned>(v[0]), static_cast<unsigned>(v[1]),
                    static_cast<unsigned>(v[2]), static_cast<unsigned>(v[3]),
                    static_cast<unsigned>(v[4]), static_cast<unsigned>(v[5]),
                    static_cast<unsigned>(v[6]), static_cast<unsigned>(v[7]),
                    static_cast<unsigned>(e.parts));
      }
      list.Write("\n");
      list.Printf("Index=%d\n", static_cast<int>(table_.size()));
      list.Printf(kDataSumLine, data_, unpublished_, data_ - unpublished_);
      list.Printf(kExistSumLine, exist_, unpublished_exist_, exist_ - unpublished_exist_);
      list.Printf(kUnpubSizeLine, static_cast<long long>(unpublished_size_));
      if (!list.Close()) run.FileError(list.path());
    } else {
      run.FileError(run.folder() + "datalist.txt");
    }
    // The table is emptied, and the unused-section file is closed only if it was opened.
    table_.clear();
    if (garbage_.is_open() && !garbage_.Close()) run.FileError(garbage_.path());
  }

 private:
  std::vector<Entry> table_;
  int depth_[kCheckDepths] = {};
  int data_ = 0, unpublished_ = 0, exist_ = 0, unpublished_exist_ = 0;
  int64_t unpublished_size_ = 0;
  TextFile garbage_;
  int garbage_count_ = 0;
};

}  // namespace

// Each call returns a new step with empty state.
std::unique_ptr<ModeStep> MakeCheckStep() { return std::make_unique<CheckStep>(); }

}  // namespace krtool
