// Process-wide settings and the catalog database location.
#include "bxrsettings.h"

#include <cstring>
#include <ctime>

#include "bxrstr.h"

namespace {

// Size of the section key buffer; BxrgSectionExKey never copies more than this many characters
// into it.
constexpr int kSectionKeySize = 256;

// The single settings record. Every value starts at zero or empty except current_draw_view, which
// starts at -1. reset_settings_for_test restores these defaults by assigning a fresh Settings.
struct Settings {
  int app_type = 0;
  int app_code = 0;
  int parts_access_right = 0;
  int edit_right = 0;
  int out_data_right = 0;
  char section_key[kSectionKeySize] = {};
  int current_draw_view = -1;
  int current_data_index = 0;
  char database_path[bxr::kPathSize] = {};
  char catfile_name[bxr::kPathSize] = {};
  char default_database_path[bxr::kPathSize] = {};
  int database_status = 0;
  BxrGetDatFileNameByCatIDFunc datfile_callback = nullptr;
};

// The only instance. Every exported accessor below reads and writes it directly, with no locking.
Settings g;

// A null value makes this a pure read. In every case it returns the value held before the call.
// Example: held is 3 and *value is 5; it returns 3 and held becomes 5.
int swap_value(int& held, const int* value) {
  int old = held;
  if (value) held = *value;
  return old;
}

// A null text leaves the stored path unchanged and returns 0. Otherwise it returns whatever
// bxr_strncpy reports, bounded by kPathSize.
int store_path(char (&dest)[bxr::kPathSize], const char* text) {
  if (!text) return 0;
  return bxr_strncpy(dest, text, bxr::kPathSize);
}

// The copy is bounded by the source size, not by the caller's buffer, so the caller must supply at
// least kPathSize characters.
int copy_path(char* buffer, const char (&src)[bxr::kPathSize]) {
  if (!buffer) return 0;
  return bxr_strncpy(buffer, src, bxr::kPathSize);
}

}  // namespace

namespace bxr {

bool request_datfile(BxrDatFileRequest* request, int32_t catid, const char* section) {
  if (!request) return false;
  // Clearing comes before the inputs are set, so no output left from an earlier use of the same
  // record survives, even when no callback is installed.
  std::memset(request, 0, sizeof *request);
  request->catid = catid;
  // A null section is sent as an empty string, so the host always sees a valid text.
  bxr_strncpy(request->section, section ? section : "", sizeof request->section);
  if (g.datfile_callback) {
    g.datfile_callback(request);
    // The host's texts are ended here whatever it wrote.
    request->datfile[sizeof request->datfile - 1] = 0;
    request->section[sizeof request->section - 1] = 0;
    request->maker[sizeof request->maker - 1] = 0;
    request->product[sizeof request->product - 1] = 0;
  }
  // Without a callback, datfile is still zeroed from the memset, so the result is false.
  return request->datfile[0] != 0;
}

int64_t current_time64() { return static_cast<int64_t>(std::time(nullptr)); }

void reset_settings_for_test() { g = Settings{}; }

}  // namespace bxr

extern "C" {

// These five share one rule: pass null to read, or pass a pointer to set. Each returns the
// previous value.
int BxrgAppType(int* value) { return swap_value(g.app_type, value); }
int BxrgAppCode(int* value) { return swap_value(g.app_code, value); }
int BxrgPartsAccessRight(int* value) { return swap_value(g.parts_access_right, value); }
int BxrgEditRight(int* value) { return swap_value(g.edit_right, value); }
int BxrgOutDataRight(int* value) { return swap_value(g.out_data_right, value); }

// One entry point with three modes, chosen by the arguments. A null text or a negative length
// returns the stored key's length. A positive length copies the key out into text, bounded by
// length. A length of zero treats text as input: it stores text, or clears the key if text counts
// as blank.
int BxrgSectionExKey(char* text, int length) {
  if (!text) return static_cast<int>(std::strlen(g.section_key));
  if (length > 0) return bxr_strncpy(text, g.section_key, length);
  if (length < 0) return static_cast<int>(std::strlen(g.section_key));
  if (bxrIsStrNullSpace(text)) {
    std::memset(g.section_key, 0, sizeof g.section_key);
    return 0;
  }
  return bxr_strncpy(g.section_key, text, kSectionKeySize);
}

// A get of 0 sets the value; any other get only reads. Both paths return the prior value, so a
// setter can restore it afterwards.
int bxrSysCurrentDrawView(int get, int value) {
  int old = g.current_draw_view;
  if (get == 0) g.current_draw_view = value;
  return old;
}

int bxrSysCurrentDataIndex(int get, int value) {
  int old = g.current_data_index;
  if (get == 0) g.current_data_index = value;
  return old;
}

int bxrSetDataBasePath(const char* path) { return store_path(g.database_path, path); }
int bxrSetDefaultDataBasePath(const char* path) { return store_path(g.default_database_path, path); }
int bxrSetDataBaseCatfileName(const char* name) { return store_path(g.catfile_name, name); }
int bxrGetDataBasePath(char* buffer) { return copy_path(buffer, g.database_path); }
int bxrGetDefaultDataBasePath(char* buffer) { return copy_path(buffer, g.default_database_path); }
int bxrGetDataBaseCatfileName(char* buffer) { return copy_path(buffer, g.catfile_name); }

// Returns the previous status, so a caller can restore it later.
int bxrSetDataBaseStatus(int status) {
  int old = g.database_status;
  g.database_status = status;
  return old;
}

int bxrGetDataBaseStatus(void) { return g.database_status; }

// request_datfile calls this callback. A null callback makes every request come back empty.
void bxrSetGetDatFileNameByCatIDFunc(BxrGetDatFileNameByCatIDFunc callback) {
  g.datfile_callback = callback;
}

// low is cast to uint32 first so that a negative low does not sign-extend into the upper half.
// Example: low -1 and high 0 give 4294967295, not -1.
int64_t krmakei64(int32_t low, int32_t high) {
  return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) |
                              static_cast<uint32_t>(low));
}

// The inverse of krmakei64. krlo64(krmakei64(l, h)) == l and krhi64(krmakei64(l, h)) == h for any
// l and h.
int32_t krlo64(int64_t value) { return static_cast<int32_t>(static_cast<uint64_t>(value) & 0xFFFFFFFFu); }

int32_t krhi64(int64_t value) { return static_cast<int32_t>(static_cast<uint64_t>(value) >> 32); }

}  // extern "C"
