// The catalog database file (.tdm: fixed 248-byte records, the first one a
// header) and its index (.tdi: 8-byte slots mapping CatIDs to positions).
// Every operation opens the file it needs and closes it before it returns;
// what the reads of an unchanged file fetched is kept between operations.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "catalog/catdb_internal.h"
#include "catalog/catdeps.h"
#include "kr_port.h"

namespace {

// Used as the catalog file name, in place of the configured one, whenever bxrGetDataBaseStatus()
// returns nonzero.
constexpr char kUserCatFile[] = "kestrel_u.tdm";

// Accepts either of two four-byte magics; the database checks it at BXRCAT_HDR_MAGIC of its first
// record, the index at offset 4 of its 8-byte header.
bool magic_ok(const uint8_t* p) {
  return std::memcmp(p, "BXR1", 4) == 0 || std::memcmp(p, "KRS1", 4) == 0;
}

int64_t now_seconds() { return bxr::current_time64(); }

// Splits the 64-bit time into low and high 32-bit halves; with creation set, the same halves also
// go to CTIME/HICTIME. CatDbFile::write asks for creation only when CTIME is still 0.
void stamp_now(CatInfo* info, bool creation) {
  int64_t t = now_seconds();
  info->UTIME = static_cast<uint32_t>(krlo64(t));
  info->HIUTIME = static_cast<uint32_t>(krhi64(t));
  if (creation) {
    info->CTIME = info->UTIME;
    info->HICTIME = info->HIUTIME;
  }
}

// Reads the header record of the catalog database file; false when the file
// does not open or carries no valid magic.
bool read_header(uint8_t* bytes) {
  CatDbFile db;
  // The whole first record is read, so callers take any header field by its offset.
  return db.open("rb") && db.file().readAt(0, bytes, BXRCAT_FILE_RECORD_SIZE);
}

}  // namespace

// ---- Names -----------------------------------------------------------------

// The catalog database file name without folder, empty when none is set.
static std::string cat_file_name() {
  // A nonzero status always selects the fixed name; otherwise a blank configured name yields
  // empty, which every path builder turns into failure.
  if (bxrGetDataBaseStatus() != 0) return kUserCatFile;
  char name[BXRCAT_PATH_SIZE] = {};
  bxrGetDataBaseCatfileName(name);
  // Forces a terminator in case the configured name filled the whole buffer.
  name[BXRCAT_PATH_SIZE - 1] = 0;
  if (bxrIsStrNullSpace(name)) return std::string();
  return name;
}

// Uses the returned length rather than strlen; empty when no name is set or the full path does not
// fit BXRCAT_PATH_SIZE.
std::string bxrCatDbPath() {
  char buf[BXRCAT_PATH_SIZE];
  int n = bxrGetCatInfoFileName(1, buf, BXRCAT_PATH_SIZE);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// The index shares the database's path with its extension swapped for ".tdi"; an empty database
// path gives an empty index path.
std::string bxrCatIndexPath() {
  std::string db = bxrCatDbPath();
  if (db.empty()) return db;
  char buf[BXRCAT_PATH_SIZE];
  if (!bxrGetNewFileNameByNewExpand(db.c_str(), buf, BXRCAT_PATH_SIZE, ".tdi")) return std::string();
  // A name cut short by the buffer would name another file.
  if (std::strlen(buf) + 1 >= static_cast<size_t>(BXRCAT_PATH_SIZE)) return std::string();
  return buf;
}

// The buffer is zeroed first, so every failure leaves an empty string; the result is the length
// without terminator. Example: size 10 and a full path of 11 characters gives 0 and an empty
// buffer.
extern "C" int bxrGetCatInfoFileName(int withFolder, char* buf, int size) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  std::string name = cat_file_name();
  if (name.empty()) return 0;
  char path[BXRCAT_PATH_SIZE + 2] = {};
  if (withFolder) {
    bxrGetDataBasePath(path);
    // The folder is cut to BXRCAT_PATH_SIZE - 1 characters before a directory mark is added; a
    // blank folder gets no mark, so the bare name is used.
    path[BXRCAT_PATH_SIZE - 1] = 0;
    if (!bxrIsStrNullSpace(path)) bxrAddDirMark(path, BXRCAT_PATH_SIZE);
  }
  std::string full = std::string(path) + name;
  // Never written in part: a cut path names another file.
  if (full.size() + 1 > static_cast<size_t>(size)) return 0;
  std::memcpy(buf, full.data(), full.size());
  return static_cast<int>(full.size());
}

// Returns buf, not a length; it stays an empty string when no name is set, the expansion fails, or
// the result would not fit with its terminator. The extra 64 bytes of out allow a longer
// extension.
extern "C" char* bxrGetCatInfoExFileNameByNewExpand(char* buf, int size, const char* ext) {
  if (!buf || !ext || size <= 0) return nullptr;
  std::memset(buf, 0, static_cast<size_t>(size));
  char name[BXRCAT_PATH_SIZE];
  if (bxrGetCatInfoFileName(0, name, BXRCAT_PATH_SIZE) <= 0) return buf;
  char out[BXRCAT_PATH_SIZE + 64];
  if (!bxrGetNewFileNameByNewExpand(name, out, static_cast<int>(sizeof out), ext)) return buf;
  size_t n = std::strlen(out);
  if (n + 1 <= static_cast<size_t>(size)) std::memcpy(buf, out, n);
  return buf;
}

