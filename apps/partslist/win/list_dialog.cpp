// The list dialog: start and end, the rebar with its toolbar, the layout, the
// owner-drawn list that shows the row model, the commands and the enabled
// states.
#include "list_dialog.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bxrlayer/browser_holders.h"
#include "bxrlayer/list_view.h"
#include "bxrbase/strings.h"
#include "bxrbase/settings.h"
#include "inhouse_code.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/settings.h"
#include "bxrlayer/subclass.h"
#include "bxrlayer/window_utils.h"
#include "list_dialog_rules.h"
#include "list_file_commands.h"
#include "bxrlayer/online.h"
#include "row_dialogs.h"
#include "bxrlayer/toolbar_buttons.h"
#include "bxrlayer/session.h"

namespace krpartslist {

namespace {

// Window property that ties the dialog to its heap-allocated state. OnInit sets it; OnDestroy
// removes it and deletes the state.
constexpr char kStateProperty[] = "KRLIST_LISTDIALOGSTATE";
// Settings section holding one stored width per list column, keyed by the column's key.
constexpr char kWidthSection[] = "PARTSLIST\\COLWIDTH";
constexpr char kListSection[] = "PARTSLIST";
// Character limit that OnInit applies to the title edit box.
constexpr int kTitleLimit = 100;
constexpr int kColumnTextSize = 128;
constexpr COLORREF kHotFace = RGB(0, 0, 255);
constexpr COLORREF kHotTrack = RGB(153, 217, 234);

// Per-dialog state; it lives from WM_INITDIALOG to WM_DESTROY.
struct ListDialogState {
  std::unique_ptr<PartsList> list;
  std::vector<PartsListColumn> columns;
  int view_column[kColumnCount] = {};  // list view column of a model column, -1 when absent
  HWND rebar = nullptr;
  HWND toolbar = nullptr;
  HIMAGELIST images = nullptr;
  bool showing = false;  // the list view is being filled from the model
};

// Callbacks for commands this file does not carry out itself. They are shared by every list dialog
// in the process, and a null hook makes its command do nothing.
ListDialogHooks g_hooks;

// Accepts the dialog or one of its direct children, such as the list view. The window's own
// property is tried first, then its parent's. Returns null for a null window or when neither
// window carries the state.
ListDialogState* StateOf(HWND window) {
  if (!window) return nullptr;
  if (auto* state = static_cast<ListDialogState*>(GetPropA(window, kStateProperty))) return state;
  return static_cast<ListDialogState*>(GetPropA(GetParent(window), kStateProperty));
}

// Same rule as StateOf but returns the window. For a window without the property it returns the
// parent without checking that the parent carries it.
HWND DialogOf(HWND window) {
  if (window && GetPropA(window, kStateProperty)) return window;
  return window ? GetParent(window) : nullptr;
}

HWND ListOf(HWND dialog) { return GetDlgItem(dialog, KRRES_C_PL_LIST); }

// The dialog procedure returns only TRUE or FALSE, so a notification's own result must be stored
// in DWLP_MSGRESULT for the dialog manager to return it.
void SetDialogResult(HWND dialog, LRESULT result) {
  SetWindowLongPtrA(dialog, DWLP_MSGRESULT, result);
}

std::string ReadSetting(const char* section, const char* name) {
  char text[1024] = {};
  // Passing size - 1 leaves the last byte of the zeroed buffer as a terminator, and an absent
  // setting leaves the text empty.
  bxrReadSettingofStr(section, name, text, sizeof text - 1);
  return text;
}

// The toolbar's images: one row of square images, white as the mask.
HIMAGELIST LoadToolbarImages() {
  const int id = kOnlineOrdering ? KRRES_B_PL_TOOLBAR : KRRES_B_PL_TOOLBAR_GENERAL;
  HBITMAP bitmap = static_cast<HBITMAP>(
      LoadImageA(KRResGetLibrary(), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!bitmap) return nullptr;
  BITMAP info = {};
  GetObjectA(bitmap, sizeof info, &info);
  // Images are square, with a side equal to the bitmap height, or 16 when the height is not
  // positive. The image count is width / side, so a 160x16 strip gives ten 16x16 images.
  const int size = info.bmHeight > 0 ? info.bmHeight : 16;
  HIMAGELIST images =
      ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, info.bmWidth / size, 10);
  if (images) ImageList_AddMasked(images, bitmap, RGB(255, 255, 255));
  // The image list has taken the images, so the bitmap is freed here.
  DeleteObject(bitmap);
  return images;
}

// Builds a rebar with one band that holds the toolbar. If either window cannot be created, it
// returns early and leaves state->rebar or state->toolbar null.
void CreateToolbar(HWND dialog, ListDialogState* state) {
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dialog, GWLP_HINSTANCE));
  state->rebar = CreateWindowExA(
      WS_EX_TOOLWINDOW, REBARCLASSNAMEA, "",
      WS_CHILD | WS_VISIBLE | WS_DLGFRAME | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | RBS_BANDBORDERS |
          RBS_VARHEIGHT,
      0, 0, 0, 0, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(KRRES_C_PL_REBAR)),
      instance, nullptr);
  if (!state->rebar) return;
  REBARINFO bar = {};
  bar.cbSize = sizeof bar;
  SendMessageA(state->rebar, RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&bar));

  HWND toolbar = CreateWindowExA(
      0, TOOLBARCLASSNAMEA, "",
      WS_CHILD | WS_VISIBLE | TBSTYLE_LIST | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NORESIZE |
          CCS_NODIVIDER | CCS_NOPARENTALIGN,
      0, 0, 0, 0, state->rebar, reinterpret_cast<HMENU>(static_cast<INT_PTR>(KRRES_C_PL_TOOLBAR)),
      instance, nullptr);
  if (!toolbar) return;
  state->toolbar = toolbar;
  // TB_BUTTONSTRUCTSIZE must come before any buttons are added, so the toolbar knows the TBBUTTON
  // layout.
  SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  state->images = LoadToolbarImages();
  SendMessageA(toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(state->images));
  SendMessageA(toolbar, TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(state->images));

  TBBUTTON buttons[kToolbarButtonCount] = {};
  int count = 0;
  // Online-only buttons are skipped when online ordering is off. count is taken from
  // KRSetToolBarCmdInfo's return value, so the filled entries stay packed at the front of the
  // array.
  for (const ToolbarButton& b : kToolbarButtons) {
    if (b.online_only && !kOnlineOrdering) continue;
    count = KRSetToolBarCmdInfo(toolbar, count, &buttons[count], b.image, b.command,
                                TBSTATE_ENABLED, BTNS_BUTTON);
  }
  SendMessageA(toolbar, TB_ADDBUTTONSA, static_cast<WPARAM>(count),
               reinterpret_cast<LPARAM>(buttons));
  // Widths are set only for buttons that were added, using the same online filter as above.
  for (const ToolbarButton& b : kToolbarButtons)
    if (!b.online_only || kOnlineOrdering) KRSetToolBarCmdBtnWidth(toolbar, b.command, b.width);
  SendMessageA(toolbar, TB_AUTOSIZE, 0, 0);
  SendMessageA(toolbar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
  for (int position : kToolbarSeparators) KRInsertSeparateToolBar(toolbar, position, 0, 0);

  SIZE full = {};
  SendMessageA(toolbar, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&full));
  const DWORD button_size = static_cast<DWORD>(SendMessageA(toolbar, TB_GETBUTTONSIZE, 0, 0));
  REBARBANDINFOA band = {};
  band.cbSize = sizeof band;
  band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE;
  band.fStyle = RBBS_CHILDEDGE;
  band.hwndChild = toolbar;
  band.cxMinChild = 0;
  // The minimum band height is the button height plus a quarter of 1.5 frame heights. With a
  // 4-pixel frame, 6 / 4 = 1 pixel is added. The ideal width is the toolbar's full width.
  band.cyMinChild = static_cast<int>(GetSystemMetrics(SM_CYFRAME) * 1.5) / 4 + HIWORD(button_size);
  band.cx = full.cx;
  // Index -1 appends the band at the end.
  SendMessageA(state->rebar, RB_INSERTBANDA, static_cast<WPARAM>(-1),
               reinterpret_cast<LPARAM>(&band));
}

