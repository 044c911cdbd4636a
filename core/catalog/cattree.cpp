// Read side of the catalog tree: visibility, neighbours by CatID, counts,
// path and level lists, and the walks over the tree (with the search walk
// that the catalog dialog and the maintenance tool use).
//
// Each chain or walk takes at most as many steps as the file has records; a
// longer one can only come from a cycle in a corrupt file and is abandoned.

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "catalog/catdb_internal.h"
#include "catalog/catdeps.h"
#include "kr_port.h"

namespace {

// Follows one link field of the record at a position.
enum class Link { Parent, FirstChild, Next, Previous };

int32_t link_of(const CatInfo& info, Link link) {
  switch (link) {
    case Link::Parent: return info.PID;
    case Link::FirstChild: return info.FCID;
    case Link::Next: return info.NID;
    case Link::Previous: return info.PREID;
  }
  return 0;
}

int32_t follow(CatDbFile& db, int32_t pos, Link link) {
  CatInfo info;
  if (!db.readAt(pos, &info)) return 0;
  int32_t to = link_of(info, link);
  if (to > 0 && !db.isRecordPos(to)) bxrCatNoteFault(BXRCAT_FILE_DB, BXRCAT_FAULT_LINK);
  return to > 0 && db.isRecordPos(to) ? to : 0;
}

// Goes along PREID or NID as far as it leads; the position itself when
// nothing follows, 0 when the position is not a record.
int32_t chain_end(CatDbFile& db, int32_t pos, Link link) {
  if (!db.isRecordPos(pos)) return 0;
  for (int64_t steps = db.records(); steps > 0; --steps) {
    int32_t to = follow(db, pos, link);
    if (to == 0) return pos;
    pos = to;
  }
  bxrCatNoteFault(BXRCAT_FILE_DB, BXRCAT_FAULT_CYCLE);
  return 0;
}

// Walks a sibling chain from a position, calling fn(record) for each; false
// when a read fails or the chain does not end.
template <typename Fn>
bool for_chain(CatDbFile& db, int32_t pos, Fn fn) {
  for (int64_t steps = db.records(); pos > 0; --steps) {
    if (steps <= 0) {
      bxrCatNoteFault(BXRCAT_FILE_DB, BXRCAT_FAULT_CYCLE);
      return false;
    }
    CatInfo info;
    if (!db.readAt(pos, &info)) return false;
    if (!fn(info)) return true;
    pos = info.NID;
  }
  return true;
}

struct OpenAt {
  CatDbFile db;
  int32_t pos = 0;
  CatInfo info{};
};

// Looks a CatID up and reads its record; false when absent or unreadable.
bool open_catid(int32_t catid, OpenAt* at) {
  if (catid <= 0) return false;
  at->pos = bxrCatIndexGetBaseID(catid);
  if (at->pos <= 0) return false;
  return at->db.open("rb") && at->db.readAt(at->pos, &at->info);
}

// The nearest shown record following (Next) or preceding (Previous) one.
int32_t shown_neighbour(int32_t catid, Link link, int apptype, int rights) {
  OpenAt at;
  if (!open_catid(catid, &at)) return 0;
  int32_t pos = link_of(at.info, link);
  for (int64_t steps = at.db.records(); pos > 0 && steps > 0; --steps) {
    CatInfo info;
    if (!at.db.readAt(pos, &info)) return 0;
    if (bxrGetCatInfoShowStatus(&info, apptype, rights)) return info.ID;
    pos = link_of(info, link);
  }
  return 0;
}

int count_shown(CatDbFile& db, int32_t first, int apptype, int rights) {
  int n = 0;
  for_chain(db, first, [&](const CatInfo& info) {
    if (bxrGetCatInfoShowStatus(&info, apptype, rights)) ++n;
    return true;
  });
  return n;
}

}  // namespace

// ---- Navigation on an open file ---------------------------------------------