// 0 both when the path is unknown and when stat fails, so callers cannot tell those from a real
// time of 0.
extern "C" int64_t bxrGetCatFileMTime() {
  std::string path = bxrCatDbPath();
  if (path.empty()) return 0;
  int64_t mtime = 0;
  if (!kr_file_stat(path.c_str(), nullptr, &mtime)) return 0;
  return mtime;
}

// ---- Record bytes ----------------------------------------------------------

void bxrCatInfoDecode(const uint8_t* b, CatInfo* info) {
  // The title is decoded raw; CatDbFile::readAt trims it afterwards.
  bxrCatInfoDecodeFields(b, info);
  bxrCatInfoDecodeTitle(b, info);
}

void bxrCatInfoDecodeTitle(const uint8_t* b, CatInfo* info) {
  // Copied raw and then forced to end at its last byte, so an unterminated title on file still
  // yields a C string.
  std::memcpy(info->TITLE, b + BXRCAT_RECORD_TITLE, BXRCAT_TITLE_SIZE);
  info->TITLE[BXRCAT_TITLE_SIZE - 1] = 0;
}

// Fills only the links, attributes, ID and ACR needed to follow the tree; every other field of
// info keeps what it held.
void bxrCatInfoDecodeWalkFields(const uint8_t* b, CatInfo* info) {
  info->FCID = kr_get_le32s(b + 4);
  info->PID = kr_get_le32s(b + 8);
  info->NID = kr_get_le32s(b + 12);
  info->ATTR = kr_get_le32(b + 20);
  info->ID = kr_get_le32s(b + 44);
  info->ACR = kr_get_le32(b + 48);
}

// HSLOT, TSEL and ALIGNPAD have no place on file and are zeroed; the other seventeen fields are
// little-endian 32-bit words at offsets 0, 4, ... 64.
void bxrCatInfoDecodeFields(const uint8_t* b, CatInfo* info) {
  info->HSLOT = 0;
  info->TSEL = 0;
  info->ALIGNPAD = 0;
  info->BID = kr_get_le32s(b + 0);
  info->FCID = kr_get_le32s(b + 4);
  info->PID = kr_get_le32s(b + 8);
  info->NID = kr_get_le32s(b + 12);
  info->PREID = kr_get_le32s(b + 16);
  info->ATTR = kr_get_le32(b + 20);
  info->CTIME = kr_get_le32(b + 24);
  info->UTIME = kr_get_le32(b + 28);
  info->HICTIME = kr_get_le32(b + 32);
  info->HIUTIME = kr_get_le32(b + 36);
  info->DL = kr_get_le32s(b + 40);
  info->ID = kr_get_le32s(b + 44);
  info->ACR = kr_get_le32(b + 48);
  info->LSUM = kr_get_le32s(b + 52);
  info->RSV1 = kr_get_le32s(b + 56);
  info->RSV2 = kr_get_le32s(b + 60);
  info->SDID = kr_get_le32s(b + 64);
}

// Mirror of bxrCatInfoDecodeFields; only the seventeen words and the title are written, every
// other byte of b is left as the caller put it.
void bxrCatInfoEncode(const CatInfo* info, uint8_t* b) {
  kr_put_le32(b + 0, static_cast<uint32_t>(info->BID));
  kr_put_le32(b + 4, static_cast<uint32_t>(info->FCID));
  kr_put_le32(b + 8, static_cast<uint32_t>(info->PID));
  kr_put_le32(b + 12, static_cast<uint32_t>(info->NID));
  kr_put_le32(b + 16, static_cast<uint32_t>(info->PREID));
  kr_put_le32(b + 20, info->ATTR);
  kr_put_le32(b + 24, info->CTIME);
  kr_put_le32(b + 28, info->UTIME);
  kr_put_le32(b + 32, info->HICTIME);
  kr_put_le32(b + 36, info->HIUTIME);
  kr_put_le32(b + 40, static_cast<uint32_t>(info->DL));
  kr_put_le32(b + 44, static_cast<uint32_t>(info->ID));
  kr_put_le32(b + 48, info->ACR);
  kr_put_le32(b + 52, static_cast<uint32_t>(info->LSUM));
  kr_put_le32(b + 56, static_cast<uint32_t>(info->RSV1));
  kr_put_le32(b + 60, static_cast<uint32_t>(info->RSV2));
  kr_put_le32(b + 64, static_cast<uint32_t>(info->SDID));
  std::memcpy(b + BXRCAT_RECORD_TITLE, info->TITLE, BXRCAT_TITLE_SIZE);
  b[BXRCAT_RECORD_TITLE + BXRCAT_TITLE_SIZE - 1] = 0;  // the title stays terminated on file
}

// Only spaces are trimmed. Example: "  ab  " loses its trailing spaces (n = 4), lead = 2, "ab"
// moves to the front and the two freed bytes are zeroed.
void bxrCatInfoTrimTitle(CatInfo* info) {
  char* t = info->TITLE;
  t[BXRCAT_TITLE_SIZE - 1] = 0;
  size_t n = std::strlen(t);
  while (n > 0 && t[n - 1] == ' ') t[--n] = 0;
  size_t lead = 0;
  while (lead < n && t[lead] == ' ') ++lead;
  if (lead > 0) {
    std::memmove(t, t + lead, n - lead);
    std::memset(t + (n - lead), 0, lead);
  }
}

// ---- Writes and their failure hook ---------------------------------------------