// Control positions come from LayoutListDialog, given the client size and the rebar height, which
// is 0 without a rebar. Ids that have no control in the dialog are skipped.
void Layout(HWND dialog, ListDialogState* state) {
  RECT client = {};
  GetClientRect(dialog, &client);
  const int bar =
      state->rebar ? static_cast<int>(SendMessageA(state->rebar, RB_GETBARHEIGHT, 0, 0)) : 0;
  for (const ControlRect& r : LayoutListDialog(client.right, client.bottom, bar, kOnlineOrdering))
    if (HWND control = GetDlgItem(dialog, r.id))
      MoveWindow(control, r.x, r.y, r.width, r.height, TRUE);
}

// Loads each default column's title and its stored width. BuildColumnTable then decides which
// columns appear and their widths, view_column maps each model column to its list position, and
// the model is created knowing which columns are present.
void BuildColumns(HWND dialog, ListDialogState* state) {
  std::string titles[kColumnCount];
  int stored[kColumnCount] = {};
  for (const ColumnDefault& d : kColumnDefaults) {
    char title[kColumnTextSize] = {};
    KRResLoadString(d.title_id, title, sizeof title);
    titles[d.column] = title;
    stored[d.column] = bxratoi(ReadSetting(kWidthSection, ListColumnKey(d.column)).c_str());
  }
  state->columns = BuildColumnTable(titles, stored);
  bool present[kColumnCount] = {};
  for (int c = 0; c < kColumnCount; ++c) {
    // No column key starts another: a whole key finds its own column only.
    state->view_column[c] = FindColumn(state->columns, ListColumnKey(c));
    present[c] = state->view_column[c] >= 0;
  }
  state->list = std::make_unique<PartsList>(present);
  HWND list = ListOf(dialog);
  bxrListView_SetOneLineSelectType(list);
  const DWORD extra = LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES;
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, extra, extra);
  // Columns are inserted in table order, so list view column i is state->columns[i].
  for (size_t i = 0; i < state->columns.size(); ++i)
    bxrListView_InsertColumn(list, state->columns[i].title.c_str(), state->columns[i].width,
                             static_cast<int>(i));
}

