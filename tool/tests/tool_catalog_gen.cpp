/*
 * Builds catalogs for the tool's tests through the core's own record and packing calls. UseFolder
 * points the core at the folder and catalog name and must come before any record call.
 * GenerateCatalog then adds the records in list order, so node i gets CatID i + 1. It writes each
 * record's access right and attributes and packs its sections into its data file. A second pass
 * sets fixed creation and update times. CopySampleCatalog copies a packed sample in place of the
 * generated records and stamps the same times, and PartsData, Program and StandardTree supply the
 * section texts and the shared node list.
 */
#include "tool_catalog_gen.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <sys/time.h>

#include "bxrcode/bxrcode.h"
#include "bxrbase/settings.h"
#include "bxrbase/strings.h"
#include "bxrbase/catalog_records.h"
#include "kr_port.h"

namespace fs = std::filesystem;

namespace tooltest {

namespace {

// Puts a CR before every LF and changes nothing else, so "a\nb" becomes "a\r\nb"; a text that
// already has CR LF would end up with CR CR LF.
std::string CrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Only the creation time is chosen by the caller; the update time is always FixedUTime(id) and
// both high halves are zeroed. With id 3 and ctime -2, CTIME is 1700000000 + 180 = 1700000180; any
// other value is cast to 32 bits, so -100 becomes 4294967196. Returns false if the record cannot
// be read or the update does not return 1.
bool SetTimes(int id, int64_t ctime) {
  CatInfo r;
  if (!bxrGetCatInfoByCatID(id, &r)) return false;
  r.CTIME = ctime == -2 ? FixedCTime(id) : static_cast<uint32_t>(ctime);
  r.HICTIME = 0;
  r.UTIME = FixedUTime(id);
  r.HIUTIME = 0;
  return BxrCatInfo_UpdateNew(&r, 0) == 1;
}

// Gives a data file a fixed last write time (the check list shows it).
void SetFileTime(const std::string& path, uint32_t t) {
  // Backslashes in the core's path are turned into slashes before utimes, which sets the access
  // and modification times to t.
  std::string p = path;
  std::replace(p.begin(), p.end(), '\\', '/');
  const struct timeval times[2] = {{static_cast<time_t>(t), 0}, {static_cast<time_t>(t), 0}};
  utimes(p.c_str(), times);
}

// Code page 932, status 0, the folder and "kestrel.tdm" are set before any record call, so later
// lookups open this folder's catalog.
void UseFolder(const std::string& folder) {
  bxrbase_setmbcp(932);
  bxrSetDataBaseStatus(0);
  bxrSetDataBasePath(folder.c_str());
  bxrSetDataBaseCatfileName("kestrel.tdm");
}

}  // namespace

// Builds the parts data text. V and S count the variables and rows, and variables are numbered
// from 1. PARTS_SET holds one line per row, so rows {"a&b","c'd","E<F"} with section "PLAIN" give
// "PLAIN,,,1,,0," through "PLAIN,,,3,,0,". An empty custom leaves the CUSTOM block with no lines.
std::string PartsData(const std::vector<std::string>& vars, const std::vector<std::string>& rows,
                      const std::string& section, const std::string& views,
                      const std::string& model_template, const std::string& custom) {
  std::string t = "[DATA]\n[PROPERTY]\n";
  t += "V=" + std::to_string(vars.size()) + "\nS=" + std::to_string(rows.size()) + "\n";
  t += "L=" + views + "\nI=" + model_template + "\n[PROPERTY_END]\n[VAR]\n";
  for (size_t i = 0; i < vars.size(); ++i) t += std::to_string(i + 1) + "=" + vars[i] + "\n";
  t += "[VAR_END]\n[CUSTOM]\n" + (custom.empty() ? "" : custom + "\n") + "[CUSTOM_END]\n[PARTS_SET]\n";
  for (size_t i = 0; i < rows.size(); ++i) t += section + ",,," + std::to_string(i + 1) + ",,0,\n";
  t += "[PARTS_SET_END]\n[PARTS_DATA]\n";
  for (const std::string& r : rows) t += r + "\n";
  t += "[PARTS_DATA_END]\n[DATA_END]\n";
  return t;
}

// Wraps the lines between "[name]" and "[name_END]", each ending in LF.
std::string Program(const std::string& name, const std::vector<std::string>& lines) {
  std::string t = "[" + name + "]\n";
  for (const std::string& l : lines) t += l + "\n";
  return t + "[" + name + "_END]\n";
}

bool GenerateCatalog(const std::string& folder, const std::vector<GenNode>& nodes,
                     std::string* err) {
  UseFolder(folder);
  if (BxrCreateNewCatInfoFile("tool test", 932) != 1) {
    *err = "catalog not created";
    return false;
  }
  // The first top-level node is added as last child of CatID 1; each later one is placed after the
  // previous top-level record.
  int last_top = 0;
  for (size_t i = 0; i < nodes.size(); ++i) {
    const GenNode& n = nodes[i];
    const int want = static_cast<int>(i) + 1;
    int id;
    if (n.parent < 0) {
      id = last_top == 0 ? BxrAddCatInfo_ByCatID(BXRCAT_PLACE_LASTCHILD, 1, n.title.c_str(), n.attr,
                                                 n.sdid)
                         : BxrAddCatInfo_ByCatID(BXRCAT_PLACE_AFTER, last_top, n.title.c_str(),
                                                 n.attr, n.sdid);
      last_top = id;
    } else {
      // A parent index maps to CatID index + 1, so a parent must come earlier in the list; node 10
      // with parent 9 goes under CatID 10.
      id = BxrAddCatInfo_ByCatID(BXRCAT_PLACE_LASTCHILD, n.parent + 1, n.title.c_str(), n.attr,
                                 n.sdid);
    }
    // Later parent indexes rely on ID i + 1, so the first mismatch stops the build.
    if (id != want) {
      *err = "record " + std::to_string(want) + " got ID " + std::to_string(id);
      return false;
    }
    CatInfo r;
    // Access right and attributes are written through a re-read and update, not through the add
    // call.
    if (!bxrGetCatInfoByCatID(id, &r)) return false;
    r.ACR = n.acr;
    r.ATTR = n.attr;
    if (!BxrCatInfo_UpdateNew(&r, 0)) {
      *err = "record " + std::to_string(want) + " not written";
      return false;
    }
    // A node without sections gets no data file and no sub-folder.
    if (n.sections.empty()) continue;
    char dat[1024] = {};
    bxrGetDatFileName(1, &r, dat, sizeof dat);
    char sub[1024] = {};
    bxrGetSubDirName(0, &r, sub, sizeof sub);
    std::string subdir = sub;
    std::replace(subdir.begin(), subdir.end(), '\\', '/');
    std::error_code ec;
    fs::create_directories(fs::path(folder) / subdir, ec);
    // Each section goes through one reused temporary file in CR LF form, then is packed under its
    // name into the record's data file.
    const std::string source = folder + "/section.tmp";
    for (const auto& [name, text] : n.sections) {
      std::ofstream(source, std::ios::binary) << CrLf(text);
      if (WriteBxrCpmpressFile(1, source.c_str(), dat, name.c_str()) != 1) {
        *err = "section " + name + " of record " + std::to_string(want) + " not packed";
        return false;
      }
    }
    fs::remove(source, ec);
    // The packed file carries the record's ID and title, and a fixed write time so the check list
    // stays stable.
    bxrSetComPressFileID(dat, id);
    bxrSetComPressFileTitle(dat, r.TITLE);
    SetFileTime(dat, FixedUTime(id));
  }
  // Adding a child stamps its parent, so the times are set once all are in.
  for (size_t i = 0; i < nodes.size(); ++i) {
    // A node's ctime of -2 takes FixedCTime of its ID.
    if (!SetTimes(static_cast<int>(i) + 1, nodes[i].ctime)) {
      *err = "times of record " + std::to_string(i + 1) + " not written";
      return false;
    }
  }
  return true;
}

// Copies only the two catalog files and directories whose names are all digits; a failed copy
// stops with the path in err.
bool CopySampleCatalog(const std::string& folder, std::string* err) {
  std::error_code ec;
  const fs::path from = KR_SAMPLE_CATALOG_DIR;
  for (const auto& e : fs::directory_iterator(from, ec)) {
    const std::string name = e.path().filename().string();
    if (name == "kestrel.tdm" || name == "kestrel.tdi" ||
        (e.is_directory() && name.find_first_not_of("0123456789") == std::string::npos)) {
      fs::copy(e.path(), fs::path(folder) / name, fs::copy_options::recursive, ec);
      if (ec) {
        *err = "cannot copy " + e.path().string();
        return false;
      }
    }
  }
  UseFolder(folder);
  CatInfo r;
  // IDs are walked from 1 until the first one with no record.
  for (int id = 1; bxrGetCatInfoByCatID(id, &r); ++id) {
    char dat[1024] = {};
    bxrGetDatFileName(1, &r, dat, sizeof dat);
    SetFileTime(dat, FixedUTime(id));
    if (!SetTimes(id, -2)) {
      *err = "times of record " + std::to_string(id) + " not written";
      return false;
    }
  }
  return true;
}

std::vector<GenNode> StandardTree() {
  // ミスミ (a maker title written in Japanese, code page 932).
  const std::string misumi = "\x83~\x83X\x83~";
  const std::string plain = PartsData({}, {"a&b", "c'd", "E<F"}, "PLAIN", "0");
  const std::string plain_prg = Program("V_PLAIN_0", {"1,1,0,7,,0,0,0,10,0,,,"});
  const std::string computed =
      PartsData({"d,0,1,1,1,,0,,,,0,0,-1,0,'d'", "k,0,1,1,1,,0,,W1*2,,0,0,-1,0,'k'"},
                {"M3\t3\t9", "M4\t4\t"}, "CALC", "0");
  const std::string calc_prg = Program("V_CALC_0", {"1,3,0,7,,0,0,0,W1/2,,,,"});
  const std::string deep = PartsData({}, {"deep1", "deep2"}, "DEEP", "01");
  // Parents are list positions, not IDs; node 13 repeats node 2's maker title under the second
  // class, and node 16 takes access right 0 and creation time -100.
  std::vector<GenNode> t = {
      /* 1 */ {-1, kShown, "Class A", 1, {}},
      /* 2 */ {0, kShown | kMaker, misumi, 12345678, {}},
      /* 3 */ {1, kShown, "Level 3", 12345678, {}},
      /* 4 */ {2, kShown, "Level 4", 12345678, {}},
      /* 5 */ {3, kShown, "Level 5", 12345678, {}},
      /* 6 */ {4, kShown, "Deep part", 12345678,
               {{"BXRDATA", deep},
                {"V_DEEP_0", Program("V_DEEP_0", {"1,1,0,7,,0,0,0,1,1,,,"})},
                {"V_DEEP_1", Program("V_DEEP_1", {"1,1,7,7,,0,0,0,1,1,,,"})},
                {"BXRDATA2", Program("BXRDATA2", {"1,1,0,20,,0,0,0,1,1,,,"})},
                {"UNUSED", Program("UNUSED", {"1,8,9,99,,0,0,0,1,1,,,"})}}},
      /* 7 */ {1, kShown, "Plain's part", 12345678,
               {{"BXRDATA", plain}, {"V_PLAIN_0", plain_prg}}},
      /* 8 */ {1, kHidden, "Unpublished part", 12345678,
               {{"BXRDATA", plain}, {"V_PLAIN_0", plain_prg}}},
      /* 9 */ {1, kShown, "Missing data", 12345678, {}},
      /* 10 */ {1, kShown, "Folder with data", 42,
                {{"BXRDATA", plain}, {"V_PLAIN_0", Program("V_PLAIN_0", {"1,1,0,7,,0,NULL,,,,,,"})}}},
      /* 11 */ {9, kShown, "Computed", 42, {{"BXRDATA", computed}, {"V_CALC_0", calc_prg}}},
      /* 12 */ {-1, kShown, "Class B", 2, {}},
      /* 13 */ {11, kShown | kMaker, misumi, 3400001, {}},
      /* 14 */ {12, kShown, "Other part", 3400001,
                {{"BXRDATA", PartsData({}, {"x1"}, "OTHER", "0")},
                 {"V_OTHER_0", Program("V_OTHER_0", {"1,2,0,7,,0,0,0,,,,,"})}}},
      /* 15 */ {11, kHidden, "Unpublished folder", 3400001, {}},
      /* 16 */ {14, kShown, "Under unpublished", 3400001, {}, 0, -100},
  };
  return t;
}

}  // namespace tooltest
