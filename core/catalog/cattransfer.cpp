// The catalog transfer buffer (record lists from the online parts service, in
// text or binary form) and the maker filter files (.mif) that restrict which
// makers and classes a user sees.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "catalog/catdb_internal.h"
#include "catalog/catdeps.h"
#include "kr_port.h"

namespace {

constexpr char kMagic[] = "BXRCATINFO";
constexpr size_t kMagicLen = 10;
constexpr size_t kBinaryRecord = sizeof(CatInfo);  // 264 bytes on the wire
constexpr char kOpenTag[] = "<KMPARTS_INFO>";
constexpr char kCloseTag[] = "</KMPARTS_INFO>";
constexpr size_t kTokenMax = 4095;
constexpr size_t kListMax = 1023;

const char* find_bytes(const char* from, const char* end, const char* what) {
  size_t n = std::strlen(what);
  if (from >= end || static_cast<size_t>(end - from) < n) return nullptr;
  const char* last = end - n;
  for (const char* p = from; p <= last; ++p) {
    p = static_cast<const char*>(std::memchr(p, what[0], static_cast<size_t>(last - p) + 1));
    if (!p) return nullptr;
    if (std::memcmp(p, what, n) == 0) return p;
  }
  return nullptr;
}

bool has_prefix(const char* s, const char* end, const char* key, const char** value) {
  size_t n = std::strlen(key);
  if (static_cast<size_t>(end - s) < n || std::memcmp(s, key, n) != 0) return false;
  *value = s + n;
  return true;
}

enum class Field { I32, U32 };
struct KeyField {
  const char* key;
  size_t offset;
  Field kind;
};

const KeyField kKeys[] = {
    {"KRINFO_ID=", offsetof(CatInfo, ID), Field::I32},
    {"KRINFO_BID=", offsetof(CatInfo, BID), Field::I32},
    {"KRINFO_ATTR=", offsetof(CatInfo, ATTR), Field::U32},
    {"KRINFO_ACR=", offsetof(CatInfo, ACR), Field::U32},
    {"KRINFO_FCID=", offsetof(CatInfo, FCID), Field::I32},
    {"KRINFO_CTIME=", offsetof(CatInfo, CTIME), Field::U32},
    {"KRINFO_HICTIME=", offsetof(CatInfo, HICTIME), Field::U32},
    {"KRINFO_DL=", offsetof(CatInfo, DL), Field::I32},
    {"KRINFO_LSUM=", offsetof(CatInfo, LSUM), Field::I32},
    {"KRINFO_NID=", offsetof(CatInfo, NID), Field::I32},
    {"KRINFO_PID=", offsetof(CatInfo, PID), Field::I32},
    {"KRINFO_PREID=", offsetof(CatInfo, PREID), Field::I32},
    {"KRINFO_SDID=", offsetof(CatInfo, SDID), Field::I32},
    {"KRINFO_UTIME=", offsetof(CatInfo, UTIME), Field::U32},
    {"KRINFO_HIUTIME=", offsetof(CatInfo, HIUTIME), Field::U32},
    {"KRINFO_TSEL=", offsetof(CatInfo, TSEL), Field::I32},
};

// Unsigned fields take their value modulo 2^32 from the range of int32 and
// uint32 together, so both signed and unsigned senders are understood.
uint32_t to_u32(int64_t v) {
  v = std::clamp<int64_t>(v, INT32_MIN, UINT32_MAX);
  return static_cast<uint32_t>(v);
}

// Applies one tab-separated field to the record; false for an empty field.
bool apply_field(const char* s, const char* end, CatInfo* info, BxrCatInfoList* list) {
  if (s >= end) return false;
  const char* v = nullptr;
  for (const KeyField& k : kKeys) {
    if (has_prefix(s, end, k.key, &v)) {
      char* field = reinterpret_cast<char*>(info) + k.offset;
      if (k.kind == Field::I32) {
        int32_t x = bxrCatParseInt32(v, end);
        std::memcpy(field, &x, sizeof x);
      } else {
        uint32_t x = to_u32(bxrCatParseInt64(v, end));
        std::memcpy(field, &x, sizeof x);
      }
      return true;
    }
  }
  if (has_prefix(s, end, "KRINFO_TITLE=", &v)) {
    std::string text(v, end);
    bxr_strncpy(info->TITLE, text.c_str(), BXRCAT_TITLE_SIZE);
    return true;
  }
  if (has_prefix(s, end, "KRINFO_CFMT=", &v)) {
    list->cfmtime = bxrCatParseInt64(v, end);
    return true;
  }
  return true;  // a field with another key still counts
}

// Parses one record text; true when it held at least one field.
bool parse_text_record(const char* s, const char* end, CatInfo* info, BxrCatInfoList* list) {
  bool any = false;
  while (s < end) {
    const char* tab = static_cast<const char*>(std::memchr(s, '\t', static_cast<size_t>(end - s)));
    const char* fend = tab ? tab : end;
    if (apply_field(s, fend, info, list)) any = true;
    s = tab ? tab + 1 : end;
  }
  return any;
}

void decode_binary_record(const uint8_t* b, CatInfo* info) {
  bxrCatInfoDecode(b, info);
  // The sender's caller slot means nothing here; the path mark is kept.
  info->TSEL = kr_get_le32s(b + offsetof(CatInfo, TSEL));
}

}  // namespace