namespace {

// Injected failure for catalog writes: mask selects file kinds, skip counts matching writes to let
// through (-1 disarms), keep is how many bytes of the failing write still land.
struct FailHook {
  int mask = 0;
  int skip = -1;
  int keep = 0;
  bool fired = false;
} g_fail;

// Bumped before every write and rollback step; kept blocks and the walk cache compare against it
// to drop bytes this process may have changed.
uint64_t g_write_gen = 0;

// Whether the hook fails this write; sets *keep to the bytes that land.
bool hook_fails(int kind, size_t n, size_t* keep) {
  // Example: skip = 2 lets two matching writes through (2 to 1, 1 to 0); the third takes skip to
  // -1 and fails, and with skip now -1 later writes pass, so the hook fires once per arming.
  if (g_fail.skip < 0 || !(g_fail.mask & kind)) return false;
  if (g_fail.skip-- > 0) return false;
  g_fail.fired = true;
  *keep = g_fail.keep > 0 ? std::min(static_cast<size_t>(g_fail.keep), n) : 0;
  return true;
}

}  // namespace

// A negative skip disarms the hook; fired is reset so bxrCatFailWriteFired reports only this
// arming.
void bxrCatFailWrite(int mask, int skip, int keep) {
  g_fail.mask = mask;
  g_fail.skip = skip < 0 ? -1 : skip;
  g_fail.keep = keep;
  g_fail.fired = false;
}

bool bxrCatFailWriteFired() { return g_fail.fired; }

uint64_t bxrCatWriteGeneration() { return g_write_gen; }

// ---- Faults met by the readers ---------------------------------------------------

namespace {
struct Fault {
  int fault = BXRCAT_FAULT_NONE;
  int file = 0;
} g_fault;
}  // namespace

// Only the first fault is kept until krGetCatInfoFileFault reads it; later ones are dropped.
void bxrCatNoteFault(int file, int fault) {
  if (g_fault.fault == BXRCAT_FAULT_NONE) g_fault = {fault, file};
}

// Returns the pending fault code and clears it; buf gets the path of the file concerned, computed
// from the current settings, or an empty string when there was no fault.
extern "C" int krGetCatInfoFileFault(char* buf, int size) {
  const Fault fault = g_fault;
  g_fault = {};
  if (buf && size > 0) {
    const std::string path = fault.file == BXRCAT_FILE_INDEX ? bxrCatIndexPath() : bxrCatDbPath();
    bxr_strncpy(buf, fault.fault ? path.c_str() : "", size);
  }
  return fault.fault;
}

// ---- Blocks kept between operations -------------------------------------------------

bool bxrCatSettledStamp(const std::string& path, int64_t* size, int64_t* mtime) {
  // Well past the coarsest write time resolution of the file systems (two
  // seconds).
  constexpr int64_t kSettledSeconds = 3;
  // Example: mtime 100 and now 102 gives 2 < 3, so the file is not settled and its reads are not
  // kept.
  return kr_file_stat(path.c_str(), size, mtime) && now_seconds() - *mtime >= kSettledSeconds;
}

namespace {

// Bytes of a kept block (whole records and whole index slots), and the size
// of the largest file whose blocks are kept.
constexpr int64_t kKeptBlockBytes = BXRCAT_FILE_RECORD_SIZE * 256;
// 248 * 256 = 63488 bytes, which is 7936 index slots, so a block never splits a slot or a record.
static_assert(kKeptBlockBytes % 8 == 0);
// 16 MiB: larger files are never kept.
constexpr size_t kKeptLimit = 16u << 20;

// What the reads of one catalog file fetched, under the stamp it had and the
// write count of this process when the stamp was taken.
struct KeptFile {
  std::string path;
  int64_t size = -1;
  int64_t mtime = 0;
  uint64_t gen = 0;
  std::vector<std::unique_ptr<uint8_t[]>> blocks;  // by block number; null = not read

  uint64_t epoch = 0;  // counts the stamps taken, so an opening tells its own

  // Bumping epoch makes every CatFile opened under the old stamp read the file itself; size -1 and
  // an empty path keep the entry from matching any later opening.
  void forget() {
    ++epoch;
    path.clear();
    size = -1;
    blocks.clear();
  }
};

// One mutex guards both kept files, their stamps and their blocks.
std::mutex g_kept_mutex;
KeptFile g_kept[2];  // BXRCAT_FILE_DB, BXRCAT_FILE_INDEX

// Other kinds get no entry, so their files are always read themselves.
KeptFile* kept_file(int kind) {
  return kind == BXRCAT_FILE_DB ? &g_kept[0] : kind == BXRCAT_FILE_INDEX ? &g_kept[1] : nullptr;
}

}  // namespace

// ---- One catalog file -------------------------------------------------------------

