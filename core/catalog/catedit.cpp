// Edits of the catalog tree: adding records before, after or below a record,
// moving records, deleting and repairing whole subtrees, the setters that
// change every record of a subtree, and the 3D data flags of the ancestors.
//
// Records are never removed from the catalog files: a deleted record stays in
// place with its links, only its index slot loses the position. Every record
// goes through the checked record writer.
//
// Each edit checks what it will change before it writes (positions readable,
// chains ending, no move into the moved record's own subtree) and runs as
// one unit over both files: every write first keeps what it replaces, and a
// failed write (an error, a short write, a full disk, a size limit, a file
// that is read-only) puts back everything the edit wrote and cuts appended
// bytes away again. An edit therefore either takes effect as a whole and
// reports success, or reports 0 with both files as they were.

#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catalog/catdb_internal.h"
#include "catalog/catdeps.h"

namespace {

// One edit on the catalog database file opened for update and, for edits
// that change index slots, the index file opened for update as well (both
// open before anything is written, so a read-only file refuses the edit up
// front). Reads go through the records this edit has written already, so
// every step sees the tree as the steps before it left it.
class TreeEdit {
 public:
  bool open(bool with_index) {
    if (!db_.open("r+b")) return false;
    db_.file().beginUndo();
    if (with_index) {
      if (!idx_.open("r+b")) return false;
      idx_.file().beginUndo();
    }
    return true;
  }
  CatDbFile& db() { return db_; }
  int64_t records() const { return db_.records(); }

  // The record at a position (0: the header record) as this edit sees it.
  // A record that does not carry its own position is refused: writing it
  // back would land elsewhere (a zeroed record, on the header).
  bool get(int32_t pos, CatInfo* out) {
    auto it = cur_.find(pos);
    if (it != cur_.end()) {
      *out = it->second;
      return true;
    }
    if (!bxrCatInfoReadAt(db_, pos, out) || out->BID != pos) return false;
    cur_[pos] = *out;
    return true;
  }

  // Writes the record at its BID.
  bool put(CatInfo& rec, int force) {
    if (!bxrCatInfoWriteRecord(db_, &rec, force)) return false;
    cur_[rec.BID] = rec;
    return true;
  }

  // The position the CatID's index slot holds; -1 when the slot does not
  // carry the CatID (past the count, another CatID word, unreadable).
  int32_t slot_pos(int32_t catid) {
    int32_t id = 0, pos = 0;
    if (catid <= 0 || catid > idx_.count() || !idx_.readSlot(catid, &id, &pos) || id != catid) {
      return -1;
    }
    return pos;
  }

  // Moves the CatID's slot from oldpos to pos (0 clears it): 1 when written,
  // 0 when the slot is not the record's (it does not carry the CatID or
  // holds another position; the record is then left alone), -1 when the
  // write failed.
  int move_slot(int32_t catid, int32_t pos, int32_t oldpos) {
    if (slot_pos(catid) != oldpos) return 0;
    return idx_.writeSlotPos(catid, pos) ? 1 : -1;
  }

  // The next CatID, its slot naming pos; 0 when refused or a write failed.
  int32_t allocate(int32_t pos) { return idx_.allocate(pos); }

  // Puts back both files as they were when the edit began (or at the last
  // keep()) and reports the failure.
  int fail() {
    db_.file().rollback();
    if (idx_.file().isOpen()) idx_.file().rollback();
    cur_.clear();
    return 0;
  }

  // Keeps what was written so far: a later failure goes back only to here.
  void keep() {
    db_.file().commit();
    if (idx_.file().isOpen()) idx_.file().commit();
  }