// Widths are read back from the list view at destroy time and written under each column's key,
// where BuildColumns reads them on the next open.
void StoreColumnWidths(HWND dialog, const ListDialogState* state) {
  HWND list = ListOf(dialog);
  for (size_t i = 0; i < state->columns.size(); ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "%d",
                  static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, i, 0)));
    bxrWriteSettingofStr(kWidthSection, state->columns[i].key.c_str(), text);
  }
}

// Order matters here. The state property must be set before anything calls StateOf. The columns
// and the model must exist before RefreshListCommands runs and before the head data is taken.
// Layout runs last, so it sees the rebar's height.
void OnInit(HWND dialog) {
  setBxrParentDialog(dialog);
  BxrWinInternet_Load();
  auto* state = new ListDialogState;
  SetPropA(dialog, kStateProperty, state);
  BuildColumns(dialog, state);
  CreateToolbar(dialog, state);
  RefreshListCommands(dialog);
  PartsListHeadData& head = state->list->Head();
  // The head data gets its own property, so GetListHeadData needs no knowledge of the state. It
  // points into the model and is removed in OnDestroy before the model is freed.
  SetPropA(dialog, kHeadDataProperty, &head);
  // The stored code format becomes both the model's saved format and the head's current format.
  state->list->settings_code_format = ReadSetting(kListSection, "CPCF");
  head.code_format = state->list->settings_code_format;
  SendDlgItemMessageA(dialog, KRRES_C_PL_TITLE, EM_LIMITTEXT, kTitleLimit, 0);
  // Without online ordering the estimate and direct-order buttons are hidden, and Layout receives
  // the same flag.
  if (!kOnlineOrdering) {
    ShowWindow(GetDlgItem(dialog, KRRES_C_PL_ESTIMATE), SW_HIDE);
    ShowWindow(GetDlgItem(dialog, KRRES_C_PL_DIRECT_ORDER), SW_HIDE);
  }
  Layout(dialog, state);
}

