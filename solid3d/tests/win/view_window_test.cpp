// The 3D view window under Wine with a viewer that records what it is asked:
// left drag against click, double clicks, the right-click pan on timer 1
// against the right double click, wheel zoom at the cursor, hover focus,
// the exports that draw, clear and write, and viewers that fail.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "export_flow.h"
#include "kr3d_res.h"
#include "kr3d_sink.h"
#include "kr3d_window.h"
#include "kr_win_harness.h"

namespace {

// Records every call as text; one lives per view window.
class FakeViewer : public kr3d::ViewPort {
 public:
  static inline std::vector<std::string> calls;
  static inline int alive = 0;
  // Each entry is a call's name, then its arguments joined by commas, for example "Resize
  // 0,0,356,209". The member is static, so it outlives the viewer that wrote it, and every SetUp
  // clears it.
  static inline bool throwing = false;
  // Counts FakeViewer objects that are alive. The constructor raises it and the destructor lowers
  // it, so a test can see that destroying the window deleted its viewer.
  static inline int shapes = 1;
  // When true, PickAt throws a std::runtime_error and DrawCurrentPart throws an int. This covers
  // both a standard and a non-standard exception.
  static inline int write_result = 1;

  // Write returns this. The FileExports tests set 0 to make the write report failure.
  FakeViewer() { ++alive; }
  ~FakeViewer() override {
    --alive;
    // "destroyed" is pushed last, so after DestroyWindow it is expected as calls.back().
    calls.push_back("destroyed");
  }
  void Resize(int l, int t, int r, int b) override { Add("Resize", {l, t, r, b}); }
  void Redraw() override { Add("Redraw", {}); }
  void StartRotation(int x, int y) override { Add("StartRotation", {x, y}); }
  void Rotation(int x, int y) override { Add("Rotation", {x, y}); }
  void MoveTo(int x, int y) override { Add("MoveTo", {x, y}); }
  void PickAt(int x, int y) override {
    Add("PickAt", {x, y});
    // The call is recorded before the throw, so it still shows in the list.
    if (throwing) throw std::runtime_error("viewer failure");
  }
  int NextOrientation() override {
    Add("NextOrientation", {});
    // Always returns 1, whatever the step.
    return 1;
  }
  void PanToCentre(int x, int y, int w, int h) override { Add("PanToCentre", {x, y, w, h}); }
  void ZoomAt(double f, int x, int y, int w, int h) override {
    char buf[32];
    // One decimal place makes the factor exact text, so 0.9 is compared as "ZoomAt 0.9
    // 100,80,w,h".
    std::snprintf(buf, sizeof buf, "%.1f", f);
    Add(std::string("ZoomAt ") + buf, {x, y, w, h});
  }
  void ResetFit() override { Add("ResetFit", {}); }
  void DrawCurrentPart() override {
    Add("DrawCurrentPart", {});
    if (throwing) throw 42;
  }
  void Clear() override { Add("Clear", {}); }
  int Collect() override {
    Add("Collect", {});
    return shapes;
  }
  int Write(kr3d::FileKind kind, const char* path) override {
    // Records the kind and the path directly rather than through Add, for example "WriteIges
    // C:\out\part.igs".
    calls.push_back(std::string(kind == kr3d::FileKind::Iges ? "WriteIges " : "WriteStep ") + path);
    return write_result;
  }

  // SetUp installs Make as the viewport factory. MakeNone gives a window no viewer.
  static kr3d::ViewPort* Make(HWND) { return new FakeViewer(); }
  static kr3d::ViewPort* MakeNone(HWND) { return nullptr; }

  // The calls other than the ones every mouse move makes.
  static std::vector<std::string> Significant() {
    std::vector<std::string> out;
    // rfind(prefix, 0) == 0 tests for a prefix. Entries starting with MoveTo, Redraw or Resize are
    // dropped.
    for (const std::string& c : calls)
      if (c.rfind("MoveTo", 0) != 0 && c.rfind("Redraw", 0) != 0 && c.rfind("Resize", 0) != 0)
        out.push_back(c);
    return out;
  }

