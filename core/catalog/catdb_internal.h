// Internal operations on the catalog database and index files, shared by the
// navigation, data file names, tree edits and the enumeration of sizes.
//
// Every position read from the files is checked before it is used: it must be
// a multiple of the record size and name a whole record inside the file. Every
// walk and chain is bounded by the number of records in the file, so a
// corrupt or cyclic database ends each operation instead of hanging it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "catalog/bxrcatinfo.h"

// Byte offsets of the fields that the header record uses differently.
constexpr int BXRCAT_HDR_ROOT = 4;      // FCID: root position
constexpr int BXRCAT_HDR_MAGIC = 20;    // ATTR: "BXR1" or "KRS1"
constexpr int BXRCAT_HDR_LANG = 40;     // DL: language ID << 24
constexpr int BXRCAT_HDR_SYSTEM = 64;   // SDID: 1 in a system database
constexpr int32_t BXRCAT_MAX_CATID = 2147483647;
// Room for the paths of the catalog files and the folders they sit in.
constexpr int BXRCAT_PATH_SIZE = 1024;
// Records a search of the whole tree reads at a time: 124 KiB, a whole number
// of 4 KiB pages, which the standard library reads straight into the buffer
// in one call.
constexpr int BXRCAT_SEARCH_READ_RECORDS = 512;
static_assert(BXRCAT_SEARCH_READ_RECORDS * BXRCAT_FILE_RECORD_SIZE % 4096 == 0);

// Which catalog file a write goes to.
enum : int {
  BXRCAT_FILE_DB = 1,     // the catalog database file (.tdm)
  BXRCAT_FILE_INDEX = 2,  // the catalog index file (.tdi)
};

// Why a catalog file could not be read, noted by the readers where they
// refuse it (the walks go on with what they could read) and handed to the
// application layer, which tells the user (krGetCatInfoFileFault).
enum : int {
  BXRCAT_FAULT_NONE = 0,
  BXRCAT_FAULT_OPEN = 1,    // the file does not open (missing, or its folder is)
  BXRCAT_FAULT_HEADER = 2,  // the file's header is not that of a catalog file
  BXRCAT_FAULT_LINK = 3,    // a position or slot lies outside the file: cut short or damaged
  BXRCAT_FAULT_CYCLE = 4,   // the links run in a circle
};
// Notes a fault of the file (BXRCAT_FILE_DB or BXRCAT_FILE_INDEX); the first
// one since the last hand-over is kept.
void bxrCatNoteFault(int file, int fault);

// Test hook of the catalog file writers: after `skip` more writes to the files
// of `mask` (BXRCAT_FILE_* bits), the next one fails once, with the first
// `keep` bytes of it reaching the file as a short write leaves them (0: none).
// skip < 0 turns the hook off. Lets tests fail every write of every edit.
void bxrCatFailWrite(int mask, int skip, int keep);
// True when the hook has failed a write since it was last set.
bool bxrCatFailWriteFired();
// Counts every write and truncation of a catalog file by this process, so a
// reader that keeps records in memory can tell that they may be stale.
uint64_t bxrCatWriteGeneration();

// One catalog file, open for one operation. Files opened for update are
// unbuffered: a write that fails leaves nothing pending that could reach the
// file later, so what it left is known. While an undo log runs, every write
// first keeps the bytes it replaces; rollback() puts them back, latest first,
// and cuts the file to the size it had when the log began.
//
// A file opened for reading alone is read through blocks that the process
// keeps between operations (one set for each kind of file), while the file
// keeps its stamp (size and last write time) and this process writes no
// catalog file: an operation on an unchanged file then neither opens nor
// reads it. A file written within the last few seconds is always read
// itself: two writes within the file system's time resolution that keep the
// size would keep the stamp. So is a file larger than 16 MiB: a walk through
// it would keep more than the process should hold for a catalog.
class CatFile {
 public:
  CatFile() = default;
  ~CatFile() { close(); }
  CatFile(const CatFile&) = delete;
  CatFile& operator=(const CatFile&) = delete;