// Widths are stored and rows cleared before the toolbar, the images and the state go. The state
// property is removed just before the delete, so later StateOf calls return null.
void OnDestroy(HWND dialog) {
  ListDialogState* state = StateOf(dialog);
  if (!state) return;
  StoreColumnWidths(dialog, state);
  ClearAllRows(state->list.get());
  if (state->toolbar) DestroyWindow(state->toolbar);
  if (state->images) ImageList_Destroy(state->images);
  RemovePropA(dialog, kHeadDataProperty);
  BxrOnLine_UnLoad();
  BxrWinInternet_UnLoad();
  // The layer's dialogs are owned by this dialog no longer.
  const HWND host = setBxrParentDialog(nullptr);
  if (host != dialog) setBxrParentDialog(host);
  RemovePropA(dialog, kStateProperty);
  delete state;
}

// Does nothing when no row is selected. If the online status is not 1, it asks for status 1 first,
// then opens the row's maker link only when the link is not empty.
void OpenMakerPage(HWND dialog, PartsList* list) {
  const KRCommPartsRow* record = list->Record(list->Selected());
  if (!record) return;
  if (BxrCheckOnLineStatus() != 1) bxrSetOnLineStatusByStatusAndMsgMode(1, 1, 0);
  const char* link = RowText(record, kMakerInfoLink);
  if (*link) bxrOpenHTTPURLEx(dialog, link, nullptr);
}

// The current format is copied into a buffer the input box can edit. A confirmation message is
// passed only when there are rows. Any result other than 1 leaves everything unchanged; otherwise
// the format is saved to the settings and the model, every row is renumbered, and the list is
// redrawn.
void NumberCodes(HWND dialog, PartsList* list) {
  char format[1024] = {};
  std::snprintf(format, sizeof format, "%s", CurrentCodeFormat(list).c_str());
  const int confirm = list->RowCount() > 0 ? KRRES_S_PL_CODE_CONFIRM : 0;
  if (KRInputStringByResID(dialog, KRRES_S_PL_CODE_CAPTION, KRRES_S_PL_CODE_PROMPT, confirm,
                           format, sizeof format) != 1)
    return;
  bxrWriteSettingofStr(kListSection, "CPCF", format);
  list->settings_code_format = format;
  NumberAllRows(list, format);
  ShowListRows(dialog);
}