 private:
  static void Add(const std::string& name, std::initializer_list<int> args) {
    // Add("Resize", {1,2,3,4}) gives "Resize 1,2,3,4": a space before the first argument and
    // commas after it. With no arguments the entry is just the name.
    std::string s = name;
    const char* sep = " ";
    for (int a : args) {
      s += sep + std::to_string(a);
      sep = ",";
    }
    calls.push_back(s);
  }
};

// Packs client x into the low word and y into the high word, as mouse messages carry them.
LPARAM Point(int x, int y) { return MAKELPARAM(x, y); }

class ViewWindow : public ::testing::Test {
 protected:
  // One shown parent for the suite: showing a top-level window under Wine
  // without a window manager takes its time.
  static void SetUpTestSuite() {
    // Created once for the suite and shared through each fixture's parent_ reference.
    parent_window_ = new krtest::ParentRecorder();
    ShowWindow(parent_window_->hwnd(), SW_SHOW);
  }
  static void TearDownTestSuite() {
    delete parent_window_;
    parent_window_ = nullptr;
  }

  void SetUp() override {
    // The module and the factory are set before KR_CreateView3D runs further down, so the new
    // window gets a FakeViewer.
    kr3d::SetModule(GetModuleHandleA(nullptr));
    kr3d::SetViewPortFactory(FakeViewer::Make);
    // The fake's state is static and shared by all tests, so each test starts from the defaults.
    FakeViewer::calls.clear();
    FakeViewer::throwing = false;
    FakeViewer::shapes = 1;
    FakeViewer::write_result = 1;
    // A second focusable child of the parent. It is the window that hover focus is taken from and
    // given back to, and a non-view window for the exports.
    edit_ = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, parent_.hwnd(),
                            nullptr, GetModuleHandleA(nullptr), nullptr);
    view_ = KR_CreateView3D(parent_.hwnd());
    ASSERT_NE(view_, nullptr);
    RECT r{};
    // The client size is kept so expected PanToCentre and ZoomAt strings can include w_ and h_.
    GetClientRect(view_, &r);
    w_ = r.right;
    h_ = r.bottom;
  }
  void TearDown() override {
    // Some tests destroy view_ themselves, so it is checked first.
    if (IsWindow(view_)) DestroyWindow(view_);
    DestroyWindow(edit_);
    // Restores the factory, the view link and the sink, which FileExports and some tests replace.
    kr3d::SetViewPortFactory(nullptr);
    kr3d::ViewLink() = kr3d::BrowserViewLink();
    kr3d::CurrentSink() = kr3d::Sink();
  }

  LRESULT Send(UINT msg, WPARAM wp, LPARAM lp) { return SendMessageA(view_, msg, wp, lp); }

  // The screen position of a client point.
  POINT Screen(int x, int y) {
    POINT p{x, y};
    ClientToScreen(view_, &p);
    return p;
  }

  static inline krtest::ParentRecorder* parent_window_ = nullptr;
  // Bound per fixture object, after SetUpTestSuite has created the shared parent.
  krtest::ParentRecorder& parent_ = *parent_window_;
  HWND edit_ = nullptr;
  HWND view_ = nullptr;
  int w_ = 0, h_ = 0;
};

TEST_F(ViewWindow, CreatedFromTheLibrarysTemplateAndDrawsThePart) {
  EXPECT_EQ(GetParent(view_), parent_.hwnd());
  const LONG style = GetWindowLongA(view_, GWL_STYLE);
  EXPECT_TRUE(style & WS_CHILD);
  EXPECT_TRUE(style & WS_VISIBLE);
  EXPECT_FALSE(style & WS_CAPTION);
  EXPECT_TRUE(GetWindowLongA(view_, GWL_EXSTYLE) & WS_EX_STATICEDGE);
  RECT units{0, 0, 356, 209};
  // 356 by 209 dialog units are converted to pixels, and the client size must equal them.
  MapDialogRect(view_, &units);
  EXPECT_EQ(w_, units.right);
  EXPECT_EQ(h_, units.bottom);
  EXPECT_EQ(GetWindow(view_, GW_CHILD), nullptr);  // no controls

  KR3DViewWindowData* record = kr3d::ViewRecord(view_);
  ASSERT_NE(record, nullptr);
  EXPECT_NE(record->viewer, nullptr);
  EXPECT_EQ(record->button, 0);
  EXPECT_DOUBLE_EQ(record->zoom, 1.0);
  // Creating the window draws the part exactly once.
  EXPECT_EQ(FakeViewer::Significant(), std::vector<std::string>{"DrawCurrentPart"});
  EXPECT_EQ(kr3d::SavedFocusWindow(), nullptr);

  DestroyWindow(view_);
  // Zero after DestroyWindow shows that the window deleted its viewer.
  EXPECT_EQ(FakeViewer::alive, 0);
  EXPECT_EQ(FakeViewer::calls.back(), "destroyed");
}