 private:
  CatDbFile db_;
  CatIndexFile idx_;
  std::unordered_map<int32_t, CatInfo> cur_;
};

// True when the record at pos is the record at anc or lies below it; also
// when the parent chain cannot be read to its end (a corrupt chain is never
// taken as proof that pos lies elsewhere).
bool is_inside(TreeEdit& e, int32_t anc, int32_t pos) {
  for (int64_t steps = e.records() + 1; steps > 0; --steps) {
    if (pos == anc) return true;
    if (pos == 0) return false;
    CatInfo rec;
    if (!e.get(pos, &rec)) return true;
    pos = rec.PID;
  }
  return true;
}

// Takes the record at a out of its sibling chain; the record itself keeps the
// positions of its former parent and neighbours. Refuses links that do not
// point back at the record (a corrupt file is not made worse).
bool unlink(TreeEdit& e, int32_t a) {
  CatInfo A, P, N;
  if (!e.get(a, &A)) return false;
  int32_t p = A.PREID != 0 ? A.PREID : A.PID;
  if (p == a || A.NID == a || (A.NID != 0 && A.NID == p)) return false;
  if (!e.get(p, &P)) return false;
  if (A.PREID != 0 ? P.NID != a : P.FCID != a) return false;
  if (A.NID != 0 && (!e.get(A.NID, &N) || N.PREID != a)) return false;
  if (A.PREID != 0) {
    P.NID = A.NID;
  } else {
    P.FCID = A.NID;
  }
  if (!e.put(P, 1)) return false;
  if (A.NID != 0) {
    N.PREID = A.PREID;
    if (!e.put(N, 1)) return false;
  }
  return true;
}

// Links the unlinked record at a as the last child of the record at b (0:
// the header, so a becomes the last top-level record).
bool link_last_child(TreeEdit& e, int32_t a, int32_t b) {
  CatInfo A, B, C;
  if (a == b || !e.get(a, &A) || !e.get(b, &B)) return false;
  if (B.FCID == 0) {
    B.FCID = a;
    A.NID = A.PREID = 0;
    A.PID = b;
    return e.put(B, 1) && e.put(A, 1);
  }
  int32_t c = B.FCID;
  for (int64_t steps = e.records();; --steps) {
    if (steps <= 0 || !e.get(c, &C)) return false;
    if (C.NID == 0) break;
    c = C.NID;
  }
  if (c == a) {
    // Already the last child: the first record of a new database, which the
    // header names as root before it is written.
    if (A.PID == b) return true;
    A.PID = b;
    return e.put(A, 1);
  }
  C.NID = a;
  A.PREID = c;
  A.NID = 0;
  A.PID = b;
  return e.put(C, 1) && e.put(A, 1);
}

// Links the unlinked record at a right after the record at b.
bool link_after(TreeEdit& e, int32_t a, int32_t b) {
  CatInfo A, B, X;
  if (a == b || !e.get(a, &A) || !e.get(b, &B) || B.NID == a) return false;
  if (B.NID != 0 && !e.get(B.NID, &X)) return false;
  A.PID = B.PID;
  A.PREID = b;
  A.NID = B.NID;
  B.NID = a;
  if (!e.put(B, 1) || !e.put(A, 1)) return false;
  if (A.NID != 0) {
    X.PREID = a;
    if (!e.put(X, 1)) return false;
  }
  return true;
}

// Links the unlinked record at a right before the record at b; when b was
// the first of its chain, its parent (the header for the top level) names a
// as first child.
bool link_before(TreeEdit& e, int32_t a, int32_t b) {
  CatInfo A, B, P;
  if (a == b || !e.get(a, &A) || !e.get(b, &B)) return false;
  int32_t p = B.PREID != 0 ? B.PREID : B.PID;
  if (p == a || p == b || !e.get(p, &P)) return false;
  A.NID = b;
  A.PREID = B.PREID;
  A.PID = B.PID;
  B.PREID = a;
  if (!e.put(A, 1) || !e.put(B, 1)) return false;
  if (A.PREID != 0) {
    P.NID = a;
  } else {
    P.FCID = a;
  }
  return e.put(P, 1);
}

bool link_by_mode(TreeEdit& e, int mode, int32_t a, int32_t b) {
  if (mode == BXRCAT_PLACE_BEFORE) return link_before(e, a, b);
  if (mode == BXRCAT_PLACE_AFTER) return link_after(e, a, b);
  return link_last_child(e, a, b);
}

// Puts the deleted record at a back at the place its own links record: after
// its recorded previous sibling, or as first child of its recorded parent.
bool relink(TreeEdit& e, int32_t a) {
  CatInfo A, P, N;
  if (!e.get(a, &A)) return false;
  int32_t p = A.PREID != 0 ? A.PREID : A.PID;
  if (p == a || !e.get(p, &P)) return false;
  int32_t old = A.PREID != 0 ? P.NID : P.FCID;
  if (A.PREID != 0) {
    P.NID = a;
  } else {
    P.FCID = a;
  }
  if (old != a) A.NID = old;
  // The anchor may be the header (p = 0) of an emptied top level, whose
  // first child is then 0 like the end of a chain.
  if (A.NID == a || (A.NID != 0 && A.NID == p)) return false;
  if (A.NID != 0 && !e.get(A.NID, &N)) return false;
  if (!e.put(P, 1) || !e.put(A, 1)) return false;
  if (A.NID != 0) {
    N.PREID = a;
    if (!e.put(N, 1)) return false;
  }
  return true;
}

// A record that stands in the live tree: the header, or a live record that
// the index names at its position.
bool in_live_tree(TreeEdit& e, int32_t pos) {
  if (pos == 0) return true;
  CatInfo rec;
  return e.get(pos, &rec) && (rec.ATTR & BXRCAT_ATTR_LIVE) && e.slot_pos(rec.ID) == pos;
}

// The positions of the record and every record below it, in walk order;
// false when the walk fails or meets a record twice (a cyclic file).
struct Collect {
  std::vector<int32_t> order;
  std::set<int32_t> seen;
  bool repeated = false;
};

int collect_visitor(CatDbFile&, CatInfo* info, void* arg, void*) {
  auto* c = static_cast<Collect*>(arg);
  if (info->BID == 0) return 0;  // not a record
  if (!c->seen.insert(info->BID).second) c->repeated = true;
  c->order.push_back(info->BID);
  return 0;
}

bool subtree(TreeEdit& e, int32_t pos, std::vector<int32_t>* out) {
  Collect c;
  if (!bxrCatInfoWalkTree(e.db(), pos, collect_visitor, &c, nullptr, 0) || c.repeated) {
    return false;
  }
  *out = std::move(c.order);
  return true;
}

// Rewrites the records at the positions `all` with the force flag after
// fn(record), which answers 1 to write the record, 0 to pass it over and -1
// to fail; records without a slot (BID 0) are passed over. Any failure puts
// both files back and gives 0.
template <typename Fn>
int rewrite_each(TreeEdit& e, const std::vector<int32_t>& all, int force, Fn fn) {
  for (int32_t p : all) {
    CatInfo rec;
    if (!e.get(p, &rec)) return e.fail();
    if (rec.BID == 0) continue;
    int r = fn(rec);
    if (r < 0 || (r > 0 && !e.put(rec, force))) return e.fail();
  }
  return 1;
}

// Applies fn(record) to every record of the subtree at pos and writes each
// with the force flag; any failure puts both files back.
template <typename Fn>
int for_subtree(TreeEdit& e, int32_t pos, int force, Fn fn) {
  std::vector<int32_t> all;
  if (!subtree(e, pos, &all)) return 0;
  return rewrite_each(e, all, force, [&](CatInfo& rec) {
    fn(rec);
    return 1;
  });
}

int set_3d_state(int catid, uint32_t bit) {
  int32_t pos = bxrCatIndexGetBaseID(catid);
  if (pos <= 0) return 0;
  std::vector<CatInfo> path;
  bxrCatInfoPathList(0, pos, path);
  TreeEdit e;
  if (!e.open(false)) return 0;
  for (size_t i = 1; i < path.size(); ++i) {
    CatInfo rec;
    if (!e.get(path[i].BID, &rec)) break;
    rec.ATTR &= ~bit;
    int32_t c = rec.FCID;
    for (int64_t steps = e.records(); c > 0 && steps > 0; --steps) {
      CatInfo child;
      if (!e.get(c, &child)) break;
      if (child.ATTR & bit) {
        rec.ATTR |= bit;
        break;
      }
      c = child.NID;
    }
    if (!e.put(rec, 0)) return e.fail();
  }
  return 1;
}

}  // namespace