void OnCommand(HWND dialog, int id, int code) {
  ListDialogState* state = StateOf(dialog);
  if (!state) return;
  PartsList* list = state->list.get();
  // Fetched once, for the commands that need the selected row.
  const KRCommPartsRow* selected = list->Record(list->Selected());
  switch (id) {
    case KRRES_C_PL_TITLE:
      // Only EN_CHANGE marks the list modified; other edit notifications are ignored.
      if (code == EN_CHANGE) list->MarkModified();
      break;
    case KRRES_C_PL_ESTIMATE:
      if (g_hooks.estimate) g_hooks.estimate(dialog);
      break;
    case KRRES_C_PL_DIRECT_ORDER:
      if (g_hooks.direct_order) g_hooks.direct_order(dialog);
      break;
    case KRRES_C_PL_SHEET_INPUT:
      if (g_hooks.sheet_input) g_hooks.sheet_input(dialog);
      break;
    case KRRES_C_PL_CSV_OUT:
      if (g_hooks.csv_output) g_hooks.csv_output(dialog);
      break;
    case KRRES_C_PL_MAKER_PAGE:
      OpenMakerPage(dialog, list);
      break;
    case KRRES_C_PL_SHOW_PART:
      if (selected && g_hooks.start_catalog)
        g_hooks.start_catalog(dialog, RowText(selected, kPartsId));
      break;
    case KRRES_CMD_PL_CATALOG:
      // An empty part id starts the catalog without a part.
      if (g_hooks.start_catalog) g_hooks.start_catalog(dialog, "");
      break;
    case KRRES_CMD_PL_PARTS_SITE: {
      char url[1024] = {};
      bxrGetPrivateInifileString("ONLINESET", "PARTSURL", url, sizeof url);
      // The URL is the PARTSURL entry of the ONLINESET section, opened only when it is neither
      // empty nor blank.
      if (!bxrIsStrNullSpace(url)) bxrOpenHTTPURLEx(dialog, url, nullptr);
      break;
    }
    case KRRES_CMD_PL_ONLINE_SET:
      bxrSetOnLinePropertyWithResetStatus(0);
      break;
    case KRRES_CMD_PL_ADD:
      RunAddRowDialog(dialog);
      // The always-enabled toolbar commands are re-enabled after the row dialog, then the other
      // states are recomputed.
      RefreshListCommandsFull(dialog);
      break;
    case KRRES_CMD_PL_EDIT:
      RunEditRowDialog(dialog);
      RefreshListCommandsFull(dialog);
      break;
    case KRRES_CMD_PL_UP:
    case KRRES_CMD_PL_DOWN:
      MovePartsRow(list, id == KRRES_CMD_PL_UP ? 1 : -2);
      ShowListRows(dialog);
      RefreshListCommandsFull(dialog);
      break;
    case KRRES_CMD_PL_DELETE:
      DeleteSelectedRow(list);
      ShowListRows(dialog);
      break;
    case KRRES_CMD_PL_DELETE_ALL:
      // Deleting all rows asks for confirmation first; deleting one row does not.
      if (KRResBoxMessageByID(dialog, KRRES_S_PL_DELETE_ALL_ASK, KRRES_S_ED_QUESTION,
                              MB_YESNO | MB_ICONQUESTION) == IDYES) {
        ClearAllRows(list);
        ShowListRows(dialog);
      }
      break;
    case KRRES_CMD_PL_NUMBER:
      NumberCodes(dialog, list);
      break;
    case KRRES_CMD_PL_PRICE_OUT:
      if (g_hooks.price_output) g_hooks.price_output(dialog);
      break;
    default:
      break;
  }
}

// Toolbar buttons that are selected or under the mouse get the blue face and
// the light blue hot-track colour.
LRESULT OnToolbarDraw(NMTBCUSTOMDRAW* draw) {
  // Custom draw takes two stages: prepaint asks for per-item notifications, and item prepaint
  // changes colours only for selected or hot buttons. Every other stage and item draws by default.
  if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
  if (!(draw->nmcd.uItemState & (CDIS_SELECTED | CDIS_HOT))) return CDRF_DODEFAULT;
  draw->clrBtnFace = kHotFace;
  draw->clrHighlightHotTrack = kHotTrack;
  return TBCDRF_USECDCOLORS | TBCDRF_HILITEHOTTRACK;
}

// What the list view asks of a row it shows: a cell's text (the list view
// column's model column) and the row's record as its item data.
void FillItem(const ListDialogState* state, LVITEMA* item) {
  const PartsList* model = state->list.get();
  // The item data is the row's record pointer.
  if (item->mask & LVIF_PARAM) item->lParam = reinterpret_cast<LPARAM>(model->Record(item->iItem));
  if (!(item->mask & LVIF_TEXT) || !item->pszText || item->cchTextMax <= 0) return;
  const char* text = "";
  // A sub-item that no model column maps to shows an empty string.
  for (int c = 0; c < kColumnCount; ++c)
    if (state->view_column[c] == item->iSubItem) text = model->Cell(item->iItem, c);
  // Text is cut to cchTextMax - 1 bytes and always terminated. A 10-byte cell in an 8-byte buffer
  // gives 7 bytes plus the zero.
  const size_t len = std::min(std::strlen(text), static_cast<size_t>(item->cchTextMax) - 1);
  std::memcpy(item->pszText, text, len);
  item->pszText[len] = 0;
}

