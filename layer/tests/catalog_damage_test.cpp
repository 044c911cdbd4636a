// The browser on a damaged copy of the sample catalog, as the standalone
// program starts on it: every catalog or data file that cannot be read is
// named in a message that says what is wrong with it, the browser shows what
// it could read, and no file is written.
#include "catalog_browser_fixture.h"

#include <filesystem>
#include <functional>
#include <map>

namespace layertest {
namespace {

namespace fs = std::filesystem;

constexpr int kHexBoltID = 4;

std::string Format(int id, const std::string& arg) {
  char text[2048] = {};
  std::snprintf(text, sizeof text, ResText(id).c_str(), arg.c_str());
  return text;
}

// Every file of a folder, by name below it, with its bytes.
std::map<std::string, std::vector<unsigned char>> Files(const std::string& folder) {
  std::map<std::string, std::vector<unsigned char>> out;
  if (!fs::exists(folder)) return out;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      out[fs::relative(entry.path(), folder).string()] = krtest::read_file(entry.path().string());
  return out;
}

class CatalogDamage : public CatalogBrowser {
 protected:
  std::string DbFile(const char* name) const { return db_.path() + "\\" + name; }
  // The hexagon bolt's data file.
  std::string DataFile() const {
    CatInfo info;
    if (!bxrGetCatInfoByCatID(kHexBoltID, &info)) return "";
    char path[1024] = {};
    bxrGetDatFileName(1, &info, path, sizeof path);
    return path;
  }
  void Overwrite(const std::string& path, size_t at, std::vector<unsigned char> bytes) {
    std::vector<unsigned char> file = krtest::read_file(path);
    ASSERT_LE(at + bytes.size(), file.size());
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
    ASSERT_TRUE(krtest::write_file(path, file));
  }
  void Cut(const std::string& path, size_t size) {
    std::vector<unsigned char> file = krtest::read_file(path);
    file.resize(std::min(size, file.size()));
    ASSERT_TRUE(krtest::write_file(path, file));
  }
};

TEST_F(CatalogDamage, EachDamagedFileIsNamedAndTheRestIsShown) {
  const std::string data_file = DataFile();
  ASSERT_FALSE(data_file.empty());
  const std::string tdm = DbFile("kestrel.tdm"), tdi = DbFile("kestrel.tdi");
  struct Case {
    const char* what;
    std::function<void()> damage;
    int message;       // 0: none
    std::string file;  // the file or folder named
    bool tree;         // the tree shows items all the same
  } cases[] = {
      {"whole", [] {}, 0, "", true},
      {"database file missing", [&] { fs::remove(tdm); }, KRRES_S_CAT_FILE_MISSING, tdm, false},
      {"index file missing", [&] { fs::remove(tdi); }, KRRES_S_CAT_FILE_MISSING, tdi, false},
      {"database folder missing", [&] { fs::remove_all(db_.path()); }, KRRES_S_CAT_FOLDER_MISSING,
       db_.path(), false},
      // The magic "BXR1" of the database header with one bit flipped.
      {"database header flipped", [&] { Overwrite(tdm, 20, {'B' ^ 4}); },
       KRRES_S_CAT_FILE_NOT_CATALOG, tdm, false},
      // Cut inside the bolts' record: the path to the part leads past the end.
      {"database cut short", [&] { Cut(tdm, 248 * 4 + 100); }, KRRES_S_CAT_FILE_CUT, tdm, true},
      // "Nuts" (record 5) names "Bolts" (record 3) as its next sibling.
      {"siblings in a circle", [&] { Overwrite(tdm, 248 * 5 + 12, {0xE8, 0x02, 0, 0}); },
       KRRES_S_CAT_FILE_CYCLE, tdm, true},
      {"data file missing", [&] { fs::remove(data_file); }, KRRES_S_DATA_FILE_MISSING, data_file,
       true},
      {"data file damaged", [&] { Cut(data_file, 40); }, KRRES_S_DATA_FILE_DAMAGED, data_file,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy of the sample catalog for each case.
    fs::remove_all(db_.path());
    fs::create_directories(db_.path());
    fs::copy(krtest::data_path(KR_SAMPLE_CATALOG_DIR, "kestrel.tdm"), db_.path());
    fs::copy(krtest::data_path(KR_SAMPLE_CATALOG_DIR, "kestrel.tdi"), db_.path());
    fs::copy(krtest::data_path(KR_SAMPLE_CATALOG_DIR, "00010001"),
             fs::path(db_.path()) / "00010001");
    c.damage();
    const auto before = Files(db_.path());
    {
      krtest::MessageBoxCatcher boxes;
      krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
      ASSERT_NE(Create(host, "CATID=4\tDTID=3"), nullptr);
      if (c.message == 0) {
        EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
        EXPECT_GT(bxr_geteledata_count(), 0);
      } else {
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, Format(c.message, c.file));
        EXPECT_EQ(boxes.boxes()[0].caption, ResText(KRRES_S_APP_ERROR_CAPTION));
      }
      EXPECT_EQ(TreeView_GetRoot(Tree()) != nullptr, c.tree);
      DestroyWindow(krbrowser::MainDialog().GetHandle());
      krtest::PumpMessages();
    }
    EXPECT_TRUE(Files(db_.path()) == before) << "a file of the database changed";
  }
}

}  // namespace
}  // namespace layertest