int32_t bxrCatInfoParentPos(CatDbFile& db, int32_t pos) { return follow(db, pos, Link::Parent); }
int32_t bxrCatInfoFirstChildPos(CatDbFile& db, int32_t pos) {
  return follow(db, pos, Link::FirstChild);
}
int32_t bxrCatInfoNextPos(CatDbFile& db, int32_t pos) { return follow(db, pos, Link::Next); }
int32_t bxrCatInfoPreviousPos(CatDbFile& db, int32_t pos) {
  return follow(db, pos, Link::Previous);
}
int32_t bxrCatInfoFirstSiblingPos(CatDbFile& db, int32_t pos) {
  return chain_end(db, pos, Link::Previous);
}
int32_t bxrCatInfoLastSiblingPos(CatDbFile& db, int32_t pos) {
  return chain_end(db, pos, Link::Next);
}

int bxrCatInfoDepth(CatDbFile& db, int32_t pos) {
  CatInfo info;
  if (!db.readAt(pos, &info)) return -1;
  int depth = 0;
  for (int64_t steps = db.records(); info.PID > 0; --steps) {
    if (steps <= 0 || !db.readAt(info.PID, &info)) return -1;
    ++depth;
  }
  return depth;
}

bool bxrCatInfoNearestMaker(CatDbFile& db, int32_t pos, CatInfo* maker) {
  CatInfo info;
  if (!db.readAt(pos, &info)) return false;
  for (int64_t steps = db.records(); steps > 0; --steps) {
    if (info.ATTR & BXRCAT_ATTR_MAKER) {
      *maker = info;
      return true;
    }
    if (info.PID <= 0 || !db.readAt(info.PID, &info)) return false;
  }
  return false;
}

int bxrCatInfoChainList(CatDbFile& db, int32_t pos, std::vector<CatInfo>& out,
                        const char* makerfile) {
  if (pos == 0) pos = db.rootPos();
  int32_t first = bxrCatInfoFirstSiblingPos(db, pos);
  if (first <= 0) return 0;
  int added = 0;
  for_chain(db, first, [&](const CatInfo& info) {
    if (bxrMakerFilterTest(db, makerfile, &info)) {
      out.push_back(info);
      out.back().TSEL = info.BID == pos ? 1 : 0;
      ++added;
    }
    return true;
  });
  return added;
}

int bxrCatInfoPathList(int32_t stoppos, int32_t pos, std::vector<CatInfo>& out) {
  CatDbFile db;
  if (!db.open("rb")) return 0;
  if (stoppos == 0) stoppos = db.rootPos();
  if (stoppos == 0) return 0;
  for (int64_t steps = db.records(); steps > 0; --steps) {
    CatInfo info;
    if (!db.readAt(pos, &info)) break;
    if (info.FCID == stoppos) break;
    out.push_back(info);
    if (info.PID == 0 || info.BID == stoppos) break;
    pos = info.PID;
  }
  return static_cast<int>(out.size());
}

int bxrMakerFilterTest(CatDbFile& db, const char* path, const CatInfo* info) {
  if (bxrIsStrNullSpace(path) || !info) return 1;
  if (info->ATTR & BXRCAT_ATTR_MAKER) return bxrMakerAllowed(info->ID, path);
  if (info->PID != 0) {
    // The nearest maker on the record's path decides; without one it fails.
    CatInfo maker;
    if (!bxrCatInfoNearestMaker(db, info->BID, &maker)) return 0;
    return bxrMakerAllowed(maker.ID, path);
  }
  if (info->FCID == 0) return 1;
  bool any = false;
  for_chain(db, info->FCID, [&](const CatInfo& child) {
    // Children of a class pass only as allowed makers (any other child needs
    // a maker on its path, which the class itself is not).
    if ((child.ATTR & BXRCAT_ATTR_MAKER) && bxrMakerAllowed(child.ID, path)) any = true;
    return !any;
  });
  return any ? 1 : 0;
}

// ---- Walks ---------------------------------------------------------------------

int bxrCatInfoWalkTree(CatDbFile& db, int32_t pos, BxrCatWalkProc visitor, void* arg,
                       void* user, int stop) {
  if (!visitor) return 0;
  CatInfo info;
  if (!db.readAt(pos, &info)) return 0;
  int r = visitor(db, &info, arg, user);
  if (stop && r != 0) return r;
  std::vector<int32_t> pending;
  if (info.FCID > 0) pending.push_back(info.FCID);
  for (int64_t steps = db.records(); !pending.empty(); --steps) {
    if (steps <= 0) return 0;
    int32_t p = pending.back();
    pending.pop_back();
    if (!db.readAt(p, &info)) return 0;
    visitor(db, &info, arg, user);
    if (info.NID > 0) pending.push_back(info.NID);
    if (info.FCID > 0) pending.push_back(info.FCID);
  }
  return 1;
}

