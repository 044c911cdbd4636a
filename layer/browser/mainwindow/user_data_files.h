// Records of the user data files that the catalog browser reads back: the
// recent parts (Recent.ini, sections PartsRecent1 to PartsRecent50), the
// parts hot keys (krhotkey.ini, index section KESTRELINFO and one section per
// hot key) and the favourite links (.ulk files, section KESTRELINFO). The
// values come through the settings store's profile, so they are read as the
// platform reads any ini file; what is made of them is decided here.
#pragma once

#include <string>
#include <vector>

// Buffer sizes of a hot key's stored texts: its section name, title and
// model, and parts ID.
constexpr int kHotKeyNameSize = 256;
constexpr int kHotKeyTextSize = 300;
constexpr int kHotKeyPartsIDSize = 1024;

namespace krbrowser {

// Recent parts ---------------------------------------------------------------

constexpr int kRecentPartsEntries = 50;

// The section of entry n.
std::string RecentPartsSection(int n);

struct RecentPart {
  std::string title, model, partsid;
  int count = 0;
};
// Entry n; blank texts and a count of 0 where the file has none.
RecentPart ReadRecentPart(const std::string& file, int n);

// "title / model" of entry n; empty unless both are non-blank.
std::string RecentPartText(const std::string& file, int n);

// Where a part handed over is recorded: the first usable entry (title, model
// and parts ID non-blank) of the same catalog item and model, compared
// without regard to case, with its count plus one (never past the largest
// int); entry 0 with count 1 when there is none, for a new first entry.
struct RecentSlot {
  int entry = 0;
  int count = 1;
};
RecentSlot FindRecentSlot(const std::string& file, const std::string& title,
                          const std::string& model);

// Parts hot keys ---------------------------------------------------------------

struct HotKey {
  std::string name, title, model, partsid;
};
// The stored hot keys in index order, up to the first blank index entry.
std::vector<HotKey> ReadHotKeys(const std::string& file);
// The parts ID stored under a hot key's name; empty when none.
std::string HotKeyPartsID(const std::string& file, const std::string& name);

// Favourite links ----------------------------------------------------------------

// The value of a key of a link file's section KESTRELINFO, at most 1023
// bytes; empty when missing.
std::string FavoriteLinkValue(const std::string& link, const char* key);

}  // namespace krbrowser
