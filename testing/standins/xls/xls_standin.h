// Identifiers the stand-in spreadsheet and its tests share.
#pragma once

#include <windows.h>

// The stand-in's class, registered for the ProgID "Excel.Application".
// {6B1D4C52-9E0A-4F7B-A3C1-5E2D8F41B7A9}
static const CLSID kXlsStandinClsid = {
    0x6b1d4c52, 0x9e0a, 0x4f7b, {0xa3, 0xc1, 0x5e, 0x2d, 0x8f, 0x41, 0xb7, 0xa9}};

// The spreadsheet's application events interface.
// {00024413-0000-0000-C000-000000000046}
static const IID kAppEventsIid = {
    0x00024413, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Members only tests call, on the application object:
//   StandinFireEvent(id, text): fires application event id to every advised
//     sink. 1558 selects the range `text` on the active sheet and passes the
//     sheet and the range; 1561 passes the active sheet; 1565 adds a workbook
//     named `text` and passes it; 1568 activates the workbook named `text`
//     (when there is one) and passes the active workbook; 1570 passes the
//     active workbook and a Cancel flag. Returns the number of sinks called.
//   StandinSinkCount: the number of advised sinks.
//   StandinProcessId: the stand-in's process id.
//   StandinLiveObjects: the number of its objects other than the application
//     that are alive (references not yet released).
