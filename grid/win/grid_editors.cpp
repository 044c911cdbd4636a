// The in-place editors: the edit box, drop-down list or editable combo shown
// over the current cell by its edit mode, their lists by selection-list
// type, the owner-drawn items, the drop-down width, the write-back of edited
// texts, the editor colours, the focus, and the grid's own tool-tip texts.
#include <windows.h>

#include <commctrl.h>

#include <cstring>

#include "grid_internal.h"
#include "grid_text.h"
#include "grid_rules.h"

namespace {

// Set once a dropped list has been sized, cleared when a list closes; shared
// by every grid of the process.
bool g_drop_sized = false;

// A null window gives an empty string. Text longer than GRID_TEXT_MAX is cut.
std::string WindowText(HWND w) {
  char buf[GRID_TEXT_MAX + 1] = {};
  if (w) GetWindowTextA(w, buf, sizeof buf);
  return buf;
}

// Measures in the control's own font selected into its DC, and puts the old object back before
// releasing the DC. Returns 0 when no DC is available.
int TextWidth(HWND w, const char* text) {
  HDC dc = GetDC(w);
  if (!dc) return 0;
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0)));
  SIZE s = {};
  GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &s);
  SelectObject(dc, old);
  ReleaseDC(w, dc);
  return s.cx;
}

// The current cell's rectangle as shown, or false without a current cell.
bool CurrentRect(GridData& g, GridRect* r) {
  GridCell* c = g.CurrentCell();
  if (!c) return false;
  *r = g.ScrolledRect(g.current_block, c->rect);
  return true;
}