bool CatFile::open(const std::string& path, const char* mode, int kind) {
  close();
  if (path.empty()) return false;
  // Only the exact mode "rb" may use kept blocks; any writable opening always goes to the file.
  KeptFile* k = std::strcmp(mode, "rb") == 0 ? kept_file(kind) : nullptr;
  int64_t size = 0, mtime = 0;
  if (k && !bxrCatSettledStamp(path, &size, &mtime)) k = nullptr;
  // A large file is always read itself: its blocks would hold more than the
  // process should keep, and a walk through it reads in file order anyway.
  if (k && size > static_cast<int64_t>(kKeptLimit)) k = nullptr;
  if (k) {
    std::lock_guard<std::mutex> lock(g_kept_mutex);
    // A hit needs the same path, size and mtime and no write by this process since the stamp; no
    // FILE is opened then, and fp_ stays null until a missing block needs one.
    if (k->path == path && k->size == size && k->mtime == mtime && k->gen == g_write_gen) {
      kind_ = kind;
      size_ = size;
      kept_ = true;
      path_ = path;
      epoch_ = k->epoch;
      return true;
    }
  }
  fp_ = kr_fopen(path.c_str(), mode);
  if (!fp_) {
    bxrCatNoteFault(kind, BXRCAT_FAULT_OPEN);
    return false;
  }
  kind_ = kind;
  // Writable files are unbuffered, so each write reaches the file before writeAt returns.
  if (std::strchr(mode, '+') || std::strchr(mode, 'w') || std::strchr(mode, 'a')) {
    std::setvbuf(fp_, nullptr, _IONBF, 0);
  }
  // The size comes from seeking to the end; the position is left there, which is harmless since
  // each readAt seeks first.
  if (kr_fseek64(fp_, 0, SEEK_END) != 0 || (size_ = kr_ftell64(fp_)) < 0) {
    close();
    return false;
  }
  if (k && size_ == size) {
    // What the reads fetch is kept under the stamp taken before the file
    // opened: a change in between gives the next operation another stamp.
    std::lock_guard<std::mutex> lock(g_kept_mutex);
    // Re-stamping bumps the epoch, so other CatFiles still reading the old blocks fall back to
    // reading the file.
    k->forget();
    k->path = path;
    k->size = size;
    k->mtime = mtime;
    k->gen = g_write_gen;
    // Example: 74400 bytes (300 records) gives (74400 + 63487) / 63488 = 2 blocks, the second
    // 10912 bytes long.
    k->blocks.resize(static_cast<size_t>((size + kKeptBlockBytes - 1) / kKeptBlockBytes));
    kept_ = true;
    path_ = path;
    epoch_ = k->epoch;
  }
  return true;
}

// Also drops the undo log; returns the fclose result, or true for a kept opening that never opened
// a FILE. The write functions report success through this result.
bool CatFile::close() {
  bool ok = true;
  if (fp_) ok = std::fclose(fp_) == 0;
  fp_ = nullptr;
  size_ = 0;
  kept_ = false;
  path_.clear();
  next_ = 0;
  logging_ = false;
  saved_.clear();
  return ok;
}

// next_ is set in both paths so a following readOn continues right after this read.
bool CatFile::readAt(int64_t off, void* buf, size_t n) {
  if (kept_) return readKept(off, static_cast<uint8_t*>(buf), n);
  next_ = off + static_cast<int64_t>(n);
  return fp_ && off >= 0 && kr_fseek64(fp_, off, SEEK_SET) == 0 && kr_read_bytes(fp_, buf, n);
}

// The direct path relies on the FILE position left by the previous read.
bool CatFile::readOn(void* buf, size_t n) {
  if (kept_) return readKept(next_, static_cast<uint8_t*>(buf), n);
  next_ += static_cast<int64_t>(n);
  return fp_ && kr_read_bytes(fp_, buf, n);
}

// Opens the file lazily for a kept opening, when a block is missing or the kept bytes are dropped.
bool CatFile::openForRead() {
  if (fp_) return true;
  fp_ = kr_fopen(path_.c_str(), "rb");
  if (!fp_) bxrCatNoteFault(kind_, BXRCAT_FAULT_OPEN);
  return fp_ != nullptr;
}

bool CatFile::readKept(int64_t off, uint8_t* buf, size_t n) {
  std::unique_lock<std::mutex> lock(g_kept_mutex);
  KeptFile& k = *kept_file(kind_);
  // A write by this process forgets the entry for everyone; an epoch change alone means another
  // opening re-stamped the entry, which is left alone and only this object stops using it.
  if (k.gen != g_write_gen || k.epoch != epoch_) {
    // This process wrote a catalog file since (a visitor may edit the
    // catalog), or another operation found the file changed: the file
    // itself is read from here on.
    if (k.gen != g_write_gen) k.forget();
    lock.unlock();
    kept_ = false;
    if (!openForRead()) return false;
    // kept_ is now false, so this readAt reads the file directly.
    return readAt(off, buf, n);
  }
  next_ = off + static_cast<int64_t>(n);
  // Reads past the size taken at open fail without any I/O; comparing n with size_ - off avoids
  // overflowing off + n.
  if (off < 0 || static_cast<int64_t>(n) > size_ - off) return false;
  while (n > 0) {
    // Example: off = 63588 gives b = 1, start = 63488, at = 100; a read crossing a block end is
    // copied in pieces, one per block.
    const size_t b = static_cast<size_t>(off / kKeptBlockBytes);
    const int64_t start = static_cast<int64_t>(b) * kKeptBlockBytes;
    const size_t len = static_cast<size_t>(std::min(kKeptBlockBytes, size_ - start));
    std::unique_ptr<uint8_t[]>& block = k.blocks[b];
    // A missing block is read whole under the lock; on failure it stays null, so a later read
    // retries.
    if (!block) {
      if (!openForRead()) return false;
      std::unique_ptr<uint8_t[]> fresh(new uint8_t[len]);
      if (kr_fseek64(fp_, start, SEEK_SET) != 0 || !kr_read_bytes(fp_, fresh.get(), len)) {
        return false;
      }
      block = std::move(fresh);
    }
    const size_t at = static_cast<size_t>(off - start);
    const size_t part = std::min(n, len - at);
    std::memcpy(buf, block.get() + at, part);
    buf += part;
    off += static_cast<int64_t>(part);
    n -= part;
  }
  return true;
}