int64_t bxrCatParseInt64(const char* s, const char* end) {
  while (s < end && (*s == ' ' || *s == '\t')) ++s;
  bool neg = false;
  if (s < end && (*s == '+' || *s == '-')) neg = *s++ == '-';
  int64_t v = 0;
  for (; s < end && *s >= '0' && *s <= '9'; ++s) {
    int d = *s - '0';
    if (v > (INT64_MAX - d) / 10) {
      v = INT64_MAX;
      while (s < end && *s >= '0' && *s <= '9') ++s;
      break;
    }
    v = v * 10 + d;
  }
  return neg ? -v : v;
}

int32_t bxrCatParseInt32(const char* s, const char* end) {
  return static_cast<int32_t>(std::clamp<int64_t>(bxrCatParseInt64(s, end), INT32_MIN, INT32_MAX));
}

extern "C" int BxrSetMemToCatInfoBuf(BxrCatInfoList* list, const char* buf, int len) {
  if (!list || !buf || len <= 0) return 0;
  const size_t size = static_cast<size_t>(len);
  const uint8_t* ub = reinterpret_cast<const uint8_t*>(buf);
  int32_t format = 0, count = 0;
  size_t start = 0;
  if (size >= kMagicLen && std::memcmp(buf, kMagic, kMagicLen) == 0) {
    if (size < kMagicLen + 8) return 0;
    format = kr_get_le32s(ub + kMagicLen);
    count = kr_get_le32s(ub + kMagicLen + 4);
    start = kMagicLen + 8;
  } else {
    if (size < 4) return 0;
    count = kr_get_le32s(ub);
    start = 4;
  }
  if (count <= 0) return 0;
  // The array never holds more records than the bytes given can carry, so a
  // forged count cannot make the allocation wrap or exhaust memory.
  const size_t rest = size - start;
  const size_t minimal = format == 1 ? std::strlen(kOpenTag) + std::strlen(kCloseTag)
                                     : kBinaryRecord;
  size_t slots = std::min(static_cast<size_t>(count), rest / minimal);
  if (slots == 0) slots = 1;
  CatInfo* recs = static_cast<CatInfo*>(std::calloc(slots, sizeof(CatInfo)));
  if (!recs) return 0;
  list->count = 0;
  list->info = recs;
  if (format == 1) {
    const char* cur = buf + start;
    const char* end = cur + strnlen(cur, rest);  // a zero byte ends the text
    for (int32_t i = 0; i < count && static_cast<size_t>(list->count) < slots; ++i) {
      const char* open = find_bytes(cur, end, kOpenTag);
      if (!open) break;
      const char* text = open + std::strlen(kOpenTag);
      const char* close = find_bytes(text, end, kCloseTag);
      if (!close) break;
      cur = close + 1;
      CatInfo* info = &recs[list->count];
      std::memset(info, 0, sizeof *info);
      if (parse_text_record(text, close, info, list)) ++list->count;
    }
    if (static_cast<size_t>(list->count) < slots) std::memset(&recs[list->count], 0, sizeof(CatInfo));
  } else {
    size_t off = start;
    while (static_cast<size_t>(list->count) < slots && off + kBinaryRecord <= size) {
      decode_binary_record(ub + off, &recs[list->count]);
      ++list->count;
      off += kBinaryRecord;
    }
  }
  return list->count;
}

// ---- Maker filter files --------------------------------------------------------

namespace {

// The filter file read last, kept while it keeps its stamp: a level list
// tests the filter for every record it lists.
struct KeptFilter {
  std::string path;
  int64_t size = -1;
  int64_t mtime = 0;
  BxrMakerFilter filter;
};
std::mutex g_filter_mutex;
KeptFilter g_filter;

}  // namespace

