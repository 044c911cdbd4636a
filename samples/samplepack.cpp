// Packs the sample catalog: builds the catalog database (.tdm/.tdi) from the
// catalog records in transfer form and packs each catalog item's section
// texts into its data file, at the name the catalog gives that item.
//
//   samplepack <samples folder> <output folder>
//
// <samples folder>/catalog.txt holds the records as tagged text records
// ("<KMPARTS_INFO>" ... "</KMPARTS_INFO>"), CatIDs 1, 2, ... in order, each
// parent before its children; PID names the parent by its position (248 x
// CatID), 0 for the top level. <samples folder>/datafiles.txt lists
// "CatID<TAB>folder" lines; each .txt file of the folder becomes the section
// named by its file name, with CR LF line ends.
//
// Everything is built in a fresh folder inside the output folder and then
// renamed into place, so a failed run leaves the previous catalog whole.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bxrcode/bxrcode.h"
#include "bxrbase/settings.h"
#include "bxrbase/strings.h"
#include "bxrbase/catalog_records.h"
#include "kr_port.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPathSize = 1024;
constexpr char kCatFile[] = "kestrel.tdm";
constexpr char kTitle[] = "Kestrel sample catalog";

bool read_text(const fs::path& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *text = s.str();
  return !in.bad();
}

bool write_text(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  return !out.fail();
}

std::string crlf(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

int fail(const std::string& what) {
  std::fprintf(stderr, "samplepack: %s\n", what.c_str());
  return 1;
}

// The transfer buffer of the text records: magic, format 1, record count.
std::string transfer_buffer(const std::string& text) {
  int32_t count = 0;
  for (size_t at = text.find("<KMPARTS_INFO>"); at != std::string::npos;
       at = text.find("<KMPARTS_INFO>", at + 1)) {
    ++count;
  }
  unsigned char head[8];
  kr_put_le32(head, 1);
  kr_put_le32(head + 4, static_cast<uint32_t>(count));
  return std::string("BXRCATINFO") + std::string(reinterpret_cast<char*>(head), 8) + text;
}

// Adds the records of the list, in order, through the catalog's own edits.
bool build_catalog(const BxrCatInfoList& list, std::string* err) {
  int last_top = 0;
  for (int i = 0; i < list.count; ++i) {
    const CatInfo& r = list.info[i];
    int want = i + 1;
    if (r.ID != want || r.BID != want * BXRCAT_FILE_RECORD_SIZE) {
      *err = "record " + std::to_string(i + 1) + ": CatIDs must run 1, 2, ... with BID 248 x CatID";
      return false;
    }
    int parent = r.PID / BXRCAT_FILE_RECORD_SIZE;
    if (r.PID < 0 || r.PID % BXRCAT_FILE_RECORD_SIZE != 0 || parent >= want) {
      *err = "record " + std::to_string(want) + ": parent must come before it";
      return false;
    }
    int id;
    if (parent == 0) {
      id = last_top == 0 ? BxrAddCatInfo_ByCatID(BXRCAT_PLACE_LASTCHILD, 1, r.TITLE, r.ATTR, r.SDID)
                         : BxrAddCatInfo_ByCatID(BXRCAT_PLACE_AFTER, last_top, r.TITLE, r.ATTR,
                                                 r.SDID);
      last_top = id;
    } else {
      id = BxrAddCatInfo_ByCatID(BXRCAT_PLACE_LASTCHILD, parent, r.TITLE, r.ATTR, r.SDID);
    }
    if (id != want) {
      *err = "record " + std::to_string(want) + " was not added";
      return false;
    }
    // The access right is the record's own, not the inherited one.
    CatInfo added;
    if (!bxrGetCatInfoByCatID(id, &added)) return false;
    if (added.ACR != r.ACR) {
      added.ACR = r.ACR;
      if (!BxrCatInfo_UpdateNew(&added, 0)) {
        *err = "record " + std::to_string(want) + " was not written";
        return false;
      }
    }
  }
  return true;
}

// Packs the .txt files of a folder into the data file of a catalog item.
bool pack_data_file(const fs::path& out, int catid, const fs::path& folder, std::string* err) {
  CatInfo info;
  if (!bxrGetCatInfoByCatID(catid, &info)) {
    *err = "no catalog item " + std::to_string(catid);
    return false;
  }
  char sub[kPathSize], dat[kPathSize];
  bxrGetSubDirName(0, &info, sub, kPathSize);
  if (bxrGetDatFileName(1, &info, dat, kPathSize) <= 0) {
    *err = "no data file name for " + std::to_string(catid);
    return false;
  }
  std::string subdir = sub;
  std::replace(subdir.begin(), subdir.end(), '\\', '/');
  std::error_code ec;
  fs::create_directories(out / subdir, ec);
  std::vector<fs::path> texts;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    if (e.path().extension() == ".txt") texts.push_back(e.path());
  }
  if (ec || texts.empty()) {
    *err = "no section texts in " + folder.string();
    return false;
  }
  std::sort(texts.begin(), texts.end());
  fs::path source = out / "section.tmp";
  for (const fs::path& t : texts) {
    std::string text;
    if (!read_text(t, &text) || !write_text(source, crlf(text)) ||
        WriteBxrCpmpressFile(1, source.string().c_str(), dat, t.stem().string().c_str()) != 1) {
      *err = "section " + t.string() + " not packed";
      return false;
    }
  }
  fs::remove(source, ec);
  if (bxrSetComPressFileID(dat, catid) != 1 || bxrSetComPressFileTitle(dat, info.TITLE) != 1) {
    *err = "header of " + std::string(dat) + " not written";
    return false;
  }
  return true;
}