bool CatFile::writeAt(int64_t off, const void* buf, size_t n) {
  // off may equal the size, which appends, but never lies past it, so the file gets no holes.
  if (!fp_ || off < 0 || off > size_) return false;
  if (logging_) {
    // Keep what the write replaces; bytes past the size the log began with
    // are cut away on rollback instead.
    Saved s{off, {}};
    // Only bytes that existed when the log began are saved; an entry past base_size_ has no bytes
    // and is undone by truncating.
    if (off < base_size_) {
      int64_t have = std::min<int64_t>(static_cast<int64_t>(n), base_size_ - off);
      s.bytes.resize(static_cast<size_t>(have));
      if (!readAt(off, s.bytes.data(), s.bytes.size())) return false;
    }
    if (off + static_cast<int64_t>(n) > base_size_) grew_ = true;
    saved_.push_back(std::move(s));
  }
  // The count goes up even when the write then fails, so kept bytes are dropped either way.
  ++g_write_gen;
  size_t keep = n;
  bool fail = hook_fails(kind_, n, &keep);
  if (kr_fseek64(fp_, off, SEEK_SET) != 0) return false;
  // A hooked failure still writes its keep bytes first, leaving a partly written range for
  // rollback to undo.
  if (keep > 0 && (!kr_write_bytes(fp_, buf, keep) || std::fflush(fp_) != 0)) return false;
  if (fail) return false;
  // The size grows only on success, so a failed append leaves size_ unchanged.
  if (off + static_cast<int64_t>(n) > size_) size_ = off + static_cast<int64_t>(n);
  return true;
}

// Starts logging and makes the current size the point rollback returns to.
void CatFile::beginUndo() {
  logging_ = true;
  commit();
}

// Discards the log and makes the current content the new rollback point; logging stays on.
void CatFile::commit() {
  saved_.clear();
  base_size_ = size_;
  grew_ = false;
}

// Undoes in reverse so overlapping writes end on the oldest bytes: write A over X, then B over A;
// replaying A then X leaves X. Every step runs even after one fails; the result is false if any
// failed.
bool CatFile::rollback() {
  if (!fp_ || !logging_) return false;
  bool ok = true;
  // Clears the error flag a failed write may have left, so the restoring writes are not refused.
  std::clearerr(fp_);
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    if (it->bytes.empty()) continue;
    ++g_write_gen;
    ok = kr_fseek64(fp_, it->off, SEEK_SET) == 0 &&
         kr_write_bytes(fp_, it->bytes.data(), it->bytes.size()) && std::fflush(fp_) == 0 && ok;
  }
  if (grew_) {
    ++g_write_gen;
    ok = kr_ftruncate64(fp_, base_size_) && ok;
  }
  size_ = base_size_;
  saved_.clear();
  grew_ = false;
  return ok;
}

// ---- The open database file ------------------------------------------------

bool CatDbFile::open(const char* mode) {
  close();
  // A null, empty or blank mode is read as "rb".
  if (!mode || !*mode || bxrIsStrNullSpace(mode)) mode = "rb";
  if (!file_.open(bxrCatDbPath(), mode, BXRCAT_FILE_DB)) return false;
  uint8_t head[BXRCAT_FILE_RECORD_SIZE];
  // A file shorter than one record, an unreadable first record or a wrong magic are all noted as a
  // header fault.
  if (file_.size() < BXRCAT_FILE_RECORD_SIZE || !file_.readAt(0, head, sizeof head) ||
      !magic_ok(head + BXRCAT_HDR_MAGIC)) {
    bxrCatNoteFault(BXRCAT_FILE_DB, BXRCAT_FAULT_HEADER);
    close();
    return false;
  }
  return true;
}

void CatDbFile::close() {
  file_.close();
  cache_on_ = false;
  blocks_.clear();
  cached_bytes_ = 0;
}

namespace {
// Records per cached block, and how much a walk keeps at most.
constexpr int64_t kBlockBytes = BXRCAT_FILE_RECORD_SIZE * 256;
// 64 MiB: the most the walk cache holds before it starts over.
constexpr size_t kCacheLimit = 64u << 20;
}  // namespace

// A cache private to this object, apart from the kept blocks; it is sized from the file size now
// and tied to the current write count.
void CatDbFile::enableReadCache() {
  if (!isOpen()) return;
  cache_on_ = true;
  cache_gen_ = bxrCatWriteGeneration();
  blocks_.clear();
  blocks_.resize(static_cast<size_t>((file_.size() + kBlockBytes - 1) / kBlockBytes));
  cached_bytes_ = 0;
}

// The returned pointer is valid only until the next call, which may clear every block. Example:
// pos = 74400 gives b = 1 and offset 74400 - 63488 = 10912.
const uint8_t* CatDbFile::cachedRecord(int64_t pos) {
  if (cache_gen_ != bxrCatWriteGeneration()) {
    // This process wrote a catalog file: what is kept may be stale.
    enableReadCache();
  }
  size_t b = static_cast<size_t>(pos / kBlockBytes);
  if (b >= blocks_.size()) return nullptr;
  std::unique_ptr<uint8_t[]>& block = blocks_[b];
  if (!block) {
    int64_t off = static_cast<int64_t>(b) * kBlockBytes;
    size_t n = static_cast<size_t>(std::min(kBlockBytes, file_.size() - off));
    // Over the limit, every block is dropped and counting starts again, not just the oldest.
    if (cached_bytes_ + n > kCacheLimit) {
      for (auto& other : blocks_) other.reset();
      cached_bytes_ = 0;
    }
    block.reset(new uint8_t[n]);
    if (!file_.readAt(off, block.get(), n)) {
      block.reset();
      return nullptr;
    }
    cached_bytes_ += n;
  }
  return block.get() + (pos - static_cast<int64_t>(b) * kBlockBytes);
}

