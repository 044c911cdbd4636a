// Draw views under Wine, drawing parts of the packed sample catalog: creation
// modes and accessors, picking a program step, measuring, pan, refit and
// rectangles, dropped files, the pens in a metafile, XOR markers on the
// screen and screenshots of every sample family.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "browser_services.h"
#include "catalog_browser_fixture.h"
#include "bxrbase/facade.h"
#include "bxrbase/geometry_records.h"
#include "core_api.h"
#include "bxrbase/settings.h"
#include "bxrbase/catalog_records.h"
#include "bxrbase/context.h"
#include "bxrbase/data.h"
#include "draw_view.h"
#include "element_renderer.h"
#include "kr_test_util.h"
#include "kr_packed_catalog.h"
#include "ltcolor_settings.h"
#include "recording_canvas.h"
#include "kr_win_harness.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "layer_utils.h"
#include "main_dialog.h"
#include "online_session.h"

extern "C" void BxrReadEleFromDataBaseByDataID(HWND view, int row, int view_no, double angle,
                                               int mirror, int new_data, int grid, int grid_value,
                                               const char* data_id);

namespace {

struct Family {
  int catid;
  const char* name;
};
const Family kFamilies[] = {
    {4, "hexbolt"}, {9, "hexnut"}, {10, "washer"}, {11, "bearing"}, {12, "pin"}};

class DrawViewWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    krtest::UsePackedCatalog();
    bxrcurrentdbfree(bxrGetCurrentDB());
    bxr_currentdb_ini(1);
    SetWindowPos(parent_.hwnd(), HWND_TOP, 0, 0, 640, 480, SWP_SHOWWINDOW);
    // No line type has a CAD colour, so views draw their elements' own colours.
    saved_colours_ = krbrowser::LtColorLive();
    krbrowser::SetLtColorLive(krbrowser::LtColorRecord{});
  }
  krbrowser::LtColorRecord saved_colours_{};
  void TearDown() override {
    krbrowser::SetLtColorLive(saved_colours_);
    for (HWND v : views_)
      if (IsWindow(v)) DestroyWindow(v);
    // The creation mode is process-wide: back to the default.
    HWND v = BxrCreatDrawDlgByMode(parent_.hwnd(), krdraw::kDefaultCreationMode);
    DestroyWindow(v);
    krbrowser::MainDialog().SetHandle(nullptr);
    krbrowser::CurrentDrawView().SetHandle(nullptr);
    bxrcurrentdbfree(bxrGetCurrentDB());
    krtest::ForgetPackedCatalog();
  }

  // A view filling the parent's client area.
  HWND View(int mode) {
    HWND v = BxrCreatDrawDlgByMode(parent_.hwnd(), mode);
    EXPECT_NE(v, nullptr);
    if (!v) return nullptr;
    views_.push_back(v);
    RECT r;
    GetClientRect(parent_.hwnd(), &r);
    MoveWindow(v, 0, 0, r.right, r.bottom, TRUE);
    ShowWindow(v, SW_SHOW);
    krtest::PumpMessages();
    return v;
  }

  // Reads a row and view of a family's part into the view and draws it.
  void Load(HWND view, int catid, int row, int view_no) {
    CatInfo info;
    ASSERT_NE(bxrGetCatInfoByCatID(catid, &info), nullptr) << "the sample catalog is not packed";
    char path[1024];
    ASSERT_GT(bxrGetDatFileName(1, &info, path, sizeof path), 0);
    bxrcurrentdbfree(bxrGetCurrentDB());
    bxr_currentdb_ini(1);
    ASSERT_EQ(bxr_getdatafromfile(path, "BXRDATA", catid), 1);
    bxrSetCurDrawView(view);
    BxrReadEleFromDataBaseByDataID(view, row, view_no, 0.0, 0, 1, 0, 0, "x.dat");
    ASSERT_GT(bxr_geteledata_count(), 0);
    krtest::PumpMessages();
  }

  // The canvas pixel of a drawing point.
  static POINT PixelOf(HWND view, double x, double y) {
    transUpPoint(bxrGetViewShowDrawInfo(view), &x, &y);
    POINT p = {bxrdoubletoint(x), bxrdoubletoint(y)};
    HWND canvas = bxrGetDrawViewCanvas(view);
    HDC dc = bxrGetViewDC(canvas);
    LPtoDP(dc, &p, 1);
    ReleaseDC(canvas, dc);
    return p;
  }

  static void Send(HWND view, UINT msg, POINT p) {
    SendMessageA(view, msg, msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(p.x, p.y));
  }
  static void Click(HWND view, POINT p) {
    Send(view, WM_LBUTTONDOWN, p);
    Send(view, WM_LBUTTONUP, p);
    SendMessageA(view, WM_TIMER, krdraw::kClickTimer, 0);
  }

  static std::string LineText(HWND view) { return layertest::MessageLineText(view); }

  // A control's pixels as the screen shows them, row by row.
  static std::vector<COLORREF> Grab(HWND canvas) {
    RECT r;
    GetClientRect(canvas, &r);
    HDC dc = GetDC(canvas);
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bmp = CreateCompatibleBitmap(dc, r.right, r.bottom);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < r.bottom; ++y)
      for (int x = 0; x < r.right; ++x) pixels.push_back(GetPixel(mem, x, y));
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(canvas, dc);
    return pixels;
  }

  krtest::ParentRecorder parent_;
  krtest::MessageBoxCatcher boxes_;
  std::vector<HWND> views_;
};

