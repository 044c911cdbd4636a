// Parser of the parts-ID string and the process-wide parts-ID record.
#include "bxrpartsid.h"

#include <cstdlib>
#include <cstring>

#include "bxrstr.h"

namespace {

// Process-wide record behind every exported function below; its getters report defaults until a
// parse or partsid_set_load_status sets loaded.
PartsIDAnalysis g_record = {0, 0, -1, 0, 0, 0, 0, 0, 0, nullptr, 0.0, 0.0, 0, nullptr};

// Clears every field; OLS becomes -1; stored origin coordinates stay.
void reset(PartsIDAnalysis* r) {
  double x = r->origx, y = r->origy;
  int flag = r->origflag;
  // The memset drops the vars and text pointers without freeing them, so a record that owns texts
  // must be released first, as unload does before parse.
  std::memset(r, 0, sizeof *r);
  r->ols = -1;
  // The origin survives only when origflag is set; an origin never set comes back as zero.
  if (flag) {
    r->origx = x;
    r->origy = y;
    r->origflag = flag;
  }
}

void release(PartsIDAnalysis* r) {
  for (int i = 0; r->vars && i < r->varcount; ++i) {
    std::free(r->vars[i].value);
    std::free(r->vars[i].item);
  }
  // Pointers are nulled and the count zeroed, so a second release frees nothing.
  std::free(r->vars);
  std::free(r->text);
  r->vars = nullptr;
  r->text = nullptr;
  r->varcount = 0;
}

// The length check comes first because the item is not zero-terminated at len; item "OLS" (len 3)
// against key "OLS=" (len 4) is false without reading past it.
bool starts_with(const char* item, size_t len, const char* key) {
  size_t kl = std::strlen(key);
  return len >= kl && std::memcmp(item, key, kl) == 0;
}

// The integer after the item's key; items are short, so the parse runs on a
// bounded copy of the item.
int int_after(const char* item, size_t len, size_t skip) {
  char* t = bxr::new_text(item + skip, len - skip);
  // A failed copy yields 0.
  int v = t ? bxratoi(t) : 0;
  std::free(t);
  return v;
}

bool add_var(PartsIDAnalysis* r, const char* item, size_t len, int& capacity) {
  if (r->varcount == capacity) {
    // Capacity grows 8, 16, 32 and is kept by the parse call. On a failed realloc the old array
    // stays and this item is dropped.
    int grown = capacity ? capacity * 2 : 8;
    void* p = std::realloc(r->vars, sizeof(PartsIDVarItem) * static_cast<size_t>(grown));
    if (!p) return false;
    r->vars = static_cast<PartsIDVarItem*>(p);
    capacity = grown;
  }
  PartsIDVarItem& v = r->vars[r->varcount];
  // Skips the three letters of VAR: item "VAR12=ABC" parses the text "12=ABC".
  v.varid = int_after(item, len, 3);
  const char* eq1 = static_cast<const char*>(std::memchr(item, '=', len));
  if (eq1) {
    const char* start = eq1 + 1;
    size_t rest = len - static_cast<size_t>(start - item);
    const char* eq2 = static_cast<const char*>(std::memchr(start, '=', rest));
    // The value is the text between the first and second '=': "VAR3=A=B" gives "A"; with no second
    // '=' it runs to the item's end.
    v.value = bxr::new_text(start, eq2 ? static_cast<size_t>(eq2 - start) : rest);
  } else {
    v.value = bxr::new_text("", 0);
  }
  // The whole item is kept too; bxrIsSameParts compares it.
  v.item = bxr::new_text(item, len);
  // On failure varcount is not raised, so the slot is reused by the next VAR item.
  if (!v.value || !v.item) {
    std::free(v.value);
    std::free(v.item);
    return false;
  }
  ++r->varcount;
  return true;
}

void parse_item(PartsIDAnalysis* r, const char* item, size_t len, int& capacity) {
  static const struct {
    const char* key;
    int32_t PartsIDAnalysis::*field;
  } keys[] = {
      {"DBS=", &PartsIDAnalysis::dbs},         {"OLS=", &PartsIDAnalysis::ols},
      {"CATID=", &PartsIDAnalysis::catid},     {"DTID=", &PartsIDAnalysis::dtid},
      {"VIEWID=", &PartsIDAnalysis::viewid},   {"VIEW3DSS=", &PartsIDAnalysis::view3dss},
      {"MAKERID=", &PartsIDAnalysis::makerid},
  };
  // The first key that prefixes the item wins; a repeated key overwrites the earlier value, and
  // items matching no key and not starting with VAR are ignored.
  for (const auto& k : keys) {
    if (starts_with(item, len, k.key)) {
      r->*k.field = int_after(item, len, std::strlen(k.key));
      return;
    }
  }
  if (starts_with(item, len, "VAR")) add_var(r, item, len, capacity);
}

// Parses text into a record that holds no texts. Items are the pieces
// between tabs that stand outside double-byte characters; every piece is
// read within its own bounds.
int parse(PartsIDAnalysis* r, const char* text) {
  reset(r);
  if (bxrIsStrNull(text)) return 0;
  size_t len = std::strlen(text);
  bool has_tab = text[len - 1] == '\t';
  // Three extra bytes leave room for an appended tab and its zero byte.
  r->text = static_cast<char*>(std::malloc(len + 3));
  if (!r->text) return 0;
  std::memcpy(r->text, text, len + 1);
  // Only text ending in a tab is split to its last item: "DBS=1\tCATID=5" becomes
  // "DBS=1\tCATID=5\t", giving items "DBS=1" and "CATID=5".
  if (!has_tab) {
    r->text[len] = '\t';
    r->text[len + 1] = 0;
  }
  int capacity = 0;
  const char* s = r->text;
  size_t begin = 0;
  for (size_t i = 0; s[i];) {
    if (s[i] == '\t') {
      parse_item(r, s + begin, i - begin, capacity);
      begin = i + 1;
      ++i;
    } else {
      // char_len steps over a whole multi-byte character, so a tab byte inside one is not a
      // separator.
      i += static_cast<size_t>(bxr::char_len(s + i));
    }
  }
  // A double-byte character that swallowed the final tab leaves a last piece
  // without one; it is not an item.
  if (r->catid == 0) return 0;
  // Without a CATID item the parse reports 0, yet the copied text and vars stay held until the
  // next unload or release.
  r->loaded = 1;
  return 1;
}

void unload(PartsIDAnalysis* r) {
  release(r);
  reset(r);
}

}  // namespace

