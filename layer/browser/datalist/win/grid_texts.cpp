// The variable grid's cells over the grid control, and the grid read back
// as texts: option data, the "VAR" fields of the parts-ID string and the
// parts information on the clipboard. The texts always describe the main
// part, also while the grid shows a referred part.
#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

#include "browser_services.h"
#include "bxrbase/facade.h"
#include "bxrgrid/bxrgrid.h"
#include "bxrbase/modelname.h"
#include "catalog_queries.h"
#include "grid_cells.h"
#include "grid_window_internal.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_window_utils.h"

namespace krbrowser {
namespace {

using krvargrid::kValueCell;

// Whole-grid cells: line = grid line, cell 0 the title (the fixed cell),
// cell 1 the value.
class ControlCells : public krvargrid::GridCells {
 public:
  explicit ControlCells(HWND grid) : grid_(grid) {}
  // Reset rebuilds the control for `lines` lines in the current language, then sets the fixed-cell
  // edit status and the non-grid drawing status on the grid it has just made.
  void Reset(int lines) override {
    bxrSetNewGrid(grid_, 0, lines, 1, 0, 1, 0, 0, KRGetCurLangID());
    bxrSetGridSetFixCellEditStaus(grid_, 1);
    bxrSetDrawNonGridRectStaus(grid_, 1);
  }
  // The control counts the grid's lines as columns, as bxrGetCurrentCellColIndex does for the
  // current line.
  int LineCount() override { return bxrGetCellColCount(grid_); }
  // A null text is stored as an empty string; AddListText and SetToolTip do the same.
  void SetText(int line, int cell, const char* text) override {
    bxrSetCellText(grid_, line, cell, text ? text : "");
  }
  std::string Text(int line, int cell) override {
    // The zeroed buffer makes the result empty when the control writes nothing. The forced final
    // NUL ends a text that fills the whole buffer.
    char buf[krvargrid::kCellTextSize] = {};
    bxrGetCellText(grid_, line, cell, buf);
    buf[sizeof buf - 1] = '\0';
    return buf;
  }
  void AddListText(int line, const char* text) override {
    bxrAddCellText(grid_, line, kValueCell, text ? text : "");
  }
  // Counts the entries of the value cell's list, the cell that AddListText fills.
  int ListCount(int line) override { return bxrCellGetCurListCount(grid_, line, kValueCell); }
  void SetToolTip(int line, const char* text) override {
    bxrSetCellToolTipText(grid_, line, kValueCell, text ? text : "");
  }
  void SetEditMode(int line, int mode) override { bxrSetCellEditMode(grid_, line, kValueCell, mode); }
  int EditMode(int line) override { return bxrGetCellEditMode(grid_, line, kValueCell); }
  void SetTextColour(int line, int cell, uint32_t colour) override {
    bxrSetCellTextColor(grid_, line, cell, static_cast<COLORREF>(colour));
  }
  // The flag is kept on the title cell, not the value cell; the grid window reads it there to
  // decide whether the current line opens a referred part.
  void SetSubCell(int line, int flag) override {
    bxrSetCellSubCellStatus(grid_, line, krvargrid::kTitleCell, flag);
  }

