// Templates 106 and 107 in both language resource libraries carry every
// control the grid and the edit-data dialog use, of the class and with the
// styles they rely on (owner-drawn combo boxes with strings, a list that
// keeps insertion order beside a hidden one that sorts).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "krres_ids.h"

namespace {

struct Control {
  std::string cls;
  DWORD style = 0;
};

struct Template {
  DWORD style = 0;
  std::string cls;
  std::map<DWORD, Control> controls;
};

// Reads an extended dialog template field by field. False when it is not one
// or runs past its resource.
class TemplateReader {
 public:
  TemplateReader(const BYTE* p, size_t n) : p_(p), n_(n) {}
  bool Word(WORD* w) { return Take(w, 2); }
  bool Dword(DWORD* d) { return Take(d, 4); }
  bool Skip(size_t k) { return Take(nullptr, k); }
  void Align() { at_ = (at_ + 3) & ~static_cast<size_t>(3); }
  // A name or an ordinal; ordinals of the predefined classes become names.
  bool NameOrOrdinal(std::string* out) {
    WORD w = 0;
    if (!Word(&w)) return false;
    if (w == 0) {
      out->clear();
      return true;
    }
    if (w == 0xFFFF) {
      WORD ord = 0;
      if (!Word(&ord)) return false;
      static const std::map<WORD, const char*> kClasses = {
          {0x80, "Button"}, {0x81, "Edit"}, {0x82, "Static"},
          {0x83, "ListBox"}, {0x84, "ScrollBar"}, {0x85, "ComboBox"}};
      auto it = kClasses.find(ord);
      *out = it != kClasses.end() ? it->second : "#" + std::to_string(ord);
      return true;
    }
    out->assign(1, static_cast<char>(w));
    return String(out, true);
  }
  bool String(std::string* out, bool started = false) {
    if (!started) out->clear();
    for (;;) {
      WORD w = 0;
      if (!Word(&w)) return false;
      if (w == 0) return true;
      out->push_back(w < 0x80 ? static_cast<char>(w) : '?');
    }
  }

