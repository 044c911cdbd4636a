// What a draw view draws and what its clicks do: fitting and drawing the
// current element store, full and partial redraws, the colour of an element,
// snapping a measurement or the origin, picking a program step, the dragged
// rectangle and the pan.
#include <cmath>
#include <cstdint>
#include <limits>

#include "browser_services.h"
#include "bxrbase/facade.h"
#include "bxrbase/partsid.h"
#include "bxrbase/geometry.h"
#include "draw_view.h"
#include "element_renderer.h"
#include "layer_resources.h"
#include "view_transform.h"

namespace {

// What the renderer asks of a draw view.
class ViewHost : public krdraw::RenderHost {
 public:
  explicit ViewHost(HWND view) : view_(view) {}
  int CadColourOfLineType(int line_type) override {
    return bxrGetCADColorIDByLineType(line_type);
  }
  // The draw view kept by the main dialog.
  bool IsMainView() override {
    HWND main_dialog = krbrowser::MainDialog().GetHandle();
    return main_dialog && bxrGetMainDrawViewWnd(main_dialog) == view_;
  }
  int AttentionDataBase() override {
    return bxrGridWin_GetCurDB(bxrGetDataListGridWnd(krbrowser::DataList().GetHandle()));
  }
  int ShowMessage(const char* text, int flag) override {
    return bxrShowViewMessage(view_, text, flag);
  }
  void FormatValue(int id, double value, char* out, int size) override {
    KRResSprintfByID(out, size, id, value);
  }

 private:
  HWND view_;
};

// A click in drawing coordinates and its picking-grid cell.
struct ClickPoint {
  double x, y;
  int cell;
};

bool click_point(HWND view, krdraw::DrawViewState* s, int px, int py, ClickPoint* out) {
  krbrowser::GdiCanvas canvas(bxrGetDrawViewCanvas(view));
  if (!canvas.ok()) return false;
  const krdraw::LPoint l = canvas.ToLogical(px, py);
  out->x = l.x;
  out->y = l.y;
  krdraw::BackToDrawing(s->info, &out->x, &out->y);
  out->cell = BxrGetShowBlockIndex(s->grid.data(), out->x, out->y);
  return true;
}

// The snap point nearest to a click. The search names no element for the
// drawing origin, the measuring corner and for nothing found alike, so the
// point counts only when the search wrote it.
bool snap_point(krdraw::DrawViewState* s, const ClickPoint& c, double* sx, double* sy) {
  *sx = *sy = std::numeric_limits<double>::quiet_NaN();
  const int found = bxrSearchEle(s->grid.data(), c.cell, c.x, c.y, sx, sy);
  return found >= -1 && !std::isnan(*sx) && !std::isnan(*sy);
}

// Runs `act` with the snap point nearest to a clicked pixel, under the busy
// cursor; 1, or 0 when the view has no record or no snap point was found.
template <typename Act>
int at_snap_point(HWND view, int x, int y, Act act) {
  krdraw::DrawViewState* s = krbrowser::DrawViewStateOf(view);
  if (!s) return 0;
  krbrowser::BusyCursor busy(view);
  ClickPoint c;
  double sx, sy;
  if (!click_point(view, s, x, y, &c) || !snap_point(s, c, &sx, &sy)) return 0;
  krbrowser::GdiCanvas canvas(bxrGetDrawViewCanvas(view));
  act(s, canvas, sx, sy);
  return 1;
}

}  // namespace