// The box starts at the cell and widens with its text, as GridEditBoxSize decides from the cell
// size, the text width and the frame width. It runs when the editor is placed and again on each
// EN_CHANGE.
void SizeEditBox(GridWindow* gw) {
  GridData& g = *gw->model;
  GridRect r;
  if (!CurrentRect(g, &r)) return;
  HWND edit = GridChild(gw, GRID_ID_EDIT);
  std::string text = WindowText(edit);
  GridSize s = GridEditBoxSize(r.Width(), r.Height(), TextWidth(edit, text.c_str()),
                               GetSystemMetrics(SM_CXFRAME));
  SetWindowPos(edit, nullptr, r.left, r.top, s.width, s.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// CB_SETITEMHEIGHT with index -1 sets the height of the selection field. total_height is the
// window height given to SetWindowPos, so it also bounds the dropped list.
void PlaceCombo(HWND combo, const GridRect& r) {
  GridComboSize s = GridComboPlacement(r.Width(), r.Height(), GetSystemMetrics(SM_CXFRAME));
  SendMessageA(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), s.item_height);
  SetWindowPos(combo, nullptr, r.left, r.top, s.width, s.total_height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// The items come from the cell's selection-list type. GridChooseItem picks the one matching the
// cell's text, and with no items the selection is cleared with -1.
void FillAndChoose(GridData& g, HWND combo, const GridCell& cell) {
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  std::vector<std::string> items = g.SelectionTexts(cell.sel_list_type, cell);
  for (const std::string& s : items)
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
  int choice = items.empty() ? -1 : GridChooseItem(items, cell.text.c_str());
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(choice), 0);
}

// Returns empty for a negative index, a failed query or a length above 65536, so callers need no
// error path.
std::string ItemText(HWND combo, int index) {
  if (index < 0) return std::string();
  LRESULT len = SendMessageA(combo, CB_GETLBTEXTLEN, index, 0);
  if (len == CB_ERR || len < 0 || len > 65536) return std::string();
  std::string s(static_cast<size_t>(len) + 1, '\0');
  if (SendMessageA(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(&s[0])) == CB_ERR)
    return std::string();
  s.resize(std::strlen(s.c_str()));
  return s;
}

void DrawItemText(HDC dc, RECT r, const std::string& text, COLORREF color, bool centred) {
  // A 2-pixel inset keeps the text off the edge that the caller draws.
  RECT in = {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color);
  // DT_NOPREFIX prints an ampersand as itself, and DT_END_ELLIPSIS cuts long text with an
  // ellipsis.
  DrawTextA(dc, text.c_str(), -1, &in,
            DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX |
                (centred ? DT_CENTER : DT_LEFT));
}

// What each in-place editor is made as: its class, its style (hidden, as
// the grid shows it only over a cell) and its size in dialog units.
struct EditorKind {
  int id;
  const char* cls;
  DWORD style;
  int width, height;
};

// The combos are owner-drawn yet keep CBS_HASSTRINGS, so CB_GETLBTEXT still returns the texts
// GridOnDrawItem draws. No style has WS_VISIBLE; GridPlaceEditor shows them.
const EditorKind kEditorKinds[] = {
    {GRID_ID_EDIT, "Edit", WS_CHILD | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, 40, 10},
    {GRID_ID_DROPLIST, "ComboBox",
     WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
     40, 80},
    {GRID_ID_COMBO, "ComboBox",
     WS_CHILD | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_OWNERDRAWFIXED |
         CBS_HASSTRINGS,
     40, 80},
};

// An editor's place in the record's editor arrays: its place among the
// grid's kept children, after the focus holder.
int EditorSlot(int id) { return GridChildSlot(id) - 1; }

// True exactly when GridChildSlot gives 1 or more.
bool IsEditorId(int id) { return EditorSlot(id) >= 0; }

// For the editable combo, its inner Edit child is the window subclassed, with the combo passed as
// the control. The drop-down list is subclassed with flag 1 and the edit box with 0. lang -1 is
// the default used when no tip language is given.
void SubClassEditor(HWND hwnd, int id, HWND c, int lang = -1) {
  if (id == GRID_ID_COMBO)
    GridLoadSubClass(GridFindChildByClass(c, "Edit"), c, hwnd, 1, lang);
  else
    GridLoadSubClass(c, c, hwnd, id == GRID_ID_DROPLIST ? 1 : 0, lang);
}

// The subclassing takes hold of the editors: those made now at once, those
// not made yet when they are, with the tips they would have had now.
void SubClassEditors(GridWindow* gw) {
  HWND hwnd = gw->hwnd;
  // Recorded so that GridMakeEditor can subclass editors that do not exist yet, in the same
  // language.
  gw->editors_subclassed = true;
  gw->editor_tip_lang = gw->painter.lang;
  for (int id : {GRID_ID_COMBO, GRID_ID_DROPLIST, GRID_ID_EDIT}) {
    const int slot = EditorSlot(id);
    if (slot < 0) continue;
    // The tip fonts are snapshots of the editor fonts at this moment.
    gw->editor_tip_fonts[slot] = gw->editor_fonts[slot];
    if (HWND c = GridChild(gw, id)) SubClassEditor(hwnd, id, c);
  }
}

}  // namespace

// Editors are made only on demand; an existing one is returned as it is. Sizes in dialog units
// become pixels through MapDialogRect. The new window is stored in its child slot so that
// GridChild finds it next time.
HWND GridMakeEditor(GridWindow* gw, int id) {
  if (!IsEditorId(id)) return nullptr;
  HWND hwnd = gw->hwnd;
  if (HWND c = GridChild(gw, id)) return c;
  const EditorKind* kind = nullptr;
  for (const EditorKind& k : kEditorKinds)
    if (k.id == id) kind = &k;
  RECT r = {0, 0, kind->width, kind->height};
  MapDialogRect(hwnd, &r);
  HWND c = CreateWindowExA(WS_EX_NOPARENTNOTIFY, kind->cls, "", kind->style, 0, 0, r.right,
                           r.bottom, hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleA(nullptr), nullptr);
  if (!c) return nullptr;
  gw->children[GridChildSlot(id)] = c;
  // Above the focus holder, as the editors lie over the cells.
  SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  const int slot = EditorSlot(id);
  // The edit box accepts at most 1024 characters.
  if (id == GRID_ID_EDIT) SendMessageA(c, EM_LIMITTEXT, 1024, 0);
  if (gw->editors_subclassed) {
    // The tip's font follows the editor's font when the subclassing took hold.
    SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(gw->editor_tip_fonts[slot]), FALSE);
    SubClassEditor(hwnd, id, c, gw->editor_tip_lang);
  }
  // The editor's own font is set last, over the tip font set above, so it is the font the control
  // keeps.
  SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(gw->editor_fonts[slot]), FALSE);
  return c;
}

