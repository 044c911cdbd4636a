// Rules of the catalog edits: paste-mode buttons per source and target, the
// answers as core placements and online paste modes, the clipboard's
// paste-ability and clearing, new and renamed attributes, titles cut at a
// character boundary and the 3D section test.
#include <gtest/gtest.h>

#include <string>

#include "catalog_edit_rules.h"
#include "kr_port.h"

namespace {

using krbrowser::ClipKind;
using krbrowser::PasteTarget;

// Masks are compared as whole ints, so one extra or missing bit fails a row. For kNone, copy
// expects 1|4|8 = 13 and cut expects 15.
TEST(CatalogEditRules, PasteAndImportButtonsFollowTheTarget) {
  struct Case {
    PasteTarget target;
    int copy, cut, import;
  } cases[] = {
      {PasteTarget::kNone, 1 | 4 | 8, 15, 0},
      {PasteTarget::kFolder, 8, 8, 8},
      {PasteTarget::kDataWithFile, 4, 4 | 8, 4},
      {PasteTarget::kDataWithoutFile, 0, 8, 0},
  };
  for (const Case& c : cases) {
    const int t = static_cast<int>(c.target);
    EXPECT_EQ(krbrowser::CopyPasteDisabledButtons(c.target), c.copy) << t;
    EXPECT_EQ(krbrowser::CutPasteDisabledButtons(c.target), c.cut) << t;
    EXPECT_EQ(krbrowser::ImportDisabledButtons(c.target), c.import) << t;
  }
}

// 0, 1 and 2 pass through all three mappings and 4 becomes 3, but 8 becomes 4 only as an online
// copy mode. 3 (that is 1|2), 16 and -1 all give 0.
TEST(CatalogEditRules, AnswersBecomePlacementsAndOnlinePasteModes) {
  struct Case {
    int answer, placement, copy_mode, cut_mode;
  } cases[] = {
      {0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}, {3, 0, 0, 0},
      {4, 3, 3, 3}, {8, 0, 4, 0}, {16, 0, 0, 0}, {-1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(krbrowser::PlacementOfAnswer(c.answer), c.placement) << c.answer;
    EXPECT_EQ(krbrowser::OnlineCopyPasteMode(c.answer), c.copy_mode) << c.answer;
    EXPECT_EQ(krbrowser::OnlineCutPasteMode(c.answer), c.cut_mode) << c.answer;
  }
}

// An empty clipboard is never pasteable. A copy is refused only when it was taken offline and is
// pasted online; a cut is refused whenever taken_online and online_now differ.
TEST(CatalogEditRules, ClipboardPasteabilityAndClearing) {
  struct Case {
    ClipKind kind;
    bool taken_online, online_now, pasteable;
  } cases[] = {
      {ClipKind::kEmpty, false, false, false}, {ClipKind::kEmpty, true, true, false},
      {ClipKind::kCopy, false, false, true},   {ClipKind::kCopy, true, false, true},
      {ClipKind::kCopy, false, true, false},   {ClipKind::kCopy, true, true, true},
      {ClipKind::kCut, false, false, true},    {ClipKind::kCut, true, false, false},
      {ClipKind::kCut, false, true, false},    {ClipKind::kCut, true, true, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(krbrowser::ClipboardPasteable(c.kind, c.taken_online, c.online_now), c.pasteable)
        << static_cast<int>(c.kind) << c.taken_online << c.online_now;

  // A copy is kept after 0 and cleared after 1, while a cut is cleared after either.
  EXPECT_FALSE(krbrowser::ClipboardCleared(ClipKind::kCopy, 0));
  EXPECT_TRUE(krbrowser::ClipboardCleared(ClipKind::kCopy, 1));
  EXPECT_TRUE(krbrowser::ClipboardCleared(ClipKind::kCut, 0));
  EXPECT_TRUE(krbrowser::ClipboardCleared(ClipKind::kCut, 1));
}

TEST(CatalogEditRules, NewAndRenamedAttributes) {
  // The two new-record values differ only in bit 0x40.
  EXPECT_EQ(krbrowser::NewRecordAttr(true), 0x43u);
  EXPECT_EQ(krbrowser::NewRecordAttr(false), 0x03u);
  // For app type 1, a leading '#' clears bit 0x02 (0x97 to 0x95) and any other title sets it. A
  // lone '#' counts as leading, a later '#' does not, and types 0 and 2 keep the attribute as
  // given.
  struct Case {
    uint32_t attr;
    const char* title;
    int app_type;
    uint32_t want;
  } cases[] = {
      {0x97, "#Hidden", 1, 0x95}, {0x95, "Shown", 1, 0x97},   {0x97, "Shown", 1, 0x97},
      {0x95, "#", 1, 0x95},       {0x97, "#Hidden", 2, 0x97}, {0x95, "Shown", 0, 0x95},
      {0x03, " #not first", 1, 0x03},
  };
  for (const Case& c : cases)
    EXPECT_EQ(krbrowser::RenamedAttr(c.attr, c.title, c.app_type), c.want)
        << c.title << " type " << c.app_type;
}

// Under code page 932, 178 'a' plus a two-byte character make 180 bytes. Cutting at 179 would
// split the character, so it goes and 178 remain. After 177 'a' the character ends at byte 179, so
// only the 'b' goes.
TEST(CatalogEditRules, TitlesAreCutTo179BytesAtACharacterBoundary) {
  const int old = kr_get_mbcp();
  kr_set_mbcp(932);
  const std::string kana = "\x83\x41";  // ア
  struct Case {
    std::string title;
    size_t want;
  } cases[] = {
      {std::string(179, 'a'), 179},
      {std::string(180, 'a'), 179},
      {std::string(400, 'a'), 179},
      // 178 single bytes and a double-byte character: the character does
      // not fit whole and goes.
      {std::string(178, 'a') + kana, 178},
      {std::string(177, 'a') + kana + "b", 179},
      {"", 0},
  };
  for (const Case& c : cases) {
    const std::string fit = krbrowser::FitTitle(c.title);
    EXPECT_EQ(fit.size(), c.want) << c.title.size();
    EXPECT_EQ(fit, c.title.substr(0, c.want));
  }
  // 100 two-byte characters make 200 bytes, and the last whole one within 179 bytes ends at 178.
  std::string all_kana;
  for (int i = 0; i < 100; ++i) all_kana += kana;
  EXPECT_EQ(krbrowser::FitTitle(all_kana).size(), 178u);
  // Restores the saved code page so later tests see the old setting.
  kr_set_mbcp(old);
}

// Any name beginning with V23, in either case, counts. Export names are zero-padded to eight
// digits, and a nine-digit number is written whole.
TEST(CatalogEditRules, ThreeDSectionsAndExportNames) {
  for (const char* yes : {"V23_HEXBOLT_0", "v23", "V23x", "v23_a"})
    EXPECT_TRUE(krbrowser::Is3DProgramSection(yes)) << yes;
  for (const char* no : {"V2", "V_HEXBOLT_0", "BXRDATA", "xV23", "W23", ""})
    EXPECT_FALSE(krbrowser::Is3DProgramSection(no)) << no;
  EXPECT_EQ(krbrowser::ExportFileName(4), "00000004.dat");
  EXPECT_EQ(krbrowser::ExportFileName(1234), "00001234.dat");
  EXPECT_EQ(krbrowser::ExportFileName(123456789), "123456789.dat");
}

}  // namespace
