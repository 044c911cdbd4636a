// The edition's rights: the host's application code decides what the core
// refuses for the whole process (editing, DXF output), whether data may be
// output and which catalogs the parts access right shows.
#include "edition_rights.h"

#include "core_api.h"
#include "layer_settings.h"
#include "online_session.h"

namespace krbrowser {

namespace {
constexpr int kNoEditNoDxf = 0x8;  // editing and DXF output off, data output on
constexpr int kDxfOutput = 0x1;
constexpr int kEditing = 0x4;
constexpr int kOutData = 0x10;
constexpr int kOnlineMode = 0x20;
constexpr int kAccessFromIni = 0x1000000;
constexpr int kAccessTwo = 0x2000000;
// The server kind handed to the online client rides in these bits.
constexpr int kServerKindBits = 0x3000;
}  // namespace

EditionRights RightsFromCode(int code, const char* accr) {
  EditionRights r;
  if (code & kNoEditNoDxf) {
    r.edit = 3;
    r.out = 1;
  } else {
    if (!(code & kEditing)) r.edit |= 0x1;
    if (!(code & kDxfOutput)) r.edit |= 0x2;
    r.out = (code & kOutData) ? 1 : 0;
  }
  if (code & kAccessFromIni) {
    const int value = accr ? bxratoi(accr) : 0;
    r.access = value <= 0 ? 1 : value;
  } else if (code & kAccessTwo) {
    r.access = 2;
  }
  return r;
}

}  // namespace krbrowser

extern "C" int bxrSetKestrelRightByProductType(int code) {
  char accr[101] = {};
  const bool has_accr = (code & krbrowser::kAccessFromIni) &&
                        bxrGetPrivateInifileString("SET", "ACCR", accr, sizeof accr) > 0;
  krbrowser::EditionRights r = krbrowser::RightsFromCode(code, has_accr ? accr : nullptr);
  if (code & krbrowser::kOnlineMode)
    bxrOnLineInit(code & krbrowser::kServerKindBits, code);
  else
    bxrSetProductType(code);
  BxrgEditRight(&r.edit);
  BxrgOutDataRight(&r.out);
  BxrgPartsAccessRight(&r.access);
  return 1;
}