TEST_F(ViewWindow, LeftDragRotatesWithoutPickingAndAClickPicks) {
  // Drops the draw made at creation.
  FakeViewer::calls.clear();
  Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(10, 20));
  EXPECT_EQ(kr3d::ViewRecord(view_)->button, 1);
  Send(WM_MOUSEMOVE, MK_LBUTTON, Point(30, 40));
  // A move with the left button held sets moved.
  EXPECT_EQ(kr3d::ViewRecord(view_)->moved, 1);
  Send(WM_LBUTTONUP, 0, Point(30, 40));
  EXPECT_EQ(FakeViewer::Significant(),
            (std::vector<std::string>{"StartRotation 10,20", "Rotation 30,40"}));
  // Button up resets moved. A press, move and release rotates and never picks.
  EXPECT_EQ(kr3d::ViewRecord(view_)->moved, 0);

  FakeViewer::calls.clear();
  Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(15, 25));
  // Without a move in between, the release picks at its own point.
  Send(WM_LBUTTONUP, 0, Point(15, 25));
  EXPECT_EQ(FakeViewer::Significant(),
            (std::vector<std::string>{"StartRotation 15,25", "PickAt 15,25"}));

  // Without a button the mouse only detects what it hovers over.
  FakeViewer::calls.clear();
  Send(WM_MOUSEMOVE, 0, Point(5, 6));
  EXPECT_EQ(FakeViewer::calls, std::vector<std::string>{"MoveTo 5,6"});
  // A buttonless move sets tracking to 1.
  EXPECT_EQ(kr3d::ViewRecord(view_)->tracking, 1);
}

TEST_F(ViewWindow, DoubleClickStepsTheOrientation) {
  FakeViewer::calls.clear();
  Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(10, 20));
  // A double click after the press steps the orientation and returns button to 0.
  Send(WM_LBUTTONDBLCLK, MK_LBUTTON, Point(10, 20));
  EXPECT_EQ(FakeViewer::Significant(),
            (std::vector<std::string>{"StartRotation 10,20", "NextOrientation"}));
  EXPECT_EQ(kr3d::ViewRecord(view_)->button, 0);
}

TEST_F(ViewWindow, RightClickPansToTheCursorOnTheTimer) {
  const POINT p = Screen(50, 60);
  // WM_TIMER carries no point (lParam 0), yet 50,60 is expected. That matches the cursor position
  // set here.
  ASSERT_TRUE(SetCursorPos(p.x, p.y));
  FakeViewer::calls.clear();
  Send(WM_RBUTTONDOWN, MK_RBUTTON, Point(50, 60));
  Send(WM_RBUTTONUP, 0, Point(50, 60));
  // The right button's release alone calls nothing; the pan waits for the timer.
  EXPECT_TRUE(FakeViewer::Significant().empty());
  // The message is sent directly rather than waiting for the real timer.
  Send(WM_TIMER, kr3d::kPanTimer, 0);
  EXPECT_EQ(FakeViewer::Significant(),
            std::vector<std::string>{"PanToCentre 50,60," + std::to_string(w_) + "," +
                                     std::to_string(h_)});
  // The timer was killed by its own message.
  EXPECT_FALSE(KillTimer(view_, kr3d::kPanTimer));
  // Another timer's message pans nothing.
  FakeViewer::calls.clear();
  // Timer id 7 is not kPanTimer.
  Send(WM_TIMER, 7, 0);
  EXPECT_TRUE(FakeViewer::Significant().empty());
}

TEST_F(ViewWindow, RightDoubleClickFitsWithoutPanning) {
  FakeViewer::calls.clear();
  Send(WM_RBUTTONDOWN, MK_RBUTTON, Point(50, 60));
  Send(WM_RBUTTONUP, 0, Point(50, 60));
  Send(WM_RBUTTONDBLCLK, MK_RBUTTON, Point(50, 60));
  Send(WM_RBUTTONUP, 0, Point(50, 60));
  EXPECT_EQ(FakeViewer::Significant(), std::vector<std::string>{"ResetFit"});
  EXPECT_FALSE(KillTimer(view_, kr3d::kPanTimer));  // no timer left to fire
  // Dispatches whatever is pending. The list staying at ResetFit shows that no pan arrived.
  krtest::PumpMessages();
  EXPECT_EQ(FakeViewer::Significant(), std::vector<std::string>{"ResetFit"});
}

