// The catalog browser's command toolbar and hot-key combo.
#pragma once

extern "C" {

// Hot-key combo 1163 of the catalog dialog.
int KRSetHotKeyComboShowStatus(int show);

// Exports.
int KRSetToolBarForActiveX(void);

}  // extern "C"
