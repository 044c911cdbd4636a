// krout run as its callers run it: the DDE insert of mode 1 into a running
// CAD stand-in, its error box, the save dialog and copy of mode 0 driven
// from the test, and the command lines that ask for nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cadout_fixture.h"
#include "handover_text.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"

namespace {

constexpr const char* kKroutService = "KestrelKroutCAD";
constexpr const char* kKroutTopic = "system";

std::string in_quotes(const std::string& text) { return "\"" + text + "\""; }

std::string content(const std::string& path) {
  const std::vector<unsigned char> bytes = krtest::read_file(path);
  return std::string(bytes.begin(), bytes.end());
}

class Krout : public cadtest::CadOutTest {
 protected:
  std::string program() const { return cadtest::BinFolder() + "krout.exe"; }
  // Runs mode 1 and returns the insert commands that could have been sent.
  std::vector<std::string> Insert(const std::string& owner, const std::string& dxf,
                                  const std::string& expected_dxf, int* exit_code) {
    SYSTEMTIME before, after;
    GetLocalTime(&before);
    cadtest::Process krout(program(), "1 " + owner + " " + in_quotes(dxf) + " " + in_quotes(kKroutService) + " " +
                                          in_quotes(kKroutTopic));
    *exit_code = krout.Wait();
    GetLocalTime(&after);
    std::vector<std::string> commands;
    for (const krcad::LocalTime& t : cadtest::SecondsBetween(before, after)) {
      std::string bytes;
      EXPECT_TRUE(krcad::InsertCommand(krcad::KroutBlockName(t), expected_dxf, &bytes));
      commands.push_back(bytes);
    }
    return commands;
  }
};

TEST_F(Krout, RunsAsInvoker) {
  HMODULE exe = LoadLibraryExA(program().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(exe, nullptr);
  HRSRC manifest = FindResourceA(exe, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
  ASSERT_NE(manifest, nullptr);
  const char* text = static_cast<const char*>(LockResource(LoadResource(exe, manifest)));
  const std::string xml(text, SizeofResource(exe, manifest));
  EXPECT_NE(xml.find("level=\"asInvoker\""), std::string::npos);
  FreeLibrary(exe);
}

TEST_F(Krout, ModeOneSendsAKestrelBlockOfTheGivenDxf) {
  cadtest::DdeCad cad(kKroutService, kKroutTopic);
  ASSERT_TRUE(cad.ready());
  int code = -1;
  const std::string dxf = temp() + "given dir\\part.dxf";
  const std::vector<std::string> commands = Insert(owner_text(), dxf, dxf, &code);
  EXPECT_EQ(code, 0);
  const std::string received = cad.NextCommand();
  EXPECT_TRUE(cadtest::OneOf(received, commands)) << received;
  EXPECT_EQ(received.rfind("\x1b\x1b\x1b-insert\nKESTREL_", 0), 0u);
  // An empty path names the DXF under the temp folder's "low".
  const std::vector<std::string> defaults = Insert("0", "", temp() + "low\\kracad_temp.dxf", &code);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(cadtest::OneOf(cad.NextCommand(), defaults));
}

TEST_F(Krout, ModeOneWithTheCadNotRunningShowsTheNamesAndSendsNothing) {
  cadtest::Process krout(program(), "1 " + owner_text() + " \"\" " + in_quotes(kKroutService) + " " + in_quotes(kKroutTopic));
  HWND box = cadtest::WaitForDialogOf(krout);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(cadtest::BoxText(box),
            krcad::DDEErrorText(cadtest::Resource(KRRES_S_DDE_NOT_CONNECTED).c_str(), kKroutService, kKroutTopic));
  EXPECT_EQ(cadtest::WindowText(box), cadtest::Resource(KRRES_S_APP_ERROR_CAPTION));
  EXPECT_EQ(GetWindow(box, GW_OWNER), owner());
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(krout.Wait(), 0);
}

TEST_F(Krout, CommandLinesThatAskForNothingEndAtOnce) {
  cadtest::DdeCad cad(kKroutService, kKroutTopic);
  ASSERT_TRUE(cad.ready());
  // A dialog shown by any of these would keep it from ending.
  for (const std::string& parameters :
       {std::string(""), std::string("1"), "1 0 \"x.dxf\" " + in_quotes(kKroutService),
        "1 0 \"x.dxf\" \" \" " + in_quotes(kKroutTopic)}) {
    cadtest::Process krout(program(), parameters);
    EXPECT_EQ(krout.Wait(), 0) << parameters;
  }
  // None of them sent anything: the next command is the first received.
  int code = -1;
  const std::vector<std::string> commands = Insert("0", "y.dxf", "y.dxf", &code);
  EXPECT_TRUE(cadtest::OneOf(cad.NextCommand(), commands));
  EXPECT_TRUE(cadtest::OneOf(cad.Received(), commands));
}

// The save dialog of mode 0, driven from the test: the file name box takes
// the target, then the button.
class KroutCopy : public Krout {
 protected:
  void SetUp() override {
    Krout::SetUp();
    source_ = temp() + "krdxf_temp.dxf";
    ASSERT_TRUE(krtest::write_file(source_, "0\r\nEOF\r\n"));
    out_ = temp() + "out\\";
    ASSERT_TRUE(CreateDirectoryA(out_.c_str(), nullptr));
  }
  // Starts mode 0 with a suggested name and waits for its save dialog.
  HWND Start(const std::string& suggested) {
    krout_ = std::make_unique<cadtest::Process>(
        program(), "0 " + owner_text() + " " + in_quotes(source_) + " " + in_quotes(suggested));
    return cadtest::WaitForDialogOf(*krout_);
  }
  static void Choose(HWND dialog, const std::string& target) {
    for (int name_box : {0x47c, 0x480})  // the combo or the edit of the name
      if (GetDlgItem(dialog, name_box)) SetDlgItemTextA(dialog, name_box, target.c_str());
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  }

  std::string source_, out_;
  std::unique_ptr<cadtest::Process> krout_;
};

TEST_F(KroutCopy, SaveCopiesTheDxfToTheChosenFile) {
  HWND dialog = Start(out_ + "M6.dxf");
  ASSERT_NE(dialog, nullptr);
  Choose(dialog, out_ + "chosen.dxf");
  EXPECT_NE(krout_->Wait(), 0);
  EXPECT_EQ(content(out_ + "chosen.dxf"), "0\r\nEOF\r\n");
  EXPECT_EQ(GetFileAttributesA((out_ + "M6.dxf").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(KroutCopy, AnExistingFileIsReplacedAfterTheDialogAsks) {
  ASSERT_TRUE(krtest::write_file(out_ + "M6.dxf", "old"));
  HWND dialog = Start(out_ + "M6.dxf");
  ASSERT_NE(dialog, nullptr);
  Choose(dialog, out_ + "M6.dxf");
  HWND prompt = cadtest::WaitForDialogOf(*krout_, dialog);
  ASSERT_NE(prompt, nullptr) << "no question before replacing";
  EXPECT_EQ(content(out_ + "M6.dxf"), "old") << "replaced before the answer";
  PostMessageA(prompt, WM_COMMAND, IDYES, 0);
  EXPECT_NE(krout_->Wait(), 0);
  EXPECT_EQ(content(out_ + "M6.dxf"), "0\r\nEOF\r\n");
}

TEST_F(KroutCopy, CancelCreatesNothing) {
  HWND dialog = Start(out_ + "M6.dxf");
  ASSERT_NE(dialog, nullptr);
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(krout_->Wait(), 0);
  EXPECT_EQ(GetFileAttributesA((out_ + "M6.dxf").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