bool OnNotify(HWND dialog, NMHDR* header) {
  ListDialogState* state = StateOf(dialog);
  if (!state || !header) return false;
  PartsList* list = state->list.get();
  // A finished column drag, in either its ANSI or wide form, marks the list modified. Returning
  // false leaves default processing in place.
  if (header->code == HDN_ENDTRACKA || header->code == HDN_ENDTRACKW) {
    list->MarkModified();
    return false;
  }
  // Toolbar custom draw is the only notification here whose result matters, so the result goes
  // through SetDialogResult and TRUE is returned.
  if (state->toolbar && header->hwndFrom == state->toolbar && header->code == NM_CUSTOMDRAW) {
    SetDialogResult(dialog, OnToolbarDraw(reinterpret_cast<NMTBCUSTOMDRAW*>(header)));
    return true;
  }
  if (header->idFrom != KRRES_C_PL_LIST) return false;
  switch (header->code) {
    case LVN_ITEMCHANGED: {
      const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
      // Changes raised while ShowListRows is filling the view are ignored, as are changes that do
      // not touch the item state.
      if (state->showing || !(change->uChanged & LVIF_STATE)) return false;
      // Only a flip of the selected bit updates the model's selection, so focus-only changes do
      // nothing.
      if ((change->uNewState ^ change->uOldState) & LVIS_SELECTED) {
        list->Select(bxrListView_GetSelectItem(header->hwndFrom));
        RefreshListCommands(dialog);
      }
      return false;
    }
    case NM_DBLCLK:
      // A double-click opens the edit dialog only when the model has a selected row.
      if (list->Selected() >= 0) {
        RunEditRowDialog(dialog);
        RefreshListCommandsFull(dialog);
      }
      return false;
    case LVN_GETINFOTIPA:
      KRListViewSetToolTip(header->hwndFrom, reinterpret_cast<NMLVGETINFOTIPA*>(header));
      return false;
    case LVN_GETDISPINFOA:
      // The list has no rows of its own, so cell texts and item data come from the model through
      // FillItem.
      FillItem(state, &reinterpret_cast<NMLVDISPINFOA*>(header)->item);
      return false;
    default:
      return false;
  }
}

// Rows are drawn with red or blue text according to the colour the model gives them; any other
// colour draws normally.
void OnDrawItem(HWND dialog, const DRAWITEMSTRUCT* item) {
  const ListDialogState* state = StateOf(dialog);
  if (!state || !item) return;
  switch (GetRowColour(state->list.get(), static_cast<int>(item->itemID))) {
    case kRowIncompleteRed:
      DrawListViewItemWithTextColor(item, RGB(255, 0, 0));
      break;
    case kRowCatalogBlue:
      DrawListViewItemWithTextColor(item, RGB(0, 0, 255));
      break;
    default:
      DrawListViewItem(item);
  }
}

}  // namespace

// Copies the hooks, so later changes to the caller's struct have no effect.
void SetListDialogHooks(const ListDialogHooks& hooks) { g_hooks = hooks; }

// Works only on the dialog itself, not on a child, since only the dialog carries this property.
PartsListHeadData* GetListHeadData(HWND dialog) {
  return dialog ? static_cast<PartsListHeadData*>(GetPropA(dialog, kHeadDataProperty)) : nullptr;
}

// Accepts the dialog or its list view, resolved through StateOf.
PartsList* GetPartsList(HWND dialog_or_list) {
  ListDialogState* state = StateOf(dialog_or_list);
  return state ? state->list.get() : nullptr;
}

HWND GetListToolbar(HWND dialog) {
  ListDialogState* state = StateOf(dialog);
  return state ? state->toolbar : nullptr;
}

