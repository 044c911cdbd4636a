// Every catalog edit as one step that a test can run on the library and on
// the model: adds in every mode, moves, deletes, repairs, the subtree
// setters, record writes (title and attribute bits), the 3D flags and
// data-file moves whose callback really moves the files.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/bxrcatinfo.h"
#include "catalog_edit_model.h"
#include "kr_port.h"
#include "kr_test_util.h"

#ifdef _WIN32
#include <direct.h>
#else
#include <sys/stat.h>
#endif

namespace edittest {

enum class OpKind {
  Add,        // mode, a = reference, title, bits = attributes, b = sub-folder
  Move,       // mode, a, b
  Delete,     // a
  Repair,     // a
  SubFolder,  // a, b = sub-folder
  Access,     // a, bits, mode
  Display,    // a, b = flag
  Write,      // a, title, bits = attributes (the live bit is kept)
  Para3D,     // a
  NoPara3D,   // a
  MoveData,   // a, b = sub-folder
};

struct Op {
  OpKind kind;
  int mode = 0, a = 0, b = 0;
  uint32_t bits = 0;
  std::string title = "x";
};

inline std::string describe(const Op& op) {
  static const char* names[] = {"add",   "move",  "delete", "repair", "sub-folder", "access",
                                "display", "write", "3D para", "3D ready-made", "data move"};
  std::ostringstream o;
  o << names[static_cast<int>(op.kind)] << " mode " << op.mode << " a " << op.a << " b " << op.b
    << " bits " << op.bits << " '" << op.title << "'";
  return o.str();
}

// The data files of the records, as a user's disk holds them: the test's
// own record of where each record's file lies, kept up to date by the move
// callback, which really moves the files (making the folder as needed).
class DataFiles {
 public:
  static DataFiles*& current() {
    static DataFiles* files = nullptr;
    return files;
  }

  // The path the record names for its data file; empty when it has none.
  static std::string named(int catid) {
    CatInfo info;
    if (!bxrGetCatInfoByCatID(catid, &info)) return std::string();
    char buf[1024];
    return bxrGetDatFileName(1, &info, buf, sizeof buf) > 0 ? std::string(buf) : std::string();
  }

  // Puts a data file for the record where it names it.
  void create(int catid) {
    std::string path = named(catid);
    if (path.empty()) return;
    make_folder_of(path);
    ASSERT_TRUE(krtest::write_file(native(path), std::to_string(catid)));
    where_[catid] = path;
  }

  // Moves the record's file to where the record names it (the sub-folder
  // setter changes the name without moving the file, by design).
  void follow(int catid) {
    auto it = where_.find(catid);
    std::string path = named(catid);
    if (it == where_.end() || path.empty() || it->second == path) return;
    move(it->second, path);
  }

  // Empty when the record's file lies where the record names it.
  std::string misplaced(int catid) {
    auto it = where_.find(catid);
    if (it == where_.end()) return std::string();
    std::string path = named(catid);
    if (path != it->second) return "record " + std::to_string(catid) + " names " + path +
                                   " but its file lies at " + it->second;
    if (!kr_file_exists(native(path).c_str())) return "data file " + path + " is gone";
    return std::string();
  }

  static void callback(const char* from, const char* to) {
    if (DataFiles* d = current()) d->move(from, to);
  }

 private:
  static std::string native(std::string path) {
#ifndef _WIN32
    for (char& c : path)
      if (c == '\\') c = '/';
#endif
    return path;
  }
  static void make_folder_of(const std::string& path) {
    std::string p = native(path);
    size_t cut = p.find_last_of("/\\");
    if (cut == std::string::npos) return;
#ifdef _WIN32
    _mkdir(p.substr(0, cut).c_str());
#else
    mkdir(p.substr(0, cut).c_str(), 0755);
#endif
  }
  void move(const std::string& from, const std::string& to) {
    if (from == to) return;
    for (auto& [id, at] : where_) {
      if (at != from) continue;
      make_folder_of(to);
      kr_remove(to.c_str());  // a file left there by an earlier run
      if (std::rename(native(from).c_str(), native(to).c_str()) == 0) at = to;
      return;
    }
  }
  std::map<int, std::string> where_;
};

// Runs the step on the library.
inline int run(const Op& op) {
  switch (op.kind) {
    case OpKind::Add:
      return BxrAddCatInfo_ByCatID(op.mode, op.a, op.title.c_str(), op.bits, op.b);
    case OpKind::Move: return BxrMoveCatInfo_ByCatID(op.mode, op.a, op.b);
    case OpKind::Delete: return BxrCatInfo_DelAllChildByCatID(op.a);
    case OpKind::Repair: return BxrCatInfo_RepairDeletedAllChildByCatID(op.a);
    case OpKind::SubFolder: return BxrCatInfo_ResetAllChildCatInfoSubDirIDByCatID(op.a, op.b);
    case OpKind::Access: return BxrCatInfo_SetAllChildCatAccessRightByCatID(op.a, op.bits, op.mode);
    case OpKind::Display: return BxrCatInfo_SetAllChildDisplayStatusByCatID(op.a, op.b);
    case OpKind::Write: {
      CatInfo info;
      if (!bxrGetCatInfoByCatID(op.a, &info)) return 0;
      std::memset(info.TITLE, 0, sizeof info.TITLE);
      std::strncpy(info.TITLE, op.title.c_str(), sizeof info.TITLE - 1);
      info.ATTR = (info.ATTR & BXRCAT_ATTR_LIVE) | (op.bits & ~BXRCAT_ATTR_LIVE);
      return BxrCatInfo_UpdateNew(&info, 1);
    }
    case OpKind::Para3D: return bxrSetCatInfoExist3DPartsParaDataState(op.a);
    case OpKind::NoPara3D: return bxrSetCatInfoExist3DPartsNoParaDataState(op.a);
    case OpKind::MoveData:
      return BxrCatInfo_MoveDataFileByCatID(op.a, DataFiles::callback, op.b);
  }
  return 0;
}

// The result the model expects of the step, which it applies to itself.
inline int expect(Model& m, const Op& op) {
  switch (op.kind) {
    case OpKind::Add: return m.add(op.mode, op.a, op.title, op.bits, op.b);
    case OpKind::Move: return m.move(op.mode, op.a, op.b);
    case OpKind::Delete: return m.del(op.a);
    case OpKind::Repair: return m.repair(op.a);
    case OpKind::SubFolder: return m.set_sdid(op.a, op.b);
    case OpKind::Access: return m.set_acr(op.a, op.bits, op.mode);
    case OpKind::Display: return m.set_display(op.a, op.b);
    case OpKind::Write:
      if (!m.known(op.a) || !m.alive(op.a)) return 0;
      m.fields[op.a].attr = op.bits & ~1u;
      m.fields[op.a].title = op.title.substr(0, 179);
      return 1;
    case OpKind::Para3D: return m.set_3d(op.a, BXRCAT_ATTR_3DPARA);
    case OpKind::NoPara3D: return m.set_3d(op.a, BXRCAT_ATTR_3DNOPARA);
    case OpKind::MoveData:
      if (!m.known(op.a) || !m.alive(op.a)) return 0;
      return m.set_sdid(op.a, op.b);
  }
  return 0;
}

}  // namespace edittest