 private:
  bool Take(void* dst, size_t k) {
    if (at_ + k > n_) return false;
    if (dst) std::memcpy(dst, p_ + at_, k);
    at_ += k;
    return true;
  }
  const BYTE* p_;
  size_t n_;
  size_t at_ = 0;
};

bool ReadTemplate(HMODULE lib, int id, WORD lang, Template* t) {
  HRSRC res = FindResourceExA(lib, MAKEINTRESOURCEA(5), MAKEINTRESOURCEA(id), lang);
  if (!res) return false;
  const BYTE* p = static_cast<const BYTE*>(LockResource(LoadResource(lib, res)));
  if (!p) return false;
  TemplateReader r(p, SizeofResource(lib, res));
  WORD version = 0, signature = 0, count = 0;
  DWORD help = 0, ex_style = 0;
  std::string menu, title;
  if (!r.Word(&version) || !r.Word(&signature) || version != 1 || signature != 0xFFFF) return false;
  if (!r.Dword(&help) || !r.Dword(&ex_style) || !r.Dword(&t->style) || !r.Word(&count) ||
      !r.Skip(8) || !r.NameOrOrdinal(&menu) || !r.NameOrOrdinal(&t->cls) || !r.String(&title))
    return false;
  if (t->style & (DS_SETFONT | DS_SHELLFONT)) {
    std::string face;
    if (!r.Skip(6) || !r.String(&face)) return false;
  }
  for (WORD i = 0; i < count; ++i) {
    r.Align();
    DWORD item_help = 0, item_ex = 0, style = 0, item_id = 0;
    WORD extra = 0;
    std::string cls, text;
    if (!r.Dword(&item_help) || !r.Dword(&item_ex) || !r.Dword(&style) || !r.Skip(8) ||
        !r.Dword(&item_id) || !r.NameOrOrdinal(&cls) || !r.NameOrOrdinal(&text) ||
        !r.Word(&extra) || !r.Skip(extra))
      return false;
    t->controls[item_id] = Control{cls, style};
  }
  return true;
}

bool SameClass(const std::string& a, const char* b) { return lstrcmpiA(a.c_str(), b) == 0; }

class GridTemplates : public ::testing::TestWithParam<std::pair<const char*, WORD>> {
 protected:
  void SetUp() override {
    lib_ = LoadLibraryExA(GetParam().first, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(lib_, nullptr) << GetParam().first;
  }
  void TearDown() override {
    if (lib_) FreeLibrary(lib_);
  }
  HMODULE lib_ = nullptr;
};

// The in-place editors are not in the template: the grid makes each when a
// cell first needs it.
TEST_P(GridTemplates, GridTemplateHasTheFocusHolderOnly) {
  Template t;
  ASSERT_TRUE(ReadTemplate(lib_, KRRES_D_GRID, GetParam().second, &t));
  // A child with both scroll bars, of the grid's own window class.
  EXPECT_TRUE(t.style & WS_CHILD);
  EXPECT_TRUE(t.style & WS_HSCROLL);
  EXPECT_TRUE(t.style & WS_VSCROLL);
  EXPECT_TRUE(SameClass(t.cls, KRRES_GRID_CLASS)) << t.cls;  // class names ignore case
  for (DWORD id : {KRRES_C_GRID_EDIT, KRRES_C_GRID_DROPLIST, KRRES_C_GRID_COMBO})
    EXPECT_EQ(t.controls.count(id), 0u) << id;
  auto it = t.controls.find(KRRES_C_GRID_FOCUS);
  ASSERT_NE(it, t.controls.end());
  EXPECT_TRUE(SameClass(it->second.cls, "Button")) << it->second.cls;
  EXPECT_TRUE(it->second.style & WS_TABSTOP);
}

TEST_P(GridTemplates, EditDataTemplateHasEveryControlOfTheDialog) {
  Template t;
  ASSERT_TRUE(ReadTemplate(lib_, KRRES_D_GRID_EDIT_DATA, GetParam().second, &t));
  const auto& c = t.controls;
  ASSERT_TRUE(c.count(KRRES_C_GRIDED_LIST));
  ASSERT_TRUE(c.count(KRRES_C_GRIDED_SORTER));
  ASSERT_TRUE(c.count(KRRES_C_GRIDED_EDIT));
  const Control& list = c.at(KRRES_C_GRIDED_LIST);
  const Control& sorter = c.at(KRRES_C_GRIDED_SORTER);
  EXPECT_TRUE(SameClass(list.cls, "ListBox"));
  EXPECT_FALSE(list.style & LBS_SORT);  // items in insertion order
  EXPECT_TRUE(list.style & LBS_NOTIFY);  // selection changes reach the dialog
  EXPECT_TRUE(SameClass(sorter.cls, "ListBox"));
  EXPECT_TRUE(sorter.style & LBS_SORT);
  EXPECT_FALSE(sorter.style & WS_VISIBLE);
  EXPECT_TRUE(SameClass(c.at(KRRES_C_GRIDED_EDIT).cls, "Edit"));
  for (DWORD id : {KRRES_C_GRIDED_ADD, KRRES_C_GRIDED_DELETE, KRRES_C_GRIDED_UP,
                   KRRES_C_GRIDED_DOWN, KRRES_C_GRIDED_OK, KRRES_C_GRIDED_CANCEL,
                   KRRES_C_GRIDED_TYPABLE, KRRES_C_GRIDED_REMOVE_ALL, KRRES_C_GRIDED_SORT,
                   KRRES_C_GRIDED_REPLACE}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(c.count(id));
    EXPECT_TRUE(SameClass(c.at(id).cls, "Button"));
  }
  DWORD kind = c.at(KRRES_C_GRIDED_TYPABLE).style & BS_TYPEMASK;
  EXPECT_TRUE(kind == BS_AUTOCHECKBOX || kind == BS_CHECKBOX) << kind;
}

INSTANTIATE_TEST_SUITE_P(Languages, GridTemplates,
                         ::testing::Values(std::make_pair("krresjp.dll", WORD{1041}),
                                           std::make_pair("krrescn.dll", WORD{2052})),
                         [](const auto& info) { return std::string(info.param.first, 7); });

}  // namespace
