// Invariant checker of the catalog files for the tree edit tests, and an
// in-memory model of the tree that the edits are compared with.
//
// The checker reads both files byte by byte, independently of the library:
// every live record is reachable from the root exactly once, sibling links
// are mutual, parent links match the chain that holds a record, and index
// slot n names the record with CatID n (or 0 for a deleted record).
#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kr_port.h"
#include "kr_test_util.h"

namespace edittest {

struct Rec {
  int32_t bid, fcid, pid, nid, preid;
  uint32_t attr;
  int32_t id;
  uint32_t acr;
  int32_t sdid;
  std::string title;
};

// The tree by CatIDs: children of each record in chain order; key 0 holds the
// top level.
using Shape = std::map<int, std::vector<int>>;

inline Rec decode(const unsigned char* b) {
  Rec r;
  r.bid = kr_get_le32s(b);
  r.fcid = kr_get_le32s(b + 4);
  r.pid = kr_get_le32s(b + 8);
  r.nid = kr_get_le32s(b + 12);
  r.preid = kr_get_le32s(b + 16);
  r.attr = kr_get_le32(b + 20);
  r.id = kr_get_le32s(b + 44);
  r.acr = kr_get_le32(b + 48);
  r.sdid = kr_get_le32s(b + 64);
  const char* t = reinterpret_cast<const char*>(b + 68);
  r.title.assign(t, static_cast<size_t>(std::find(t, t + 180, '\0') - t));
  return r;
}

// Records of the catalog file by position / 248 (entry 0 is the header).
inline std::vector<Rec> load_records(const std::string& tdm) {
  std::vector<unsigned char> bytes = krtest::read_file(tdm);
  std::vector<Rec> recs;
  for (size_t off = 0; off + 248 <= bytes.size(); off += 248) recs.push_back(decode(&bytes[off]));
  return recs;
}

// Index slots by CatID (entry 0 unused); {id word, position}.
inline std::vector<std::pair<int32_t, int32_t>> load_index(const std::string& tdi) {
  std::vector<unsigned char> bytes = krtest::read_file(tdi);
  std::vector<std::pair<int32_t, int32_t>> slots;
  if (bytes.size() < 8) return slots;
  int32_t count = kr_get_le32s(bytes.data());
  slots.push_back({count, 0});
  for (int32_t n = 1; n <= count && static_cast<size_t>(n) * 8 + 8 <= bytes.size(); ++n) {
    slots.push_back({kr_get_le32s(&bytes[n * 8]), kr_get_le32s(&bytes[n * 8 + 4])});
  }
  return slots;
}

// Checks every invariant; returns an empty text when they hold, else the
// first broken one. Fills shape with the tree that the links describe.
inline std::string check(const std::string& tdm, const std::string& tdi, Shape* shape) {
  std::vector<Rec> recs = load_records(tdm);
  auto slots = load_index(tdi);
  std::ostringstream err;
  if (recs.empty()) return "no header";
  if (slots.empty()) return "no index";
  int32_t count = slots[0].first;
  if (static_cast<int32_t>(slots.size()) != count + 1) return "index shorter than its count";
  auto at = [&](int32_t pos) -> const Rec* {
    if (pos <= 0 || pos % 248 != 0 || static_cast<size_t>(pos / 248) >= recs.size()) return nullptr;
    return &recs[static_cast<size_t>(pos / 248)];
  };
  shape->clear();
  // A new database names 248 as root before its first record exists.
  if (recs.size() == 1 && recs[0].fcid == 248 && count == 0) return std::string();
  std::set<int32_t> reached;
  // Breadth over chains: (parent position, first child position).
  std::vector<std::pair<int32_t, int32_t>> chains{{0, recs[0].fcid}};
  while (!chains.empty()) {
    auto [parent, pos] = chains.back();
    chains.pop_back();
    int parent_id = parent == 0 ? 0 : at(parent)->id;
    std::vector<int>& kids = (*shape)[parent_id];
    int32_t prev = 0;
    while (pos != 0) {
      const Rec* r = at(pos);
      if (!r) return (err << "link to " << pos << " names no record", err.str());
      if (r->bid != pos) return (err << "record at " << pos << " has BID " << r->bid, err.str());
      if (!reached.insert(pos).second) return (err << "record " << r->id << " reached twice", err.str());
      if (!(r->attr & 1)) return (err << "record " << r->id << " linked but not live", err.str());
      if (r->pid != parent) return (err << "record " << r->id << " PID " << r->pid << " not " << parent, err.str());
      if (r->preid != prev) return (err << "record " << r->id << " PREID " << r->preid << " not " << prev, err.str());
      if (r->id <= 0 || r->id > count || slots[static_cast<size_t>(r->id)].second != pos) {
        return (err << "index slot of " << r->id << " does not name " << pos, err.str());
      }
      kids.push_back(r->id);
      if (r->fcid != 0) chains.push_back({pos, r->fcid});
      prev = pos;
      pos = r->nid;
    }
  }
  for (size_t i = 1; i < recs.size(); ++i) {
    int32_t pos = static_cast<int32_t>(i * 248);
    if ((recs[i].attr & 1) && !reached.count(pos)) {
      return (err << "live record " << recs[i].id << " not reachable", err.str());
    }
  }
  for (int32_t n = 1; n <= count; ++n) {
    if (slots[static_cast<size_t>(n)].first != n) return (err << "slot " << n << " id word", err.str());
    int32_t pos = slots[static_cast<size_t>(n)].second;
    if (pos != 0 && (!at(pos) || at(pos)->id != n || !reached.count(pos))) {
      return (err << "slot " << n << " names " << pos << " which is not its live record", err.str());
    }
  }
  // Drop empty child lists so shapes compare by content.
  for (auto it = shape->begin(); it != shape->end();) it = it->second.empty() ? shape->erase(it) : ++it;
  return std::string();
}

inline std::string show(const Shape& s) {
  std::ostringstream o;
  for (const auto& [p, kids] : s) {
    o << p << ":";
    for (int k : kids) o << " " << k;
    o << "; ";
  }
  return o.str();
}

// The tree as the edits should leave it, with the rules of each edit.
class Model {
 public:
  Shape kids;          // live structure; deleted records keep their children
  std::map<int, int> parent;
  std::set<int> dead;  // deleted records (and everything below them)
  std::map<int, std::pair<int, int>> recorded;  // deleted root: parent, previous
  int next_id = 1;

