// The save exports of the editor library itself (bxredit.dll, bound by name
// as the catalog browser binds it), on a copy of the sample family: a
// captured drawing stored as a new part's program, the parts data rewritten
// to name it, and a 3D file stored beside; the core reads and draws the
// result, the container's Python reader checks the file.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "bxrcode/bxrcode.h"
#include "editor_window_util.h"
#include "bxrbase/program_records.h"
#include "bxrbase/context.h"

namespace save_exports_test {

using edtest::Family;

class SaveExports : public ::testing::Test {
 protected:
  void SetUp() override {
    lib_ = LoadLibraryA("bxredit.dll");
    ASSERT_NE(lib_, nullptr);
    save_prg_ = bind<SavePrg>("bxrSavePrgEleFile");
    resave_ = bind<ReSave>("bxrReSaveDataFile");
    save_3d_ = bind<Save3D>("bxrSave3DDataFile");
    ASSERT_TRUE(save_prg_ && resave_ && save_3d_);
  }
  void TearDown() override {
    if (lib_) FreeLibrary(lib_);
  }
  template <typename F>
  F bind(const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(lib_, name)));
  }

  using SavePrg = int (*)(HWND, const char*, int, int, int, int, uint64_t, char*, int*);
  using ReSave = int (*)(HWND, const char*, int, const char*, const char*, int, const char*,
                         const char*, int);
  using Save3D = int (*)(HWND, const char*, const char*, const char*, int, int, int, char*, int*);
  HMODULE lib_ = nullptr;
  SavePrg save_prg_ = nullptr;
  ReSave resave_ = nullptr;
  Save3D save_3d_ = nullptr;
};

int element_count() { return bxrGetCurrentDB()->currentDraw->elements->count; }

TEST_F(SaveExports, ACapturedDrawingBecomesANewPartTheCoreDraws) {
  Family family;
  const std::string& file = family.file();
  const int update = bxrGetComPressFileUpdateID(file.c_str());
  // The drawing of row 3, view 0 stands for what was captured.
  bxr_CreateNewDrawData(77, 3, 0);
  ASSERT_EQ(bxrGetPRGData(77, 3, 0, 0, 0, file.c_str()), 1);
  const int elements = element_count();
  ASSERT_GT(elements, 0);

  char name[56] = {};
  int error = 0;
  const int id = save_prg_(nullptr, file.c_str(), 10, 0, 0, 1, 77, name, &error);
  EXPECT_EQ(id, 11);
  EXPECT_STREQ(name, "11");
  EXPECT_EQ(error, 0);
  EXPECT_EQ(resave_(nullptr, file.c_str(), 9, "0", "M30", id, name, "", 1), 1);
  EXPECT_EQ(bxrGetComPressFileUpdateID(file.c_str()), update + 1);

  // The core reads the new row and draws it from the section stored.
  bxr_currentdb_free();
  bxr_currentdb_ini(1);
  ASSERT_EQ(bxr_getdatafromfile(file.c_str(), "BXRDATA", edtest::kSampleID), 1);
  ASSERT_EQ(bxr_getdata_count(), 11);
  EXPECT_STREQ(bxr_getPartsName(10), "M30");
  EXPECT_EQ(bxr_GetPartsID(10), 11);
  bxr_CreateNewDrawData(78, 10, 0);
  ASSERT_EQ(bxrGetPRGData(78, 10, 0, 0, 0, file.c_str()), 1);
  EXPECT_EQ(element_count(), elements);

  // A 3D file of the new part.
  edtest::spit(family.dir().file("part.stp"), "ISO-10303-21;\r\nEND-ISO-10303-21;\r\n");
  char name3d[56] = {};
  error = 0;
  EXPECT_EQ(save_3d_(nullptr, file.c_str(), family.dir().file("part.stp").c_str(), "STP", 10, 0,
                     0, name3d, &error),
            11);
  EXPECT_EQ(error, 0);
  EXPECT_STREQ(name3d, "11");

  // What the Python reader must find: the sections in the order stored.
  std::vector<edtest::CheckedFiles::Section> sections;
  char section[56];
  int next = -1;
  bxrsectioniter* it = bxrgetfirstsectionname(file.c_str(), section, &next);
  while (next != -1) {
    krtest::TempDir out;
    WriteBxrexpandedFile(file.c_str(), out.file("s").c_str(), section);
    sections.push_back({section, edtest::slurp(out.file("s"))});
    next = bxrgetnextsectionname(it, section, next);
  }
  bxrclosecompressfile(it);
  // The sample bolt's own sections (its 3D program first), then the new ones.
  ASSERT_EQ(sections.size(), 6u);
  EXPECT_EQ(sections[0].name, "V23_HEXBOLT_0");
  EXPECT_EQ(sections[3].name, "V_11_0");
  EXPECT_EQ(sections[4].name, "BXRDATA");
  EXPECT_NE(sections[4].text.find("\r\n11,0,,11,,0,\r\n[PARTS_SET_END]"), std::string::npos)
      << sections[4].text;
  EXPECT_EQ(sections[5].name, "[V3_11_STP]");
  char title[200] = {};
  bxrGetComPressFileTitle(file.c_str(), title, sizeof title);
  edtest::CheckedFiles::Add(file, bxrGetComPressFileID(file.c_str()), update + 1, title, sections);
}

TEST_F(SaveExports, UnusableArgumentsAnswerZero) {
  Family family;
  char name[56];
  int error = 0;
  EXPECT_EQ(save_prg_(nullptr, family.file().c_str(), 0, 0, 0, 0, 0, name, &error), 0);
  EXPECT_EQ(save_prg_(nullptr, "", 0, 0, 0, 0, 77, name, &error), 0);
  EXPECT_EQ(save_prg_(nullptr, family.file().c_str(), 0, 0, 0, 0, 77, nullptr, &error), 0);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(resave_(nullptr, family.file().c_str(), 0, "0", "", 0, "S", "", 0), 0);
  EXPECT_EQ(save_3d_(nullptr, family.file().c_str(), "C:\\missing.stp", "", 0, 0, 0, name, &error), 0);
  EXPECT_EQ(error, 1);
}

}  // namespace save_exports_test