  // Opens the file; kind is BXRCAT_FILE_DB or BXRCAT_FILE_INDEX (for the
  // failure hook). False when it does not open or its size is unknown.
  bool open(const std::string& path, const char* mode, int kind);
  // Closes the file; false when the close reported an error.
  bool close();
  bool isOpen() const { return fp_ != nullptr || kept_; }
  int64_t size() const { return size_; }
  bool readAt(int64_t off, void* buf, size_t n);
  // Reads on from where the last read ended.
  bool readOn(void* buf, size_t n);
  // True while the reads are answered from the kept blocks.
  bool kept() const { return kept_; }
  // Writes n bytes at the offset (inside the file or right at its end).
  bool writeAt(int64_t off, const void* buf, size_t n);

  void beginUndo();
  // Puts back what the writes since beginUndo() or commit() replaced; false
  // when a write or the truncation back failed.
  bool rollback();
  // Keeps the writes so far: a later rollback() goes back to this point.
  void commit();

 private:
  struct Saved {
    int64_t off;
    std::vector<uint8_t> bytes;
  };
  // Reads through the kept blocks; stops using them (and reads the file
  // itself) once this process writes a catalog file.
  bool readKept(int64_t off, uint8_t* buf, size_t n);
  // Opens the file for reading where the kept blocks do not hold a read.
  bool openForRead();

  FILE* fp_ = nullptr;
  int kind_ = 0;
  int64_t size_ = 0;
  bool kept_ = false;
  std::string path_;  // of a file read through the kept blocks
  uint64_t epoch_ = 0;  // of the kept blocks' stamp
  int64_t next_ = 0;  // where the last read ended
  bool logging_ = false;
  int64_t base_size_ = 0;  // size when the log began
  bool grew_ = false;      // a write reached past base_size_
  std::vector<Saved> saved_;
};

// The catalog database file, open for one operation. Closed by the destructor.
class CatDbFile {
 public:
  CatDbFile() = default;
  ~CatDbFile() { close(); }
  CatDbFile(const CatDbFile&) = delete;
  CatDbFile& operator=(const CatDbFile&) = delete;

  // bxrCatInfoFileOpen: opens the file in the given mode ("rb" when blank,
  // "r+b" for updates) and checks the header's magic; false when the name is
  // blank, the file does not open or the magic is wrong.
  bool open(const char* mode = "rb");
  void close();
  bool isOpen() const { return file_.isOpen(); }
  CatFile& file() { return file_; }
  // Number of whole records in the file (the header included).
  int64_t records() const { return file_.size() / BXRCAT_FILE_RECORD_SIZE; }
  // True for a position that names a whole record of the file (0 = header).
  bool isRecordPos(int64_t pos) const {
    return isOpen() && pos >= 0 && pos % BXRCAT_FILE_RECORD_SIZE == 0 &&
           pos + BXRCAT_FILE_RECORD_SIZE <= file_.size();
  }
  // Reads the record at a position into a zeroed in-memory record; blanks
  // are trimmed from the title, which is always terminated. False when the
  // position is not a record of the file or the read fails.
  bool readAt(int64_t pos, CatInfo* info);
  // Writes the 248 file bytes of the record at its BID (see
  // bxrCatInfoWriteRecord). A record may be appended right at the end.
  bool write(CatInfo* info, int force);
  // The header's root position (its FCID), 0 when unreadable.
  int32_t rootPos();
  // Reads whole blocks of records and keeps them for the rest of this
  // opening, so a walk over many records costs a few large reads instead of
  // one seek and read per record. Blocks are dropped when this process
  // writes a catalog file in the meantime (a visitor may edit the catalog).
  void enableReadCache();

 private:
  const uint8_t* cachedRecord(int64_t pos);