  bool alive(int id) const { return id == 0 || (parent.count(id) && !dead.count(id)); }
  bool inside(int anc, int id) const {
    for (int p = id;; p = parent.at(p)) {
      if (p == anc) return true;
      if (p == 0) return false;
    }
  }
  Shape live_shape() const {
    Shape s;
    std::vector<int> todo{0};
    while (!todo.empty()) {
      int p = todo.back();
      todo.pop_back();
      auto it = kids.find(p);
      if (it == kids.end() || it->second.empty()) continue;
      s[p] = it->second;
      for (int k : it->second) todo.push_back(k);
    }
    return s;
  }

  void place(int mode, int a, int b) {
    if (mode == 1 || mode == 2) {
      int p = parent[b];
      auto& v = kids[p];
      auto pos = std::find(v.begin(), v.end(), b);
      v.insert(mode == 1 ? pos : pos + 1, a);
      parent[a] = p;
    } else {
      kids[b].push_back(a);
      parent[a] = b;
    }
  }
  void take_out(int a) {
    auto& v = kids[parent[a]];
    v.erase(std::find(v.begin(), v.end(), a));
  }
  void mark(int a, bool live) {
    std::vector<int> todo{a};
    while (!todo.empty()) {
      int x = todo.back();
      todo.pop_back();
      if (live) {
        dead.erase(x);
      } else {
        dead.insert(x);
      }
      for (int k : kids[x]) todo.push_back(k);
    }
  }

  // Each returns the result the library should give and applies the edit.
  int add(int mode, int ref) {
    int b = ref;
    bool last = mode != 1 && mode != 2;
    if (ref <= 0) return 0;
    if (!alive(ref) || ref >= next_id) {
      if (!(last && ref == 1)) return 0;
      b = 0;
    }
    int id = next_id++;
    place(mode, id, b);
    return id;
  }
  int move(int mode, int a, int b) {
    if (a <= 0 || b <= 0 || a == b || a >= next_id || b >= next_id) return 0;
    if (!alive(a) || !alive(b) || inside(a, b)) return 0;
    take_out(a);
    place(mode, a, b);
    return 1;
  }
  int del(int a) {
    if (a <= 0 || a >= next_id || !alive(a)) return 0;
    auto& v = kids[parent[a]];
    auto it = std::find(v.begin(), v.end(), a);
    int prev = it == v.begin() ? 0 : *(it - 1);
    recorded[a] = {parent[a], prev};
    take_out(a);
    mark(a, false);
    return 1;
  }
  int repair(int a) {
    if (a <= 0 || a >= next_id || !dead.count(a) || !recorded.count(a)) return 0;
    auto [p, prev] = recorded[a];
    // A record deleted only with its parent was never unlinked: it is not a
    // subtree's root and repairing it alone stays refused.
    if (parent[a] != p || !alive(p)) return 0;
    if (prev != 0 && alive(prev) && parent[prev] == p) {
      auto& v = kids[p];
      v.insert(std::find(v.begin(), v.end(), prev) + 1, a);
    } else if (prev == 0) {
      auto& v = kids[p];
      v.insert(v.begin(), a);
    } else {
      kids[p].push_back(a);
    }
    recorded.erase(a);
    mark(a, true);
    return 1;
  }
};

}  // namespace edittest