bool bxrMakerFilterReadFile(const char* path, BxrMakerFilter* filter) {
  *filter = BxrMakerFilter();
  if (bxrIsStrNullSpace(path)) return false;
  int64_t size = 0, mtime = 0;
  const bool settled = bxrCatSettledStamp(path, &size, &mtime);
  if (settled) {
    std::lock_guard<std::mutex> lock(g_filter_mutex);
    if (g_filter.path == path && g_filter.size == size && g_filter.mtime == mtime) {
      *filter = g_filter.filter;
      return true;
    }
  }
  FILE* f = kr_fopen(path, "rb");
  if (!f) return false;
  std::string token;
  auto take = [&]() {
    const char* s = token.c_str();
    const char* end = s + token.size();
    const char* v = nullptr;
    if (has_prefix(s, end, "MAKERIDLIST=", &v)) {
      filter->makers.assign(v, std::min<size_t>(static_cast<size_t>(end - v), kListMax));
    } else if (has_prefix(s, end, "CLASSIDLIST=", &v)) {
      filter->classes.assign(v, std::min<size_t>(static_cast<size_t>(end - v), kListMax));
    } else if (has_prefix(s, end, "HIDEMAKERSTATUS=", &v)) {
      filter->hide = bxrCatParseInt32(v, end);
    }
    token.clear();
  };
  int c;
  bool cut = false;
  while ((c = std::fgetc(f)) != EOF) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
      if (!token.empty()) take();
      cut = false;
    } else if (token.size() < kTokenMax) {
      token.push_back(static_cast<char>(c));
    } else if (!cut) {
      take();  // a longer token is cut to its first 4095 bytes
      cut = true;
    }
  }
  if (!token.empty()) take();
  std::fclose(f);
  if (settled) {
    // Kept under the stamp taken before the read: a change in between gives
    // the next read another stamp.
    std::lock_guard<std::mutex> lock(g_filter_mutex);
    g_filter = KeptFilter{path, size, mtime, *filter};
  }
  return true;
}

int32_t bxrMakerFilterBaseNumber(const char* path) {
  if (bxrIsStrNullSpace(path)) return 0;
  char base[1024];
  int n = bxrGetBaseFileName(path, base, static_cast<int>(sizeof base));
  if (n <= 0) return 0;
  return bxrCatParseInt32(base, base + std::strlen(base));
}

bool bxrMakerFilterListHas(const std::string& list, int32_t id) {
  if (id == 0) return false;
  const char* s = list.c_str();
  const char* end = s + list.size();
  for (;;) {
    const char* p = s;
    while (p < end && *p != '=' && *p != ',' && *p != '\n') ++p;
    if (bxrCatParseInt32(s, p) == id) return true;
    if (p == end) return false;
    s = p + 1;
  }
}

static int32_t first_piece(const std::string& list) {
  const char* s = list.c_str();
  const char* p = s;
  while (*p && *p != '=' && *p != ',' && *p != '\n') ++p;
  return bxrCatParseInt32(s, p);
}

int bxrMakerAllowed(int32_t makerid, const char* path) {
  if (bxrIsStrNullSpace(path)) return 1;
  BxrMakerFilter filter;
  if (!bxrMakerFilterReadFile(path, &filter)) {
    int32_t n = bxrMakerFilterBaseNumber(path);
    return n != 0 ? (makerid == n ? 1 : 0) : 1;
  }
  if (makerid != 0 && bxrMakerFilterListHas(filter.makers, makerid)) return filter.hide == 0;
  return filter.hide != 0;
}

int32_t bxrFirstShownMaker(const char* path) {
  BxrMakerFilter filter;
  if (!bxrMakerFilterReadFile(path, &filter)) return bxrMakerFilterBaseNumber(path);
  if (filter.hide != 0) return 0;
  return first_piece(filter.makers);
}

void bxrMakerFilterLoad(const char* path, BxrMakerFilter* filter) {
  *filter = BxrMakerFilter();
  if (bxrIsStrNullSpace(path)) return;
  if (bxrMakerFilterReadFile(path, filter)) return;
  int32_t n = bxrMakerFilterBaseNumber(path);
  if (n == 0) return;
  int32_t pos = bxrCatIndexGetBaseID(n);
  if (pos <= 0) return;
  char base[1024];
  bxrGetBaseFileName(path, base, static_cast<int>(sizeof base));
  filter->makers = base;
  int32_t cls = n;
  CatDbFile db;
  CatInfo maker;
  if (db.open("rb") && bxrCatInfoNearestMaker(db, pos, &maker)) {
    CatInfo parent;
    cls = maker.PID > 0 && db.readAt(maker.PID, &parent) ? parent.ID : 0;
  }
  filter->classes = std::to_string(cls);
}

static int list_test(int32_t id, const std::string& list, int32_t hide) {
  if (list.empty()) return 1;
  if (id != 0 && bxrMakerFilterListHas(list, id)) return hide == 0;
  return hide != 0;
}

int bxrMakerFilterClassTest(int32_t id, const BxrMakerFilter& filter) {
  return list_test(id, filter.classes, filter.hide);
}

int bxrMakerFilterMakerTest(int32_t id, const BxrMakerFilter& filter) {
  return list_test(id, filter.makers, filter.hide);
}