TEST_F(DrawViewWindow, CreationModeAndAccessors) {
  HWND editor = View(62);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(krbrowser::CurrentDrawView().GetHandle(), editor);
  EXPECT_EQ(bxrGetDrawFunction(editor), 62);
  EXPECT_EQ(bxrGetDrawFunction(View(256)), 62);  // too large: the mode stays
  EXPECT_EQ(bxrGetDrawFunction(BxrCreatDrawDlg(parent_.hwnd())), 62);
  views_.push_back(krbrowser::CurrentDrawView().GetHandle());
  HWND cad = View(30);
  EXPECT_EQ(bxrGetDrawFunction(cad), 30);
  HWND later = BxrCreatDrawDlg(parent_.hwnd());
  views_.push_back(later);
  EXPECT_EQ(bxrGetDrawFunction(later), 30);
  EXPECT_EQ(krbrowser::CurrentDrawView().GetHandle(), later);

  EXPECT_EQ(bxrOrDrawFunction(cad, 0x41), 0x5F);
  EXPECT_EQ(bxrRemoveDrawFunction(cad, 0x40), 0x1F);
  EXPECT_EQ(bxrRemoveDrawFunction(cad, 0x40), 0x1F);  // already clear
  EXPECT_EQ(bxrGetViewSelEleStatus(cad), 1);
  EXPECT_EQ(bxrSetViewSelEleStatus(cad, 0), 1);
  EXPECT_EQ(bxrGetViewSelEleStatus(cad), 0);
  EXPECT_EQ(bxrSetDrawViewNoRedraw(cad, 1), 0);
  EXPECT_EQ(bxrReDrawEle(cad), 0);  // suppressed
  EXPECT_EQ(bxrSetViewAttrHighlight(cad, 1), 0);
  EXPECT_EQ(bxrSetViewAttrCode(cad, 77), 0);
  EXPECT_EQ(bxrGetViewAttrCode(cad), 77);
  EXPECT_EQ(bxrSetView3DDlg(cad, parent_.hwnd()), nullptr);
  EXPECT_EQ(bxrGeth3DViewDlg(cad), parent_.hwnd());
  bxrSetView3DDlg(cad, nullptr);

  // Windows that are no draw views, and no window at all.
  HWND other = CreateWindowA("STATIC", "", WS_CHILD, 0, 0, 10, 10, parent_.hwnd(), nullptr,
                             nullptr, nullptr);
  for (HWND w : {other, static_cast<HWND>(nullptr)}) {
    EXPECT_EQ(bxrOrDrawFunction(w, 0xFF), 0);
    EXPECT_EQ(bxrRemoveDrawFunction(w, 0x01), 0);
    EXPECT_EQ(bxrGetViewSelEleStatus(w), 0);
    EXPECT_EQ(bxrSetViewSelEleStatus(w, 1), 0);
    EXPECT_EQ(bxrdrawele(1, w), 0);
    EXPECT_EQ(bxrReDrawEle(w), 0);
    EXPECT_EQ(bxrReDrawPartialEle(w, 0, 5, 1), 0);
    EXPECT_EQ(bxrGeth3DViewDlg(w), nullptr);
    EXPECT_EQ(bxrShowViewMessage(w, "text", 1), 0);
  }
  DestroyWindow(other);
  DestroyWindow(cad);
}