int bxrCatInfoWalkShownTree(CatDbFile& db, int32_t pos, BxrCatWalkProc visitor, void* userrec,
                            void* usercb, int stop, int apptype, int rights) {
  if (!visitor) return 0;
  CatInfo info;
  if (!db.readAt(pos, &info)) return 0;
  int r = visitor(db, &info, userrec, usercb);
  if (stop && r != 0) return r;
  // Pending CatIDs of shown records still to visit.
  std::vector<int32_t> pending;
  if (int32_t c = bxrCatInfo_ChildIsExistByCatID(info.ID, apptype, rights)) pending.push_back(c);
  for (int64_t steps = db.records(); !pending.empty(); --steps) {
    if (steps <= 0) return 0;
    int32_t id = pending.back();
    pending.pop_back();
    int32_t p = bxrCatIndexGetBaseID(id);
    if (p <= 0 || !db.readAt(p, &info)) return 0;
    visitor(db, &info, userrec, usercb);
    if (int32_t n = bxrCatInfo_NextIsExistByCatID(id, apptype, rights)) pending.push_back(n);
    if (int32_t c = bxrCatInfo_ChildIsExistByCatID(id, apptype, rights)) pending.push_back(c);
  }
  return 1;
}

// ---- Exported navigation -------------------------------------------------------

extern "C" int bxrGetCatInfoShowStatus(const CatInfo* info, int apptype, int rights) {
  if (!info || !(info->ATTR & BXRCAT_ATTR_LIVE)) return 0;
  if (apptype == 1) return 1;
  if ((info->ATTR & BXRCAT_ATTR_DISPLAY) &&
      (info->ACR == 0 || (info->ACR & static_cast<uint32_t>(rights)) != 0)) {
    return 1;
  }
  return 0;
}

extern "C" int bxrCatInfo_NextIsExistByCatID(int catid, int apptype, int rights) {
  return shown_neighbour(catid, Link::Next, apptype, rights);
}

extern "C" int bxrCatInfo_PreviousIsExistByCatID(int catid, int apptype, int rights) {
  return shown_neighbour(catid, Link::Previous, apptype, rights);
}

extern "C" int bxrCatInfo_ChildIsExistByCatID(int catid, int apptype, int rights) {
  OpenAt at;
  if (!open_catid(catid, &at) || at.info.FCID <= 0) return 0;
  CatInfo child;
  if (!at.db.readAt(at.info.FCID, &child)) return 0;
  if (bxrGetCatInfoShowStatus(&child, apptype, rights)) return child.ID;
  at.db.close();
  return bxrCatInfo_NextIsExistByCatID(child.ID, apptype, rights);
}

extern "C" int bxrCatInfo_GetSiblingCountByCatID(int catid, int apptype, int rights) {
  int32_t pos = catid > 0 ? bxrCatIndexGetBaseID(catid) : 0;
  CatDbFile db;
  if (!db.open("rb")) return 0;
  if (pos <= 0) pos = db.rootPos();
  int32_t first = bxrCatInfoFirstSiblingPos(db, pos);
  if (first <= 0) return 0;
  return count_shown(db, first, apptype, rights);
}

extern "C" int bxrCatInfo_GetChildCountByCatID(int catid, int apptype, int rights) {
  OpenAt at;
  if (!open_catid(catid, &at) || at.info.FCID <= 0) return 0;
  return count_shown(at.db, at.info.FCID, apptype, rights);
}

extern "C" int bxrGetParentCatInfoListByCatID(int stoppos, int catid, BxrCatInfoList* list) {
  if (!list) return 0;
  int32_t pos = bxrCatIndexGetBaseID(catid);
  if (pos <= 0) return 0;
  std::vector<CatInfo> path;
  bxrCatInfoPathList(stoppos, pos, path);
  bxrCatInfoListAppend(list, path);
  return list->count;
}

