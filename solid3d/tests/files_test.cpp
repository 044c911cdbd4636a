// IGES and STEP files: several roots, blank and unwritable paths, the
// ready-made 3D file of a part whose extension is written in capitals, and
// the export flow with its suggested path and remembered folders.
#include <BRepPrimAPI_MakeBox.hxx>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "exchange.h"
#include "export_flow.h"
#include "kr3d_test_util.h"
#include "bxrlayer/settings.h"
#include "memory_platform.h"
#include "krlayer_settings/settings_store.h"
#include "viewer_port.h"

namespace {

using kr3dtest::Volume;

// A 1 x 2 x 3 box at the origin (volume 6, area 22) and a 4 x 5 x 6 box at x = 10 (volume 120,
// area 148); they do not touch, so they stay two roots.
TopTools_ListOfShape TwoBoxes() {
  TopTools_ListOfShape shapes;
  shapes.Append(BRepPrimAPI_MakeBox(1, 2, 3).Shape());
  shapes.Append(BRepPrimAPI_MakeBox(gp_Pnt(10, 0, 0), 4, 5, 6).Shape());
  return shapes;
}

// Writing returns 1 on success and reading returns 0; the read list keeps the written order.
TEST(Files, StepWithTwoRootsReadsAsTwoShapes) {
  krtest::TempDir dir;
  const std::string path = dir.file("two.stp");
  ASSERT_EQ(kr3d::WriteSTEPFile(path.c_str(), TwoBoxes()), 1);
  TopTools_ListOfShape read;
  ASSERT_EQ(kr3d::ReadSTEPFile(path.c_str(), read), 0);
  ASSERT_EQ(read.Size(), 2);
  EXPECT_NEAR(Volume(read.First()), 6, 1e-6);
  EXPECT_NEAR(Volume(read.Last()), 120, 1e-6);
}

TEST(Files, IgesKeepsTheFacesOfEveryShape) {
  krtest::TempDir dir;
  const std::string path = dir.file("two.igs");
  ASSERT_EQ(kr3d::WriteIGESFile(path.c_str(), TwoBoxes()), 1);
  TopTools_ListOfShape read;
  ASSERT_EQ(kr3d::ReadIGESFile(path.c_str(), read), 0);
  double area = 0;
  for (const TopoDS_Shape& s : read) area += kr3dtest::Area(s);
  // 22 + 148 = 170, which only holds when both boxes come back with all their faces.
  EXPECT_NEAR(area, 2 * (2 + 6 + 3) + 2 * (20 + 30 + 24), 1e-6);
}

TEST(Files, BlankMissingAndUnwritablePathsFail) {
  TopTools_ListOfShape shapes = TwoBoxes(), read;
  // A path of spaces counts as blank: reads give -2, writes give 0.
  for (const char* blank : {"", "   "}) {
    EXPECT_EQ(kr3d::ReadIGESFile(blank, read), -2);
    EXPECT_EQ(kr3d::ReadSTEPFile(blank, read), -2);
    EXPECT_EQ(kr3d::WriteIGESFile(blank, shapes), 0);
    EXPECT_EQ(kr3d::WriteSTEPFile(blank, shapes), 0);
  }
  EXPECT_EQ(kr3d::ReadSTEPFile("/nonexistent-kr3d/none.stp", read), -2);
  EXPECT_EQ(kr3d::ReadIGESFile("/nonexistent-kr3d/none.igs", read), -2);
  // Failed reads leave the output list empty.
  EXPECT_TRUE(read.IsEmpty());
  // A write into a folder that does not exist is a failure, not a success.
  EXPECT_EQ(kr3d::WriteSTEPFile("/nonexistent-kr3d/out.stp", shapes), 0);
  EXPECT_EQ(kr3d::WriteIGESFile("/nonexistent-kr3d/out.igs", shapes), 0);
}

TEST(Files, TextThatIsNoStepFileDoesNotRead) {
  krtest::TempDir dir;
  const std::string path = dir.file("bad.stp");
  ASSERT_TRUE(krtest::write_file(path, std::string("ISO-10303-21;\nHEADER;\nnonsense\n")));
  TopTools_ListOfShape read;
  // A valid-looking header with a nonsense body still fails with -2.
  EXPECT_EQ(kr3d::ReadSTEPFile(path.c_str(), read), -2);
}

// The part's ready-made 3D file, fetched from where the test put it.
struct Online3DFile {
  // Static, since the captureless fetch lambda reaches the path and the call count only through
  // these members.
  static inline std::string file;
  kr3dtest::SinkRecorder sink;
  kr3dtest::TestPart part{{{0, {"1,1,1,7,,0,0,0,1,0"}}}};
  krtest::TempDir dir;
  static inline int fetches = 0;
  Online3DFile(const char* extension, const char* written_as) {
    // Running view 0 loads the part's draw data before its 3D information is read.
    part.Run(0);
    const std::string info = dir.file("info.xml");
    krtest::write_file(info, std::string("<DataStart></DataStart><PartsName>T</PartsName>"
                                         "<BaseFileName>t</BaseFileName><FileExtensionName>") +
                                 extension + "</FileExtensionName>");
    EXPECT_EQ(bxr_get3ddatainfolistfromfile(info.c_str()), 1);
    file = dir.file(std::string("t.") + written_as);
    fetches = 0;
    // The hook counts its calls and copies the test file's path into the buffer, truncated to
    // size, reporting success with 1.
    kr3d::CurrentSink().fetch_3d_file = [](const char*, const char*, char* path, int size) {
      ++fetches;
      std::snprintf(path, static_cast<size_t>(size), "%s", file.c_str());
      return 1;
    };
  }
};

TEST(Files, ReadyMade3DFileIsReadByItsExtensionInAnyCase) {
  struct Case {
    const char* extension;  // as the part's 3D information names it
    const char* written;    // what the file holds
    int shown;
  };
  // Extensions match in any case; "stl" fetches the file once but shows nothing, though the file
  // holds a STEP model.
  const Case cases[] = {{"STP", "stp", 2}, {"step", "stp", 2}, {"IGS", "igs", 2},
                        {"Iges", "igs", 2}, {"stl", "stp", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    Online3DFile f(c.extension, c.written);
    if (std::string(c.written) == "stp")
      ASSERT_EQ(kr3d::WriteSTEPFile(Online3DFile::file.c_str(), TwoBoxes()), 1);
    else
      ASSERT_EQ(kr3d::WriteIGESFile(Online3DFile::file.c_str(), TwoBoxes()), 1);
    kr3dtest::RecordingDisplay display;
    EXPECT_EQ(kr3d::ShowOnline3DFile(display), c.shown);
    EXPECT_EQ(Online3DFile::fetches, 1);
    EXPECT_EQ(static_cast<int>(display.shapes.size()), c.shown);
    // No trihedron is shown for a ready-made file, and picking is enabled only when shapes were
    // shown.
    EXPECT_FALSE(display.trihedron);
    EXPECT_EQ(display.picking, c.shown ? 1 : 0);
  }
}

TEST(Files, PartThatIsNot3DParametricShowsItsFile) {
  Online3DFile f("STP", "stp");
  ASSERT_EQ(kr3d::WriteSTEPFile(Online3DFile::file.c_str(), TwoBoxes()), 1);
  kr3dtest::RecordingDisplay display;
  // With the part not 3D parametric, Draw3DParts shows the fetched file's two shapes and still
  // returns 0.
  kr3d::CurrentSink().is_3d_parametric = [] { return 0; };
  EXPECT_EQ(kr3d::Draw3DParts(display), 0);
  EXPECT_EQ(display.shapes.size(), 2u);
  // A download that fails leaves the view empty.
  kr3d::CurrentSink().fetch_3d_file = [](const char*, const char*, char*, int) { return 0; };
  EXPECT_EQ(kr3d::Draw3DParts(display), 0);
  EXPECT_TRUE(display.shapes.empty());
}

// The export flow over the layer's in-memory settings.
class ExportFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    krlayer::SetTestPlatform(&reg_, &prof_, &files_, "C:\\kestrel\\app\\", 1041);
    // The part's model name has characters that are unsafe in file names.
    part_ = std::make_unique<kr3dtest::TestPart>(std::map<int, std::vector<std::string>>{
        {0, {"1,1,1,7,,0,0,0,1,0"}}}, "M3x10/8.8:A");
    part_->Run(0);
    // Static pointer so the captureless save_dialog lambda can reach the running fixture.
    dialog_ = this;
    kr3d::CurrentSink().save_dialog = [](void* owner, const char* extensions, char* path, int size,
                                         unsigned flags) {
      ExportFlow& t = *dialog_;
      // Records the suggested path, extensions, flags and buffer size in that order, as compared
      // below.
      t.asked_ = {path, extensions, std::to_string(flags), std::to_string(size)};
      t.owner_ = owner;
      std::snprintf(path, static_cast<size_t>(size), "%s", t.answer_.c_str());
      // The answer's length is the result, so an empty answer returns 0.
      return static_cast<int>(t.answer_.size());
    };
  }
  void TearDown() override {
    part_.reset();
    krlayer::SetTestPlatform(nullptr, nullptr, nullptr, {}, 0);
    dialog_ = nullptr;
  }