TEST_F(ViewWindow, WheelZoomsAtTheCursorByWholeNotches) {
  struct Case {
    short delta;
    const char* factor;
    double stored;
  };
  const std::string size = std::to_string(w_) + "," + std::to_string(h_);
  // 120/120 = 1 > 0 gives 0.9. -120/120 = -1 gives 1.1. 60/120 = 0 is less than a notch and also
  // gives 1.1. The stored zoom equals the last factor, not a product, since 0.9 then 1.1 leaves
  // 1.1.
  for (const Case& c : {Case{120, "0.9", 0.9}, Case{-120, "1.1", 1.1}, Case{60, "1.1", 1.1}}) {
    SCOPED_TRACE(c.delta);
    FakeViewer::calls.clear();
    const POINT p = Screen(100, 80);
    // The wheel's lParam is in screen coordinates, so the client point is converted first. The
    // viewer still receives client 100,80.
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(c.delta)), MAKELPARAM(p.x, p.y));
    EXPECT_EQ(FakeViewer::Significant(),
              std::vector<std::string>{std::string("ZoomAt ") + c.factor + " 100,80," + size});
    EXPECT_DOUBLE_EQ(kr3d::ViewRecord(view_)->zoom, c.stored);
  }
}

TEST_F(ViewWindow, HoverTakesTheFocusAndLeavingGivesItBack) {
  SetFocus(edit_);
  ASSERT_EQ(GetFocus(), edit_);
  Send(WM_MOUSEMOVE, 0, Point(5, 5));
  // Hover moves the focus from edit_ to the view, remembers edit_ and clears tracking.
  Send(WM_MOUSEHOVER, 0, Point(5, 5));
  EXPECT_EQ(GetFocus(), view_);
  EXPECT_EQ(kr3d::SavedFocusWindow(), edit_);
  EXPECT_EQ(kr3d::ViewRecord(view_)->tracking, 0);
  // Taking the focus again keeps the first window remembered.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(5, 5));
  EXPECT_EQ(kr3d::SavedFocusWindow(), edit_);
  // Leaving gives the focus back to edit_, forgets it and resets button.
  Send(WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(GetFocus(), edit_);
  EXPECT_EQ(kr3d::SavedFocusWindow(), nullptr);
  EXPECT_EQ(kr3d::ViewRecord(view_)->button, 0);
}

TEST_F(ViewWindow, ExportsDrawAndClearOnlyViewWindows) {
  FakeViewer::calls.clear();
  // Both exports return 0 even when they reach the viewer.
  EXPECT_EQ(KR3D_Draw3DParts(view_), 0);
  EXPECT_EQ(KR3D_ClearView3D(view_), 0);
  EXPECT_EQ(FakeViewer::Significant(), (std::vector<std::string>{"DrawCurrentPart", "Clear"}));
  FakeViewer::calls.clear();
  // A null window and a non-view window reach no viewer.
  EXPECT_EQ(KR3D_Draw3DParts(nullptr), 0);
  EXPECT_EQ(KR3D_ClearView3D(edit_), 0);
  EXPECT_TRUE(FakeViewer::calls.empty());
  EXPECT_EQ(KR3D_IGESSetting(parent_.hwnd(), 301), 0);
  EXPECT_EQ(KR3D_STEPSetting(parent_.hwnd(), 302), 0);
}

TEST_F(ViewWindow, FailingViewerNeverLeavesTheWindowOrAnExport) {
  // Both the click's PickAt and the export's DrawCurrentPart will throw.
  FakeViewer::throwing = true;
  FakeViewer::calls.clear();
  Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(1, 2));
  // Send returns normally, so the exception does not escape the window procedure.
  Send(WM_LBUTTONUP, 0, Point(1, 2));
  EXPECT_EQ(KR3D_Draw3DParts(view_), 0);
  EXPECT_EQ(FakeViewer::Significant(),
            (std::vector<std::string>{"StartRotation 1,2", "PickAt 1,2", "DrawCurrentPart"}));
  // After the failed pick, button and moved are both back at 0.
  EXPECT_EQ(kr3d::ViewRecord(view_)->button, 0);
  EXPECT_EQ(kr3d::ViewRecord(view_)->moved, 0);
}

TEST_F(ViewWindow, WindowWithoutViewerIgnoresTheMouse) {
  // Only this test installs MakeNone; TearDown resets the factory.
  kr3d::SetViewPortFactory(FakeViewer::MakeNone);
  HWND bare = KR_CreateView3D(parent_.hwnd());
  ASSERT_NE(bare, nullptr);
  ASSERT_NE(kr3d::ViewRecord(bare), nullptr);
  EXPECT_EQ(kr3d::ViewRecord(bare)->viewer, nullptr);
  // With no viewer, the button press returns FALSE.
  EXPECT_EQ(SendMessageA(bare, WM_LBUTTONDOWN, MK_LBUTTON, Point(1, 1)), FALSE);
  EXPECT_EQ(KR3D_Draw3DParts(bare), 0);
  // TearDown destroys only view_, so this window is destroyed here.
  DestroyWindow(bare);
}