// The default target of a level list: the first shown maker of the filter (or
// the first live record), followed down by first children to a leaf.
static int32_t default_target(CatDbFile& db, const char* makerfile) {
  int32_t pos = 0;
  if (int32_t maker = bxrFirstShownMaker(makerfile)) {
    pos = bxrCatIndexGetBaseID(maker);
    if (pos <= 0) return 0;
  } else {
    pos = bxrCatIndexFirstLiveSlot();
  }
  CatInfo info;
  if (!db.readAt(pos, &info)) return 0;
  for (int64_t steps = db.records(); info.FCID > 0; --steps) {
    if (steps <= 0 || !db.readAt(info.FCID, &info)) return 0;
  }
  return info.ID;
}

extern "C" int krGetCatInfoListByCatIDForSpecifiedMaker(int stoppos, int catid,
                                                        BxrCatInfoList* list,
                                                        const char* makerfile) {
  if (!list) return 0;
  BxrCatInfoList_Init(list);
  list->cfmtime = bxrGetCatFileMTime();
  CatDbFile db;
  if (!db.open("rb")) return 0;
  bool fallback = catid == 0;
  if (!fallback) {
    int32_t pos = bxrCatIndexGetBaseID(catid);
    CatInfo maker;
    if (pos > 0 && bxrCatInfoNearestMaker(db, pos, &maker) &&
        !bxrMakerAllowed(maker.ID, makerfile)) {
      fallback = true;
    }
  }
  if (fallback) catid = default_target(db, makerfile);
  int32_t pos = bxrCatIndexGetBaseID(catid);
  if (pos <= 0) pos = bxrCatIndexFirstLiveSlot();
  if (pos <= 0) return 0;

  std::vector<CatInfo> path;
  bxrCatInfoPathList(stoppos, pos, path);
  std::vector<CatInfo> levels;
  bool complete = true;
  for (size_t i = path.size(); i-- > 0;) {
    if (bxrCatInfoChainList(db, path[i].BID, levels, makerfile) == 0) {
      complete = false;
      break;
    }
  }
  CatInfo target;
  if (complete && db.readAt(pos, &target) && target.FCID > 0) {
    bxrCatInfoChainList(db, target.FCID, levels, makerfile);
  }
  bxrCatInfoListAppend(list, levels);
  return list->count;
}

extern "C" int bxrGetCatInfoListByCatID(int stoppos, int catid, BxrCatInfoList* list) {
  return krGetCatInfoListByCatIDForSpecifiedMaker(stoppos, catid, list, nullptr);
}

// ---- Search walk ----------------------------------------------------------------