bool CatDbFile::readAt(int64_t pos, CatInfo* info) {
  uint8_t bytes[BXRCAT_FILE_RECORD_SIZE];
  const uint8_t* rec = bytes;
  // A bad position yields a zeroed record and false, so callers following links read 0 and stop;
  // no link fault is noted for position 0.
  if (!isRecordPos(pos)) {
    if (pos != 0) bxrCatNoteFault(BXRCAT_FILE_DB, BXRCAT_FAULT_LINK);
    rec = nullptr;
  } else if (cache_on_ && !file_.kept()) {
    rec = cachedRecord(pos);
  } else if (!file_.readAt(pos, bytes, sizeof bytes)) {
    rec = nullptr;
  }
  if (!rec) {
    std::memset(info, 0, sizeof *info);
    return false;
  }
  bxrCatInfoDecode(rec, info);
  bxrCatInfoTrimTitle(info);
  return true;
}

bool CatDbFile::write(CatInfo* info, int force) {
  // BID is the record's byte offset. Example: BID 496 in a 496-byte file appends the third record;
  // 500 or 744 is refused.
  if (!isOpen() || !info || info->BID < 0) return false;
  // A record lies on a record boundary, inside the file or right at its end.
  if (info->BID % BXRCAT_FILE_RECORD_SIZE != 0 || info->BID > file_.size()) return false;
  // Stamping changes the caller's record, so the caller sees the times that were written.
  if (force || info->UTIME == 0) stamp_now(info, info->CTIME == 0);
  uint8_t bytes[BXRCAT_FILE_RECORD_SIZE];
  bxrCatInfoEncode(info, bytes);
  return file_.writeAt(info->BID, bytes, sizeof bytes);
}

// The header's FCID is the first top-level record; a new database sets it to the first record's
// position.
int32_t CatDbFile::rootPos() {
  CatInfo head;
  if (!readAt(0, &head)) return 0;
  return head.FCID;
}

CatInfo* bxrCatInfoReadAt(CatDbFile& db, int64_t pos, CatInfo* info) {
  if (!info) return nullptr;
  return db.readAt(pos, info) ? info : nullptr;
}

int bxrCatInfoWriteRecord(CatDbFile& db, CatInfo* info, int force) {
  return db.write(info, force) ? 1 : 0;
}

// ---- Index -------------------------------------------------------------------

bool CatIndexFile::open(const char* mode) {
  // The 8-byte header holds the count as a little-endian word and then the magic; the count is
  // checked against the size by countAgrees.
  if (!file_.open(bxrCatIndexPath(), mode, BXRCAT_FILE_INDEX)) return false;
  uint8_t head[8];
  if (!file_.readAt(0, head, sizeof head) || !magic_ok(head + 4)) {
    bxrCatNoteFault(BXRCAT_FILE_INDEX, BXRCAT_FAULT_HEADER);
    file_.close();
    return false;
  }
  count_ = kr_get_le32s(head);
  return true;
}

bool CatIndexFile::countAgrees() const {
  // Example: count 3 needs 8 * 4 = 32 bytes, the header and three slots.
  return count_ >= 0 && file_.size() == 8 * (static_cast<int64_t>(count_) + 1);
}

// Slot n lies at 8 * n, right after the header for n = 1; CatID 0 and below are refused.
bool CatIndexFile::readSlot(int32_t catid, int32_t* id, int32_t* pos) {
  uint8_t slot[8];
  if (catid <= 0 || !file_.readAt(static_cast<int64_t>(catid) * 8, slot, sizeof slot)) {
    return false;
  }
  *id = kr_get_le32s(slot);
  *pos = kr_get_le32s(slot + 4);
  return true;
}

// Rewrites only the position half of the slot; the stored CatID stays.
bool CatIndexFile::writeSlotPos(int32_t catid, int32_t pos) {
  uint8_t word[4];
  kr_put_le32(word, static_cast<uint32_t>(pos));
  return catid > 0 && file_.writeAt(static_cast<int64_t>(catid) * 8 + 4, word, sizeof word);
}

int32_t bxrCatNextID(int32_t count) {
  // 0 means no CatID is left.
  if (count < 0 || count >= BXRCAT_MAX_CATID) return 0;
  return count + 1;
}

int32_t CatIndexFile::allocate(int32_t pos) {
  if (pos <= 0 || pos % BXRCAT_FILE_RECORD_SIZE != 0 || !countAgrees()) return 0;
  // Every CatID handed out so far names one of the records before pos: a
  // larger count is corrupt, and trusting it would write a slot far out.
  if (count_ > pos / BXRCAT_FILE_RECORD_SIZE - 1) return 0;
  int32_t id = bxrCatNextID(count_);
  if (id == 0) return 0;
  uint8_t slot[8], head[4];
  kr_put_le32(slot, static_cast<uint32_t>(id));
  kr_put_le32(slot + 4, static_cast<uint32_t>(pos));
  kr_put_le32(head, static_cast<uint32_t>(id));
  // The slot is written before the header count, so a failure between them leaves the old count
  // and the caller's rollback removes the slot.
  if (!file_.writeAt(static_cast<int64_t>(id) * 8, slot, sizeof slot) ||
      !file_.writeAt(0, head, sizeof head)) {
    return 0;
  }
  count_ = id;
  return id;
}

