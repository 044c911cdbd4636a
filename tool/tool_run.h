// The parts-list output run: the dated folder levels, the walk over the
// catalog records, the status text, the error list and its files, the list
// of missing drawing sections, and the mode that turns records into output.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bxrbase/catalog_records.h"
#include "tool_env.h"
#include "tool_text.h"

namespace krtool {

// Output modes in the order of the dialog's radio buttons.
enum OutputMode : int {
  kModeCheck = 0,
  kModeSheet = 1,
  kModeIndex = 2,
  kModeSql = 3,
  kModeCopy = 4,
  kModeMakers = 5,
  kModeMedia = 6,
};

// The application code of the walk: no 3D bit, so no record is held back
// for its 3D kind.
constexpr int kWalkAppCode = 0x21000025;

// The choices of a run, as the dialog holds them.
struct RunOptions {
  int mode = kModeCheck;
  int data_out_mode = 0;          // 1: from the catalog selected in the browser
  int include_unpublished = 1;    // the check box "全部品..."
  int check_garbage = 0;
  int custom_sum = 0;
  int out_for_unit = 0;
  int for_matching = 0;
  int partition = 1;
  std::string root_folder;        // installer media root folder
  std::string partition_ids;      // comma-separated catalog IDs
  int access_right = 0;           // bit of the chosen access-right entry
  std::string access_text;        // its text ("" when none is chosen)
  int start_catid = 0;
  int online = 0;
};

// The title of a catalog record as a text.
std::string CatTitle(const CatInfo& record);

// The folder name of a mode.
const char* ModeFolderName(int mode);

class RunContext;

// One output mode: a start step before the walk, a step per record and an
// end step after it (also after a failed or cancelled walk).
class ModeStep {
 public:
  virtual ~ModeStep() = default;
  // False when the run cannot go on (nothing further is written but the
  // error list files).
  virtual bool Start(RunContext& run) = 0;
  // 1 to go on; the SQL mode ends the walk with 0 when its scripts are not
  // open. A failure is thrown as StepError.
  virtual int Record(RunContext& run, CatInfo& record, int depth) = 0;
  virtual void End(RunContext& run) = 0;
  // After a failed walk: by default the same as End.
  virtual void Abort(RunContext& run) { End(run); }
};

// A failure inside a record step; the text becomes the "err=" part of the
// error-list entry (the system's last error text when empty).
struct StepError {
  std::string text;
};

std::unique_ptr<ModeStep> MakeCheckStep();
std::unique_ptr<ModeStep> MakeIndexStep();
std::unique_ptr<ModeStep> MakeSqlStep();
std::unique_ptr<ModeStep> MakeCopyStep();
std::unique_ptr<ModeStep> MakeMakersStep();
std::unique_ptr<ModeStep> MakeMediaStep();
// The mode's step.
std::unique_ptr<ModeStep> MakeModeStep(int mode);

class RunContext {
 public:
  RunContext(ToolEnv& env, const RunOptions& options) : env_(env), options_(options) {}

  ToolEnv& env() { return env_; }
  const RunOptions& options() const { return options_; }
  // The run's output folder with a trailing backslash.
  const std::string& folder() const { return folder_; }
  void set_folder(const std::string& f) { folder_ = f; }

  void AddError(const std::string& entry);
  // The entry for a file that could not be created or written.
  void FileError(const std::string& path);
  const std::vector<std::string>& errors() const { return errors_; }

  void Cancel() { cancel_ = true; }
  bool cancelled() const { return cancel_; }

  // The missing-section list of modes 0 and 1.
  bool OpenNotExistFile();
  void NotExistLine(const CatInfo& record, const char* section);
  void CloseNotExistFile();

  // The walk's record callback (public for the core's plain callback).
  int OnRecord(CatInfo* record, int depth);

  // Runs the whole output into the chosen folder; false when the run ended
  // early (folder levels, the mode's start step, a failed walk).
  bool Run(const std::string& chosen_folder);

  // The mode's start step failed (the run ended with the error list files).
  bool start_failed() const { return start_failed_; }

  const std::string& class_name() const { return class_name_; }
  const std::string& maker_name() const { return maker_name_; }

 private:
  ToolEnv& env_;
  RunOptions options_;
  std::string folder_;
  std::vector<std::string> errors_;
  bool cancel_ = false;
  bool start_failed_ = false;
  std::string class_name_, maker_name_;
  TextFile not_exist_;
  int not_exist_count_ = 0;
  ModeStep* step_ = nullptr;
};

// The folder levels of a run below the chosen folder, each made by one
// directory creation: date, access right, "CustomData", mode. Returns the
// last level with a trailing backslash, "" when a level could not be made.
std::string MakeRunFolders(ToolEnv& env, const std::string& chosen, const RunOptions& options);

// The run whose walk is in progress (the core's size and count callbacks
// carry no context of their own).
RunContext* CurrentRun();

// The core's not-existing callback of the parts counts (modes 0 and 1): one
// line of the run's missing-section list per section a parts row names.
void NotExistReport(int64_t a, void* b, int64_t c);

}  // namespace krtool