 private:
  HWND grid_;
};

// A missing resource leaves the zeroed buffer, so the result is an empty string.
std::string resource_string(int id) {
  char buf[krvargrid::kCellTextSize] = {};
  KRResLoadString(id, buf, sizeof buf);
  return buf;
}

// The grid window of the data list dialog.
HWND data_list_grid_window() {
  // Null when the data list dialog has no window; every caller then returns 0.
  HWND data_list = DataList().GetHandle();
  return data_list ? bxrGetDataListGridWnd(data_list) : nullptr;
}

}  // namespace

// The cells only hold the handle; destroying them leaves the grid control in place.
std::unique_ptr<krvargrid::GridCells> GridControlCells(HWND grid) {
  return std::make_unique<ControlCells>(grid);
}

krvargrid::ToolTipFormats GridToolTipFormats() {
  return {resource_string(KRRES_S_VARGRID_TIP_MODEL_DESC), resource_string(KRRES_S_VARGRID_TIP_MODEL)};
}

// Making data 0 active first means the main part is active on return from both branches. When the
// window shows level 0, its control already holds the main part's lines. Otherwise the lines are
// built afresh in memory, and the control and its level chain stay as they are.
std::unique_ptr<krvargrid::GridCells> MainPartLines(HWND grid_window) {
  bxrSetActiveDB(0);
  HWND grid = bxrGridWin_GetGridCtl(grid_window);
  if (bxrGridWin_GetCurDB(grid_window) == 0) return GridControlCells(grid);
  auto lines = std::make_unique<krvargrid::MemoryCells>();
  krvargrid::BuildOptions options;
  options.tips = GridToolTipFormats();
  options.answers = krvargrid::Answers::kShowOnly;
  krvargrid::BuildLines(*lines, options);
  return lines;
}

}  // namespace krbrowser

extern "C" {

// Returns 0, with nothing written, for a null buffer, a size of 0 or less, or a null separator.
// Past those checks, the buffer is cleared, so a missing grid window leaves it an empty string.
int bxrGetCurPartsOptionDataStr(char* buf, int size, const char* separator, int editable_only) {
  if (!buf || size <= 0 || !separator) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  HWND window = krbrowser::data_list_grid_window();
  if (!window) return 0;
  auto cells = krbrowser::MainPartLines(window);
  return krvargrid::OptionDataText(*cells, buf, size, separator, editable_only);
}

// The separator is a single character, so only the buffer is checked.
int bxrGetCurPartsVarIDValueStr(int url_encode, char separator, char* buf, int size) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  HWND window = krbrowser::data_list_grid_window();
  if (!window) return 0;
  auto cells = krbrowser::MainPartLines(window);
  return krvargrid::VarIDValueText(*cells, url_encode, separator, buf, size);
}

// With a model name, the text gets the maker label and name, the path below the maker joined by "
// /  ", and the model label. Without one, it gets the path up to the maker joined by " / ".
// Returns 1 once the clipboard holds the text, else 0.
int bxrCopyPartsInfoToClipboard(HWND grid_window) {
  if (!grid_window || !bxrGridWin_GetGridCtl(grid_window)) return 0;
  auto cells = krbrowser::MainPartLines(grid_window);
  krvargrid::PartsInfoSource source;
  char model[krvargrid::kShownSize] = {};
  bxrGetPartsModelName(model, sizeof model);
  source.model_name = model;
  char buf[krvargrid::kCellTextSize * 3] = {};
  if (!source.model_name.empty()) {
    source.maker_label = krbrowser::resource_string(KRRES_S_PARTS_MAKER);
    bxrGetMakerName(buf, sizeof buf);
    source.maker_name = buf;
    // Clearing the buffer again keeps the maker name from being read back as the path when the
    // next call writes nothing.
    std::memset(buf, 0, sizeof buf);
    bxrGetMakerPartsNameEx(buf, sizeof buf, "  /  ", 1, 0);
    source.path_below_maker = buf;
    source.model_label = krbrowser::resource_string(KRRES_S_PARTS_MODEL);
  } else {
    bxrGetMakerPartsName(buf, sizeof buf, " / ");
    source.path_to_maker = buf;
  }
  const std::string text = krvargrid::PartsInfoText(
      *cells, source, krvargrid::PartsInfoCapacity(bxr_GetVisibleVarCount()));
  if (text.empty()) return 0;
  if (!bxrSetClipboardData(grid_window, text.c_str())) {
    // Strings 182 and 183: the clipboard could not be set.
    KRResBoxMessageByID(grid_window, KRRES_S_LINK_URL_FAILED, KRRES_S_LINK_URL_CAPTION, MB_ICONERROR);
    return 0;
  }
  return 1;
}

// A data list without a grid window gives a null handle, which the first check turns into 0.
int krGetPartsInfoFromGridWin(void) {
  return bxrCopyPartsInfoToClipboard(krbrowser::data_list_grid_window());
}

}  // extern "C"
