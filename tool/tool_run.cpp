/*
 * Drives one output run. Run resets the run's state, makes the dated folders and takes and starts
 * the mode's ModeStep. It then walks the catalog records through WalkCallback into OnRecord, which
 * tracks the class and maker names and hands each record to the step. After the walk the step ends
 * or aborts, and the error list goes to files. g_current_run points at this context during the
 * walk and the end step, so core callbacks without context, such as NotExistReport, can reach it.
 */
#include "tool_run.h"

#include <cstring>

#include "bxrbase/strings.h"
#include "sheet_report.h"
#include "tool_texts.h"

namespace krtool {

namespace {

RunContext* g_current_run = nullptr;

int WalkCallback(void* user, CatInfo* info, int depth) {
  return static_cast<RunContext*>(user)->OnRecord(info, depth);
}

}  // namespace

// TITLE is a fixed array that may be full with no terminating zero, so strnlen keeps the read
// inside it.
std::string CatTitle(const CatInfo& record) {
  return std::string(record.TITLE, strnlen(record.TITLE, sizeof record.TITLE));
}

RunContext* CurrentRun() { return g_current_run; }

// Acts only when c is -1 and a run is current. a carries the record's address as an integer and b
// the section name, which is written as empty when null.
void NotExistReport(int64_t a, void* b, int64_t c) {
  RunContext* run = CurrentRun();
  if (!run || c != -1) return;
  const CatInfo* record = reinterpret_cast<const CatInfo*>(static_cast<intptr_t>(a));
  if (record) run->NotExistLine(*record, static_cast<const char*>(b));
}

// Indexed by the OutputMode values 0 to 6; any other mode gives an empty name.
const char* ModeFolderName(int mode) {
  static const char* const kNames[] = {"checkdata", "xls", "partsindexlistdb", "sql",
                                       "data", "makerlist", "nsis"};
  return mode >= 0 && mode <= 6 ? kNames[mode] : "";
}

std::unique_ptr<ModeStep> MakeModeStep(int mode) {
  switch (mode) {
    case kModeCheck: return MakeCheckStep();
    case kModeSheet: return MakeSheetStep();
    case kModeIndex: return MakeIndexStep();
    case kModeSql: return MakeSqlStep();
    case kModeCopy: return MakeCopyStep();
    case kModeMakers: return MakeMakersStep();
    case kModeMedia: return MakeMediaStep();
    default: return nullptr;
  }
}

void RunContext::AddError(const std::string& entry) {
  errors_.push_back(entry);
  env_.ErrorAdded(entry);
}

// The entry has the form of a record error, with 0 in place of the record ID.
void RunContext::FileError(const std::string& path) {
  std::string why = env_.LastErrorText();
  AddError(Format("%d=%s,err=%s", 0, path.c_str(), why.empty() ? kUnknownError : why.c_str()));
}

bool RunContext::OpenNotExistFile() {
  not_exist_count_ = 0;
  if (not_exist_.Create(folder_ + "not-exist-data.txt")) return true;
  FileError(folder_ + "not-exist-data.txt");
  return false;
}

void RunContext::NotExistLine(const CatInfo& record, const char* section) {
  if (!not_exist_.is_open()) return;
  not_exist_.Printf("%d:CATID=%d;TITLE=%s;VIEWNAME=%s;\n", ++not_exist_count_, record.ID,
                    CatTitle(record).c_str(), section ? section : "");
}

void RunContext::CloseNotExistFile() {
  if (!not_exist_.is_open()) return;
  if (!not_exist_.Close()) FileError(not_exist_.path());
}

// Example: access text "X", include_unpublished 1, no custom sum and mode 3 give
// chosen\YYYY_MM_DD\X_0\sql\. Each level needs its own MakeDir. A failing level leaves the earlier
// ones in place.
std::string MakeRunFolders(ToolEnv& env, const std::string& chosen, const RunOptions& options) {
  std::tm now = {};
  if (!env.LocalTime(nullptr, &now)) return "";
  std::vector<std::string> levels;
  levels.push_back(Format("%04d_%02d_%02d", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday));
  if (!options.access_text.empty())
    levels.push_back(options.access_text + (options.include_unpublished ? "_0" : "_1"));
  if (options.custom_sum) levels.push_back("CustomData");
  levels.push_back(ModeFolderName(options.mode));
  std::string path = WithoutBackslash(chosen);
  for (const std::string& level : levels) {
    path += "\\" + level;
    if (!env.MakeDir(path)) return "";
  }
  return path + "\\";
}

// A record with PID 0 sets the class name and a maker record sets the maker name; only other
// records get the status "ID=class,maker,title".
int RunContext::OnRecord(CatInfo* record, int depth) {
  const std::string title = CatTitle(*record);
  std::string status;
  if (record->PID == 0) {
    class_name_ = title;
  } else if (record->ATTR & BXRCAT_ATTR_MAKER) {
    maker_name_ = title;
  } else {
    status = Format("%d=%s,%s,%s", record->ID, class_name_.c_str(), maker_name_.c_str(),
                    title.c_str());
  }
  int result = 1;
  try {
    result = step_ ? step_->Record(*this, *record, depth) : 1;
  } catch (const StepError& e) {
    // A failing step becomes one error entry, and the walk goes on with the next record.
    std::string why = e.text.empty() ? env_.LastErrorText() : e.text;
    AddError(Format("%d=%s,err=%s", record->ID, title.c_str(),
                    why.empty() ? kUnknownError : why.c_str()));
    result = 1;
  }
  // The dialog's pending messages are dispatched here, so a click on Cancel
  // reaches the run before the next record.
  const bool sql = options_.mode == kModeSql;
  env_.Progress(status, !sql);
  if (cancel_) return 0;
  // Only the SQL mode lets a step's 0 end the walk; the other modes go on unless cancelled.
  return sql ? result : 1;
}

bool RunContext::Run(const std::string& chosen_folder) {
  // Everything a run keeps is reset here, so nothing of an earlier run in the
  // same process leaks into this one.
  errors_.clear();
  cancel_ = false;
  start_failed_ = false;
  class_name_.clear();
  maker_name_.clear();
  not_exist_count_ = 0;

  folder_ = MakeRunFolders(env_, chosen_folder, options_);
  // No error list file is written here, since there is no folder to hold it.
  if (folder_.empty()) return false;

  std::unique_ptr<ModeStep> step = MakeModeStep(options_.mode);
  if (!step || !step->Start(*this)) {
    start_failed_ = true;
    WriteErrorListFiles(folder_, errors_, options_.mode);
    return false;
  }
  step_ = step.get();
  if (options_.mode == kModeCheck || options_.mode == kModeSheet) OpenNotExistFile();

  RunContext* previous = g_current_run;
  g_current_run = this;
  const int walked = BxrSearchReadCatInfo(options_.online, options_.start_catid, nullptr,
                                          options_.include_unpublished, options_.access_right,
                                          kWalkAppCode, WalkCallback, this);
  g_current_run = previous;

  CloseNotExistFile();
  // The missing-section list was closed while this run was not current; it is made current again
  // for the end step.
  g_current_run = this;
  // A walk that failed leaves the spreadsheet report unsaved; every other
  // output finishes what it has.
  if (walked == 1 || cancel_) {
    step_->End(*this);
  } else {
    step_->Abort(*this);
  }
  g_current_run = previous;
  // Cleared because the step it points to is destroyed when Run returns.
  step_ = nullptr;
  if (!WriteErrorListFiles(folder_, errors_, options_.mode)) FileError(folder_ + "errlist.txt");
  return walked == 1 || cancel_;
}

}  // namespace krtool
