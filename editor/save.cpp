// Section saves, the empty parts data section and the save exports.
#include "save.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bxrcode/bxrcode.h"
#include "bxrbase/facade.h"
#include "bxrbase/data_records.h"
#include "bxrbase/strings.h"
#include "helpers.h"
#include "kr_port.h"
#include "prg_text.h"
#include "bxrbase/program_records.h"
#include "bxrbase/context.h"
#include "rewrite.h"

namespace kredit {
namespace {

// Buffer length handed to bxrgetlinefromfile for each section line, terminator included;
// SectionLines allocates exactly this many bytes.
constexpr int kLineBuffer = 16384;
// Size of the buffers the core fills with section names and the derived .dat path; names longer
// than kNameBufferSize are still refused afterwards.
constexpr int kPathBuffer = 1024;

// Null and whitespace-only strings both count as blank, so the exports reject a missing data file
// or section name with this one test.
bool blank(const char* s) { return bxrIsStrNullSpace(s) != 0; }

// Raises the container's update ID by one; false when it cannot be written.
bool raise_update_id(const std::string& data_file) {
  // The current ID is read first so the new one is exactly one above it, e.g. 7 becomes 8; only
  // the set call's result decides success.
  const int old = bxrGetComPressFileUpdateID(data_file.c_str());
  return bxrSetComPressFileUpdateID(data_file.c_str(), old + 1) != 0;
}

// Uploads the temporary file and asks the service to store it; the store's
// answer, 0 when the upload failed (the store is then not asked).
int upload_and_store(SaveHost& h, const std::string& tmp, const std::string& data_file,
                     const std::string& section, const std::string& title, int file_id, int check) {
  // The upload name is derived from the user, the data file and the section; an empty name means
  // there is nowhere to upload, so nothing is sent.
  const std::string upload = OnlineUploadName(h.UserID(), data_file, section);
  if (upload.empty() || !h.Upload(upload, tmp)) return 0;
  return h.StoreSection(data_file, section, upload, title, file_id, check);
}

// The lines of a section through the core's line source. A line that did
// not fit the buffer or a broken section ends the reading as a failure.
class SectionLines {
 public:
  // Only the section pointer is kept, so the caller's string must outlive the reader;
  // kDataSection, a constant array, does.
  SectionLines(const std::string& path, const char* section)
      : path_(path), section_(section), buf_(kLineBuffer) {}
  // The handle stays open between next calls and is closed only here, so a reader left before its
  // end still releases it.
  ~SectionLines() {
    if (handle_) bxrdatafileclose(static_cast<FILE*>(handle_));
  }
  SectionLines(const SectionLines&) = delete;
  SectionLines& operator=(const SectionLines&) = delete;

  bool next(std::string* line) {
    if (done_) return false;
    // errno is cleared so that a null handle with errno still 0 means an ordinary end rather than
    // a read error.
    errno = 0;
    // The previous handle is passed back in, so successive calls continue through the section; the
    // first call passes null.
    handle_ = bxrgetlinefromfile(path_.c_str(), section_, nullptr, buf_.data(), kLineBuffer, handle_);
    // A null handle ends the reading; a line still in the buffer on that call is returned once,
    // and done_ stops any further call.
    if (!handle_) {
      done_ = true;
      failed_ = errno != 0;
      // The last line may come with the end.
      if (failed_ || buf_[0] == 0) return false;
    }
    line->assign(buf_.data());
    return true;
  }
  // Checked after next returns false, to tell an ordinary end from a failed read.
  bool failed() const { return failed_; }