TEST_F(DrawViewWindow, ColourByLineTypeFollowsTheCurrentView) {
  HWND view = View(95);
  Load(view, 4, 2, 0);
  // Without a CAD colour for the line type the element's own colour stays.
  for (int bits : {0x5F, 0x1F}) {
    bxrSetDrawFunction(view, bits);
    EXPECT_EQ(bxrGetKrColorIDByLineType(0, 3, 7), 7);
    EXPECT_EQ(bxrGetKrColorID(0), bxr_geteledata_color(0));
  }
  // With one, colouring by line type (bit 0x40) takes it.
  krbrowser::LtColorRecord colours{};
  colours.colour[3] = 5;
  krbrowser::SetLtColorLive(colours);
  bxrSetDrawFunction(view, 0x5F);
  EXPECT_EQ(bxrGetKrColorIDByLineType(0, 3, 7), 5);
  bxrSetDrawFunction(view, 0x1F);
  EXPECT_EQ(bxrGetKrColorIDByLineType(0, 3, 7), 7);
}

TEST_F(DrawViewWindow, EmptyStoreIgnoresTheMouseAndStartsNoTimer) {
  HWND view = View(95);
  ASSERT_EQ(bxr_geteledata_count(), 0);
  Send(view, WM_LBUTTONDOWN, {20, 20});
  Send(view, WM_LBUTTONUP, {20, 20});
  Send(view, WM_RBUTTONDOWN, {20, 20});
  Send(view, WM_RBUTTONUP, {20, 20});
  EXPECT_FALSE(KillTimer(view, krdraw::kClickTimer));
  EXPECT_EQ(GetCapture(), nullptr);

  Load(view, 9, 1, 0);
  Send(view, WM_LBUTTONDOWN, {20, 20});
  Send(view, WM_LBUTTONUP, {20, 20});
  EXPECT_TRUE(KillTimer(view, krdraw::kClickTimer));
}

