// kr3d with Open CASCADE under Wine: the view window opens on the sample
// bolt with the real viewer and the STEP export writes its file. Built only
// where an Open CASCADE for mingw is supplied (KR_OCCT_MINGW).
#include <windows.h>

#include <Image_AlienPixMap.hxx>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bxrbase/context.h"
#include "bxrbase/facade.h"
#include "bxrbase/settings.h"
#include "bxrbase/strings.h"
#include "bxrbase/catalog_records.h"
#include "kr3d_sink.h"
#include "kr3d_window.h"
#include "viewer_port.h"
#include "kr_test_util.h"
#include "kr_win_harness.h"

namespace {

std::string g_data_file;
std::string g_step_file;

TEST(Kr3dSmoke, ViewOpensOnTheSampleBoltAndWritesStep) {
  kr3d::SetModule(GetModuleHandleA(nullptr));
  kr3d::InstallWindowsSink();
  kr3d::SetViewPortFactory(kr3d::MakeOcctViewPort);

  // The bolt of the packed catalog as the current part.
  bxrbase_setmbcp(932);
  bxrSetDataBaseStatus(0);
  bxrSetDataBasePath(KR_SAMPLE_CATALOG_DIR);
  bxrSetDataBaseCatfileName("kestrel.tdm");
  CatInfo info{};
  ASSERT_NE(bxrGetCatInfoByCatID(4, &info), nullptr);
  char path[1024] = {};
  bxrGetDatFileName(1, &info, path, sizeof path);
  g_data_file = path;
  bxr_currentdb_ini(1);
  ASSERT_EQ(bxr_getdatafromfile(path, "BXRDATA", 4), 1);
  bxr_CurrentPartsIndex(0, 4);

  krtest::TempDir dir;
  g_step_file = dir.file("bolt.stp");
  kr3d::Sink& sink = kr3d::CurrentSink();
  sink.is_3d_parametric = [] { return 1; };
  sink.read_program = [](uint64_t id, int row, int view) {
    bxr_CreateNewDrawData(id, row, view);
    bxrGetPRGData(id, row, view, 0.0, 0, g_data_file.c_str());
  };
  sink.save_dialog = [](void*, const char*, char* out, int size, unsigned) {
    return bxr_strncpy(out, g_step_file.c_str(), size);
  };

  krtest::ParentRecorder parent;
  MoveWindow(parent.hwnd(), 0, 0, 640, 480, FALSE);
  ShowWindow(parent.hwnd(), SW_SHOW);
  HWND view = KR_CreateView3D(parent.hwnd());
  ASSERT_NE(view, nullptr);
  KR3DViewWindowData* record = kr3d::ViewRecord(view);
  ASSERT_NE(record, nullptr);
  ASSERT_NE(record->viewer, nullptr);
  UpdateWindow(view);
  krtest::PumpMessages();
  // The view's own image (the window's pixels are OpenGL's, out of GDI's
  // reach under Wine): the bolt covers a good part of it.
  auto* port = dynamic_cast<kr3d::ViewerPort*>(record->viewer);
  ASSERT_NE(port, nullptr);
  const Handle(V3d_View)& v3d = port->viewer().View();
  Image_AlienPixMap image;
  ASSERT_TRUE(v3d->ToPixMap(image, 320, 240));
  const Quantity_Color back = v3d->BackgroundColor();
  int drawn = 0;
  for (size_t y = 0; y < image.SizeY(); ++y)
    for (size_t x = 0; x < image.SizeX(); ++x)
      if (image.PixelColor(static_cast<int>(x), static_cast<int>(y)).GetRGB().Distance(back) > 0.05)
        ++drawn;
  EXPECT_GT(drawn, 320 * 240 / 20);
  const char* build = std::getenv("KR_BUILD_DIR");
  const std::string folder = std::string(build ? build : ".") + "/artifacts";
  CreateDirectoryA(folder.c_str(), nullptr);
  image.Save(TCollection_AsciiString((folder + "/kr3d_smoke_bolt.ppm").c_str()));

  static HWND shown;
  shown = view;
  kr3d::ViewLink().view_window = [] { return shown; };
  EXPECT_EQ(KR3D_SetPartsToSTEP(parent.hwnd(), 302), 1);
  const auto bytes = krtest::read_file(g_step_file);
  ASSERT_GT(bytes.size(), 100u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 13), "ISO-10303-21;");
  DestroyWindow(view);
  bxr_currentdb_free();
}

}  // namespace