// The browser's 3D view for the IGES and STEP exports.
struct Browser {
  // Returned by the view_window link; null means the browser has no 3D view.
  static inline HWND view = nullptr;
  static inline HWND shown = nullptr;  // the view the switch to 3D shows
  static inline int switches = 0;
  // The path the save dialog hands back.
  static inline std::string answer;
  // The extension string passed to each save dialog, in order.
  static inline std::vector<std::string> dialogs;
};

class FileExports : public ViewWindow {
 protected:
  void SetUp() override {
    // The base SetUp runs first so view_ exists before it becomes Browser::view.
    ViewWindow::SetUp();
    Browser::view = view_;
    Browser::shown = nullptr;
    Browser::switches = 0;
    Browser::dialogs.clear();
    Browser::answer = "C:\\out\\part.igs";
    kr3d::ViewLink().view_window = [] { return Browser::view; };
    // Counts each switch to 3D. If shown is set, it is shown and becomes the view.
    kr3d::ViewLink().show_3d_view = [] {
      ++Browser::switches;
      if (Browser::shown) {
        ShowWindow(Browser::shown, SW_SHOW);
        Browser::view = Browser::shown;
      }
    };
    // Records the extension and copies answer into the caller's buffer, cut to size. It returns
    // the answer's length.
    kr3d::CurrentSink().save_dialog = [](void*, const char* ext, char* path, int size, unsigned) {
      Browser::dialogs.push_back(ext);
      std::snprintf(path, static_cast<size_t>(size), "%s", Browser::answer.c_str());
      return static_cast<int>(Browser::answer.size());
    };
    FakeViewer::calls.clear();
  }
};

TEST_F(FileExports, ShownSolidsAreWrittenToTheChosenFile) {
  // IGES export collects the shown shapes, writes them to the chosen path and returns 1.
  EXPECT_EQ(KR3D_SetPartsToIGES(parent_.hwnd(), 301), 1);
  EXPECT_EQ(FakeViewer::Significant(),
            (std::vector<std::string>{"Collect", "WriteIges C:\\out\\part.igs"}));
  Browser::answer = "C:\\out\\part.stp";
  // With the write failing, the export returns 0 after the dialog has still been asked.
  FakeViewer::write_result = 0;  // the file could not be written
  EXPECT_EQ(KR3D_SetPartsToSTEP(parent_.hwnd(), 302), 0);
  EXPECT_EQ(Browser::dialogs, (std::vector<std::string>{"igs", "stp,step"}));
  // The view was found at once, so no switch to 3D happened.
  EXPECT_EQ(Browser::switches, 0);
}

TEST_F(FileExports, HiddenViewIsSwitchedOnFirst) {
  ShowWindow(view_, SW_HIDE);
  // The link finds no view until the switch shows view_, after which Collect runs on it.
  Browser::view = nullptr;
  Browser::shown = view_;
  EXPECT_EQ(KR3D_SetPartsToSTEP(parent_.hwnd(), 302), 1);
  EXPECT_EQ(Browser::switches, 1);
  EXPECT_EQ(FakeViewer::Significant().front(), "Collect");
}

TEST_F(FileExports, NothingShownOrNoViewWritesNothing) {
  // With nothing collected the export returns 0 before any dialog.
  FakeViewer::shapes = 0;
  EXPECT_EQ(KR3D_SetPartsToIGES(parent_.hwnd(), 301), 0);
  EXPECT_TRUE(Browser::dialogs.empty());
  FakeViewer::shapes = 1;
  // The switch is tried once, still finds no view, and the export gives 0.
  Browser::view = nullptr;  // the browser has no 3D view at all
  EXPECT_EQ(KR3D_SetPartsToSTEP(parent_.hwnd(), 302), 0);
  EXPECT_EQ(Browser::switches, 1);
  // With the default link, the export also gives 0 and asks no dialog.
  kr3d::ViewLink() = kr3d::BrowserViewLink();
  EXPECT_EQ(KR3D_SetPartsToSTEP(parent_.hwnd(), 302), 0);
  EXPECT_TRUE(Browser::dialogs.empty());
}

}  // namespace