TEST_F(DrawViewWindow, DoubleClickInMode62SelectsTheProgramStepAndTellsTheParent) {
  HWND view = View(62);
  Load(view, 4, 3, 0);
  // The middle of the longest line.
  int best = -1;
  double len = 0, mx = 0, my = 0;
  for (int i = 0; i < bxr_geteledata_count(); ++i) {
    double x1, y1, x2, y2;
    if (!bxr_getline(i, &x1, &y1, &x2, &y2)) continue;
    const double l = (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
    if (l > len) {
      len = l;
      best = i;
      mx = (x1 + x2) / 2;
      my = (y1 + y2) / 2;
    }
  }
  ASSERT_GE(best, 0);
  parent_.clear();
  Send(view, WM_LBUTTONDBLCLK, PixelOf(view, mx, my));
  ASSERT_EQ(parent_.count(BXRM_PRGSTEP_SELECTED), 1);
  const krtest::ParentRecorder::Message& m = parent_.messages().back();
  EXPECT_EQ(m.msg, 1625u);
  EXPECT_EQ(reinterpret_cast<HWND>(m.wparam), view);
  const int step = static_cast<int>(m.lparam);
  const int first = bxr_getPrgData_EleIndex(step), count = bxr_getPrgData_EleCount(step);
  ASSERT_GT(count, 0);
  EXPECT_GE(best, first);
  EXPECT_LT(best, first + count);
  for (int i = 0; i < bxr_geteledata_count(); ++i)
    EXPECT_EQ(bxr_geteledata_status(i), i >= first && i < first + count ? 1 : 0) << i;
  // The origin does not move in this mode.
  double ox = 1, oy = 1;
  bxr_GetEledata_Org(&ox, &oy);
  EXPECT_EQ(ox, 0.0);
  EXPECT_EQ(oy, 0.0);
}

TEST_F(DrawViewWindow, TwoMeasuringClicksShowTheDistanceInTheMessageLine) {
  HWND view = View(95);
  Load(view, 9, 4, 1);
  double x1, y1, x2, y2;
  int line = 0;
  while (!bxr_getline(line, &x1, &y1, &x2, &y2)) ++line;
  BxrGDist_ini();
  Click(view, PixelOf(view, x1, y1));
  EXPECT_EQ(BxrGDist_GetStaus(), 1);
  Click(view, PixelOf(view, x2, y2));
  EXPECT_EQ(BxrGDist_GetStaus(), 2);
  double sx, sy, ex, ey;
  BxrGDist_GetStartPos(&sx, &sy);
  BxrGDist_GetEndPos(&ex, &ey);
  EXPECT_NEAR(sx, x1, 1e-6);
  EXPECT_NEAR(ey, y2, 1e-6);

  double dx, dy, dist, angle;
  BxrGDist_GetDistInfo(&dx, &dy, &dist, &angle);
  char parts[4][1024];
  const double values[4] = {dx, dy, dist, angle};
  for (int k = 0; k < 4; ++k) KRResSprintfByID(parts[k], 1024, k + 1, values[k]);
  char expected[1024];
  std::snprintf(expected, sizeof expected, "%s %s %s %s", parts[0], parts[1], parts[2], parts[3]);
  EXPECT_STRNE(parts[2], "");
  EXPECT_EQ(LineText(view), expected);

  // A third click starts a new measurement.
  Click(view, PixelOf(view, x2, y2));
  EXPECT_EQ(BxrGDist_GetStaus(), 1);
}

TEST_F(DrawViewWindow, MessageLineShowsTextOrProgramMessageOrWebLink) {
  HWND view = View(95);
  EXPECT_EQ(bxrShowViewMessage(view, nullptr, 0), 0);
  EXPECT_EQ(LineText(view), "");
  EXPECT_EQ(bxrShowViewMessage(view, "Given", 1), 1);
  EXPECT_EQ(LineText(view), "Given");
  struct Case {
    const char* url;
    int shown;
  } cases[] = {{"HTTP://x", 1}, {"https://example.com/a", 1}, {"ftp://x", 0}, {"httpx:", 0}};
  for (const Case& c : cases) {
    bxrClearOnLineMsg();
    bxrSetOnLineMsg("Service news", c.url);
    EXPECT_EQ(bxrShowViewMessage(view, nullptr, 0), c.shown) << c.url;
    EXPECT_EQ(bxrIsOnLineMsgLinkShown(), c.shown) << c.url;
    EXPECT_EQ(LineText(view), c.shown ? "Service news" : "") << c.url;
  }
  bxrClearOnLineMsg();
  bxrSetOnLineMsgLinkShown(0);

  // The program's last message in its table colour; a colour that equals
  // the window colour is shown black.
  bxrSetCurDrawView(view);
  ASSERT_EQ(bxr_NewDrawView(reinterpret_cast<uintptr_t>(view)), 1);
  HWND line = GetDlgItem(view, KRRES_C_DRAWVIEW_MESSAGE);
  RECT r;
  GetClientRect(line, &r);
  struct Colour {
    int number;
    COLORREF shown;
  } colours[] = {{12, static_cast<COLORREF>(BxrGetSysColor(12))}, {15, RGB(0, 0, 0)}};
  ASSERT_EQ(static_cast<COLORREF>(BxrGetSysColor(15)), GetSysColor(COLOR_WINDOW));
  for (const Colour& c : colours) {
    const std::string cmd = "1,14,0," + std::to_string(c.number) + ",,0,MMMMMMMMMMMM";
    ASSERT_EQ(bxrAddPrgCmd(14, cmd.c_str()), 1);
    ASSERT_EQ(bxr_ReSetCurrentEleData(), 1);
    EXPECT_EQ(bxrShowViewMessage(view, nullptr, 0), 1);
    EXPECT_EQ(LineText(view), "MMMMMMMMMMMM");
    const std::vector<COLORREF> pixels = Grab(line);
    int n = 0;
    for (int y = 3; y < r.bottom - 3; ++y)
      for (int x = 3; x < r.right - 3; ++x) n += pixels[y * r.right + x] == c.shown;
    EXPECT_GT(n, 20) << c.number;
  }
}

TEST_F(DrawViewWindow, MeasuringClickWithNoSnapPointInReachMeasuresNothing) {
  HWND view = View(95);
  bxrSetCurDrawView(view);
  ASSERT_EQ(bxr_NewDrawView(reinterpret_cast<uintptr_t>(view)), 1);
  // Every snap candidate, the origin included, lies 2.5 million units away
  // from the middle between the two points.
  bxr_addpoint(1, -5e6, 0);
  bxr_addpoint(1, 5e6, 0);
  bxrdrawele(1, view);
  BxrGDist_ini();
  Click(view, PixelOf(view, 2.5e6, 0));
  EXPECT_EQ(BxrGDist_GetStaus(), 0);
  // Near a point the click measures.
  Click(view, PixelOf(view, 4.9e6, 0));
  EXPECT_EQ(BxrGDist_GetStaus(), 1);
  double x = 0, y = 1;
  BxrGDist_GetStartPos(&x, &y);
  EXPECT_EQ(x, 5e6);
  EXPECT_EQ(y, 0.0);
}

TEST_F(DrawViewWindow, RightClickPansRightDoubleClickRefitsRectanglesSelectOrZoom) {
  HWND view = View(191);  // 0xBF: select by rectangle, pan, refit
  Load(view, 11, 2, 0);
  const bxrShowDrawInfo fitted = *bxrGetViewShowDrawInfo(view);
  // The drawing point under a pixel right of and above the centre.
  HWND canvas = bxrGetDrawViewCanvas(view);
  RECT r;
  GetClientRect(canvas, &r);
  const POINT p = {r.right * 3 / 4, r.bottom / 4};
  Send(view, WM_RBUTTONDOWN, p);
  Send(view, WM_RBUTTONUP, p);
  SendMessageA(view, WM_TIMER, krdraw::kClickTimer, 0);
  const bxrShowDrawInfo panned = *bxrGetViewShowDrawInfo(view);
  EXPECT_NE(panned.d[3], 0.0);
  EXPECT_NE(panned.d[4], 0.0);
  // The clicked point is now the canvas centre.
  {
    HDC dc = bxrGetViewDC(canvas);
    POINT l = p;
    DPtoLP(dc, &l, 1);
    ReleaseDC(canvas, dc);
    double x = l.x, y = l.y;
    transBackPoint(&fitted, &x, &y);
    transUpPoint(&panned, &x, &y);
    EXPECT_NEAR(x, 0, 1.5);
    EXPECT_NEAR(y, 0, 1.5);
  }
  SendMessageA(view, WM_RBUTTONDBLCLK, 0, MAKELPARAM(p.x, p.y));
  EXPECT_EQ(std::memcmp(bxrGetViewShowDrawInfo(view), &fitted, sizeof fitted), 0);

  // A rectangle over the whole canvas selects every element.
  for (int i = 0; i < bxr_geteledata_count(); ++i) ASSERT_EQ(bxr_geteledata_status(i), 0);
  Send(view, WM_LBUTTONDOWN, {1, 1});
  Send(view, WM_MOUSEMOVE, {r.right + 50, r.bottom + 50});
  Send(view, WM_LBUTTONUP, {r.right - 1, r.bottom - 1});
  EXPECT_EQ(GetCapture(), nullptr);
  for (int i = 0; i < bxr_geteledata_count(); ++i) EXPECT_EQ(bxr_geteledata_status(i), 1) << i;

  // With zoom instead of selection the rectangle becomes the visible area.
  bxrSetDrawFunction(view, 95);
  const POINT a = {r.right / 2 - 40, r.bottom / 2 - 30}, b = {r.right / 2 + 40, r.bottom / 2 + 30};
  Send(view, WM_LBUTTONDOWN, a);
  Send(view, WM_MOUSEMOVE, b);
  Send(view, WM_LBUTTONUP, b);
  EXPECT_GT(bxrGetViewShowDrawInfo(view)->d[5], 2.0);
  // A drag of five pixels is a click.
  const double zoom = bxrGetViewShowDrawInfo(view)->d[5];
  Send(view, WM_LBUTTONDOWN, {100, 100});
  Send(view, WM_MOUSEMOVE, {105, 105});
  Send(view, WM_LBUTTONUP, {105, 105});
  EXPECT_EQ(bxrGetViewShowDrawInfo(view)->d[5], zoom);
  EXPECT_TRUE(KillTimer(view, krdraw::kClickTimer));
}

int CALLBACK collect_pens(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
  auto* pens = reinterpret_cast<std::vector<DWORD>*>(data);
  if (record->iType == EMR_EXTCREATEPEN)
    pens->push_back(reinterpret_cast<const EMREXTCREATEPEN*>(record)->elp.elpPenStyle);
  else if (record->iType == EMR_CREATEPEN)  // Wine records extended pens so
    pens->push_back(reinterpret_cast<const EMRCREATEPEN*>(record)->lopn.lopnStyle);
  return 1;
}

TEST_F(DrawViewWindow, MetafileHoldsOneCosmeticPenPerElementInItsLineTypesStyle) {
  HWND view = View(95);
  bxrSetCurDrawView(view);
  ASSERT_EQ(bxr_NewDrawView(reinterpret_cast<uintptr_t>(view)), 1);
  for (int lt = 0; lt <= 5; ++lt) bxr_addline(lt + 1, lt, 0, lt * 10, 100, lt * 10);
  bxr_addcircle(2, 3, 50, 20, 10);
  bxrdrawele(0, view);
  HWND canvas = bxrGetDrawViewCanvas(view);
  HDC ref = GetDC(canvas);
  HDC emf = CreateEnhMetaFileA(ref, nullptr, nullptr, nullptr);
  ReleaseDC(canvas, ref);
  ASSERT_NE(emf, nullptr);
  {
    krbrowser::GdiCanvas gdi(canvas, emf);
    drawtest::FakeHost host;
    EXPECT_EQ(krdraw::DrawPartialElements(gdi, host, *bxrGetViewShowDrawInfo(view), 0, 7, 0), 1);
  }
  HENHMETAFILE meta = CloseEnhMetaFile(emf);
  std::vector<DWORD> pens;
  EnumEnhMetaFile(nullptr, meta, collect_pens, &pens, nullptr);
  DeleteEnhMetaFile(meta);
  const DWORD styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_SOLID,
                          PS_DASHDOT};
  ASSERT_EQ(pens.size(), 7u);
  for (size_t i = 0; i < pens.size(); ++i) {
    EXPECT_EQ(pens[i] & PS_TYPE_MASK, static_cast<DWORD>(PS_COSMETIC)) << i;
    EXPECT_EQ(pens[i] & PS_STYLE_MASK, styles[i]) << i;
  }
}

