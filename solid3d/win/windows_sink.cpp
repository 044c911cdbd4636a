// The sink of the Windows library: message boxes, the layer's reading of a
// view's program, the download of 3D files and the save dialog; and the
// browser's measurement area, 3D parametric flag, draw views and 3D view,
// which are looked up by name in the application layer so that the view
// works (without them) before the browser provides them.
#include "kr3d_sink.h"
#include "kr3d_window.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/window_utils.h"
#include "bxrlayer/browser_queries.h"
#include "bxrlayer/drawview.h"
#include "bxrlayer/link3d.h"
#include "bxrlayer/readdraw.h"
#include "bxrlayer/requests.h"
#include "bxrlayer/view_container.h"

namespace kr3d {
namespace {

// The browser's functions of this process, looked up once, with the types
// the layer declares them with.
struct BrowserFunctions {
  decltype(&KRPrint3DRadiusInfo) print_radius = nullptr;
  decltype(&KRPrint3DDistInfo) print_distance = nullptr;
  decltype(&KRClear3DDistInfo) clear_distance = nullptr;
  decltype(&BxrCurCatInfoIs3DParaDataParts) is_3d_parametric = nullptr;
  decltype(&bxrDrawViewProcEx) draw_view = nullptr;
  decltype(&bxrGethWnd3DViewDlg) view_window = nullptr;
  decltype(&bxrDrawView3D) show_3d_view = nullptr;
};

template <class F>
void Bind(HMODULE module, const char* name, F* out) {
  *out = module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                : nullptr;
}

BrowserFunctions& Browser() {
  static BrowserFunctions f;
  return f;
}

void MessageBoxNoOwner(const char* text, const char* caption) {
  MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONERROR);
}

void ErrorBox(const char* caption) { bxrErrMsgBox(nullptr, caption); }

void PrintRadius(double r) {
  if (Browser().print_radius) Browser().print_radius(r);
}
void PrintDistance(double dx, double dy, double dz, double d) {
  if (Browser().print_distance) Browser().print_distance(dx, dy, dz, d);
}
void ClearDistance() {
  if (Browser().clear_distance) Browser().clear_distance();
}
int Is3DParametric() { return Browser().is_3d_parametric ? Browser().is_3d_parametric() : 0; }
void RestoreDrawView(int view) {
  if (Browser().draw_view) Browser().draw_view(view);
}
HWND ViewWindow() { return Browser().view_window ? Browser().view_window() : nullptr; }
void Show3DView() {
  if (Browser().show_3d_view) Browser().show_3d_view();
}

void ReadProgram(uint64_t draw_id, int row, int view) {
  // New draw data keyed by the ID, read and run from the current item's
  // data file with the current section key.
  BxrReadEleFromDataBaseEx(reinterpret_cast<HWND>(static_cast<uintptr_t>(draw_id)), row, view, 0.0,
                           0, 1, 0, 0);
}

int SaveDialog(void* owner, const char* extensions, char* path, int size, unsigned flags) {
  return KRGetSaveFileName(static_cast<HWND>(owner), nullptr, extensions, path, size, flags);
}

}  // namespace

void InstallWindowsSink() {
  HMODULE layer = GetModuleHandleA("bxrlayer.dll");
  BrowserFunctions& f = Browser();
  Bind(layer, "KRPrint3DRadiusInfo", &f.print_radius);
  Bind(layer, "KRPrint3DDistInfo", &f.print_distance);
  Bind(layer, "KRClear3DDistInfo", &f.clear_distance);
  Bind(layer, "BxrCurCatInfoIs3DParaDataParts", &f.is_3d_parametric);
  Bind(layer, "bxrDrawViewProcEx", &f.draw_view);
  Bind(layer, "bxrGethWnd3DViewDlg", &f.view_window);
  Bind(layer, "bxrDrawView3D", &f.show_3d_view);

  Sink& sink = CurrentSink();
  sink.message_box = MessageBoxNoOwner;
  sink.error_box = ErrorBox;
  sink.print_radius = PrintRadius;
  sink.print_distance = PrintDistance;
  sink.clear_distance = ClearDistance;
  sink.is_3d_parametric = Is3DParametric;
  sink.restore_draw_view = RestoreDrawView;
  sink.read_program = ReadProgram;
  sink.fetch_3d_file = bxrGetOnLine3DDataFile;
  sink.save_dialog = SaveDialog;
  ViewLink().view_window = ViewWindow;
  ViewLink().show_3d_view = Show3DView;
}

BrowserViewLink& ViewLink() {
  static BrowserViewLink link;
  return link;
}

}  // namespace kr3d
