// Read side of the catalog tree: visibility, neighbours by CatID, counts,
// path and level lists, and the walks over the tree (with the search walk
// that the catalog dialog and the maintenance tool use).
//
// Each chain or walk takes at most as many steps as the file has records; a
// longer one can only come from a cycle in a corrupt file and is abandoned.

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/catdb_internal.h"
#include "catalog/catdeps.h"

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

// What a search of the whole tree needs of every record, taken in one pass
// in file order through one small buffer: the tree is then walked in memory.
// Reading the records in tree order instead costs a seek, or a freshly
// allocated block of the file, for most steps. Only the links, whether a
// record is kept and copies of the records the visitor is called for are held:
// eight bytes a record, kept between searches so that a repeated search
// touches no fresh memory. Past kMaxCopies matches the walk reads a match
// again from the file.
class SearchSnapshot {
 public:
  enum State : uint32_t { kUnkept = 0, kKept = 1, kMatch = 2, kMatchInFile = 3 };
  struct Step {
    int32_t next;   // position of the next sibling, 0 for none
    int32_t child;  // position of the first child, 0 for none
    State state;
  };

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
  static constexpr size_t kChunkRecords = 256;
  static constexpr size_t kMaxCopies = 65536;
  struct Node {
    uint32_t next;
    uint32_t child;
  };
  static uint32_t pack_link(const CatDbFile& db, int32_t pos);
  static int32_t unpack_link(uint32_t link);

  static thread_local std::vector<uint8_t> buffer_;
  static thread_local std::vector<Node> nodes_;
  std::vector<std::pair<uint32_t, CatInfo>> copies_;  // by record number, in file order
  uint64_t gen_ = 0;
};

thread_local std::vector<uint8_t> SearchSnapshot::buffer_;
thread_local std::vector<SearchSnapshot::Node> SearchSnapshot::nodes_;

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
  const Node& node = nodes_[static_cast<size_t>(pos / BXRCAT_FILE_RECORD_SIZE)];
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
  const size_t records = static_cast<size_t>(db.records());
  // Positions are 32-bit, so record numbers fit the 30 bits of a link.
  static_assert(0x7fffffff / BXRCAT_FILE_RECORD_SIZE < kBadLink);
  nodes_.resize(records);
  buffer_.resize(kChunkRecords * BXRCAT_FILE_RECORD_SIZE);
  const size_t text_len = a.text ? std::strlen(a.text) : 0;
  for (size_t first = 0; first < records; first += kChunkRecords) {
    const size_t n = std::min(kChunkRecords, records - first);
    if (!db.file().readAt(static_cast<int64_t>(first) * BXRCAT_FILE_RECORD_SIZE, buffer_.data(),
                          n * BXRCAT_FILE_RECORD_SIZE)) {
      return false;
    }
    for (size_t i = 0; i < n; ++i) {
      const uint8_t* rec = buffer_.data() + i * BXRCAT_FILE_RECORD_SIZE;
      CatInfo info;
      bxrCatInfoDecodeFields(rec, &info);
      Node& node = nodes_[first + i];
      node = {pack_link(db, info.NID), pack_link(db, info.FCID)};
      State state = kUnkept;
      if (kept(info, a)) {
        state = kKept;
        // The trimmed title is a part of the stored one, so a text that is
        // not among the stored bytes cannot match; most titles end here
        // without being copied out.
        bool may_match = true;
        if (a.text && !a.exact && text_len > 0 && !(a.number != 0 && a.number == info.ID)) {
          const char* title = reinterpret_cast<const char*>(rec + BXRCAT_RECORD_TITLE);
          std::string_view stored(title, strnlen(title, BXRCAT_TITLE_SIZE - 1));
          may_match = stored.find(std::string_view(a.text, text_len)) != std::string_view::npos;
        }
        if (may_match) {
          bxrCatInfoDecodeTitle(rec, &info);
          bxrCatInfoTrimTitle(&info);
          if (matched(info, a)) {
            state = copies_.size() < kMaxCopies ? kMatch : kMatchInFile;
            if (state == kMatch) copies_.emplace_back(static_cast<uint32_t>(first + i), info);
          }
        }
      }
      node.next |= static_cast<uint32_t>(state) << 30;
    }
  }
  return true;
}

// Walks from a position: the record alone (single) or its whole sibling
// chain, each with its subtree. 1 when complete, 0 when stopped or failed.
// With a snapshot the records come from it for as long as nothing has been
// written since it was taken (a visitor may edit the catalog); after that,
// and without one, from the file.
int search_walk(CatDbFile& db, int32_t pos, int depth, bool single, const SearchArgs& a,
                const SearchSnapshot* snap) {
  struct Item {
    int32_t pos;
    int depth;
    bool chain;  // continue with the record's next sibling afterwards
  };
  std::vector<Item> pending{{pos, depth, !single}};
  for (int64_t steps = db.records(); !pending.empty(); --steps) {
    if (steps <= 0) return 0;
    Item it = pending.back();
    pending.pop_back();
    CatInfo info;
    int32_t nid = 0, fcid = 0;
    bool keep = false, match = false;
    if (snap && snap->fresh() && db.isRecordPos(it.pos)) {
      const SearchSnapshot::Step step = snap->step(it.pos);
      nid = step.next;
      fcid = step.child;
      keep = step.state != SearchSnapshot::kUnkept;
      match = step.state == SearchSnapshot::kMatch || step.state == SearchSnapshot::kMatchInFile;
      if (step.state == SearchSnapshot::kMatch) {
        info = snap->copy(it.pos);
      } else if (match && !db.readAt(it.pos, &info)) {
        return 0;
      }
    } else {
      if (!db.readAt(it.pos, &info)) return 0;
      nid = info.NID;
      fcid = info.FCID;
      keep = kept(info, a);
      match = keep && matched(info, a);
    }
    if (it.chain && nid > 0) pending.push_back({nid, it.depth, true});
    if (!keep) continue;
    if (match && a.visitor(a.user, &info, it.depth) == 0) return 0;
    if (fcid > 0) pending.push_back({fcid, it.depth + 1, true});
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
    // A subtree: read whole blocks of records as the walk reaches them.
    db.enableReadCache();
    int depth = bxrCatInfoDepth(db, pos);
    if (depth < 0) return 0;
    return search_walk(db, pos, depth, true, a, nullptr);
  }
  int32_t root = db.rootPos();
  if (root <= 0) return 1;  // an empty tree is searched at once
  SearchSnapshot snap;
  if (!snap.take(db, a)) return 0;
  // Records read again (matches past the copies, or after an edit) come
  // from whole blocks too.
  db.enableReadCache();
  return search_walk(db, root, 0, false, a, &snap);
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
