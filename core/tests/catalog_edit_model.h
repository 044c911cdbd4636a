// The catalog tree as the edits should leave it: its shape by CatIDs, which
// records are deleted, and the fields the edits set (attribute bits, access
// rights, sub-folder, title), with the rules of each edit.
#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalog_edit_check.h"

namespace edittest {

struct Fields {
  uint32_t attr = 0;  // without the live bit, which `dead` decides
  uint32_t acr = 0;
  int32_t sdid = 0;
  std::string title;
};

class Model {
 public:
  Shape kids;          // live structure; deleted records keep their children
  std::map<int, int> parent;
  std::set<int> dead;  // deleted records (and everything below them)
  std::map<int, std::pair<int, int>> recorded;  // deleted root: parent, previous
  std::map<int, Fields> fields;
  int next_id = 1;

  bool known(int id) const { return id > 0 && id < next_id; }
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
  // The record and every record linked below it, as a walk by the stored
  // links finds them (deleted subtrees keep their children).
  std::vector<int> subtree(int a) const {
    std::vector<int> out, todo{a};
    while (!todo.empty()) {
      int x = todo.back();
      todo.pop_back();
      out.push_back(x);
      auto it = kids.find(x);
      if (it != kids.end()) todo.insert(todo.end(), it->second.begin(), it->second.end());
    }
    return out;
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
    for (int x : subtree(a)) {
      if (live) {
        dead.erase(x);
      } else {
        dead.insert(x);
      }
    }
  }

  // Each returns the result the library should give and applies the edit.
  int add(int mode, int ref, const std::string& title = "x", uint32_t attr = 0, int32_t sdid = 0) {
    int b = ref;
    bool last = mode != 1 && mode != 2;
    if (ref <= 0) return 0;
    if (!alive(ref) || ref >= next_id) {
      if (!(last && ref == 1)) return 0;
      b = 0;
    }
    int id = next_id++;
    place(mode, id, b);
    int p = parent[id];
    fields[id] = {attr & ~1u, p == 0 ? 0u : fields[p].acr, sdid, title};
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
  // The sub-folder setter finds deleted records too (by scanning the file).
  int set_sdid(int a, int32_t sdid) {
    if (!known(a)) return 0;
    for (int x : subtree(a)) fields[x].sdid = sdid;
    return 1;
  }
  int set_acr(int a, uint32_t bits, int mode) {
    if (!known(a) || !alive(a)) return 0;
    for (int x : subtree(a)) {
      uint32_t& acr = fields[x].acr;
      acr = mode < 0 ? acr & ~bits : mode > 0 ? acr | bits : bits;
    }
    return 1;
  }
  int set_display(int a, int flag) {
    if (!known(a) || !alive(a)) return 0;
    for (int x : subtree(a)) fields[x].attr = flag ? fields[x].attr | 2u : fields[x].attr & ~2u;
    return 1;
  }
  // Re-derives a 3D bit on every ancestor, nearest first, from its children.
  int set_3d(int a, uint32_t bit) {
    if (!known(a) || !alive(a)) return 0;
    for (int p = parent[a]; p != 0; p = parent[p]) {
      bool any = false;
      for (int k : kids[p]) any = any || (fields[k].attr & bit);
      fields[p].attr = any ? fields[p].attr | bit : fields[p].attr & ~bit;
    }
    return 1;
  }
};

// A title as a read gives it: without leading and trailing blanks (every
// edit that rewrites a record writes back the title it read).
inline std::string trimmed(const std::string& t) {
  size_t a = t.find_first_not_of(' ');
  if (a == std::string::npos) return std::string();
  return t.substr(a, t.find_last_not_of(' ') - a + 1);
}

// The fields of every record on file against the model's; empty when equal.
inline std::string compare_fields(const std::string& tdm, const Model& m) {
  std::vector<Rec> recs = load_records(tdm);
  std::ostringstream err;
  for (size_t i = 1; i < recs.size(); ++i) {
    const Rec& r = recs[i];
    auto it = m.fields.find(r.id);
    if (it == m.fields.end()) return (err << "record " << r.id << " not in the model", err.str());
    const Fields& f = it->second;
    bool live = !m.dead.count(r.id);
    if ((r.attr & 1u) != (live ? 1u : 0u) || (r.attr & ~1u) != f.attr || r.acr != f.acr ||
        r.sdid != f.sdid || trimmed(r.title) != trimmed(f.title)) {
      return (err << "record " << r.id << ": attr " << r.attr << " acr " << r.acr << " sdid "
                  << r.sdid << " title '" << r.title << "', model: live " << live << " attr "
                  << f.attr << " acr " << f.acr << " sdid " << f.sdid << " title '" << f.title
                  << "'",
              err.str());
    }
  }
  return std::string();
}

}  // namespace edittest