extern "C" int BxrAddCatInfo_ByCatID(int mode, int refcatid, const char* title, uint32_t attr,
                                     int sdid) {
  if (refcatid <= 0 || bxrIsStrNullSpace(title)) return 0;
  bool lastchild = mode != BXRCAT_PLACE_BEFORE && mode != BXRCAT_PLACE_AFTER;
  int32_t ref = bxrCatIndexGetBaseID(refcatid);
  if (ref <= 0) {
    // Without CatID 1 (a new database, or its first record deleted), the
    // header stands in as reference: the record joins the top level.
    if (!(lastchild && refcatid == 1)) return 0;
    ref = 0;
  }
  TreeEdit e;
  if (!e.open(true)) return 0;
  CatInfo R;
  if (!e.get(ref, &R)) return 0;
  int64_t end = e.records() * BXRCAT_FILE_RECORD_SIZE;
  if (end > BXRCAT_MAX_CATID - BXRCAT_FILE_RECORD_SIZE) return 0;  // positions stay int32

  CatInfo N{};
  N.BID = static_cast<int32_t>(end);
  N.PID = lastchild ? ref : R.PID;
  N.ATTR = attr | BXRCAT_ATTR_LIVE;
  int64_t t = bxr::current_time64();
  N.CTIME = N.UTIME = static_cast<uint32_t>(krlo64(t));
  N.HICTIME = N.HIUTIME = static_cast<uint32_t>(krhi64(t));
  if (lastchild) {
    N.ACR = ref != 0 ? R.ACR : 0;
  } else if (R.PID != 0) {
    CatInfo parent;
    N.ACR = e.get(R.PID, &parent) ? parent.ACR : 0;
  }
  N.SDID = sdid;
  bxr_strncpy(N.TITLE, title, BXRCAT_TITLE_SIZE);
  // The index slot first, then the record at the end of the file, then the
  // links; a failure anywhere takes the slot, the count and the appended
  // record back out, so no CatID is used up by a failed addition.
  N.ID = e.allocate(N.BID);
  if (N.ID == 0) return e.fail();
  if (!e.put(N, 0) || !link_by_mode(e, mode, N.BID, ref)) return e.fail();
  return N.ID;
}