namespace {

struct SearchArgs {
  int online;
  bool exact;
  const char* text;
  int32_t number;  // the search text read as a number (a CatID), 0 for none
  int apptype;
  int rights;
  int product;
  const BxrMakerFilter* filter;
  BxrSearchCatInfoProc visitor;
  void* user;
};

bool visit_rule(const CatInfo& info, int product, int online) {
  if (product & 0x2000) return true;
  if (product & 0x1000) {
    return (info.ATTR & BXRCAT_ATTR_3DPARA) ||
           ((product & 0x8000) && online != 0 && (info.ATTR & BXRCAT_ATTR_3DNOPARA));
  }
  if (product & 0x8000) return online != 0 && (info.ATTR & BXRCAT_ATTR_3DNOPARA);
  return true;
}

bool text_matches(const CatInfo& info, const SearchArgs& a) {
  if (!a.text) return true;
  if (a.exact) return bxr_str_icmp(info.TITLE, a.text) == 0;
  // Most titles do not hold the text's bytes at all; only those that do
  // need the test that matches whole characters only.
  if (std::strstr(info.TITLE, a.text) && bxrStrstr(info.TITLE, a.text)) return true;
  return a.number != 0 && a.number == info.ID;
}

// A record the walk keeps: it passes the maker filter and is shown.
bool kept(const CatInfo& info, const SearchArgs& a) {
  if (a.filter) {
    if (info.PID == 0 && !bxrMakerFilterClassTest(info.ID, *a.filter)) return false;
    if ((info.ATTR & BXRCAT_ATTR_MAKER) && !bxrMakerFilterMakerTest(info.ID, *a.filter)) {
      return false;
    }
  }
  return bxrGetCatInfoShowStatus(&info, a.apptype, a.rights) != 0;
}

// A kept record the visitor is called for.
bool matched(const CatInfo& info, const SearchArgs& a) {
  return text_matches(info, a) && visit_rule(info, a.product, a.online);
}

// Whether the stored title (up to its terminator or the end of its field)
// holds the text's bytes. Titles are short: a plain scan costs less than
// calls to the library's search for each of them.
bool stored_title_holds(const uint8_t* rec, const char* text, size_t text_len) {
  const char* title = reinterpret_cast<const char*>(rec + BXRCAT_RECORD_TITLE);
  const size_t len = strnlen(title, BXRCAT_TITLE_SIZE - 1);
  if (len < text_len) return false;
  const char first = text[0];
  for (size_t i = 0, last = len - text_len; i <= last; ++i) {
    if (title[i] != first) continue;
    size_t k = 1;
    while (k < text_len && title[i + k] == text[k]) ++k;
    if (k == text_len) return true;
  }
  return false;
}

// What the walk of a search needs of a record.
enum class Kind : uint32_t { kUnkept = 0, kKept = 1, kMatch = 2 };

// Sorts the file bytes of a record. *info gets the fields that the walk and
// the tests look at; for a record whose title may match, and so for every
// match, it is the whole record as CatDbFile::readAt gives it.
Kind classify(const uint8_t* rec, const SearchArgs& a, size_t text_len, CatInfo* info) {
  bxrCatInfoDecodeWalkFields(rec, info);
  if (!kept(*info, a)) return Kind::kUnkept;
  // The trimmed title is a part of the stored one, so a text that is not
  // among the stored bytes cannot match; most titles end here without being
  // copied out.
  if (a.text && !a.exact && text_len > 0 && !(a.number != 0 && a.number == info->ID) &&
      !stored_title_holds(rec, a.text, text_len)) {
    return Kind::kKept;
  }
  bxrCatInfoDecode(rec, info);
  bxrCatInfoTrimTitle(info);
  return matched(*info, a) ? Kind::kMatch : Kind::kKept;
}

struct SnapshotNode {
  uint32_t next;
  uint32_t child;
};

// Memory that a search of the whole tree keeps for the next one, so that a
// repeated search touches no fresh pages: the read buffer and the links of a
// snapshot. A search started from a visitor while another one is under way
// uses its own.
struct SearchScratch {
  std::vector<uint8_t> buffer;
  std::vector<SnapshotNode> nodes;
  bool busy = false;
};

thread_local SearchScratch t_search_scratch;

class ScratchLease {
 public:
  ScratchLease() : s_(t_search_scratch.busy ? &own_ : &t_search_scratch) {
    s_->busy = true;
    s_->buffer.resize(BXRCAT_SEARCH_READ_RECORDS * BXRCAT_FILE_RECORD_SIZE);
  }
  ~ScratchLease() { s_->busy = false; }
  ScratchLease(const ScratchLease&) = delete;
  ScratchLease& operator=(const ScratchLease&) = delete;
  SearchScratch& get() { return *s_; }

 private:
  SearchScratch own_;
  SearchScratch* s_;
};

// The records of the file for a walk in tree order, read through one reused
// buffer from the first record the walk asks for that the buffer does not
// hold. A file whose records lie in tree order (each record after its
// parent and after the subtrees of its elder siblings) is so read once from
// front to back, in pieces the size of the buffer, and nothing is kept of a
// record the walk has passed. What this process writes meanwhile (a visitor
// may edit the catalog) makes the buffer be read again.
class RecordWindow {
 public:
  RecordWindow(CatDbFile& db, std::vector<uint8_t>& buffer) : db_(db), buffer_(buffer) {}
  // The file bytes of the record at a position that isRecordPos() accepts;
  // null when the read fails.
  const uint8_t* at(int64_t pos) {
    const uint64_t gen = bxrCatWriteGeneration();
    if (pos < first_ || pos >= end_ || gen_ != gen) {
      const int64_t room = static_cast<int64_t>(buffer_.size());
      const int64_t n = std::min(room, db_.file().size() - pos) / BXRCAT_FILE_RECORD_SIZE *
                        BXRCAT_FILE_RECORD_SIZE;
      // Right after the piece read last, with nothing written since, the
      // file is read on from where it stands, without a seek: the walk
      // alone reads this handle.
      const bool on = pos == end_ && end_ > 0 && gen_ == gen;
      gen_ = gen;
      first_ = end_ = 0;
      uint8_t* into = buffer_.data();
      const size_t bytes = static_cast<size_t>(n);
      if (!(on ? db_.file().readOn(into, bytes) : db_.file().readAt(pos, into, bytes))) {
        return nullptr;
      }
      first_ = pos;
      end_ = pos + n;
      read_ += n;
    }
    return buffer_.data() + (pos - first_);
  }
  // Bytes read so far.
  int64_t bytesRead() const { return read_; }

