// Block names, the insert command, the DDE key and error text, file paths
// and command lines that the CAD output hands to other programs.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "bxrbase/strings.h"
#include "handover_text.h"

namespace {

using krcad::LocalTime;

class HandoverText : public ::testing::Test {
 protected:
  void SetUp() override { bxrbase_setmbcp(932); }
};

constexpr LocalTime k20240115_090300 = {2024, 1, 15, 9, 3, 0};

TEST_F(HandoverText, BlockNameOfKrcadJoinsTimeWithoutSeparatorsAndTheCleanedModel) {
  EXPECT_EQ(krcad::KrcadBlockName(k20240115_090300, "M6 x 20/A"), "KR_2024115930_M6x20_A");
  EXPECT_EQ(krcad::KrcadBlockName({2023, 12, 31, 23, 59, 58}, ""), "KR_20231231235958_");
  EXPECT_EQ(krcad::KrcadBlockName(k20240115_090300, nullptr), "KR_2024115930_");
}

TEST_F(HandoverText, ModelNamesLoseBlanksAndPunctuationButKeepDoubleByteCharacters) {
  const struct {
    const char* model;
    const char* cleaned;
  } cases[] = {
      {"M6 x 20/A", "M6x20_A"},
      {"$A-B_C", "$A-B_C"},  // "$", "-" and "_" stay
      // Control bytes and DEL would end or split the command line.
      {"M6\nX\tY\x7f" "Z\r", "M6_X_Y_Z_"},
      // "六角ボルト M6": blank removed, characters kept.
      {"\x98\x5a\x8a\x70\x83\x7b\x83\x8b\x83\x67 M6", "\x98\x5a\x8a\x70\x83\x7b\x83\x8b\x83\x67M6"},
      // "表" (trail byte 0x5C), "ァ" (0x40) and "ポ" (0x7C) are not punctuation.
      {"\x95\x5c/\x83\x40@\x83\x7c|", "\x95\x5c_\x83\x40_\x83\x7c_"},
      // Single-byte katakana "ｱ" stays.
      {"\xb1-1", "\xb1-1"},
  };
  for (const auto& c : cases) EXPECT_EQ(krcad::CleanModelName(c.model), c.cleaned) << c.model;
}

TEST_F(HandoverText, TwentyNinePunctuationCharactersAreReplaced) {
  std::string printable;
  for (int c = 0x21; c <= 0x7E; ++c) printable += static_cast<char>(c);
  const std::string cleaned = krcad::CleanModelName(printable.c_str());
  ASSERT_EQ(cleaned.size(), printable.size());
  int replaced = 0;
  for (size_t i = 0; i < printable.size(); ++i) {
    const char c = printable[i];
    const bool kept = std::isalnum(static_cast<unsigned char>(c)) || c == '$' || c == '-' || c == '_';
    EXPECT_EQ(cleaned[i], kept ? c : '_') << "character " << c;
    if (cleaned[i] != c) ++replaced;
  }
  EXPECT_EQ(replaced, 29);
}

TEST_F(HandoverText, BlockNameOfKroutSeparatesTimeByUnderscores) {
  EXPECT_EQ(krcad::KroutBlockName(k20240115_090300), "KESTREL_2024_1_15_9_3_0");
}

TEST_F(HandoverText, InsertCommandIsEscapesInsertBlockPathAndTheTerminatingNul) {
  std::string bytes;
  ASSERT_TRUE(krcad::InsertCommand("KR_2024115930_M6x20_A", "C:\\Temp\\kracad_temp.dxf", &bytes));
  const std::string expected("\x1b\x1b\x1b-insert\nKR_2024115930_M6x20_A=C:\\Temp\\kracad_temp.dxf\nX\n1\n",
                             sizeof "\x1b\x1b\x1b-insert\nKR_2024115930_M6x20_A=C:\\Temp\\kracad_temp.dxf\nX\n1\n");
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(bytes.back(), '\0');

  // 1024 bytes with the NUL fit; one more would cut the command.
  const std::string fixed = "\x1b\x1b\x1b-insert\nB=\nX\n1\n";
  ASSERT_TRUE(krcad::InsertCommand("B", std::string(1023 - fixed.size(), 'p'), &bytes));
  EXPECT_EQ(bytes.size(), 1024u);
  EXPECT_FALSE(krcad::InsertCommand("B", std::string(1024 - fixed.size(), 'p'), &bytes));
  EXPECT_TRUE(bytes.empty());
}

TEST_F(HandoverText, DdeKeyAddsTheInstalledVersionWhenThereIsOne) {
  EXPECT_EQ(krcad::DDEKey("AutoCAD", "R24.0\\ACAD-4101:409"), "AutoCAD_R24.0\\ACAD-4101:409");
  EXPECT_EQ(krcad::DDEKey("AutoCAD", ""), "AutoCAD");
  EXPECT_EQ(krcad::DDEKey("ZWCAD", "  "), "ZWCAD");
  EXPECT_EQ(krcad::DDEKey("AutoCADLT", nullptr), "AutoCADLT");
}

TEST_F(HandoverText, DdeErrorTextNamesServiceAndTopicWithin256Bytes) {
  EXPECT_EQ(krcad::DDEErrorText("No CAD.", "AutoCAD.R24.DDE", "system"),
            "No CAD.\nServiceName=AutoCAD.R24.DDE\nTopicName=system");
  EXPECT_EQ(krcad::DDEErrorText("No CAD.", "", ""), "No CAD.\nServiceName=\nTopicName=");
  // Long names are cut to 255 bytes, never inside a double-byte character.
  EXPECT_EQ(krcad::DDEErrorText(std::string(220, 'm').c_str(), std::string(100, 's').c_str(), "t").size(),
            255u);
  // 240 bytes and "\nServiceName=x" are 254: the next character, "表", would
  // pass the end and is left out whole.
  const std::string two_forty(240, 'm');
  EXPECT_EQ(krcad::DDEErrorText(two_forty.c_str(), "x\x95\x5c", "t"), two_forty + "\nServiceName=x");
}

TEST_F(HandoverText, FileInFolderEnsuresOneBackslashAndRefusesWhatDoesNotFit) {
  const struct {
    const char* folder;
    const char* path;
  } cases[] = {
      {"C:\\Temp", "C:\\Temp\\kracad_temp.dxf"},
      {"C:\\Temp\\", "C:\\Temp\\kracad_temp.dxf"},
      // "C:\表": the trail byte 0x5C is no folder mark.
      {"C:\\\x95\x5c", "C:\\\x95\x5c\\kracad_temp.dxf"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(krcad::FileInFolder(c.folder, "kracad_temp.dxf", 260), c.path) << c.folder;
  const std::string folder = "C:\\" + std::string(240, 'f') + "\\";
  EXPECT_EQ(krcad::FileInFolder(folder, "kracad_temp.dxf", 260).size(), 259u);
  EXPECT_EQ(krcad::FileInFolder(folder + "g", "kracad_temp.dxf", 260), "");
}

TEST_F(HandoverText, CommandLinesQuoteTheirPaths) {
  EXPECT_EQ(krcad::KroutInsertParameters(0x1234, "C:\\Temp\\kracad_temp.dxf", "AutoCAD.R24.DDE", "system"),
            "1 4660 \"C:\\Temp\\kracad_temp.dxf\" \"AutoCAD.R24.DDE\" \"system\"");
  EXPECT_EQ(krcad::KroutInsertParameters(-2, "d", "s", "t"), "1 -2 \"d\" \"s\" \"t\"");
  EXPECT_EQ(krcad::ConverterParameters("C:\\My Temp\\kracad_temp.dxf"),
            "/F \"C:\\My Temp\\kracad_temp.dxf\"");
  EXPECT_EQ(krcad::RegistrationCommandLine("C:\\Program Files\\Kestrel\\QVP2DV.EXE"),
            "\"C:\\Program Files\\Kestrel\\QVP2DV.EXE\" /A");
}

}  // namespace