  struct Exporter : kr3d::ShapeExporter {
    int shapes = 1;
    std::vector<std::string> written;
    int result = 1;
    // Collect's count decides whether a dialog is shown; Write records each path and returns
    // result.
    int Collect() override { return shapes; }
    int Write(kr3d::FileKind, const char* path) override {
      written.push_back(path);
      return result;
    }
  };

  std::string Stored(const char* name) {
    char buf[1024] = {};
    bxrReadSettingofStr("KR3D", name, buf, sizeof buf);
    return buf;
  }

  static inline ExportFlow* dialog_ = nullptr;
  kr3dtest::SinkRecorder sink_;
  layertest::MemoryRegistry reg_;
  layertest::MemoryProfile prof_;
  layertest::MemoryFiles files_;
  std::unique_ptr<kr3dtest::TestPart> part_;
  std::vector<std::string> asked_;
  void* owner_ = nullptr;
  std::string answer_;
};

// The unsafe name M3x10/8.8:A becomes M3x10-8-8A: '/' and '.' turn into '-' and ':' is dropped.
TEST_F(ExportFlow, SuggestedPathIsTheFolderUsedLastAndTheSafeModelName) {
  // Nothing stored: the model name alone.
  EXPECT_EQ(kr3d::SuggestedPath(kr3d::FileKind::Iges), "M3x10-8-8A");
  EXPECT_EQ(kr3d::SuggestedPath(kr3d::FileKind::Step), "M3x10-8-8A");
  // A folder is completed with its backslash; each kind has its own.
  bxrWriteSettingofStr("KR3D", "IGESOUTPN", "C:\\iges");
  bxrWriteSettingofStr("KR3D", "STEPOUTPN", "D:\\step\\");
  EXPECT_EQ(kr3d::SuggestedPath(kr3d::FileKind::Iges), "C:\\iges\\M3x10-8-8A");
  EXPECT_EQ(kr3d::SuggestedPath(kr3d::FileKind::Step), "D:\\step\\M3x10-8-8A");
}

