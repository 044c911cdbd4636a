// The leader command.
#include "leader_command.h"

#include <vector>

#include "drawing_records.h"
#include "kr_wide_text.h"
#include "placement_jig.h"
#include "zrxhost.h"

namespace krzw {

namespace {

// The text, the leader and their group for one annotation.
void annotate(const double anchor[3], const double position[3], const char* model) {
  // Without a working database nothing is made and the picked part stays without a note.
  ZcDbDatabase* db = zcdbWorkingDatabase();
  if (!db) return;
  char16_t text[kModelSize];
  // The model name read from the part's PARTSN3= value becomes wide text, cut to kModelSize
  // characters.
  krplug::MbToWide(model, text, kModelSize);
  const double at[3] = {position[0], position[1], 0};
  ZcDbObject* label = zcdbNewText(at, text, kLeaderTextHeight);
  zcdbEntitySetDatabaseDefaults(label, db);
  zcdbEntitySetColorIndex(label, 7);
  // A label that can't be appended isn't owned by the database, so it is deleted here before
  // giving up on this note.
  const ZcDbObjectId label_id = AppendEntityToModelSpace(label);
  if (!label_id) {
    zcdbDeleteObject(label);
    return;
  }
  zcdbClose(label);

  // The leader uses the dimension style named "Standard"; if the table can't be opened or has no
  // such entry, style stays 0.
  ZcDbObjectId style = 0;
  ZcDbObject* styles = nullptr;
  if (zcdbOpenObject(&styles, zcdbDimStyleTableId(db), kForRead, 0) == eOk) {
    zcdbSymbolTableGetAt(styles, u"Standard", &style);
    zcdbClose(styles);
  }
  ZcDbObject* leader = zcdbNewLeader(style);
  zcdbEntitySetDatabaseDefaults(leader, db);
  zcdbLeaderAppendVertex(leader, anchor);
  zcdbLeaderAppendVertex(leader, at);
  const ZcDbObjectId leader_id = AppendEntityToModelSpace(leader);
  if (!leader_id) {
    zcdbDeleteObject(leader);
    return;
  }
  // The leader is closed after appending and opened again for write, so the annotation is attached
  // to a leader and a label that both have ids in the database.
  zcdbClose(leader);
  ZcDbObject* open = nullptr;
  if (zcdbOpenObject(&open, leader_id, kForWrite, 0) == eOk) {
    zcdbLeaderAttachAnnotation(open, label_id);
    zcdbLeaderEvaluate(open);
    zcdbClose(open);
  }
  // Grouping the label and the leader keeps them together when the part is selected later.
  CreatePartGroup({label_id, leader_id}, kLeaderGroupStem, "");
}

}  // namespace

void CmdKRLEADER() {
  for (;;) {
    ZcEntName name{};
    double pick[3] = {0, 0, 0};
    if (!AskForPlacedEntity(&name, pick)) return;
    char model[kModelSize] = {};
    // A picked entity with no PARTSN3= value, or an empty one, is skipped and the user is asked
    // again.
    if (!GetPickedPartsInfoValue(&name, "PARTSN3=", model, sizeof model) || !model[0]) continue;
    double anchor[3] = {pick[0], pick[1], 0};
    double snapped[3];
    // The anchor snaps to an end, center or nearest point; without a snap it is the pick,
    // flattened to z = 0.
    if (zcedOsnap(pick, u"end,center,nea", snapped) == kRtNorm) {
      anchor[0] = snapped[0];
      anchor[1] = snapped[1];
    }
    double position[3] = {0, 0, 0};
    int asked = 0;
    // Other results ask again. Cancel ends the command, and Enter leaves the loop so the check
    // below goes on to the next part.
    while ((asked = zcedGetPoint(anchor, kLeaderPositionPrompt, position)) != kRtNorm) {
      if (asked == kRtCancel) return;
      if (asked == kRtNone) break;
    }
    if (asked != kRtNorm) continue;
    try {
      annotate(anchor, position, model);
    } catch (...) {
      // The annotation is lost; the command goes on with the next part.
    }
  }
}

}  // namespace krzw