// The font is stored even when the editor does not exist yet, so GridMakeEditor applies it on
// creation.
void GridSetEditorFont(GridWindow* gw, int id, HFONT font, BOOL redraw) {
  if (!IsEditorId(id)) return;
  gw->editor_fonts[EditorSlot(id)] = font;
  HWND c = GridChild(gw, id);
  if (!c) return;
  // A combo box given a font measures itself and its drop-down list again
  // and moves them, even when the font is the one it has: one that has the
  // font is only repainted.
  if (reinterpret_cast<HFONT>(SendMessageA(c, WM_GETFONT, 0, 0)) != font)
    SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
  else if (redraw && IsWindowVisible(c))
    InvalidateRect(c, nullptr, TRUE);
}

HFONT GridEditorFont(GridWindow* gw, int id) {
  return IsEditorId(id) ? gw->editor_fonts[EditorSlot(id)] : nullptr;
}

// All three editors are hidden and focus goes to the focus holder first. Then only the editor
// matching the current cell's edit mode is filled, placed and maybe shown. Any other mode, or no
// current cell, leaves every editor hidden.
void GridPlaceEditor(GridWindow* gw) {
  if (!gw->model) return;
  GridData& g = *gw->model;
  HWND focus = GridChild(gw, GRID_ID_FOCUS);
  HWND edit = GridChild(gw, GRID_ID_EDIT);
  HWND list = GridChild(gw, GRID_ID_DROPLIST);
  HWND combo = GridChild(gw, GRID_ID_COMBO);
  if (!g.no_focus) SetFocus(focus);
  for (HWND w : {combo, list, edit}) ShowWindow(w, SW_HIDE);
  GridCell* cell = g.CurrentCell();
  GridRect r;
  if (!cell || !CurrentRect(g, &r)) return;
  HWND shown = nullptr;
  switch (cell->edit_mode) {
    case GRID_EDIT_BOX:
      if (!edit && !(edit = GridMakeEditor(gw, GRID_ID_EDIT))) return;
      // While setting_text is 1, the EN_CHANGE raised by SetWindowTextA still copies the text into
      // the cell, but no GRIDN_CHANGED reaches the parent.
      g.setting_text = 1;
      SetWindowTextA(edit, cell->text.c_str());
      // The model is checked again because the change message runs grid code. Placement stops when
      // the model is gone.
      if (gw->model) gw->model->setting_text = 0;
      if (!gw->model) return;
      SizeEditBox(gw);
      SendMessageA(edit, EM_SETSEL, 0, -1);
      GridSetSubClassToolTipText(edit, cell->tool_tip_text.c_str());
      shown = edit;
      break;
    case GRID_EDIT_DROPLIST:
      if (!list && !(list = GridMakeEditor(gw, GRID_ID_DROPLIST))) return;
      PlaceCombo(list, r);
      FillAndChoose(g, list, *cell);
      GridSetSubClassToolTipText(list, cell->tool_tip_text.c_str());
      shown = list;
      break;
    case GRID_EDIT_COMBO: {
      if (!combo && !(combo = GridMakeEditor(gw, GRID_ID_COMBO))) return;
      PlaceCombo(combo, r);
      FillAndChoose(g, combo, *cell);
      g.setting_text = 1;
      SetWindowTextA(combo, cell->text.c_str());
      g.setting_text = 0;
      GridSetSubClassToolTipText(GridFindChildByClass(combo, "Edit"),
                                 cell->tool_tip_text.c_str());
      shown = combo;
      break;
    }
    default:
      if (!g.no_focus) SetFocus(focus);
      return;
  }
  GridRect bounds;
  GridCellBlock* b = g.CurrentBlock();
  // The editor is shown only when the cell's right and bottom edges lie past the block's left and
  // top. A cell scrolled wholly above or to the left of the block keeps its editor hidden.
  if (b && b->Bounds(&bounds) && r.right > bounds.left && r.bottom > bounds.top) {
    ShowWindow(shown, SW_SHOW);
    if (!g.no_focus) SetFocus(shown);
  }
}