 private:
  std::string path_;
  const char* section_;
  std::vector<char> buf_;
  // Reader state from the core, treated as a FILE* only when it is closed.
  void* handle_ = nullptr;
  bool done_ = false;
  bool failed_ = false;
};

// The rewritten parts data of a source file; false when the source is
// missing, unreadable or holds no parts data, or a line would not fit.
bool rewrite_source(const std::string& source, const RewriteArgs& args, std::string* text) {
  // A missing source returns false before any reader is opened.
  if (!kr_file_exists(source.c_str())) return false;
  SectionLines lines(source, kDataSection);
  // The callback gives RewriteDataText one section line per call, and the rewrite stops when next
  // returns false.
  const bool ok = RewriteDataText([&](std::string* line) { return lines.next(line); }, args, text);
  // All three must hold: the rewrite succeeded, the line source ended without error, and some text
  // came out.
  return ok && !lines.failed() && !text->empty();
}

// The parts ID a save returns and the name reported back to the caller, from which the section
// name is then formed.
struct PartName {
  int partsID = 0;
  std::string name;
};

// The parts ID and section name of a row: a new part is named by its ID;
// otherwise the row keeps its own section name (or 3D section name).
PartName choose_name(bxrcurrentdb* db, int row, int parts_id, bool new_part, bool three_d) {
  PartName p;
  // A new part takes the given ID or else the next free ID of the data, and is named by it:
  // parts_id 0 with next ID 42 gives 42 and "42".
  if (new_part) {
    p.partsID = parts_id ? parts_id : bxrGetDataNewID(&db->data);
    p.name = std::to_string(p.partsID);
    return p;
  }
  // An existing row prefers the given ID, then the row's stored parts ID, then a fresh one, so a
  // row stored with ID 0 still gets an ID.
  p.partsID = parts_id ? parts_id : bxrGetPartsID(&db->data, row);
  if (!p.partsID) p.partsID = bxrGetDataNewID(&db->data);
  const char* own = three_d ? bxrget3DSectionNameByIndex(db, row) : bxrgetSectionNameByIndex(db, row);
  // A blank stored name falls back to the ID as text.
  p.name = blank(own) ? std::to_string(p.partsID) : std::string(own);
  return p;
}

// Copies a name into a caller's 56-byte buffer; false (nothing written) when
// it does not fit.
bool put_name(char* buf, const std::string& name) {
  // Equal length is refused too, because the zero needs the last byte: 55 characters fit in 56
  // bytes, 56 do not.
  if (name.size() >= kNameBufferSize) return false;
  std::memcpy(buf, name.c_str(), name.size() + 1);
  return true;
}

// The error out-parameter is optional; a null pointer is skipped.
void set_flag(int* flag, int value) {
  if (flag) *flag = value;
}

}  // namespace

FileWrite WriteTextFile(const std::string& path, const std::string& text) {
  // An empty path is treated as an open failure, so callers report both the same way.
  FILE* f = path.empty() ? nullptr : kr_fopen(path.c_str(), "wb");
  if (!f) return FileWrite::OpenFailed;
  // An empty text writes nothing yet counts as written, leaving an empty file.
  bool ok = text.empty() || std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose runs even after a failed write, and a failing close also marks the write failed, since
  // buffered bytes are flushed there.
  ok = std::fclose(f) == 0 && ok;
  return ok ? FileWrite::Written : FileWrite::WriteFailed;
}

bool SaveSectionText(SaveHost& h, const SectionSave& s, const std::string& text) {
  // Both names are required before any file or network work starts.
  if (blank(s.dataFile.c_str()) || blank(s.section.c_str())) return false;
  if (!h.Online()) {
    h.MakeFolderOf(s.dataFile);
    const std::string tmp = SaveTempFileName(&s.dataFile, {});
    WaitScope wait(h);
    if (WriteTextFile(tmp, text) != FileWrite::Written) return false;
    // The section is packed into the container before the update ID and title change, so those
    // change only once the section is stored.
    if (!ReWriteBxrCpmpressFile(1, tmp.c_str(), s.dataFile.c_str(), s.section.c_str())) return false;
    if (!raise_update_id(s.dataFile) ||
        !bxrSetComPressFileTitle(s.dataFile.c_str(), s.title.c_str()))
      return false;
    // Only a container whose ID is 0 takes the selected catalog ID, and only when an item is
    // selected; a nonzero ID is left as it is.
    if (s.setFileID && bxrGetComPressFileID(s.dataFile.c_str()) == 0) {
      const int id = h.SelectedCatalogID();
      if (id != 0 && !bxrSetComPressFileID(s.dataFile.c_str(), id)) return false;
    }
    kr_remove(tmp.c_str());
    return true;
  }
  // Online the temporary file goes into the user's temp folder; an empty name returns before the
  // wait cursor is shown.
  const std::string tmp = SaveTempFileName(nullptr, h.TempFolder());
  if (tmp.empty()) return false;
  WaitScope wait(h);
  const FileWrite written = WriteTextFile(tmp, text);
  // Only an open failure is shown to the user; a failed write returns false without a message.
  if (written == FileWrite::OpenFailed) h.TempFileFailed(tmp);
  if (written != FileWrite::Written) return false;
  // Check 0 is passed for a section save; creating the empty data section passes 1.
  const int answer = upload_and_store(h, tmp, s.dataFile, s.section, s.title, s.onlineFileID, 0);
  kr_remove(tmp.c_str());
  return answer != 0;
}

int CreateEmptyDataSection(SaveHost& h, const std::string& data_file) {
  // Online the store answer is returned unchanged, with check 1 and the selected catalog ID, and
  // no local section lookup is made.
  if (h.Online()) {
    const std::string tmp = SaveTempFileName(nullptr, h.TempFolder());
    if (tmp.empty()) return 0;
    if (WriteTextFile(tmp, EmptyDataText()) != FileWrite::Written) {
      // A partly written temporary file is removed before returning 0.
      kr_remove(tmp.c_str());
      return 0;
    }
    const int answer =
        upload_and_store(h, tmp, data_file, kDataSection, "", h.SelectedCatalogID(), 1);
    kr_remove(tmp.c_str());
    return answer;
  }
  // Locally an existing BXRDATA section returns 0 without touching the file.
  if (bxrsearchsection(data_file.c_str(), kDataSection) > 0) return 0;
  h.MakeFolderOf(data_file);
  const std::string tmp = SaveTempFileName(&data_file, {});
  if (WriteTextFile(tmp, EmptyDataText()) != FileWrite::Written) return 0;
  if (!WriteBxrCpmpressFile(1, tmp.c_str(), data_file.c_str(), kDataSection)) return 0;
  if (!raise_update_id(data_file)) return 0;
  kr_remove(tmp.c_str());
  return 1;
}

int SavePrgEleFile(SaveHost& h, bxrcurrentdb* db, const char* data_file, int row, int view,
                   int parts_id, int new_part, uint64_t draw_id, char* name_buf, int* error) {
  // These checks return 0 before anything is written, leaving the error flag as the caller set it.
  if (draw_id == 0 || !name_buf || blank(data_file) || !db || !bxrCheckCurrentEleData(db)) return 0;
  const std::string path = data_file;
  // Parts data that is not loaded gets an empty BXRDATA section first and is then marked loaded,
  // so the next save skips this step.
  if (!db->data.loaded) {
    if (!CreateEmptyDataSection(h, path)) return 0;
    db->data.loaded = 1;
  }
  const PartName part = choose_name(db, row, parts_id, new_part != 0, false);
  std::vector<char> open(kPathBuffer), close(kPathBuffer), section(kPathBuffer);
  // The core fills the open and close bracket names for this part, row and view; the plain section
  // name is then taken from the open name.
  bxrGetSectionNamePair(db, part.name.c_str(), row, view, open.data(), close.data());
  bxr_getSectionName(section.data(), open.data());
  const std::string name = section.data();
  // Names are refused, never cut: a cut name would store the drawing under a
  // section that the row does not name.
  if (!put_name(name_buf, part.name) || name.empty() || name.size() >= kNameBufferSize) {
    set_flag(error, 1);
    return 0;
  }

  DrawData* previous = db->currentDraw;
  const uint64_t previous_id = bxrGetCurrentDrawDataID(db);
  // The drawing being saved is made current; if that fails the previous pointer is put back
  // directly, since its ID may be 0.
  if (!bxrSetCurrentDrawDataByID(db, draw_id) || !bxrCheckCurrentEleData(db)) {
    db->currentDraw = previous;
    return 0;
  }
  int result = 0;
  {
    // The comma expression creates the data file's folder before naming the temporary file beside
    // it.
    const std::string tmp = h.Online() ? SaveTempFileName(nullptr, h.TempFolder())
                                       : (h.MakeFolderOf(path), SaveTempFileName(&path, {}));
    WaitScope wait(h);
    std::string text;
    // A drawing whose program gives text is saved as that program section; only an empty result
    // falls back to its elements between the open and close names.
    SectionText made = WritePrgCmdSection(name, db->currentDraw->program, &text);
    if (made == SectionText::Empty)
      made = WriteEleSection(open.data(), close.data(), db->currentDraw->elements, &text);
    // A text too long for a section, or no temporary name, sets the error flag; any other result
    // that is not Written returns 0 without setting it.
    if (made == SectionText::TooLong || tmp.empty()) {
      set_flag(error, 1);
    } else if (made == SectionText::Written) {
      const FileWrite written = WriteTextFile(tmp, text);
      if (written != FileWrite::Written) {
        if (written == FileWrite::OpenFailed) h.TempFileFailed(tmp);
        // After a local open failure there is no file to remove; online, or after a failed write,
        // the temporary file is removed.
        if (written == FileWrite::WriteFailed || h.Online()) kr_remove(tmp.c_str());
      } else if (h.Online()) {
        // On success the part's ID is returned, so the caller learns which ID the section was
        // stored under.
        if (upload_and_store(h, tmp, path, name, "", h.SelectedCatalogID(), 0) != 0)
          result = part.partsID;
        else
          set_flag(error, 1);
        kr_remove(tmp.c_str());
      } else if (ReWriteBxrCpmpressFile(1, tmp.c_str(), path.c_str(), name.c_str())) {
        kr_remove(tmp.c_str());
        result = part.partsID;
      } else {
        set_flag(error, 1);
      }
    }
  }
  // The previous drawing is restored by ID only when there was one; a previous ID of 0 leaves the
  // saved drawing current.
  if (previous_id != 0) bxrSetCurrentDrawDataByID(db, previous_id);
  return result;
}

int ReSaveDataFile(SaveHost& h, bxrcurrentdb* db, const char* data_file, int row,
                   const char* view_list, const char* parts_text, int parts_id,
                   const char* section, const char* section_3d, int append) {
  // Rejected arguments return 0 and failures after that -1: a parts ID is required, a 2D or 3D
  // section name, and a view list unless a 3D name is given.
  if (parts_id == 0 || blank(data_file) || (blank(section) && blank(section_3d)) ||
      (blank(view_list) && blank(section_3d)))
    return 0;
  // Rewriting needs parts data already loaded; unlike the other saves this one never creates it.
  if (!db || !bxrCheckCurrentEleData(db) || !db->data.loaded) return 0;
  RewriteArgs args;
  args.row = row;
  // Null strings leave the RewriteArgs defaults in place.
  if (view_list) args.viewList = view_list;
  if (section) args.sectionName = section;
  if (section_3d) args.section3DName = section_3d;
  args.partsText = parts_text ? parts_text : "";
  args.partsID = parts_id;
  args.append = append != 0;
  // Arguments the rewrite could not hold are refused with 0 before any file is touched.
  if (!RewriteArgsFit(args)) return 0;
  const std::string path = data_file;

  if (h.Online()) {
    std::string fetched;
    // Online the current BXRDATA section is downloaded into a local file, which becomes the
    // rewrite's source.
    if (!h.FetchSection(path, kDataSection, &fetched)) return 0;
    h.UnlockBrowser();
    const std::string tmp = SaveTempFileName(nullptr, h.TempFolder());
    WaitScope wait(h);
    std::string text;
    const bool rewritten = rewrite_source(fetched, args, &text);
    // The file is written even when the rewrite failed, so a temp folder that cannot be opened is
    // reported either way; nothing is uploaded then.
    const FileWrite written = WriteTextFile(tmp, rewritten ? text : std::string());
    if (written == FileWrite::OpenFailed) {
      h.TempFileFailed(tmp);
      return -1;
    }
    int answer = 0;
    if (rewritten && written == FileWrite::Written)
      answer = upload_and_store(h, tmp, path, kDataSection, "", 0, 0);
    kr_remove(tmp.c_str());
    // A store answer of 0 becomes -1, like every other failure after the arguments were accepted.
    return answer != 0 ? answer : -1;
  }

  h.MakeFolderOf(path);
  const std::string tmp = SaveTempFileName(&path, {});
  WaitScope wait(h);
  std::string text;
  // Locally the data file itself is the rewrite's source, read through SectionLines.
  if (!rewrite_source(path, args, &text) || WriteTextFile(tmp, text) != FileWrite::Written)
    return -1;
  if (!ReWriteBxrCpmpressFile(1, tmp.c_str(), path.c_str(), kDataSection)) return -1;
  if (!raise_update_id(path)) return -1;
  kr_remove(tmp.c_str());
  return 1;
}

int Save3DDataFile(SaveHost& h, bxrcurrentdb* db, const char* data_file, const char* file_3d,
                   const char* suffix, int row, int new_part, int parts_id, char* name_buf,
                   int* error) {
  // The flag starts at 1 and is cleared only just before the successful return, so each early
  // return reports an error.
  set_flag(error, 1);
  if (blank(data_file) || blank(file_3d) || !name_buf) return 0;
  if (!h.FileExists(file_3d) || !db || !bxrCheckCurrentEleData(db)) return 0;
  const std::string path = data_file;
  if (!db->data.loaded) {
    std::vector<char> dat(kPathBuffer);
    // The empty section is created in a path the core derives from data_file with the ".dat"
    // extension, not in data_file itself.
    bxrGetNewFileNameByNewExpand(data_file, dat.data(), kPathBuffer, ".dat");
    if (!CreateEmptyDataSection(h, dat.data())) return 0;
    db->data.loaded = 1;
  }
  const PartName part = choose_name(db, row, parts_id, new_part != 0, true);
  std::vector<char> section(kPathBuffer);
  // The 3D section name is built from the part name, the row and the caller's suffix.
  bxrGet3DSectionName(db, part.name.c_str(), row, section.data(), suffix);
  const std::string name = section.data();
  if (!put_name(name_buf, part.name) || name.empty() || name.size() >= kNameBufferSize) return 0;
  h.MakeFolderOf(path);
  WaitScope wait(h);
  // The 3D file itself is packed as the section, so no temporary file is written.
  if (!ReWriteBxrCpmpressFile(1, file_3d, path.c_str(), name.c_str())) return 0;
  set_flag(error, 0);
  return part.partsID;
}

}  // namespace kredit
