// The window-free rules of the view container and the command panel: view
// button states, the caption's layout flip and text, the command panel's
// rows, the CAD type selector's editions and 3D entries, the command states,
// the paste-mode box and the host's button texts. Tested natively.
#pragma once

#include <cstddef>
#include "bxrlayer/cmd_panel.h"

namespace krbrowser {

// View buttons ----------------------------------------------------------------

constexpr int kViewCount = 8;

// The status of view n: 0 the part has no view n, 2 it has one and it is the
// current view, 1 otherwise.
int ViewButtonStatus(bool has_view, bool is_current);
// The view to make current: the current one when the part has it, else the
// first view the part has; -1 when it has none (the current one stays).
int SettleCurrentView(const bool has[kViewCount], int current);

// Caption ---------------------------------------------------------------------

// The main dialog's layout status after a double click on the caption: 4 and
// 0, 1 and 5 swap; any other status stays.
int FlipLayoutStatus(int status);
// Whether the flip also mirrors the horizontal splitter.
bool LayoutFlipMirrors(int status);
// Copies a caption text given by the caller, cut to at most 299 bytes.
void CutCaptionText(const char* text, char* out, size_t size);
constexpr int kCaptionTextMax = 299;

// Command panel ---------------------------------------------------------------

struct CmdPanelRows {
  bool output_shown;    // output button not hidden by the host
  bool kestrel_info;    // FUNC/KESTREL_INFO: spreadsheet and parts-table buttons
  bool maker_link;      // the maker-link button is shown
  bool import_shown;    // import available and not hidden by the host
  bool cad_selector;    // the CAD type selector is shown
  int cad_types;        // entries of the CAD type combo
};

struct CmdPanelSlot {
  int id;        // control identifier
  int y;         // top, relative to the client top
  int height;
};

// The rows of the panel from top to bottom: each control's identifier, top
// and height. x and width are the same for all (left + 2, |width − 4|).
// Returns the number of slots written (at most 9).
int LayoutCmdPanelRows(const CmdPanelRows& rows, CmdPanelSlot out[9]);

// byte 2 (bits 16..23, signed) of the product type is 8.
bool IsGeneralCadEditionOf(int product_type);
// The CAD type selector shows for the online 8 variant or a general CAD
// edition, never in creation mode 1 (the modal shell).
bool CadTypeComboShownFor(bool cad_var8, bool general_edition, int creation_mode);

// Whether the IGES and STEP entries are offered: ATTR 0x4 (parametric 3D)
// asks for the 3D box and product bit 0x1000; else ATTR 0x8 (ready-made 3D)
// asks for the 3D box, product bit 0x8000 and 3D data; else none.
bool Offers3DOutEntries(unsigned attr, bool view3d_visible, int product_code, int data3d_count);

// What the element count enables. Menu states: 0 enabled, 3 greyed;
// -1 leaves an entry whose FUNC switch is off untouched.
struct CmdStates {
  bool output, sheet, parts_list;  // 1008, 1234, 1235
  int dxf_menu;                    // 40029
  int export_menu;                 // 40045
};
CmdStates CmdStatesFor(int element_count, bool func_dxf_ex, bool func_kestrel_ex);

// Import button 1079: a catalog database, editing allowed, a data item
// selected; online also the online edit right.
bool ImportButtonEnabled(bool catalog_exists, bool edit_allowed, bool data_item, bool online,
                         bool online_edit_right);

// Paste-mode box: button 1099..1102 is disabled by bit 1, 2, 4, 8 and ends
// the box with that bit; 1103 and closing end it with 0.
bool PasteButtonDisabled(int button_id, int disabled_bits);
int PasteButtonResult(int button_id);

// Host texts of the output, import and exit buttons: 256-byte buffers.
constexpr int kCmdTextSize = 256;

}  // namespace krbrowser

namespace krbrowser {
// What the host set: its texts (empty: the template's caption) and flags.
const char* HostExportCmdText();
const char* HostImportCmdText();
const char* HostExitCmdText();
bool HostHidesExportCmd();
bool HostHidesImportCmd();
}  // namespace krbrowser