  CatFile file_;
  bool cache_on_ = false;
  uint64_t cache_gen_ = 0;
  std::vector<std::unique_ptr<uint8_t[]>> blocks_;  // by block number; null = not read
  size_t cached_bytes_ = 0;
};

// The catalog index file, open for one operation, with its magic checked and
// its count read.
class CatIndexFile {
 public:
  bool open(const char* mode);
  bool close() { return file_.close(); }
  CatFile& file() { return file_; }
  int32_t count() const { return count_; }
  // The file holds its header and exactly `count` slots, nothing more.
  bool countAgrees() const;
  // Reads slot n's CatID word and position; false past the end of the file.
  bool readSlot(int32_t catid, int32_t* id, int32_t* pos);
  // Writes the position word of the CatID's slot.
  bool writeSlotPos(int32_t catid, int32_t pos);
  // Hands out the next CatID for a record appended at `pos`, the end of the
  // catalog database file: writes its slot and the new count. 0, writing
  // nothing, when the count disagrees with the index file's size or with the
  // records before `pos` (each CatID handed out belongs to one of them), or
  // when every CatID has been handed out; 0 also when a write fails.
  int32_t allocate(int32_t pos);

 private:
  CatFile file_;
  int32_t count_ = 0;
};

// The CatID after the highest one handed out: count + 1, or 0 when the count
// is negative or has reached 2147483647 (no CatID is handed out twice).
int32_t bxrCatNextID(int32_t count);

// The stamp of a file whose reads may be kept while it keeps it: its size and
// last write time. False when the file's state cannot be told or it was
// written within the last few seconds (two writes within the file system's
// time resolution that keep the size would keep the stamp).
bool bxrCatSettledStamp(const std::string& path, int64_t* size, int64_t* mtime);

// Names with folder of the catalog database and index files; empty when the
// catalog file name is blank or the path does not fit 1024 bytes.
std::string bxrCatDbPath();
std::string bxrCatIndexPath();

// Decodes / encodes the 248 file bytes of a record (little-endian, field by
// field). Decoding zeroes the caller slot and TSEL and terminates the title.
void bxrCatInfoDecode(const uint8_t* bytes, CatInfo* info);
// The two halves of bxrCatInfoDecode: every field but the title, and the
// title alone (at BXRCAT_RECORD_TITLE of the file bytes).
void bxrCatInfoDecodeFields(const uint8_t* bytes, CatInfo* info);
void bxrCatInfoDecodeTitle(const uint8_t* bytes, CatInfo* info);
// What a walk of the tree looks at first, leaving every other field as it
// was: the links (FCID, PID, NID), ATTR, ID and ACR.
void bxrCatInfoDecodeWalkFields(const uint8_t* bytes, CatInfo* info);
constexpr int BXRCAT_RECORD_TITLE = 68;
void bxrCatInfoEncode(const CatInfo* info, uint8_t* bytes);
// Removes trailing, then leading blanks of the title within its 180 bytes.
void bxrCatInfoTrimTitle(CatInfo* info);

// bxrCatInfoReadAt / bxrCatInfoWriteRecord on an open file.
CatInfo* bxrCatInfoReadAt(CatDbFile& db, int64_t pos, CatInfo* info);
int bxrCatInfoWriteRecord(CatDbFile& db, CatInfo* info, int force);

// ---- Index ----------------------------------------------------------------
// Position of the record with the CatID; 0 when absent or deleted.
int32_t bxrCatIndexGetBaseID(int32_t catid);
// Allocates the next CatID for a record appended at the position (the end
// of the catalog database file); see CatIndexFile::allocate.
int32_t bxrCatIndexAddID(int32_t pos);
// Writes 0 (clear) or the position (restore) into the CatID's slot; 1/0.
int bxrCatIndexClearSlot(int32_t catid);
int bxrCatIndexRestoreSlot(int32_t catid, int32_t pos);
// Position held by the first slot with a nonzero position; 0 when none.
int32_t bxrCatIndexFirstLiveSlot();
// BID of the first record (deleted ones included) whose ID is the CatID.
int32_t bxrCatInfoScanForCatID(int32_t catid);