TEST_F(ExportFlow, SavingRemembersTheFolderOfItsKind) {
  Exporter e;
  answer_ = "E:\\parts\\out\\bolt.igs";
  int owner = 0;
  EXPECT_EQ(kr3d::ExportParts(kr3d::FileKind::Iges, &owner, e), 1);
  EXPECT_EQ(owner_, &owner);
  // The owner reaches the dialog unchanged; IGES asks with "igs", flags 2 and a 1024-character
  // buffer.
  EXPECT_EQ(asked_, (std::vector<std::string>{"M3x10-8-8A", "igs", "2", "1024"}));
  EXPECT_EQ(e.written, std::vector<std::string>{"E:\\parts\\out\\bolt.igs"});
  // The remembered folder is the chosen path up to and including its last backslash.
  EXPECT_EQ(Stored("IGESOUTPN"), "E:\\parts\\out\\");
  EXPECT_EQ(Stored("STEPOUTPN"), "");
  EXPECT_EQ(kr3d::SuggestedPath(kr3d::FileKind::Iges), "E:\\parts\\out\\M3x10-8-8A");

  answer_ = "F:\\step\\bolt.stp";
  EXPECT_EQ(kr3d::ExportParts(kr3d::FileKind::Step, nullptr, e), 1);
  // STEP asks with both of its extensions, and with different flags and buffer size than IGES.
  EXPECT_EQ(asked_, (std::vector<std::string>{"M3x10-8-8A", "stp,step", "2050", "260"}));
  EXPECT_EQ(Stored("STEPOUTPN"), "F:\\step\\");
  // Each kind keeps its own folder, so the STEP save leaves the IGES one as it was.
  EXPECT_EQ(Stored("IGESOUTPN"), "E:\\parts\\out\\");

  // The writer's failure is the export's.
  e.result = 0;
  EXPECT_EQ(kr3d::ExportParts(kr3d::FileKind::Step, nullptr, e), 0);
}

TEST_F(ExportFlow, NothingShownOrCancelledWritesNothing) {
  Exporter e;
  e.shapes = 0;
  answer_ = "E:\\x.igs";
  // With no shapes the export fails before any dialog opens.
  EXPECT_EQ(kr3d::ExportParts(kr3d::FileKind::Iges, nullptr, e), 0);
  EXPECT_TRUE(asked_.empty());  // no dialog
  e.shapes = 2;
  // An empty or all-space answer counts as a cancel.
  for (const char* cancelled : {"", "  "}) {
    answer_ = cancelled;
    EXPECT_EQ(kr3d::ExportParts(kr3d::FileKind::Iges, nullptr, e), 0);
  }
  EXPECT_TRUE(e.written.empty());
  // A cancel remembers no folder.
  EXPECT_EQ(Stored("IGESOUTPN"), "");
}

}  // namespace
