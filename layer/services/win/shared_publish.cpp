// The registered message of the hand-over and the publish of the current
// part into the shared record and the named shared memory.
#include <windows.h>

#include <cstdio>
#include <new>

#include "shared_parts.h"
#include "shared_rows_internal.h"

namespace krlayer {

// Every process that registers the same string gets the same message id; it is also kept in the
// shared command window record.
unsigned int RegisterKestrelMessage() {
  const UINT id = RegisterWindowMessageA(KESTREL_MESSAGE_TABLE);
  SharedCmdWnd().uKRListMsgID = id;
  return id;
}

}  // namespace krlayer

extern "C" {

KRShareDataMapMem* KR_CommPartsData_Publish(KRShareDataMapMem* previous) {
  krlayer::CurrentPartTexts part;
  const krlayer::CurrentPartSource* source = krlayer::GetCurrentPartSource();
  // A missing source or read step leaves the part default-constructed, and the record is filled
  // from that.
  if (source && source->read) source->read(&part);
  krlayer::FillSharedRecord(part);

  // The line carries the texts as the record holds them.
  static char maker_name[kKRCommTextSize], hinnmei[kKRCommTextSize], parts_name[kKRCommTextSize],
      partsid[kKRCommTextSize], link[kKRCommTextSize], option[kKRCommOptionSize];
  // Each getter is bounded by the size of its own buffer.
  KR_CommPartsData_GetMakerName(maker_name, sizeof maker_name);
  KR_CommPartsData_GetHinnmei(hinnmei, sizeof hinnmei);
  KR_CommPartsData_GetPartsName(parts_name, sizeof parts_name);
  KR_CommPartsData_GetPartsID(partsid, sizeof partsid);
  KR_CommPartsData_GetMakerInfoLink(link, sizeof link);
  KR_CommPartsData_GetPartsOptionData(option, sizeof option);
  char maker_id[16];
  // The maker id is printed in decimal, e.g. 42 becomes "42"; 16 bytes hold any int with its sign.
  std::snprintf(maker_id, sizeof maker_id, "%d", part.maker_id);

  // The previous publisher is destroyed and freed here, so the caller must not use it after this
  // call.
  if (previous) {
    KRShareDataMapMem_Destroy(previous);
    delete previous;
  }
  // Allocation failure gives null instead of throwing; a publisher whose row map cannot be made is
  // dropped, so a non-null return always has one.
  auto* publisher = new (std::nothrow) KRShareDataMapMem{nullptr, nullptr};
  if (publisher) {
    publisher->pRowMap = new (std::nothrow) KRCommPartsRowMap;
    if (!publisher->pRowMap) {
      delete publisher;
      publisher = nullptr;
    }
  }

  // The parts code is written whether or not a publisher was made.
  if (source && source->write_parts_code) source->write_parts_code();

  // A publisher whose mapping could not be created is still returned, with no text published.
  if (publisher && KRShareDataMapMem_Create(publisher, kKRShareDataMapMemSize))
    KRShareDataMapMem_WriteParts(publisher, maker_id, maker_name, parts_name, hinnmei, link,
                                 partsid, option, "1");
  return publisher;
}

}  // extern "C"