// ---- Navigation on an open file --------------------------------------------
int32_t bxrCatInfoParentPos(CatDbFile& db, int32_t pos);
int32_t bxrCatInfoFirstChildPos(CatDbFile& db, int32_t pos);
int32_t bxrCatInfoNextPos(CatDbFile& db, int32_t pos);
int32_t bxrCatInfoPreviousPos(CatDbFile& db, int32_t pos);
int32_t bxrCatInfoFirstSiblingPos(CatDbFile& db, int32_t pos);
int32_t bxrCatInfoLastSiblingPos(CatDbFile& db, int32_t pos);
// Number of ancestors of the record at the position; -1 on a failed read.
int bxrCatInfoDepth(CatDbFile& db, int32_t pos);
// Nearest maker record (the record itself or an ancestor with the maker bit);
// false when none lies on the path or a read fails.
bool bxrCatInfoNearestMaker(CatDbFile& db, int32_t pos, CatInfo* maker);

// Appends the records of the position's sibling chain (first to last) that
// pass the maker filter of the file (null or blank: no filter); the record at
// the position gets TSEL 1. Position 0 means the root position. Returns the
// number appended.
int bxrCatInfoChainList(CatDbFile& db, int32_t pos, std::vector<CatInfo>& out,
                        const char* makerfile);
// The catalog path list: the record at the position and its ancestors,
// nearest first, up to the top level or the stop position (0 = root).
int bxrCatInfoPathList(int32_t stoppos, int32_t pos, std::vector<CatInfo>& out);
// Appends records to a caller's list; false when memory runs out.
bool bxrCatInfoListAppend(BxrCatInfoList* list, const std::vector<CatInfo>& recs);

// Pre-order walks. WalkTree visits every record below by the stored links;
// WalkShownTree descends only into shown records. With the stop flag set a
// nonzero visitor result for the start record ends the walk with that value.
// 1 when the walk completed, 0 when a read failed.
typedef int (*BxrCatWalkProc)(CatDbFile& db, CatInfo* info, void* arg, void* user);
int bxrCatInfoWalkTree(CatDbFile& db, int32_t pos, BxrCatWalkProc visitor, void* arg,
                       void* user, int stop);
int bxrCatInfoWalkShownTree(CatDbFile& db, int32_t pos, BxrCatWalkProc visitor, void* userrec,
                            void* usercb, int stop, int apptype, int rights);

// ---- Maker filter ------------------------------------------------------------
struct BxrMakerFilter {
  std::string makers;   // maker ID list text
  std::string classes;  // class ID list text
  int32_t hide = 0;
};
// Reads a maker filter file; false when it does not open.
bool bxrMakerFilterReadFile(const char* path, BxrMakerFilter* filter);
// The in-memory filter of the search walk, built from a file path.
void bxrMakerFilterLoad(const char* path, BxrMakerFilter* filter);
// Decimal value of a file's base name (0 when it has none).
int32_t bxrMakerFilterBaseNumber(const char* path);
// Whether the ID equals a piece of the list ("=", "," and line feed split it).
bool bxrMakerFilterListHas(const std::string& list, int32_t id);
int bxrMakerAllowed(int32_t makerid, const char* path);
int32_t bxrFirstShownMaker(const char* path);
int bxrMakerFilterTest(CatDbFile& db, const char* path, const CatInfo* info);
int bxrMakerFilterClassTest(int32_t id, const BxrMakerFilter& filter);
int bxrMakerFilterMakerTest(int32_t id, const BxrMakerFilter& filter);

// Decimal integer as the transfer form and the filter files read it: leading
// blanks and a sign, digits up to the first other character; saturates
// instead of overflowing; no digits give 0.
int64_t bxrCatParseInt64(const char* s, const char* end);
int32_t bxrCatParseInt32(const char* s, const char* end);