int32_t bxrCatIndexGetBaseID(int32_t catid) {
  CatIndexFile idx;
  int32_t id = 0, pos = 0;
  if (catid <= 0 || !idx.open("rb") || catid > idx.count()) return 0;
  // The slot must carry its own CatID, else a link fault is noted; a cleared slot (position 0)
  // gives 0 without a fault.
  if (!idx.readSlot(catid, &id, &pos) || id != catid) {
    bxrCatNoteFault(BXRCAT_FILE_INDEX, BXRCAT_FAULT_LINK);
    return 0;
  }
  return pos > 0 ? pos : 0;
}

int32_t bxrCatIndexAddID(int32_t pos) {
  CatIndexFile idx;
  if (!idx.open("r+b")) return 0;
  // Logs both writes of allocate so a failure leaves the index as it was.
  idx.file().beginUndo();
  int32_t id = idx.allocate(pos);
  if (id == 0) {
    idx.file().rollback();
    return 0;
  }
  return idx.close() ? id : 0;
}

static int write_slot(int32_t catid, int32_t pos) {
  CatIndexFile idx;
  int32_t id = 0, old = 0;
  // The slot must already carry catid, so only allocated slots are rewritten.
  if (catid <= 0 || !idx.open("r+b") || !idx.readSlot(catid, &id, &old) || id != catid) return 0;
  idx.file().beginUndo();
  if (!idx.writeSlotPos(catid, pos)) {
    idx.file().rollback();
    return 0;
  }
  return idx.close() ? 1 : 0;
}

// Position 0 is what bxrCatIndexGetBaseID reads as no record.
int bxrCatIndexClearSlot(int32_t catid) { return write_slot(catid, 0); }

int bxrCatIndexRestoreSlot(int32_t catid, int32_t pos) {
  if (pos <= 0) return 0;
  return write_slot(catid, pos);
}

// Scans slots from 1 in file order and returns the first position above 0; a read failure also
// gives 0.
int32_t bxrCatIndexFirstLiveSlot() {
  CatIndexFile idx;
  if (!idx.open("rb") || idx.count() <= 0) return 0;
  uint8_t slot[8];
  for (int32_t n = 1; n <= idx.count(); ++n) {
    if (!(n == 1 ? idx.file().readAt(8, slot, sizeof slot) : idx.file().readOn(slot, sizeof slot)))
      return 0;
    int32_t pos = kr_get_le32s(slot + 4);
    if (pos > 0) return pos;
  }
  return 0;
}

// Scans records in file order after the header and stops at the first with this CatID; it returns
// the BID only when that equals the record's own position. Example: r = 3 must carry BID 744.
int32_t bxrCatInfoScanForCatID(int32_t catid) {
  if (catid <= 0) return 0;
  CatDbFile db;
  if (!db.open("rb")) return 0;
  uint8_t bytes[BXRCAT_FILE_RECORD_SIZE];
  for (int64_t r = 1; r < db.records(); ++r) {
    if (!(r == 1 ? db.file().readAt(BXRCAT_FILE_RECORD_SIZE, bytes, sizeof bytes)
                 : db.file().readOn(bytes, sizeof bytes)))
      return 0;
    if (kr_get_le32s(bytes + 44) == catid) {
      int32_t bid = kr_get_le32s(bytes);
      return bid == r * BXRCAT_FILE_RECORD_SIZE ? bid : 0;
    }
  }
  return 0;
}

// ---- Exported ----------------------------------------------------------------

extern "C" BxrCatInfoList* BxrCatInfoList_Init(BxrCatInfoList* list) {
  // info must be released with BxrCatInfoList_Free, which pairs with the realloc used to grow it.
  if (!list) return nullptr;
  list->count = 0;
  list->cfmtime = 0;
  list->info = nullptr;
  return list;
}

extern "C" void BxrCatInfoList_Free(BxrCatInfoList* list) {
  if (!list) return;
  std::free(list->info);
  // Reinitialises after freeing, so the list may be reused or freed again.
  BxrCatInfoList_Init(list);
}

bool bxrCatInfoListAppend(BxrCatInfoList* list, const std::vector<CatInfo>& recs) {
  if (!list) return false;
  if (recs.empty()) return true;
  if (list->count < 0) list->count = 0;
  size_t total = static_cast<size_t>(list->count) + recs.size();
  // The total must fit the int32 count and the byte size must fit size_t; on any failure the list
  // is unchanged.
  if (total > 0x7fffffff || total > SIZE_MAX / sizeof(CatInfo)) return false;
  void* grown = std::realloc(list->info, total * sizeof(CatInfo));
  if (!grown) return false;
  list->info = static_cast<CatInfo*>(grown);
  std::memcpy(list->info + list->count, recs.data(), recs.size() * sizeof(CatInfo));
  list->count = static_cast<int32_t>(total);
  return true;
}

// True only when the file opens with a valid header.
extern "C" int bxrCatInfoIsExist() {
  CatDbFile db;
  return db.open("rb") ? 1 : 0;
}