void GridOnEditorCommand(GridWindow* gw, int id, int code, HWND control) {
  if (!gw->model) return;
  HWND hwnd = gw->hwnd;
  GridData& g = *gw->model;
  GridCell* cell = g.CurrentCell();
  if (code == CBN_CLOSEUP && (id == GRID_ID_DROPLIST || id == GRID_ID_COMBO)) {
    // Clearing the flag lets GridOnCtlColorListBox size the next dropped list.
    g_drop_sized = false;
    return;
  }
  if (code == CBN_DROPDOWN && (id == GRID_ID_DROPLIST || id == GRID_ID_COMBO)) {
    // The tip of the value, shown below the mouse on the drop button, would
    // cover the top of the list and its up arrow; it stays away while the
    // list is dropped.
    GridPopSubClassToolTip(control);
    GridPopSubClassToolTip(GridFindChildByClass(control, "Edit"));
    return;
  }
  // Only the three editor modes accept edited text; under any other mode, edits are not written to
  // the cell.
  bool writable = cell && (cell->edit_mode == GRID_EDIT_BOX ||
                           cell->edit_mode == GRID_EDIT_DROPLIST ||
                           cell->edit_mode == GRID_EDIT_COMBO);
  if (id == GRID_ID_EDIT && code == EN_CHANGE) {
    if (!writable) return;
    cell->SetText(WindowText(control).c_str());
    SizeEditBox(gw);
    if (!g.setting_text) GridNotify(gw, GRIDN_CHANGED, 0);
  } else if (id == GRID_ID_COMBO && code == CBN_EDITCHANGE) {
    if (!writable) return;
    cell->SetText(WindowText(control).c_str());
    if (!g.setting_text) GridNotify(gw, GRIDN_CHANGED, 0);
  } else if ((id == GRID_ID_DROPLIST || id == GRID_ID_COMBO) && code == CBN_SELCHANGE) {
    if (!writable) return;
    int sel = static_cast<int>(SendMessageA(control, CB_GETCURSEL, 0, 0));
    // If there is no selection, or the item cannot be read, the combo's window text is used
    // instead.
    std::string text = sel >= 0 ? ItemText(control, sel) : std::string();
    if (sel < 0 || (text.empty() && SendMessageA(control, CB_GETLBTEXTLEN, sel, 0) == CB_ERR))
      text = WindowText(control);
    cell->SetText(text.c_str());
    // A false result from the parent's GRIDN_CHANGED stops here, so no GRIDN_ENTER follows. While
    // setting_text is set, CHANGED is skipped but ENTER is still sent.
    if (!g.setting_text && !GridNotify(gw, GRIDN_CHANGED, 0)) return;
    // A notification may destroy the grid, so the model is taken again only once GridAlive
    // confirms it.
    if (!GridAlive(hwnd, gw)) return;
    GridData& g2 = *gw->model;
    GridNotify(gw, GRIDN_ENTER,
               static_cast<LPARAM>((static_cast<DWORD>(g2.body.current_position) << 16) |
                                   (static_cast<DWORD>(g2.body.current_line) & 0xFFFF)));
  }
}