extern "C" int BxrMoveCatInfo_ByCatID(int mode, int catid, int refcatid) {
  if (catid <= 0 || refcatid <= 0 || catid == refcatid) return 0;
  int32_t a = bxrCatIndexGetBaseID(catid);
  int32_t b = bxrCatIndexGetBaseID(refcatid);
  if (a <= 0 || b <= 0) return 0;
  TreeEdit e;
  CatInfo A, B;
  if (!e.open(false) || !e.get(a, &A) || !e.get(b, &B)) return 0;
  // The target must not lie in the moved subtree: the tree would become a
  // cycle cut off from the root.
  if (is_inside(e, a, b)) return 0;
  if (!unlink(e, a) || !link_by_mode(e, mode, a, b)) return e.fail();
  return 1;
}

extern "C" int BxrCatInfo_DelAllChildByCatID(int catid) {
  if (catid <= 0) return 0;
  int32_t a = bxrCatIndexGetBaseID(catid);
  if (a <= 0) return 0;
  TreeEdit e;
  if (!e.open(true)) return 0;
  std::vector<int32_t> all;
  if (!subtree(e, a, &all) || !unlink(e, a)) return e.fail();
  return rewrite_each(e, all, 1, [&](CatInfo& rec) {
    // A slot that does not name the record is not its slot; the record is
    // left as it is.
    int r = e.move_slot(rec.ID, 0, rec.BID);
    if (r > 0) rec.ATTR &= ~static_cast<uint32_t>(BXRCAT_ATTR_LIVE);
    return r;
  });
}

extern "C" int BxrCatInfo_RepairDeletedAllChildByCatID(int catid) {
  if (catid <= 0) return 0;
  int32_t a = bxrCatInfoScanForCatID(catid);
  if (a <= 0) return 0;
  TreeEdit e;
  CatInfo A;
  if (!e.open(true) || !e.get(a, &A)) return 0;
  // Only a deleted record is repaired: a live one is linked already.
  if ((A.ATTR & BXRCAT_ATTR_LIVE) || e.slot_pos(catid) != 0) return 0;
  // The recorded neighbours may have been deleted or moved since: the record
  // goes back after its recorded previous sibling when that still stands in
  // the same chain, as first child when it was one, and otherwise as last
  // child of its recorded parent; without a live parent it stays deleted.
  if (!in_live_tree(e, A.PID) || is_inside(e, a, A.PID)) return 0;
  bool linked;
  if (A.PREID != 0) {
    CatInfo prev;
    bool prev_ok = in_live_tree(e, A.PREID) && e.get(A.PREID, &prev) && prev.PID == A.PID;
    linked = prev_ok ? relink(e, a) : link_last_child(e, a, A.PID);
  } else {
    linked = relink(e, a);
  }
  std::vector<int32_t> all;
  if (!linked || !subtree(e, a, &all)) return e.fail();
  return rewrite_each(e, all, 1, [&](CatInfo& rec) {
    int r = e.move_slot(rec.ID, rec.BID, 0);
    if (r > 0) rec.ATTR |= BXRCAT_ATTR_LIVE;
    return r;
  });
}