extern "C" {

int bxrdrawele(int flag, HWND view) {
  krbrowser::GdiCanvas canvas(bxrGetDrawViewCanvas(view));
  krdraw::DrawViewState* s = krbrowser::DrawViewStateOf(view);
  if (!s) return 0;
  bxrShowDrawInfo_ini(&s->info);
  krdraw::FitDrawView(canvas, s->info);
  const krdraw::DrawRect r = krdraw::VisibleRect(canvas, s->info);
  const double rect[4] = {r.min_x, r.max_y, r.max_x, r.min_y};
  bxrShowBlock_ini(rect, s->grid.data());
  ShowBlockReg reg = {s->grid.data(), 0, -1, -1, -1};
  bxrRegShowBlock(s->grid.data(), &reg);
  if (flag == 1) {
    double x = 0, y = 0;
    if (bxrPartsIDAnalysis_GetOrigCoordinates(&x, &y)) bxr_SetEledata_Org(x, y);
    bxrReDrawEle(view);
    const int messages = bxrgGetCurrentDataPrgMsgCount();
    if (bxrgGetCurrentDataPrgMsgBeepStatus(messages - 1) == 1) MessageBeep(MB_OK);
  }
  return 1;
}

int bxrReDrawEle(HWND view) {
  krdraw::DrawViewState* s = krbrowser::DrawViewStateOf(view);
  if (!s || s->no_redraw == 1) return 0;
  krbrowser::GdiCanvas canvas(bxrGetDrawViewCanvas(view));
  if (!canvas.ok()) return 0;
  ViewHost host(view);
  krdraw::ViewLook look;
  look.bits = s->bits;
  look.attr_highlight = s->attr_highlight;
  look.attr_code = s->attr_code;
  ++s->draws;
  return krdraw::DrawAllElements(canvas, host, s->info, look);
}

int bxrReDrawPartialEle(HWND view, int from, int to, int mode) {
  krdraw::DrawViewState* s = krbrowser::DrawViewStateOf(view);
  if (!s) return 0;
  krbrowser::GdiCanvas canvas(bxrGetDrawViewCanvas(view));
  if (!canvas.ok()) return 0;
  ViewHost host(view);
  return krdraw::DrawPartialElements(canvas, host, s->info, from, to, mode);
}

int bxrGetKrColorID(int index) {
  const int bits = bxrGetDrawFunction(krbrowser::CurrentDrawView().GetHandle());
  if (bits & krdraw::kFuncColorByLineType) {
    const int cad = bxrGetCADColorIDByLineType(bxr_geteledata_linetype(index));
    if (cad != 0) return cad;
  }
  return bxr_geteledata_color(index);
}

int bxrGetKrColorIDByLineType(int index, int line_type, int colour) {
  (void)index;
  const int bits = bxrGetDrawFunction(krbrowser::CurrentDrawView().GetHandle());
  return krdraw::ColourByLineType(bits, bxrGetCADColorIDByLineType(line_type), colour);
}

int bxrViewMeasureClick(HWND view, int x, int y) {
  return at_snap_point(view, x, y, [&](krdraw::DrawViewState* s, krdraw::Canvas& canvas,
                                       double sx, double sy) {
    ViewHost host(view);
    const int status = BxrGDist_GetStaus();
    if (status == 1) {
      BxrGDist_SetEndPos(sx, sy);
      krdraw::ShowDistMarks(canvas, host, s->info, 2);
    } else {
      if (status == 2) krdraw::ShowDistMarks(canvas, host, s->info, 3);
      BxrGDist_SetStartPos(sx, sy);
      krdraw::ShowDistMarks(canvas, host, s->info, 1);
    }
  });
}

int bxrViewSetOrigin(HWND view, int x, int y) {
  return at_snap_point(view, x, y, [](krdraw::DrawViewState* s, krdraw::Canvas& canvas,
                                      double sx, double sy) {
    // The marker is XOR: drawn at the old origin it goes away.
    krdraw::DrawOriginMarker(canvas, s->info);
    bxr_SetEledata_Org(sx, sy);
    krdraw::DrawOriginMarker(canvas, s->info);
  });
}

int bxrViewPickPrgStep(HWND view, int x, int y) {
  krdraw::DrawViewState* s = krbrowser::DrawViewStateOf(view);
  if (!s) return 0;
  int step = -1;
  {
    krbrowser::BusyCursor busy(view);
    ClickPoint c;
    if (!click_point(view, s, x, y, &c)) return 0;
    const int element = bxrGetSearchEleIndex(s->grid.data(), c.cell, c.x, c.y);
    step = element >= 0 ? bxr_getEledata_PrgIndex(element) : -1;
    if (step < 0) return 0;
    const int first = bxr_getPrgData_EleIndex(step);
    const int count = bxr_getPrgData_EleCount(step);
    for (int i = first; i < first + count; ++i) bxr_seteledata_status(i, s->sel_status);
    bxrReDrawPartialEle(view, first, first + count, 0);
  }
  SendMessageA(GetParent(view), BXRM_PRGSTEP_SELECTED, reinterpret_cast<WPARAM>(view), step);
  return 1;
}

int bxrViewPanToPoint(HWND view, int x, int y) {
  krdraw::DrawViewState* s = krbrowser::DrawViewStateOf(view);
  if (!s) return 0;
  {
    krbrowser::GdiCanvas canvas(bxrGetDrawViewCanvas(view));
    if (!canvas.ok()) return 0;
    const krdraw::LPoint l = canvas.ToLogical(x, y);
    krdraw::PanToPoint(s->info, l.x, l.y);
  }
  return bxrReDrawEle(view);
}

int bxrViewRectAction(HWND view, int x1, int y1, int x2, int y2) {
  krdraw::DrawViewState* s = krbrowser::DrawViewStateOf(view);
  if (!s) return 0;
  {
    krbrowser::GdiCanvas canvas(bxrGetDrawViewCanvas(view));
    if (!canvas.ok()) return 0;
    const krdraw::LPoint a = canvas.ToLogical(x1, y1), b = canvas.ToLogical(x2, y2);
    if (s->bits & krdraw::kFuncSelRect) {
      double ax = a.x, ay = a.y, bx = b.x, by = b.y;
      krdraw::BackToDrawing(s->info, &ax, &ay);
      krdraw::BackToDrawing(s->info, &bx, &by);
      const double rect[4] = {std::fmin(ax, bx), std::fmax(ay, by), std::fmax(ax, bx),
                              std::fmin(ay, by)};
      bxrGetSearchEleByRect(rect, s->sel_status);
    } else {
      krdraw::ZoomToRect(canvas, s->info, a.x, a.y, b.x, b.y);
    }
  }
  return bxrReDrawEle(view);
}

}  // extern "C"