bool pack_data_files(const fs::path& samples, const fs::path& out, std::string* err) {
  std::ifstream in(samples / "datafiles.txt");
  if (!in) {
    *err = "datafiles.txt missing";
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int catid = 0;
    std::string folder;
    if (!(fields >> catid >> folder) || catid <= 0) {
      *err = "bad line in datafiles.txt: " + line;
      return false;
    }
    if (!pack_data_file(out, catid, samples / folder, err)) return false;
  }
  return true;
}

// Moves the built files over those of an earlier run.
bool put_in_place(const fs::path& from, const fs::path& to, std::string* err) {
  std::error_code ec;
  std::vector<fs::directory_entry> entries;
  for (const auto& e : fs::recursive_directory_iterator(from, ec)) entries.push_back(e);
  if (ec) {
    *err = "cannot list " + from.string();
    return false;
  }
  // Folders come before their files in the listing.
  for (const auto& e : entries) {
    fs::path target = to / fs::relative(e.path(), from, ec);
    if (!ec && e.is_directory()) {
      fs::create_directories(target, ec);
    } else if (!ec) {
      fs::rename(e.path(), target, ec);
    }
    if (ec) {
      *err = "cannot place " + target.string();
      return false;
    }
  }
  fs::remove_all(from, ec);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: samplepack <samples folder> <output folder>");
  fs::path samples = argv[1];
  fs::path out = argv[2];
  fs::path work = out / ".pack";
  std::error_code ec;
  fs::remove_all(work, ec);
  if (!fs::create_directories(work, ec) || ec) return fail("cannot create " + work.string());

  std::string text;
  if (!read_text(samples / "catalog.txt", &text)) return fail("catalog.txt missing");
  std::string buffer = transfer_buffer(text);
  BxrCatInfoList list;
  BxrCatInfoList_Init(&list);
  if (BxrSetMemToCatInfoBuf(&list, buffer.data(), static_cast<int>(buffer.size())) <= 0) {
    return fail("no records in catalog.txt");
  }

  bxrbase_setmbcp(932);
  bxrSetDataBaseStatus(0);
  bxrSetDataBasePath(work.string().c_str());
  bxrSetDataBaseCatfileName(kCatFile);
  std::string err;
  bool ok = BxrCreateNewCatInfoFile(kTitle, 932) == 1;
  if (!ok) err = "catalog files not created";
  ok = ok && build_catalog(list, &err) && pack_data_files(samples, work, &err) &&
       put_in_place(work, out, &err);
  int count = list.count;
  BxrCatInfoList_Free(&list);
  if (!ok) return fail(err);
  std::printf("samplepack: %s: %d catalog records\n", out.string().c_str(), count);
  return 0;
}