 private:
  CatDbFile& db_;
  std::vector<uint8_t>& buffer_;
  int64_t first_ = 0, end_ = 0;  // positions held: [first_, end_)
  uint64_t gen_ = 0;
  int64_t read_ = 0;
};

// What a search of the whole tree needs of every record, taken in one pass
// in file order through the read buffer, for a walk in memory: the links,
// whether a record is kept and copies of the records the visitor is called
// for. Eight bytes a record, kept between searches. Past kMaxCopies matches
// the walk reads a match again from the file.
class SearchSnapshot {
 public:
  enum State : uint32_t { kUnkept = 0, kKept = 1, kMatch = 2, kMatchInFile = 3 };
  struct Step {
    int32_t next;   // position of the next sibling, 0 for none
    int32_t child;  // position of the first child, 0 for none
    State state;
  };

  explicit SearchSnapshot(SearchScratch& scratch) : scratch_(scratch) {}
  // Takes the snapshot; false when the file could not be read through.
  bool take(CatDbFile& db, const SearchArgs& a);
  // Still what the file holds: nothing was written by this process since.
  bool fresh() const { return gen_ == bxrCatWriteGeneration(); }
  // The record at a position that isRecordPos() accepts.
  Step step(int32_t pos) const;
  // The copy of a record in state kMatch.
  const CatInfo& copy(int32_t pos) const;

 private:
  // Links are kept as record numbers in 30 bits, the state in the top two
  // bits of the sibling link; a link that names no record keeps kBadLink and
  // comes back as a position no record has, so the walk fails there as it
  // does reading the file.
  static constexpr uint32_t kLinkBits = 0x3fffffffu;
  static constexpr uint32_t kBadLink = kLinkBits;
  static constexpr size_t kMaxCopies = 65536;
  static uint32_t pack_link(const CatDbFile& db, int32_t pos);
  static int32_t unpack_link(uint32_t link);