extern "C" int BxrCatInfo_ResetAllChildCatInfoSubDirIDByCatID(int catid, int sdid) {
  if (catid <= 0) return 0;
  int32_t pos = bxrCatInfoScanForCatID(catid);
  if (pos <= 0) return 0;
  TreeEdit e;
  if (!e.open(false)) return 0;
  return for_subtree(e, pos, 0, [&](CatInfo& rec) { rec.SDID = sdid; });
}

extern "C" int BxrCatInfo_SetAllChildCatAccessRightByCatID(int catid, uint32_t bits, int mode) {
  if (catid <= 0) return 0;
  int32_t pos = bxrCatIndexGetBaseID(catid);
  if (pos <= 0) return 0;
  TreeEdit e;
  if (!e.open(false)) return 0;
  return for_subtree(e, pos, 0, [&](CatInfo& rec) {
    if (mode < 0) {
      rec.ACR &= ~bits;
    } else if (mode > 0) {
      rec.ACR |= bits;
    } else {
      rec.ACR = bits;
    }
  });
}

extern "C" int BxrCatInfo_SetAllChildDisplayStatusByCatID(int catid, int flag) {
  if (catid <= 0) return 0;
  int32_t pos = bxrCatIndexGetBaseID(catid);
  if (pos <= 0) return 0;
  TreeEdit e;
  if (!e.open(false)) return 0;
  return for_subtree(e, pos, 1, [&](CatInfo& rec) {
    if (flag) {
      rec.ATTR |= BXRCAT_ATTR_DISPLAY;
    } else {
      rec.ATTR &= ~static_cast<uint32_t>(BXRCAT_ATTR_DISPLAY);
    }
  });
}

extern "C" int BxrCatInfo_MoveDataFileByCatID(int catid, BxrMoveDataFileProc callback, int sdid) {
  if (catid <= 0 || !callback) return 0;
  int32_t pos = bxrCatIndexGetBaseID(catid);
  if (pos <= 0) return 0;
  TreeEdit e;
  std::vector<int32_t> all;
  if (!e.open(false) || !subtree(e, pos, &all)) return 0;
  // Runs as one unit like every other edit: each record is written before
  // its file is moved, so a failed write moves no file of its own. When a
  // step fails, every record written goes back to what it was and the files
  // already moved are moved back through the same callback, latest first.
  std::vector<std::pair<std::string, std::string>> moved;
  auto undo = [&] {
    e.fail();
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
      callback(it->second.c_str(), it->first.c_str());
    }
    return 0;
  };
  for (int32_t p : all) {
    CatInfo rec;
    if (!e.get(p, &rec)) return undo();
    char oldpath[BXRCAT_PATH_SIZE], newpath[BXRCAT_PATH_SIZE];
    if (bxrGetDatFileName(1, &rec, oldpath, BXRCAT_PATH_SIZE) <= 0) return undo();
    rec.SDID = sdid;
    if (bxrGetDatFileName(1, &rec, newpath, BXRCAT_PATH_SIZE) <= 0) return undo();
    if (!e.put(rec, 1)) return undo();
    callback(oldpath, newpath);
    moved.emplace_back(oldpath, newpath);
  }
  return 1;
}

extern "C" int bxrSetCatInfoExist3DPartsParaDataState(int catid) {
  return set_3d_state(catid, BXRCAT_ATTR_3DPARA);
}

extern "C" int bxrSetCatInfoExist3DPartsNoParaDataState(int catid) {
  return set_3d_state(catid, BXRCAT_ATTR_3DNOPARA);
}