BOOL GridOnDrawItem(GridWindow* gw, DRAWITEMSTRUCT* dis) {
  // FALSE leaves items of other controls to be drawn elsewhere.
  if (!gw->model || !dis || dis->CtlType != ODT_COMBOBOX) return FALSE;
  if (dis->CtlID != GRID_ID_DROPLIST && dis->CtlID != GRID_ID_COMBO) return FALSE;
  GridData& g = *gw->model;
  GridCell* cell = g.CurrentCell();
  if (!cell) return TRUE;
  HDC dc = dis->hDC;
  RECT r = dis->rcItem;
  bool selected = (dis->itemState & ODS_SELECTED) != 0;
  int type = cell->sel_list_type;
  if (type == GRID_LIST_COLORS || type == GRID_LIST_COLORS_ALL) {
    // Colour lists are drawn only in the drop-down list. In the editable combo they return TRUE
    // and draw nothing.
    if (dis->CtlID != GRID_ID_DROPLIST) return TRUE;
    std::string text = ItemText(dis->hwndItem, static_cast<int>(dis->itemID));
    // A black entry is drawn like any other: the look-up reports whether an
    // entry exists apart from its colour value.
    const GridColorData* entry = g.FindColor(GridLeadingNumber(text.c_str()));
    // The entry is chosen by the number at the start of the item's text. An item with no entry is
    // left undrawn.
    if (!entry) return TRUE;
    HBRUSH b = CreateSolidBrush(entry->color);
    FillRect(dc, &r, b);
    DeleteObject(b);
    DrawEdge(dc, &r, selected ? EDGE_BUMP : EDGE_ETCHED, BF_RECT);
    DrawItemText(dc, r, text, RGB(0, 0, 0), true);
    return TRUE;
  }
  if (type == GRID_LIST_COMMANDS || type == GRID_LIST_LINETYPES || type == GRID_LIST_OPTIONS ||
      type == GRID_LIST_CELL || type == GRID_LIST_LINETYPES_ALL) {
    int index = static_cast<int>(dis->itemID);
    // itemID is negative when the selection field is drawn with no item index, so the current
    // selection is drawn there.
    if (index < 0) index = static_cast<int>(SendMessageA(dis->hwndItem, CB_GETCURSEL, 0, 0));
    std::string text = ItemText(dis->hwndItem, index);
    if (selected) {
      FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
      DrawEdge(dc, &r, EDGE_BUMP, BF_RECT);
      DrawItemText(dc, r, text, GetSysColor(COLOR_HIGHLIGHTTEXT), false);
    } else {
      FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
      DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
      DrawItemText(dc, r, text, RGB(0, 0, 0), false);
    }
  }
  // List types not named above return TRUE with nothing drawn.
  return TRUE;
}

HBRUSH GridOnCtlColorEdit(GridWindow* gw, HDC dc) {
  if (!gw->model) return nullptr;
  GridData& g = *gw->model;
  // The text takes the current cell's colour, or 0 without a cell, on a white background. The
  // stock brush must not be deleted.
  GridCell* c = g.CellW(g.CurrentColW(), g.CurrentRowW());
  SetTextColor(dc, c ? c->text_color : 0);
  SetBkColor(dc, RGB(255, 255, 255));
  return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
}

// Runs on each list colour query, but g_drop_sized limits the sizing to once per dropped list.
// Only lists 100 pixels or narrower are widened, to the width GridDropListWidth derives from the
// widest item.
void GridOnCtlColorListBox(GridWindow*, HWND list) {
  if (g_drop_sized || !list) return;
  RECT wr;
  GetWindowRect(list, &wr);
  int width = wr.right - wr.left;
  if (width <= 100) {
    int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    int widest = 0;
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0)));
    for (int i = 0; i < count; ++i) {
      LRESULT len = SendMessageA(list, LB_GETTEXTLEN, i, 0);
      // Empty items and items longer than 65536 are not measured.
      if (len <= 0 || len > 65536) continue;
      std::string s(static_cast<size_t>(len) + 1, '\0');
      SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&s[0]));
      SIZE sz = {};
      GetTextExtentPoint32A(dc, s.c_str(), static_cast<int>(std::strlen(s.c_str())), &sz);
      if (sz.cx > widest) widest = sz.cx;
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    int w = GridDropListWidth(width, widest, GetSystemMetrics(SM_CXFRAME),
                              GetSystemMetrics(SM_CXVSCROLL));
    // A negative width from GridDropListWidth leaves the list as it is. The flag below is set
    // either way.
    if (w >= 0) SetWindowPos(list, nullptr, 0, 0, w, wr.bottom - wr.top,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  g_drop_sized = true;
}

// A nonzero no_focus changes nothing and returns null. Otherwise the first visible editor, in the
// order edit box, drop-down list, combo, gets the focus, else the focus holder does. SetFocus's
// result is returned.
HWND GridFocusEditor(GridWindow* gw, int no_focus) {
  if (no_focus) return nullptr;
  for (int id : {GRID_ID_EDIT, GRID_ID_DROPLIST, GRID_ID_COMBO}) {
    HWND c = GridChild(gw, id);
    if (c && (GetWindowLongA(c, GWL_STYLE) & WS_VISIBLE)) return SetFocus(c);
  }
  return SetFocus(GridChild(gw, GRID_ID_FOCUS));
}