  SearchScratch& scratch_;
  std::vector<std::pair<uint32_t, CatInfo>> copies_;  // by record number, in file order
  uint64_t gen_ = 0;
};

uint32_t SearchSnapshot::pack_link(const CatDbFile& db, int32_t pos) {
  if (pos <= 0) return 0;
  if (!db.isRecordPos(pos)) return kBadLink;
  return static_cast<uint32_t>(pos / BXRCAT_FILE_RECORD_SIZE);
}

int32_t SearchSnapshot::unpack_link(uint32_t link) {
  if (link == kBadLink) return 1;  // not on a record boundary
  return static_cast<int32_t>(link) * BXRCAT_FILE_RECORD_SIZE;
}

SearchSnapshot::Step SearchSnapshot::step(int32_t pos) const {
  const SnapshotNode& node = scratch_.nodes[static_cast<size_t>(pos / BXRCAT_FILE_RECORD_SIZE)];
  return {unpack_link(node.next & kLinkBits), unpack_link(node.child),
          static_cast<State>(node.next >> 30)};
}

const CatInfo& SearchSnapshot::copy(int32_t pos) const {
  const uint32_t n = static_cast<uint32_t>(pos / BXRCAT_FILE_RECORD_SIZE);
  auto it = std::lower_bound(copies_.begin(), copies_.end(), n,
                             [](const auto& c, uint32_t key) { return c.first < key; });
  return it->second;
}

bool SearchSnapshot::take(CatDbFile& db, const SearchArgs& a) {
  gen_ = bxrCatWriteGeneration();
  copies_.clear();
  const size_t records = static_cast<size_t>(db.records());
  // Positions are 32-bit, so record numbers fit the 30 bits of a link.
  static_assert(0x7fffffff / BXRCAT_FILE_RECORD_SIZE < kBadLink);
  std::vector<SnapshotNode>& nodes = scratch_.nodes;
  nodes.resize(records);
  uint8_t* buffer = scratch_.buffer.data();
  const size_t chunk = scratch_.buffer.size() / BXRCAT_FILE_RECORD_SIZE;
  const size_t text_len = a.text ? std::strlen(a.text) : 0;
  for (size_t first = 0; first < records; first += chunk) {
    const size_t n = std::min(chunk, records - first);
    if (!db.file().readAt(static_cast<int64_t>(first) * BXRCAT_FILE_RECORD_SIZE, buffer,
                          n * BXRCAT_FILE_RECORD_SIZE)) {
      return false;
    }
    for (size_t i = 0; i < n; ++i) {
      CatInfo info;
      const Kind kind = classify(buffer + i * BXRCAT_FILE_RECORD_SIZE, a, text_len, &info);
      State state = kind == Kind::kUnkept ? kUnkept : kKept;
      if (kind == Kind::kMatch) {
        state = copies_.size() < kMaxCopies ? kMatch : kMatchInFile;
        if (state == kMatch) copies_.emplace_back(static_cast<uint32_t>(first + i), info);
      }
      nodes[first + i] = {pack_link(db, info.NID) | static_cast<uint32_t>(state) << 30,
                          pack_link(db, info.FCID)};
    }
  }
  return true;
}

// Where the walk of a search takes its records from. A subtree is read from
// the file in whole blocks as the walk reaches them. The whole tree is read
// through one reused buffer in the order of the walk; when that order sends
// the reads back and forth so that they pass twice the file's size, the walk
// goes on over a snapshot of the tree instead, and for as long as nothing has
// been written since it was taken (after that, from the file again).
class WalkSource {
 public:
  struct Record {
    int32_t next = 0, child = 0;
    bool keep = false, match = false;
    CatInfo info;  // every field for a match; without the title otherwise
  };

  // With scratch memory: the whole tree. Without: a subtree.
  WalkSource(CatDbFile& db, const SearchArgs& a, SearchScratch* scratch)
      : db_(db),
        a_(a),
        text_len_(a.text ? std::strlen(a.text) : 0),
        scratch_(scratch),
        mode_(scratch ? Mode::kWindow : Mode::kFile) {
    if (scratch) {
      window_.emplace(db, scratch->buffer);
      budget_ = 2 * db.file().size();
    } else {
      db.enableReadCache();
    }
  }

  // The record at a position; false when it cannot be read.
  bool fetch(int32_t pos, Record* r) {
    if (mode_ == Mode::kWindow && window_->bytesRead() > budget_ && !toSnapshot()) return false;
    if (mode_ == Mode::kWindow && db_.isRecordPos(pos)) {
      const uint8_t* rec = window_->at(pos);
      if (!rec) return false;
      const Kind kind = classify(rec, a_, text_len_, &r->info);
      r->next = r->info.NID;
      r->child = r->info.FCID;
      r->keep = kind != Kind::kUnkept;
      r->match = kind == Kind::kMatch;
      return true;
    }
    if (mode_ == Mode::kSnapshot && snap_->fresh() && db_.isRecordPos(pos)) {
      const SearchSnapshot::Step step = snap_->step(pos);
      r->next = step.next;
      r->child = step.child;
      r->keep = step.state != SearchSnapshot::kUnkept;
      r->match = step.state == SearchSnapshot::kMatch || step.state == SearchSnapshot::kMatchInFile;
      if (step.state == SearchSnapshot::kMatch) {
        r->info = snap_->copy(pos);
      } else if (r->match && !db_.readAt(pos, &r->info)) {
        return false;
      }
      return true;
    }
    // From the file: a position that names no record fails here as well.
    if (!db_.readAt(pos, &r->info)) return false;
    r->next = r->info.NID;
    r->child = r->info.FCID;
    r->keep = kept(r->info, a_);
    r->match = r->keep && matched(r->info, a_);
    return true;
  }

