// DDE insert of the current part: the command a running CAD receives, the
// DDE ini key, the hand-over to krout when no conversation opens, and the
// boxes of the failures.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cadout_fixture.h"
#include "handover_text.h"
#include "krcad/krcad.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "sample_part.h"

namespace {

constexpr const char* kService = "KestrelTestCAD";
constexpr const char* kTopic = "system";

// Names the same key in both sections; for example, key AutoCADLT gives
// "[DDESERVICE]\r\nAutoCADLT=KestrelTestCAD\r\n[DDETOPIC]\r\nAutoCADLT=system\r\n".
std::string ini_names(const std::string& key, const std::string& service, const std::string& topic) {
  return "[DDESERVICE]\r\n" + key + "=" + service + "\r\n[DDETOPIC]\r\n" + key + "=" + topic + "\r\n";
}

class DdeOutput : public cadtest::CadOutTest {
 protected:
  void SetUp() override {
    CadOutTest::SetUp();
    AddDxfLibrary("full");
    AddKrout(false);
  }
  // Outputs by the current CAD type and returns the result; `*commands` are
  // the insert commands of the model that could have been sent meanwhile.
  int Output(const std::string& model, std::vector<std::string>* commands) {
    SYSTEMTIME before, after;
    GetLocalTime(&before);
    const int result = bxrSetEleToCadDB(owner());
    GetLocalTime(&after);
    commands->clear();
    // The block name holds the local time to the second, and an output can cross a second
    // boundary, so one candidate command is built for every second from before to after; callers
    // accept any of them with OneOf.
    for (const krcad::LocalTime& t : cadtest::SecondsBetween(before, after)) {
      std::string bytes;
      EXPECT_TRUE(krcad::InsertCommand(krcad::KrcadBlockName(t, model.c_str()), TempDxf(), &bytes));
      commands->push_back(bytes);
    }
    return result;
  }
  std::string dxf_written(int id) const {
    return "bxrDXFOutForHAITI|" + TempDxf() + "|1|0|" + std::to_string(id);
  }
};

TEST_F(DdeOutput, TheRunningCadReceivesExactlyTheInsertCommandOfTheCurrentPart) {
  layertest::SamplePart part;
  ASSERT_TRUE(part.Load(layertest::kSampleHexBolts, 3));
  const std::string model = layertest::SamplePart::ModelName();
  // The model name starts with "ISO 4017 M6", so it holds blanks that the block name must drop.
  ASSERT_EQ(model.rfind("ISO 4017 M6", 0), 0u) << model;
  cadtest::DdeCad cad(kService, kTopic);
  ASSERT_TRUE(cad.ready());
  WriteMainIni(ini_names("AutoCADLT", kService, kTopic));
  // CAD type 2 looks up the plain key AutoCADLT.
  MakeCurrent(2);
  krtest::MessageBoxCatcher boxes;
  std::vector<std::string> commands;
  EXPECT_EQ(Output(model, &commands), 1);
  const std::string received = cad.NextCommand();
  EXPECT_TRUE(cadtest::OneOf(received, commands)) << received;
  // Blanks gone, the period replaced; the NUL is part of the data.
  EXPECT_NE(received.find("_" + cadtest::SampleBlockModel(model) + "=" + TempDxf() + "\nX\n1\n"),
            std::string::npos);
  // Three ESC bytes, the seven characters "-insert" and a newline make 11 bytes.
  EXPECT_EQ(received.substr(0, 11), "\x1b\x1b\x1b-insert\n");
  EXPECT_EQ(received.back(), '\0');
  // The DXF of the temp folder, CR LF, no title, the CAD type's preset.
  EXPECT_EQ(DxfCalls(), std::vector<std::string>{dxf_written(2)});
  const std::vector<unsigned char> dxf = krtest::read_file(TempDxf());
  EXPECT_NE(std::string(dxf.begin(), dxf.end()).find("LINE\r\n"), std::string::npos);
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_TRUE(Started().empty()) << "krout is not needed";
}

// The key is the row's key, or that key with "_" and the registry's CurVer value appended when one
// is set.
TEST_F(DdeOutput, TheIniKeyIsTheRowsKeyWithTheInstalledVersion) {
  cadtest::DdeCad cad(kService, kTopic);
  ASSERT_TRUE(cad.ready());
  const struct {
    int id;
    const char* registry_key;
    const char* version;  // null: no "CurVer"
    const char* ini_key;
  } cases[] = {
      {2, nullptr, nullptr, "AutoCADLT"},
      {6, "Software\\Autodesk\\AutoCAD", "R24.0", "AutoCAD_R24.0"},
      {6, nullptr, nullptr, "AutoCAD"},
      {203, "Software\\ZWSOFT\\ZWCAD", "2024", "ZWCAD_2024"},
      {203, nullptr, nullptr, "ZWCAD"},
  };
  krtest::MessageBoxCatcher boxes;
  for (const auto& c : cases) {
    // Clearing first stops an earlier case's CurVer from reaching the next case; otherwise the
    // AutoCAD case without a version would still see R24.0 and look for AutoCAD_R24.0.
    cadtest::ClearRegistry();
    if (c.version) cadtest::SetUserValue(c.registry_key, "CurVer", c.version);
    // Only the expected key names the running CAD.
    WriteMainIni(ini_names(c.ini_key, kService, kTopic));
    MakeCurrent(c.id);
    std::vector<std::string> commands;
    // An empty model still gives candidates, because the block name also holds the time.
    EXPECT_EQ(Output("", &commands), 1) << c.ini_key;
    EXPECT_TRUE(cadtest::OneOf(cad.NextCommand(), commands)) << c.ini_key;
  }
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_TRUE(Started().empty());
}

// No DdeCad exists here, so no conversation opens and the output hands over to krout while still
// returning 1; krout gets mode 1, the owner's text, the DXF path and the ini's service and topic.
TEST_F(DdeOutput, WithoutARunningCadKroutIsStartedWithTheNamesOfTheMainIni) {
  WriteMainIni(ini_names("AutoCADLT", kService, kTopic));
  MakeCurrent(2);
  krtest::MessageBoxCatcher boxes;
  EXPECT_EQ(bxrSetEleToCadDB(owner()), 1);
  EXPECT_EQ(ArgumentsOfTheStart(),
            (std::vector<std::string>{"1", owner_text(), TempDxf(), kService, kTopic}));
  EXPECT_EQ(DxfCalls(), std::vector<std::string>{dxf_written(2)});
  EXPECT_TRUE(boxes.boxes().empty()) << "a failed connection is krout's to report";
}

TEST_F(DdeOutput, KroutReportsTheCadThatIsNotRunning) {
  // Here krout runs as a real child process, found afterwards by its executable name.
  AddKrout(true);
  WriteMainIni(ini_names("AutoCADLT", kService, kTopic));
  MakeCurrent(2);
  EXPECT_EQ(bxrSetEleToCadDB(owner()), 1);
  std::unique_ptr<cadtest::Process> krout(cadtest::Process::ChildRunning("krout.exe"));
  ASSERT_NE(krout, nullptr);
  HWND box = cadtest::WaitForDialogOf(*krout);
  ASSERT_NE(box, nullptr) << "krout ended with " << std::hex << krout->Wait();
  // The box text is built from the not-connected resource string together with the service and
  // topic.
  EXPECT_EQ(cadtest::BoxText(box), krcad::DDEErrorText(cadtest::Resource(KRRES_S_DDE_NOT_CONNECTED).c_str(), kService, kTopic));
  EXPECT_EQ(cadtest::WindowText(box), cadtest::Resource(KRRES_S_APP_ERROR_CAPTION));
  EXPECT_EQ(GetWindow(box, GW_OWNER), owner());
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(krout->Wait(), 0);
}

TEST_F(DdeOutput, MissingNamesShowTheDdeErrorBoxAndStartNothing) {
  // The cases are: no ini at all; a service only; and a topic under AutoCADLT with the service
  // under AutoCAD. For type 2 only the names under AutoCADLT count, so each expected box carries
  // just those.
  const struct {
    const char* ini;
    const char* service;
    const char* topic;
  } cases[] = {
      {"", "", ""},
      {"[DDESERVICE]\r\nAutoCADLT=KestrelTestCAD\r\n", kService, ""},
      {"[DDETOPIC]\r\nAutoCADLT=system\r\n[DDESERVICE]\r\nAutoCAD=KestrelTestCAD\r\n", "", kTopic},
  };
  MakeCurrent(2);
  for (const auto& c : cases) {
    WriteMainIni(c.ini);
    krtest::MessageBoxCatcher boxes;
    EXPECT_EQ(bxrSetEleToCadDB(owner()), 0) << c.ini;
    ASSERT_EQ(boxes.boxes().size(), 1u) << c.ini;
    EXPECT_EQ(boxes.boxes()[0].text,
              krcad::DDEErrorText(cadtest::Resource(KRRES_S_DDE_NOT_CONNECTED).c_str(), c.service, c.topic));
    EXPECT_EQ(boxes.boxes()[0].caption, cadtest::Resource(KRRES_S_APP_ERROR_CAPTION));
  }
  // No case started krout.
  EXPECT_TRUE(Started().empty());
}

TEST_F(DdeOutput, AnUnwrittenDxfIsReportedAndNothingIsSentOrStarted) {
  cadtest::DdeCad cad(kService, kTopic);
  ASSERT_TRUE(cad.ready());
  MakeCurrent(2);
  for (const char* key : {"AutoCADLT", "AutoCADLT_none"}) {
    // With the CAD running, and with no CAD (krout would be next).
    WriteMainIni(ini_names(key, kService, kTopic));
    SetEnvironmentVariableA("KR_FAKEDXF_FAIL", "1");
    krtest::MessageBoxCatcher boxes;
    EXPECT_EQ(bxrSetEleToCadDB(owner()), 0) << key;
    ASSERT_EQ(boxes.boxes().size(), 1u) << key;
    EXPECT_EQ(boxes.boxes()[0].text, cadtest::Resource(KRRES_S_TEMP_DXF_FAILED));
    EXPECT_EQ(boxes.boxes()[0].caption, cadtest::Resource(KRRES_S_APP_ERROR_CAPTION));
  }
  // Without bxrDXFOutForHAITI nothing is written, sent or shown.
  SetEnvironmentVariableA("KR_FAKEDXF_FAIL", nullptr);
  // This library lacks bxrDXFOutForHAITI, so the output returns 0 without a box.
  AddDxfLibrary("nohaiti");
  WriteMainIni(ini_names("AutoCADLT", kService, kTopic));
  {
    krtest::MessageBoxCatcher boxes;
    EXPECT_EQ(bxrSetEleToCadDB(owner()), 0);
    EXPECT_TRUE(boxes.boxes().empty());
  }
  // The next output that works is the first command the CAD receives.
  AddDxfLibrary("full");
  std::vector<std::string> commands;
  EXPECT_EQ(Output("", &commands), 1);
  EXPECT_TRUE(cadtest::OneOf(cad.NextCommand(), commands));
  EXPECT_TRUE(cadtest::OneOf(cad.Received(), commands));
  EXPECT_TRUE(Started().empty());
}

}  // namespace
