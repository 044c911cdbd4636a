// Checker of the catalog files for the tree edit tests.
//
// The checker reads both files byte by byte, independently of the library:
// every live record is reachable from the root exactly once, sibling links
// are mutual, parent links match the chain that holds a record, and index
// slot n names the record with CatID n (or 0 for a deleted record).
#pragma once

#include <algorithm>
#include <cstring>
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

// Checks every rule of the two files; returns an empty text when they hold,
// else the first broken one. Fills shape with the tree that the links
// describe. The rules: whole records, the header's magic and zero words;
// each record at its own position with a CatID of the index (CatIDs growing
// with the position) and links that are 0 or name another record; an index
// of exactly `count` slots, slot n carrying n and naming the live record
// with CatID n or, for a deleted one, 0; every CatID up to the count carried
// by a record; every live record reachable from the root exactly once, every
// reachable record live, sibling links mutual and parent links matching the
// chain that holds a record.
inline std::string check(const std::string& tdm, const std::string& tdi, Shape* shape) {
  std::vector<unsigned char> db = krtest::read_file(tdm);
  std::vector<unsigned char> ix = krtest::read_file(tdi);
  std::vector<Rec> recs = load_records(tdm);
  auto slots = load_index(tdi);
  std::ostringstream err;
  shape->clear();
  if (recs.empty()) return "no header";
  if (db.size() % 248 != 0) return (err << "catalog file of " << db.size() << " bytes", err.str());
  if (std::memcmp(&db[20], "BXR1", 4) != 0 && std::memcmp(&db[20], "KRS1", 4) != 0) {
    return "catalog magic";
  }
  for (int off : {0, 8, 12, 16, 44, 48, 52, 56, 60}) {
    if (kr_get_le32(&db[static_cast<size_t>(off)]) != 0) {
      return (err << "header word at " << off << " is not 0", err.str());
    }
  }
  if (slots.empty()) return "no index";
  if (std::memcmp(&ix[4], "BXR1", 4) != 0 && std::memcmp(&ix[4], "KRS1", 4) != 0) {
    return "index magic";
  }
  int32_t count = slots[0].first;
  if (count < 0 || ix.size() != 8 * (static_cast<size_t>(count) + 1)) {
    return (err << "index of " << ix.size() << " bytes with count " << count, err.str());
  }
  auto at = [&](int32_t pos) -> const Rec* {
    if (pos <= 0 || pos % 248 != 0 || static_cast<size_t>(pos / 248) >= recs.size()) return nullptr;
    return &recs[static_cast<size_t>(pos / 248)];
  };
  std::map<int32_t, int32_t> carried;  // CatID -> position
  for (size_t i = 1; i < recs.size(); ++i) {
    const Rec& r = recs[i];
    int32_t pos = static_cast<int32_t>(i * 248);
    if (r.bid != pos) return (err << "record at " << pos << " has BID " << r.bid, err.str());
    if (r.id < 1 || r.id > count || (!carried.empty() && r.id <= carried.rbegin()->first)) {
      return (err << "record at " << pos << " carries CatID " << r.id, err.str());
    }
    carried[r.id] = pos;
    for (int32_t link : {r.fcid, r.pid, r.nid, r.preid}) {
      if (link != 0 && (link == pos || !at(link))) {
        return (err << "record " << r.id << " links to " << link, err.str());
      }
    }
  }
  if (static_cast<int32_t>(carried.size()) != count) {
    return (err << "CatIDs handed out: " << count << ", carried: " << carried.size(), err.str());
  }
  // A new database names 248 as root before its first record exists.
  if (recs.size() == 1 && (recs[0].fcid == 248 || recs[0].fcid == 0)) return std::string();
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
      if (!reached.insert(pos).second) return (err << "record " << r->id << " reached twice", err.str());
      if (!(r->attr & 1)) return (err << "record " << r->id << " linked but not live", err.str());
      if (r->pid != parent) return (err << "record " << r->id << " PID " << r->pid << " not " << parent, err.str());
      if (r->preid != prev) return (err << "record " << r->id << " PREID " << r->preid << " not " << prev, err.str());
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
    bool live = (at(carried[n])->attr & 1) != 0;
    if (pos == 0 ? live : pos != carried[n] || !live) {
      return (err << "slot " << n << " names " << pos << ", not its record's place", err.str());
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

}  // namespace edittest