TEST_F(DrawViewWindow, XorMarkerDrawnTwiceLeavesThePixels) {
  HWND view = View(95);
  Load(view, 10, 3, 0);
  const std::vector<COLORREF> before = Grab(bxrGetDrawViewCanvas(view));
  ASSERT_FALSE(before.empty());
  {
    krbrowser::GdiCanvas canvas(bxrGetDrawViewCanvas(view));
    krdraw::DrawXorMarker(canvas, 30, -40, 15);
  }
  const std::vector<COLORREF> marked = Grab(bxrGetDrawViewCanvas(view));
  size_t changed = 0;
  for (size_t i = 0; i < before.size(); ++i) changed += before[i] != marked[i];
  EXPECT_GT(changed, 40u);
  {
    krbrowser::GdiCanvas canvas(bxrGetDrawViewCanvas(view));
    krdraw::DrawXorMarker(canvas, 30, -40, 15);
  }
  EXPECT_TRUE(Grab(bxrGetDrawViewCanvas(view)) == before);
}

TEST_F(DrawViewWindow, ScreenshotsOfEverySampleFamily) {
  // The attention messages go only to the main window's own draw view.
  // The browser sets the edition for the whole process: the other tests get
  // theirs back at the end.
  int app_code = BxrgAppCode(nullptr), edit = BxrgEditRight(nullptr);
  int out = BxrgOutDataRight(nullptr), access = BxrgPartsAccessRight(nullptr);
  const int product = bxrGetProductType();
  krtest::HostWindow host(1000, 700);
  krtest::ParentRecorder owner;
  HWND main = BxrCreateCmdEx(host.hwnd(), owner.hwnd(), 0x21080033, 0, nullptr, nullptr);
  ASSERT_NE(main, nullptr);
  krtest::UsePackedCatalog();  // the browser read its own database folder
  ShowWindow(host.hwnd(), SW_HIDE);  // the probes read the test's own view
  HWND view = View(95);
  krbrowser::MainRecord(main)->draw_view = view;
  const COLORREF black = RGB(0, 0, 0);
  const COLORREF cross = static_cast<COLORREF>(BxrGetSysColor(krdraw::kColourCross));
  int recoloured = 0;  // elements drawn in their line type's colour, not their own
  for (const Family& f : kFamilies) {
    for (int view_no : {0, 1}) {
      Load(view, f.catid, 2, view_no);
      // The browser loaded the line-type colours and the view colours by
      // line type (mode 95 has bit 0x40): an element is drawn in its line
      // type's CAD colour, or in its own where the line type has none.
      const krbrowser::LtColorRecord live = krbrowser::LtColorLive();
      std::set<COLORREF> colours;
      for (int i = 0; i < bxr_geteledata_count(); ++i) {
        const int lt = bxr_geteledata_linetype(i);
        const int cad = lt >= 0 && lt < krbrowser::kLineTypeCount ? live.colour[lt] : 0;
        recoloured += cad != 0 && cad != bxr_geteledata_color(i);
        colours.insert(static_cast<COLORREF>(BxrGetSysColor(cad != 0 ? cad : bxr_geteledata_color(i))));
      }
      krtest::PixelProbe probe(view);
      ASSERT_TRUE(probe.ok());
      const std::string name = std::string("drawview_") + f.name + "_view" + std::to_string(view_no);
      EXPECT_FALSE(probe.SaveArtifact(name).empty()) << name;
      RECT c;
      GetClientRect(bxrGetDrawViewCanvas(view), &c);
      // The canvas lies at the view's origin.
      const int ox = 0, oy = 0;
      EXPECT_EQ(probe.at(ox + 2, oy + 2), black) << name;
      EXPECT_EQ(probe.at(ox + c.right - 3, oy + c.bottom - 3), black) << name;
      // The centre cross, within a few pixels of the centre.
      const int cx = ox + (c.right + 2) / 2, cy = oy + (c.bottom + 2) / 2;
      const RECT centre = {cx - 6, cy - 6, cx + 7, cy + 7};
      int cross_pixels = 0;
      for (int y = centre.top; y < centre.bottom; ++y)
        for (int x = centre.left; x < centre.right; ++x) cross_pixels += probe.at(x, y) == cross;
      EXPECT_GT(cross_pixels, 0) << name;
      // Every colour the elements have appears on the canvas.
      const RECT all = {ox, oy, ox + c.right, oy + c.bottom};
      for (COLORREF colour : colours) {
        int n = 0;
        for (int y = all.top; y < all.bottom && !n; ++y)
          for (int x = all.left; x < all.right; ++x) n += probe.at(x, y) == colour;
        EXPECT_GT(n, 0) << name << " colour " << std::hex << colour;
      }
      // The bolts' attention message, top left in the highlight colour.
      if (f.catid == 4) {
        const COLORREF red = static_cast<COLORREF>(BxrGetSysColor(krdraw::kColourSelected));
        int n = 0;
        for (int y = oy; y < oy + 40; ++y)
          for (int x = ox; x < ox + c.right / 2; ++x) n += probe.at(x, y) == red;
        EXPECT_GT(n, 10) << name;
      }
    }
  }
  EXPECT_GT(recoloured, 0) << "the line-type colours are in force";
  krbrowser::MainRecord(main)->draw_view = nullptr;
  DestroyWindow(main);
  krbrowser::MainDialog().SetHandle(nullptr);
  krbrowser::HostWindow().SetHandle(nullptr);
  krbrowser::MenuHost().SetHandle(nullptr);
  krtest::PumpMessages();
  BxrgAppCode(&app_code);
  BxrgEditRight(&edit);
  BxrgOutDataRight(&out);
  BxrgPartsAccessRight(&access);
  bxrSetProductType(product);
  krbrowser::CreationMode().SetValue(0);
}

}  // namespace
