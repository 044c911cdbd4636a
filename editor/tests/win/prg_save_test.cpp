// Saving a drawing program from its edit window: the section stored with
// its marker lines, the update ID raised and the title set, the program
// changed flag cleared; the save, retry and close questions with the row
// name and view title.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bxrcode/bxrcode.h"
#include "editor_window_util.h"
#include "krres_ids.h"
#include "prg_save.h"

namespace prg_save_test {

using edtest::Family;

class ProgramSave : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    bxr_CreateNewDrawData(77, 3, 0);
    ASSERT_EQ(bxrGetPRGData(77, 3, 0, 0, 0, family_.file().c_str()), 1);
    state_ = kredit::CreateEditorState(window_, "\x83\x7B\x83\x8B\x83\x67",
                                       family_.file().c_str(), "V_HEXBOLT_0");
  }
  void TearDown() override {
    DestroyWindow(window_);
    kredit::DestroyEditorState(state_);
  }
  std::string Question(int id) {
    char view[100] = {};
    KRResSprintfByID(view, sizeof view, KRRES_S_ED_VIEW_0);
    char text[1024] = {};
    KRResSprintfByID(text, sizeof text, id, "M6", view);
    return text;
  }

  Family family_;
  HWND window_ = nullptr;  // an editor window as far as the saves need one
  kredit::EditorState* state_ = nullptr;
  krtest::MessageBoxCatcher boxes_{IDYES};
};

TEST_F(ProgramSave, TheSectionIsStoredWithItsMarkersAndTheFlagCleared) {
  const std::string& file = family_.file();
  const int update = bxrGetComPressFileUpdateID(file.c_str());
  const int id = bxrGetComPressFileID(file.c_str());
  kredit::SetPrgChanged(1);
  EXPECT_EQ(kredit::PrgSectionSave(window_, window_,
                                   {"1,1,2,5,,,0,0,W1,0,,,//outline", "2,3,1,3,,,0,0,W2,,,"}),
            1);
  EXPECT_EQ(kredit::IsPrgChanged(), 0);
  EXPECT_EQ(bxrGetComPressFileUpdateID(file.c_str()), update + 1);
  EXPECT_EQ(bxrGetComPressFileID(file.c_str()), id);
  char title[200] = {};
  bxrGetComPressFileTitle(file.c_str(), title, sizeof title);
  EXPECT_STREQ(title, "\x83\x7B\x83\x8B\x83\x67");
  krtest::TempDir out;
  ASSERT_EQ(WriteBxrexpandedFile(file.c_str(), out.file("p").c_str(), "V_HEXBOLT_0"), 1);
  EXPECT_EQ(edtest::slurp(out.file("p")),
            "[V_HEXBOLT_0]\r\n1,1,2,5,,,0,0,W1,0,,,//outline\r\n2,3,1,3,,,0,0,W2,,,\r\n"
            "[V_HEXBOLT_0_END]\r\n");
  // Nothing to save, or a line past the readers' size: refused.
  EXPECT_EQ(kredit::PrgSectionSave(window_, nullptr, {}), 0);
  EXPECT_EQ(kredit::PrgSectionSave(window_, nullptr, {std::string(16384, '1')}), 0);
  EXPECT_EQ(bxrGetComPressFileUpdateID(file.c_str()), update + 1);
}

TEST_F(ProgramSave, QuestionsNameTheRowAndViewAndRetryUntilCancelled) {
  int calls = 0;
  // The first save fails (answer Retry), the second succeeds.
  const auto save = [&] {
    boxes_.set_answer(IDRETRY);
    return ++calls >= 2 ? 1 : 0;
  };
  EXPECT_EQ(kredit::PrgSaveCommand(window_, save), 1);
  EXPECT_EQ(calls, 2);
  ASSERT_EQ(boxes_.boxes().size(), 2u);
  EXPECT_EQ(boxes_.boxes()[0].text, Question(KRRES_S_ED_PRG_SAVE_ASK));
  EXPECT_EQ(boxes_.boxes()[0].caption, "\x83\x7B\x83\x8B\x83\x67");
  EXPECT_EQ(boxes_.boxes()[1].text, Question(KRRES_S_ED_PRG_RETRY));

  // Closing: unchanged asks nothing; changed asks, Cancel keeps the window.
  kredit::SetPrgChanged(0);
  EXPECT_EQ(kredit::PrgQuerySaveOnClose(window_, save), 1);
  EXPECT_EQ(boxes_.boxes().size(), 2u);
  kredit::SetPrgChanged(1);
  boxes_.set_answer(IDCANCEL);
  EXPECT_EQ(kredit::PrgQuerySaveOnClose(window_, save), 0);
  boxes_.set_answer(IDNO);
  EXPECT_EQ(kredit::PrgQuerySaveOnClose(window_, save), 1);
  EXPECT_EQ(calls, 2);
}

}  // namespace prg_save_test