void ShowListRows(HWND dialog_or_list) {
  HWND dialog = DialogOf(dialog_or_list);
  ListDialogState* state = StateOf(dialog);
  if (!state) return;
  const PartsList* model = state->list.get();
  HWND list = ListOf(dialog);
  state->showing = true;
  // The list view holds no rows of its own (owner data): it asks for the
  // model's texts as it paints, so a list of any length is shown at once.
  SendMessageA(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(model->RowCount()), 0);
  LVITEMA clear = {};
  clear.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  // Index -1 clears selection and focus on every item before the model's selected row is set again
  // and scrolled into view.
  SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&clear));
  if (model->Selected() >= 0) {
    LVITEMA select = {};
    select.state = select.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(model->Selected()),
                 reinterpret_cast<LPARAM>(&select));
    SendMessageA(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(model->Selected()), FALSE);
  }
  InvalidateRect(list, nullptr, TRUE);
  // The flag drops only after every state change, so OnNotify ignores the LVN_ITEMCHANGED
  // notifications these changes raise. RefreshListCommands runs afterwards.
  state->showing = false;
  RefreshListCommands(dialog);
}

// Each state goes to the dialog control with that id if one exists; otherwise it goes to the
// toolbar button with that id.
void RefreshListCommands(HWND dialog) {
  ListDialogState* state = StateOf(dialog);
  if (!state) return;
  for (const CommandState& s : ListCommandStates(state->list.get())) {
    if (HWND button = GetDlgItem(dialog, s.id))
      EnableWindow(button, s.enabled);
    else
      KRSetToolBarEnableStatus(state->toolbar, s.id, s.enabled);
  }
}

// The always-enabled toolbar commands are switched on first, so the computed states that follow
// can still override them.
void RefreshListCommandsFull(HWND dialog) {
  ListDialogState* state = StateOf(dialog);
  if (!state) return;
  for (int id : kAlwaysEnabledCommands) KRSetToolBarEnableStatus(state->toolbar, id, 1);
  RefreshListCommands(dialog);
}

// Looks the key up in the column table; returns 0 for an unknown key or a dialog without state.
int GetListColumnWidth(HWND dialog, const char* key) {
  ListDialogState* state = StateOf(dialog);
  const int index = state ? FindColumn(state->columns, key) : -1;
  if (index < 0) return 0;
  return static_cast<int>(SendMessageA(ListOf(dialog), LVM_GETCOLUMNWIDTH, index, 0));
}

bool SetListColumnWidth(HWND dialog, const char* key, int width) {
  ListDialogState* state = StateOf(dialog);
  const int index = state ? FindColumn(state->columns, key) : -1;
  if (index < 0) return false;
  // MAKELPARAM keeps only the low 16 bits of the width. Returns false for an unknown key or when
  // the list view rejects the change.
  return SendMessageA(ListOf(dialog), LVM_SETCOLUMNWIDTH, index, MAKELPARAM(width, 0)) != 0;
}

// Returns the title loaded at init, not the header's current text; empty for an unknown key.
std::string GetListColumnTitle(HWND dialog, const char* key) {
  ListDialogState* state = StateOf(dialog);
  const int index = state ? FindColumn(state->columns, key) : -1;
  return index < 0 ? std::string() : state->columns[index].title;
}

INT_PTR CALLBACK PartsListDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_INITDIALOG:
      OnInit(dialog);
      return TRUE;
    case WM_SIZE:
      if (ListDialogState* state = StateOf(dialog)) {
        // The rebar receives the size message first, so it has resized itself before Layout reads
        // its height.
        if (state->rebar) SendMessageA(state->rebar, WM_SIZE, wparam, lparam);
        Layout(dialog, state);
      }
      return TRUE;
    case WM_COMMAND:
      // A command that PostAgainAfterImport takes is not handled now; any other command goes to
      // OnCommand.
      if (!PostAgainAfterImport(dialog, msg, wparam, lparam))
        OnCommand(dialog, LOWORD(wparam), HIWORD(wparam));
      return TRUE;
    case WM_NOTIFY:
      return OnNotify(dialog, reinterpret_cast<NMHDR*>(lparam)) ? TRUE : FALSE;
    case WM_DRAWITEM:
      // Only the list control's owner draw is handled here. Returning FALSE for other controls
      // leaves their drawing to the default.
      if (wparam != KRRES_C_PL_LIST) return FALSE;
      OnDrawItem(dialog, reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
      return TRUE;
    case WM_DESTROY:
      OnDestroy(dialog);
      // Returning FALSE lets default destroy handling still run.
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace krpartslist