namespace bxr {

// Sets the flag without parsing and returns the old one so a caller can restore it.
int partsid_set_load_status(int loaded) {
  int old = g_record.loaded;
  g_record.loaded = loaded;
  return old;
}

}  // namespace bxr

extern "C" {

int bxrPartsIDAnalysis(const char* text) {
  // Unload first, since parse's reset would otherwise lose the previous texts.
  unload(&g_record);
  return parse(&g_record, text);
}

PartsIDAnalysis* bxrPartsIDAnalysis_init(void) {
  // The record owns its texts, so they are released here rather than lost.
  unload(&g_record);
  return &g_record;
}

void bxrPartsIDAnalysis_UnLoad(void) { unload(&g_record); }

int bxrPartsIDAnalysis_GetDataBaseStatus(void) { return g_record.loaded ? g_record.dbs : -1; }
int bxrPartsIDAnalysis_GetOnLineStatus(void) { return g_record.loaded ? g_record.ols : -1; }
int bxrPartsIDAnalysis_GetCatID(void) { return g_record.loaded ? g_record.catid : 0; }
int bxrPartsIDAnalysis_GetMakerID(void) { return g_record.loaded ? g_record.makerid : 0; }
int bxrPartsIDAnalysis_GetPartsID(void) { return g_record.loaded ? g_record.dtid : 0; }
int bxrPartsIDAnalysis_GetDrawViewID(void) { return g_record.loaded ? g_record.viewid : -1; }
int bxrPartsIDAnalysis_GetDrawView3DStatus(void) { return g_record.loaded ? g_record.view3dss : -1; }

int bxrPartsIDAnalysis_SetPartsID(int dtid) {
  // Setters refuse with 0 while no record is loaded.
  if (!g_record.loaded) return 0;
  g_record.dtid = dtid;
  return 1;
}

int bxrPartsIDAnalysis_SetDrawViewID(int viewid) {
  if (!g_record.loaded) return 0;
  g_record.viewid = viewid;
  return 1;
}

int bxrPartsIDAnalysis_SetDrawView3DStatus(int status) {
  if (!g_record.loaded) return 0;
  g_record.view3dss = status;
  return 1;
}

int bxrPartsIDAnalysis_GetVarValueByVarID(int varid, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Clearing first leaves an empty string when unloaded or when no var has this ID; the first
  // matching var is copied.
  std::memset(buffer, 0, static_cast<size_t>(size));
  if (!g_record.loaded) return 0;
  for (int i = 0; i < g_record.varcount; ++i)
    if (g_record.vars[i].varid == varid) return bxr_strncpy(buffer, g_record.vars[i].value, size);
  return 0;
}

int bxrPartsIDAnalysis_GetOrigCoordinates(double* x, double* y) {
  if (!g_record.loaded) return 0;
  if (x) *x = g_record.origx;
  if (y) *y = g_record.origy;
  return 1;
}

// Works while unloaded, and origflag keeps the origin through later parses and unloads.
int bxrPartsIDAnalysis_SetOrigCoordinates(double x, double y) {
  g_record.origx = x;
  g_record.origy = y;
  g_record.origflag = 1;
  return 1;
}

int bxrIsSameParts(const char* a, const char* b, int* view, int* same_view) {
  // Zeroed locals keep the comparison away from g_record, and parse's reset finds no texts to
  // lose.
  PartsIDAnalysis ra = {};
  PartsIDAnalysis rb = {};
  parse(&ra, a);
  parse(&rb, b);
  if (view) *view = ra.viewid;
  if (same_view) *same_view = ra.viewid == rb.viewid ? 1 : 0;
  // Even when either parse fails, view and same_view are still filled.
  int same = ra.loaded && rb.loaded && ra.dbs == rb.dbs && ra.catid == rb.catid &&
             ra.dtid == rb.dtid && ra.varcount > 0 && ra.varcount == rb.varcount;
  // Vars must match pairwise in order, by ID and by the full item text.
  for (int i = 0; same && i < ra.varcount; ++i)
    same = ra.vars[i].varid == rb.vars[i].varid && std::strcmp(ra.vars[i].item, rb.vars[i].item) == 0;
  release(&ra);
  release(&rb);
  return same ? 1 : 0;
}

}  // extern "C"
