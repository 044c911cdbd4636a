// Data file names of catalog items: the sub-folder comes from the record's
// SDID, the file name from its CatID; a user database uses its own form.
// Paths are built whole or not at all: a path cut by the caller's buffer
// would name another file.

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "catalog/catdb_internal.h"
#include "catalog/catdeps.h"
#include "kr_port.h"

namespace {

bool user_form(int plain) { return plain == 0 && bxrIsUserCatInfo() == 1; }

std::string sub_dir(bool user, const CatInfo& info) {
  if (info.SDID == 0) return std::string();
  char buf[32];
  std::snprintf(buf, sizeof buf, user ? "U%07d\\" : "%08d\\", info.SDID);
  return buf;
}

std::string file_name(bool user, const CatInfo& info) {
  char buf[32];
  std::snprintf(buf, sizeof buf, user ? "U%07x.dat" : "%08x.dat",
                static_cast<unsigned>(info.ID));
  return buf;
}

int put(const std::string& text, char* buf, int size) {
  if (text.size() + 1 > static_cast<size_t>(size)) return 0;
  std::memcpy(buf, text.data(), text.size());
  return static_cast<int>(text.size());
}

std::string dat_path(int plain, int withFolder, const CatInfo& info) {
  bool user = user_form(plain);
  std::string path;
  if (withFolder) {
    char folder[BXRCAT_PATH_SIZE + 2] = {};
    bxrGetDataBasePath(folder);
    folder[BXRCAT_PATH_SIZE - 1] = 0;
    if (!bxrIsStrNullSpace(folder)) bxrAddDirMark(folder, BXRCAT_PATH_SIZE);
    path = folder;
  }
  return path + sub_dir(user, info) + file_name(user, info);
}

}  // namespace

extern "C" int bxrGetSubDirName(int plain, const CatInfo* info, char* buf, int size) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  if (!info) return 0;
  return put(sub_dir(user_form(plain), *info), buf, size);
}

extern "C" int bxrGetDatFileNameEx(int plain, int withFolder, const CatInfo* info, char* buf,
                                   int size) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  if (!info) return 0;
  return put(dat_path(plain, withFolder, *info), buf, size);
}

extern "C" int bxrGetDatFileName(int withFolder, const CatInfo* info, char* buf, int size) {
  return bxrGetDatFileNameEx(0, withFolder, info, buf, size);
}

extern "C" int bxrGetNewChildCatInfoSubDirID(int parentcatid) {
  CatDbFile db;
  if (parentcatid == 0) {
    if (!db.open("rb")) return 0;
    std::set<int32_t> used;
    int32_t root = db.rootPos();
    if (root > 0) {
      int32_t pos = root;
      for (int64_t steps = db.records(); pos > 0 && steps > 0; --steps) {
        CatInfo info;
        if (!db.readAt(pos, &info)) break;
        used.insert(info.SDID);
        pos = info.NID;
      }
    }
    int32_t n = 1;
    while (used.count(n)) ++n;
    return n;
  }
  int32_t pos = bxrCatIndexGetBaseID(parentcatid);
  CatInfo parent;
  if (pos <= 0 || !db.open("rb") || !db.readAt(pos, &parent)) return 0;
  if (parent.PID == 0) {
    // A maker below a class: n * 10000 on top of the class's number, as the
    // digits of n ("%04d") followed by those of the class ("%04d").
    std::set<int64_t> used;
    int32_t child = parent.FCID;
    for (int64_t steps = db.records(); child > 0 && steps > 0; --steps) {
      CatInfo info;
      if (!db.readAt(child, &info)) break;
      used.insert(info.SDID);
      child = info.NID;
    }
    int64_t n = 1;
    while (used.count(static_cast<int64_t>(parent.SDID) + n * 10000)) ++n;
    char digits[48];
    std::snprintf(digits, sizeof digits, "%04" PRId64 "%04d", n, parent.SDID);
    return bxrCatParseInt32(digits, digits + std::strlen(digits));
  }
  CatInfo maker;
  return bxrCatInfoNearestMaker(db, pos, &maker) ? maker.SDID : 0;
}

extern "C" int bxrCheckDataExist(const CatInfo* info) {
  if (!info) return 0;
  char path[BXRCAT_PATH_SIZE];
  if (bxrGetDatFileNameEx(0, 1, info, path, BXRCAT_PATH_SIZE) <= 0) return 0;
  FILE* f = kr_fopen(path, "rb");
  if (!f) return 0;
  std::fclose(f);
  return 1;
}

extern "C" int bxrreCheckCurPartsDataExist(CatInfo* info) {
  if (!info) return 0;
  if (bxrCheckDataExist(info)) {
    info->ATTR |= BXRCAT_ATTR_DATAEXIST;
  } else {
    info->ATTR &= ~static_cast<uint32_t>(BXRCAT_ATTR_DATAEXIST);
  }
  return 1;
}

// Whether some item of the subtree (the record itself when it has no
// children) has an existing data file.
static int data_visitor(CatDbFile&, CatInfo* info, void* arg, void*) {
  int* found = static_cast<int*>(arg);
  if (!*found && info->FCID == 0 && bxrCheckDataExist(info)) *found = 1;
  return 0;
}

extern "C" int bxrCatInfo_ChildIsExist(int catid) {
  if (catid <= 0) return 0;
  int32_t pos = bxrCatIndexGetBaseID(catid);
  if (pos <= 0) return 0;
  CatDbFile db;
  if (!db.open("rb")) return 0;
  int found = 0;
  bxrCatInfoWalkTree(db, pos, data_visitor, &found, nullptr, 0);
  return found;
}
