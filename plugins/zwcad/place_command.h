// The placement commands KR2D and KRREFER: the catalog browser, then the
// options dialog and the drag jig for each copy of the chosen part.
#pragma once

#include "zrxhost.h"

namespace krzw {

constexpr int kBrowserAppCode = 0x21080073;
constexpr const char16_t kAlreadyRunning[] = u"\n配置コマンドが既に起動しています。\n";

// The options dialog as the command sees it: made and shown for a placement
// loop, destroyed when the command goes back to the browser or ends. The
// Windows module installs the dialog; without one nothing is shown.
enum class DocumentEvent { kToBeDeactivated, kToBeActivated, kActivated };
struct OptionsDialogHooks {
  void (*create)();
  void (*destroy)();
  void (*document_event)(ZcApDocument* doc, DocumentEvent event);
};

// The document reactor of the plug-in: hands the document manager's
// notifications to the options dialog.
ZcApDocManagerReactor* NewDocReactor();
void SetOptionsDialogHooks(const OptionsDialogHooks* hooks);

// The window that owns the browser and takes the activation back after a
// click in the options dialog: the host's main window.
void* PluginHostWindow();

bool PlacementBusy();

void CmdKR2D();
void CmdKRREFER();

}  // namespace krzw

void RunPlacePartsCommand(const char* parts_id, ZcDbObjectId entity);
