/*
 * Reads the recent parts, the parts hot keys and the favourite link values back from ini files,
 * turning fixed-size buffer lookups into strings. Two readers sit underneath: section_value goes
 * through the layer's ini-section lookup, and profile_value goes through the profile of the
 * current settings context. FindRecentSlot scans entries 1 to 50 through ReadRecentPart.
 * ReadHotKeys walks the index keys of KESTRELINFO until the first blank one and takes each parts
 * ID through HotKeyPartsID. No call order is needed, since every call goes back to the lookups.
 */
#include "user_data_files.h"

#include <climits>

#include "bxrbase/strings.h"
#include "layer_utils.h"
#include "krlayer_settings/settings_store.h"

namespace krbrowser {
namespace {

// Buffer sizes handed to the lookups. A value keeps at most size - 1 bytes, so a recent title
// keeps at most 299.
constexpr int kRecentTextSize = 300;
constexpr int kRecentPartsIDSize = 1024;
constexpr int kRecentCountSize = 256;
constexpr int kLinkValueSize = 1024;
const char kInfoSection[] = "KESTRELINFO";

// The first entry of the section with this key, as the layer's ini-section
// lookup gives it (at most size - 1 bytes); empty when missing.
std::string section_value(const std::string& file, const std::string& section, const char* key,
                          int size) {
  // The buffer is zero-filled, so the text always ends by the last byte whatever the lookup
  // writes.
  std::string buf(static_cast<size_t>(size), '\0');
  bxrGetIniSectionKeyValue(section.c_str(), key, buf.data(), size, file.c_str());
  // Building the result from c_str() stops at the first terminator, which drops the zero padding
  // after the value.
  return buf.c_str();
}

// The value of a key as the platform's profile reads it (empty default).
std::string profile_value(const std::string& file, const std::string& section, const char* key,
                          int size) {
  const krlayer::SettingsContext ctx = krlayer::CurrentContext();
  // Without a profile in the context every key reads empty, so ReadHotKeys then returns no hot
  // keys.
  if (!ctx.profile) return std::string();
  std::string buf(static_cast<size_t>(size), '\0');
  ctx.profile->GetString(section.c_str(), key, buf.data(), size, file);
  return buf.c_str();
}

bool blank(const std::string& text) { return bxrIsStrNullSpace(text.c_str()) != 0; }

}  // namespace

std::string RecentPartsSection(int n) { return "PartsRecent" + std::to_string(n); }

RecentPart ReadRecentPart(const std::string& file, int n) {
  const std::string section = RecentPartsSection(n);
  RecentPart part;
  part.title = section_value(file, section, "PARTSFOLDERNAME", kRecentTextSize);
  part.model = section_value(file, section, "PARTSNAME", kRecentTextSize);
  part.partsid = section_value(file, section, "PARTSID", kRecentPartsIDSize);
  part.count = bxratoi(section_value(file, section, "COUNT", kRecentCountSize).c_str());
  return part;
}

std::string RecentPartText(const std::string& file, int n) {
  const std::string section = RecentPartsSection(n);
  const std::string title = section_value(file, section, "PARTSFOLDERNAME", kRecentTextSize);
  const std::string model = section_value(file, section, "PARTSNAME", kRecentTextSize);
  // Both texts must be non-blank. For example, title "Bolts" and model "M6" give "Bolts / M6".
  if (blank(title) || blank(model)) return std::string();
  return title + " / " + model;
}

RecentSlot FindRecentSlot(const std::string& file, const std::string& title,
                          const std::string& model) {
  RecentSlot slot;
  // Entries are checked in order 1 to 50, so the first matching entry wins even when a later one
  // matches too.
  for (int n = 1; n <= kRecentPartsEntries; ++n) {
    const RecentPart part = ReadRecentPart(file, n);
    // An entry missing any of its title, model or parts ID is skipped and never matched.
    if (blank(part.title) || blank(part.model) || blank(part.partsid)) continue;
    if (bxr_str_icmp(part.title.c_str(), title.c_str()) != 0 ||
        bxr_str_icmp(part.model.c_str(), model.c_str()) != 0)
      continue;
    // For example, entry 7 with a stored count of 4 gives entry 7 and count 5.
    slot.entry = n;
    // A count read as the largest int (or clamped to it) stays there.
    slot.count = part.count < INT_MAX ? part.count + 1 : INT_MAX;
    return slot;
  }
  // With no match the defaults stay, entry 0 and count 1, which marks a new entry.
  return slot;
}

std::vector<HotKey> ReadHotKeys(const std::string& file) {
  std::vector<HotKey> out;
  // The loop has no upper bound. It ends only at the first blank PartsHotKeyN, so a gap in the
  // numbering hides every later hot key.
  for (int n = 1;; ++n) {
    HotKey k;
    k.name = profile_value(file, kInfoSection, ("PartsHotKey" + std::to_string(n)).c_str(),
                           kHotKeyNameSize);
    if (blank(k.name)) break;
    // The index value names the hot key's own section, and its title and model are read from
    // there.
    k.title = profile_value(file, k.name, "PARTSFOLDERNAME", kHotKeyTextSize);
    k.model = profile_value(file, k.name, "PARTSNAME", kHotKeyTextSize);
    // The parts ID goes through the ini-section lookup, while the other fields go through the
    // profile.
    k.partsid = HotKeyPartsID(file, k.name);
    out.push_back(k);
  }
  return out;
}

std::string HotKeyPartsID(const std::string& file, const std::string& name) {
  return section_value(file, name, "PARTSID", kHotKeyPartsIDSize);
}

std::string FavoriteLinkValue(const std::string& link, const char* key) {
  // A null key returns empty without reading the link file.
  if (!key) return std::string();
  return section_value(link, kInfoSection, key, kLinkValueSize);
}

}  // namespace krbrowser