 private:
  enum class Mode { kFile, kWindow, kSnapshot };

  bool toSnapshot() {
    window_.reset();
    snap_.emplace(*scratch_);
    if (!snap_->take(db_, a_)) return false;
    mode_ = Mode::kSnapshot;
    // Records read again (matches past the copies, or after an edit) come
    // from whole blocks.
    db_.enableReadCache();
    return true;
  }

  CatDbFile& db_;
  const SearchArgs& a_;
  size_t text_len_;
  SearchScratch* scratch_;
  Mode mode_;
  std::optional<RecordWindow> window_;
  int64_t budget_ = 0;
  std::optional<SearchSnapshot> snap_;
};

// Walks from a position: the record alone (single) or its whole sibling
// chain, each with its subtree. 1 when complete, 0 when stopped or failed.
int search_walk(CatDbFile& db, int32_t pos, int depth, bool single, const SearchArgs& a,
                WalkSource& source) {
  struct Item {
    int32_t pos;
    int depth;
    bool chain;  // continue with the record's next sibling afterwards
  };
  std::vector<Item> pending{{pos, depth, !single}};
  WalkSource::Record r;
  for (int64_t steps = db.records(); !pending.empty(); --steps) {
    if (steps <= 0) return 0;
    Item it = pending.back();
    pending.pop_back();
    if (!source.fetch(it.pos, &r)) return 0;
    if (it.chain && r.next > 0) pending.push_back({r.next, it.depth, true});
    if (!r.keep) continue;
    if (r.match && a.visitor(a.user, &r.info, it.depth) == 0) return 0;
    if (r.child > 0) pending.push_back({r.child, it.depth + 1, true});
  }
  return 1;
}

int search(int startcatid, SearchArgs a) {
  if (!a.visitor) return 0;
  CatDbFile db;
  if (!db.open("rb")) return 0;
  a.number = a.text ? bxrCatParseInt32(a.text, a.text + std::strlen(a.text)) : 0;
  int32_t pos = startcatid > 0 ? bxrCatIndexGetBaseID(startcatid) : 0;
  if (pos > 0) {
    WalkSource source(db, a, nullptr);
    int depth = bxrCatInfoDepth(db, pos);
    if (depth < 0) return 0;
    return search_walk(db, pos, depth, true, a, source);
  }
  int32_t root = db.rootPos();
  if (root <= 0) return 1;  // an empty tree is searched at once
  ScratchLease scratch;
  WalkSource source(db, a, &scratch.get());
  return search_walk(db, root, 0, false, a, source);
}

int found_visitor(void* user, CatInfo* info, int) {
  *static_cast<int32_t*>(user) = info->ID;
  return 0;
}

}  // namespace

extern "C" int BxrSearchReadCatInfo(int online, int startcatid, const char* text, int apptype,
                                    int rights, int product, BxrSearchCatInfoProc visitor,
                                    void* user) {
  SearchArgs a{online, false, text, 0, apptype, rights, product, nullptr, visitor, user};
  return search(startcatid, a);
}

extern "C" int krSearchReadCatInfoForSpecifiedMaker(int online, int startcatid, const char* text,
                                                    int apptype, int rights, int product,
                                                    BxrSearchCatInfoProc visitor, void* user,
                                                    const char* makerfile) {
  BxrMakerFilter filter;
  bxrMakerFilterLoad(makerfile, &filter);
  SearchArgs a{online, false, text, 0, apptype, rights, product, &filter, visitor, user};
  return search(startcatid, a);
}

extern "C" int krGetCatInfoListByCatTitleForSpecifiedMaker(int online, int startcatid,
                                                           const char* title, int apptype,
                                                           int rights, int product,
                                                           BxrCatInfoList* list,
                                                           const char* makerfile) {
  int32_t found = 0;
  if (!bxrIsStrNullSpace(title)) {
    BxrMakerFilter filter;
    bxrMakerFilterLoad(makerfile, &filter);
    SearchArgs a{online, true, title, 0, apptype, rights, product, &filter, found_visitor, &found};
    search(startcatid, a);
  }
  krGetCatInfoListByCatIDForSpecifiedMaker(0, found, list, makerfile);
  return found;
}