void GridOnToolTipText(GridWindow* gw, NMHDR* hdr) {
  if (!gw->model) return;
  NMTTDISPINFOA* info = reinterpret_cast<NMTTDISPINFOA*>(hdr);
  GridData& g = *gw->model;
  // The cell under the last mouse position gets a tip only if it has its own tip text, which is
  // expanded for escapes. Otherwise its text is used, but only when GridTextClipped finds it wider
  // than the cell.
  GridHit hit = GridHitTest(g, gw->last_mouse_x, gw->last_mouse_y);
  GridCellBlock* b = hit.block >= 0 ? g.Block(hit.block) : nullptr;
  GridCell* c = b ? b->Cell(hit.line, hit.position) : nullptr;
  if (!c) return;
  if (!c->tool_tip_text.empty()) {
    gw->tip_text = GridExpandEscapes(c->tool_tip_text.c_str());
  } else {
    SIZE s = {};
    // Without a paint DC, s.cx stays 0 for the clip test.
    if (gw->painter.dc)
      GetTextExtentPoint32A(gw->painter.dc, c->text.c_str(), static_cast<int>(c->text.size()),
                            &s);
    if (c->text.empty() ||
        !GridTextClipped(s.cx, c->rect.Width(), GetSystemMetrics(SM_CXDLGFRAME)))
      return;
    gw->tip_text = c->text;
  }
  // The text is held in gw->tip_text, so the pointer stays valid after this returns.
  info->lpszText = const_cast<char*>(gw->tip_text.c_str());
  info->hinst = nullptr;
}

// The editors are hidden before subclassing, then the focus holder is subclassed last.
void GridSubClassControls(GridWindow* gw) {
  HWND hwnd = gw->hwnd;
  for (int id : {GRID_ID_COMBO, GRID_ID_DROPLIST, GRID_ID_EDIT})
    ShowWindow(GridChild(gw, id), SW_HIDE);
  SubClassEditors(gw);
  HWND focus = GridChild(gw, GRID_ID_FOCUS);
  GridLoadSubClass(focus, focus, hwnd, 0);
}

void GridUnSubClassControls(GridWindow* gw) {
  // Cleared first, so editors made from now on are not subclassed.
  gw->editors_subclassed = false;
  GridUnLoadSubClass(GridChild(gw, GRID_ID_FOCUS));
  GridUnLoadSubClass(GridFindChildByClass(GridChild(gw, GRID_ID_COMBO), "Edit"));
  GridUnLoadSubClass(GridChild(gw, GRID_ID_DROPLIST));
  GridUnLoadSubClass(GridChild(gw, GRID_ID_EDIT));
}

void GridCreateGridToolTip(GridWindow* gw) {
  // tip_made is set only on success, so a failed creation is tried again on the next call.
  if (gw->tip_made) return;
  if (GridCreateCtlToolTip(gw->hwnd, &gw->tip, GridSystemLangID())) gw->tip_made = true;
}

// ---- Exports: focus and subclassing -------------------------------------------------

BXRGRID_API HWND bxrSetGridFocus(HWND grid, int no_focus) {
  // Returns null for a window that is not a grid, or on an exception.
  try {
    GridWindow* gw = GridFromWindow(grid);
    return gw ? GridFocusEditor(gw, no_focus) : nullptr;
  } catch (...) {
    return nullptr;
  }
}

// Unlike GridSubClassControls, it leaves the editors' visibility alone and also makes the grid's
// tool tip. Returns 1, or 0 for a window that is not a grid or on an exception.
BXRGRID_API int bxrLoadSubClassForGirdTooltip(HWND grid) {
  try {
    GridWindow* gw = GridFromWindow(grid);
    if (!gw) return 0;
    SubClassEditors(gw);
    GridCreateGridToolTip(gw);
    HWND focus = GridChild(gw, GRID_ID_FOCUS);
    GridLoadSubClass(focus, focus, grid, 0);
    return 1;
  } catch (...) {
    return 0;
  }
}

BXRGRID_API int bxrUnLoadSubClassForGirdTooltip(HWND grid) {
  try {
    GridWindow* gw = GridFromWindow(grid);
    if (!gw) return 0;
    GridUnSubClassControls(gw);
    // The tip is destroyed only if it was made, and the flag is cleared so that a later load makes
    // it again.
    if (gw->tip_made) GridDestroyCtlToolTip(&gw->tip);
    gw->tip_made = false;
    return 1;
  } catch (...) {
    return 0;
  }
}
