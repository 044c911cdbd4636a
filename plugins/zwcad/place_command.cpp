// The placement commands: the catalog browser as a modal shell, then the
// placement loop of the options dialog, the drag jig and the placement.
#include "place_command.h"

#include <cstring>

#include "bxrbase/strings.h"
#include "core_binding.h"
#include "drawing_records.h"
#include "place_geometry.h"
#include "placement_jig.h"
#include "placement_options.h"

namespace krzw {

namespace {

constexpr int kPartsIdSize = 1024;
constexpr int kBrowserClosed = 1;
constexpr int kBrowserPlace = 2;

int g_busy = 0;
const OptionsDialogHooks* g_dialog = nullptr;

void create_dialog() {
  if (g_dialog && g_dialog->create) g_dialog->create();
}

void destroy_dialog() {
  if (g_dialog && g_dialog->destroy) g_dialog->destroy();
}

// The browser, then the placement loop, until the user ends or the browser
// gives no part (steps 3 to 6 of the command).
void place_parts(char* parts_id, ZcDbObjectId entity) {
  KRPlacementOptions& o = PlacementOptions();
  LoadDefaultLineTypes();
  LoadMappedLineTypes();
  int app_type = 0;
  BoundBxrgAppType(&app_type);
  BoundKRSetDataVerNo(30000, 0);
  for (;;) {
    destroy_dialog();
    BoundbxrSetCurOrigPos(0, 0);
    o.refer_part = 0;
    if (parts_id) {
      o.refer_part = entity;
      if (entity) {
        o.refer_parts = 1;
        double origin[3];
        if (GetPartOriginXData(entity, origin)) BoundbxrSetCurOrigPos(origin[0], origin[1]);
      }
    }
    BoundKRsetSpecifiedMakerFileName("qv");
    const int chosen = BoundBxrCreateKestrel(PluginHostWindow(), kBrowserAppCode, parts_id);
    if (chosen == kBrowserClosed || chosen != kBrowserPlace) return;
    create_dialog();
    int result = 0;
    while ((result = RunPlacePartsJig(&o)) == 0) {
      PlacePartGeometry(o);
      BoundbxrWriteOnLineDownloadInfo(1);
    }
    if (result != -1) return;
  }
}

void document_event(ZcApDocument* doc, DocumentEvent event) {
  if (g_dialog && g_dialog->document_event) g_dialog->document_event(doc, event);
}

}  // namespace

ZcApDocManagerReactor* NewDocReactor() {
  auto* reactor = new ZcApDocManagerReactor{};
  reactor->documentToBeDeactivated = [](void*, ZcApDocument* doc) {
    document_event(doc, DocumentEvent::kToBeDeactivated);
  };
  reactor->documentToBeActivated = [](void*, ZcApDocument* doc) {
    document_event(doc, DocumentEvent::kToBeActivated);
  };
  reactor->documentActivated = [](void*, ZcApDocument* doc) { document_event(doc, DocumentEvent::kActivated); };
  return reactor;
}

void SetOptionsDialogHooks(const OptionsDialogHooks* hooks) { g_dialog = hooks; }
void* PluginHostWindow() { return zdsw_zcadMainWnd(); }
bool PlacementBusy() { return g_busy != 0; }

void CmdKR2D() { RunPlacePartsCommand(nullptr, 0); }

void CmdKRREFER() {
  try {
    for (;;) {
      ZcEntName name{};
      double pick[3] = {0, 0, 0};
      if (!AskForPlacedEntity(&name, pick)) return;
      char parts_id[kPartsIdSize] = {};
      GetPickedPartsInfoValue(&name, "PARTSID=", parts_id, sizeof parts_id);
      if (!parts_id[0]) continue;
      ZcDbObjectId id = 0;
      if (zcdbGetObjectId(&id, &name) != eOk) continue;
      ZcDbObject* group = FindPartGroup(id, kForRead);
      if (!group) continue;
      const int members = zcdbGroupNumEntities(group);
      zcdbClose(group);
      if (members <= 0) continue;
      RunPlacePartsCommand(parts_id, id);
      return;
    }
  } catch (...) {
  }
}

}  // namespace krzw

void RunPlacePartsCommand(const char* parts_id, ZcDbObjectId entity) {
  if (krzw::g_busy) {
    zcutPrintf(krzw::kAlreadyRunning);
    return;
  }
  krzw::g_busy = 1;
  zcutPrintf(u"\n部品を選択して下さい。\n");
  // The browser takes the parts ID in a buffer of its own.
  char id_buf[krzw::kPartsIdSize] = {};
  if (parts_id) bxr_strncpy(id_buf, parts_id, sizeof id_buf);
  try {
    krzw::place_parts(parts_id ? id_buf : nullptr, entity);
  } catch (...) {
    // An exception ends the command as a normal end does, so that placement
    // is not refused until the plug-in is loaded again.
  }
  BoundBxrExitCmd();
  krzw::destroy_dialog();
  krzw::g_busy = 0;
}