// Code page 936 maps to language ID 1, every other to 0.
extern "C" int bxrgetDataBaseLangIDByCodePage(int codepage) { return codepage == 936 ? 1 : 0; }

extern "C" int BxrCreateNewCatInfoFile(const char* title, int codepage) {
  std::string dbpath = bxrCatDbPath();
  std::string idxpath = bxrCatIndexPath();
  char folder[BXRCAT_PATH_SIZE] = {};
  bxrGetDataBasePath(folder);
  folder[BXRCAT_PATH_SIZE - 1] = 0;
  // Both paths and a non-blank folder are needed.
  if (dbpath.empty() || idxpath.empty() || bxrIsStrNullSpace(folder)) return 0;
  // An existing database is never overwritten.
  for (const std::string* p : {&dbpath, &idxpath}) {
    if (FILE* f = kr_fopen(p->c_str(), "rb")) {
      std::fclose(f);
      return 0;
    }
  }
  FILE* fdb = kr_fopen(dbpath.c_str(), "w+b");
  if (!fdb) return 0;
  // If the index cannot be created the new database file is removed, so neither file exists.
  FILE* fidx = kr_fopen(idxpath.c_str(), "w+b");
  if (!fidx) {
    std::fclose(fdb);
    kr_remove(dbpath.c_str());
    return 0;
  }
  CatInfo head;
  std::memset(&head, 0, sizeof head);
  head.FCID = BXRCAT_FILE_RECORD_SIZE;
  int64_t t = now_seconds();
  head.CTIME = head.UTIME = static_cast<uint32_t>(krlo64(t));
  head.HICTIME = head.HIUTIME = static_cast<uint32_t>(krhi64(t));
  // The language ID goes in the top byte of DL.
  head.DL = static_cast<int32_t>(static_cast<uint32_t>(bxrgetDataBaseLangIDByCodePage(codepage))
                                 << 24);
  head.SDID = bxrGetDataBaseStatus() == 0 ? 1 : 0;
  if (!bxrIsStrNullSpace(title)) bxr_strncpy(head.TITLE, title, BXRCAT_TITLE_SIZE);
  uint8_t bytes[BXRCAT_FILE_RECORD_SIZE];
  bxrCatInfoEncode(&head, bytes);
  std::memcpy(bytes + BXRCAT_HDR_MAGIC, "BXR1", 4);
  uint8_t idxhead[8];
  kr_put_le32(idxhead, 0);
  std::memcpy(idxhead + 4, "BXR1", 4);
  bool ok = kr_write_bytes(fdb, bytes, sizeof bytes);
  ok = kr_write_bytes(fidx, idxhead, sizeof idxhead) && ok;
  // Both files are closed even after a failed write; any failure removes both.
  ok = (std::fclose(fdb) == 0) && ok;
  ok = (std::fclose(fidx) == 0) && ok;
  if (!ok) {
    // A half-written database would be taken for a valid one next time.
    kr_remove(dbpath.c_str());
    kr_remove(idxpath.c_str());
    return 0;
  }
  return 1;
}

// A header word at BXRCAT_HDR_SYSTEM other than 1 marks a user database; an unreadable header
// gives 0.
extern "C" int bxrIsUserCatInfo() {
  uint8_t head[BXRCAT_FILE_RECORD_SIZE];
  if (!read_header(head)) return 0;
  return kr_get_le32s(head + BXRCAT_HDR_SYSTEM) != 1 ? 1 : 0;
}

// Reads the language ID from the top byte of that header word; ID 1 gives 936, anything else, or
// an unreadable header, 932.
extern "C" int bxrGetCodePageByDataBaseLangID() {
  uint8_t head[BXRCAT_FILE_RECORD_SIZE];
  if (!read_header(head)) return 932;
  return (kr_get_le32(head + BXRCAT_HDR_LANG) >> 24) == 1 ? 936 : 932;
}

// Two openings: the index gives the position, then the database gives the record.
extern "C" CatInfo* bxrGetCatInfoByCatID(int catid, CatInfo* info) {
  if (catid <= 0 || !info) return nullptr;
  int32_t pos = bxrCatIndexGetBaseID(catid);
  if (pos <= 0) return nullptr;
  CatDbFile db;
  if (!db.open("rb")) return nullptr;
  return db.readAt(pos, info) ? info : nullptr;
}

// The record's times may be stamped before writing; success also needs the final close to succeed.
extern "C" int BxrCatInfo_UpdateNew(CatInfo* info, int force) {
  if (!info) return 0;
  CatDbFile db;
  if (!db.open("r+b")) return 0;
  // A record written in part would be neither the old nor the new one.
  db.file().beginUndo();
  if (!db.write(info, force)) {
    db.file().rollback();
    return 0;
  }
  return db.file().close() ? 1 : 0;
}

// Gives the CatID stored in the record at pos; 0 when pos fails readAt.
extern "C" int bxrGetCatIDByBaseID(int pos) {
  if (pos <= 0) return 0;
  CatDbFile db;
  CatInfo info;
  if (!db.open("rb") || !db.readAt(pos, &info)) return 0;
  return info.ID;
}

// Follows the header's FCID to the first top-level record and returns its CatID.
extern "C" int bxrGetRootCatInfoCatID() {
  CatDbFile db;
  if (!db.open("rb")) return 0;
  int32_t root = db.rootPos();
  if (root <= 0) return 0;
  CatInfo info;
  if (!db.readAt(root, &info)) return 0;
  return info.ID;
}
