// The 3D solid command list: one flat record per extended command (301
// extrude, 302 revolve, 303 pattern copy, 304 vertex, 305 stored only) of the
// 3D programs of every view, with the operand expressions evaluated. The 3D
// library reads these records by field and keeps its solids in their result
// slots, so this header is the one declaration of the records for both
// modules; the static_asserts at the end pin the layout for x64 and x86.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bxrbase/data_records.h"
#include "bxrbase/solid.h"

extern "C" {
// Kinds of the extended commands.
enum {
  KRSOLID_EXTRUDE = 301,
  KRSOLID_REVOLVE = 302,
  KRSOLID_PATTERN = 303,
  KRSOLID_VERTEX = 304,
  KRSOLID_STORED = 305,
};

// Operations (flags AND 0xF000).
enum {
  KRSOLID_OP_NEW = 0x1000,
  KRSOLID_OP_UNION = 0x2000,
  KRSOLID_OP_DIFFERENCE = 0x3000,
  KRSOLID_OP_INTERSECTION = 0x4000,
};

// One result slot; allocated and zero-filled by the core, written by the 3D
// library.
struct KRSolid_SolidResult {
  void* solid;              // zero-filled block of the size the library asked for
  double originX, originY, originZ;
  double rotateX, rotateY, rotateZ;  // degrees
};

// One extended command. Fields not used by a kind keep their initial value.
struct KRSolid_SolidInfoData {
  int32_t kind;             // 301 .. 305 (the command type)
  int32_t prgRow;           // index of the command in its view's program
  int64_t listKey;          // key given to AddData (the view), sign-extended
  int32_t targetRow;        // 301-303: int value(4) - 1; else -1
  int32_t targetKey;        // 301, 302: flags & 0xF; 303: flags; else -1
  int32_t operation;        // flags & 0xF000
  int32_t firstProfileRow;  // 301, 302: int value(10) - 1; else -1
  int32_t lastProfileRow;   // 301, 302: int value(11) - 1; else -1
  void* attached;           // null when built; released with the entry
  double originX;           // value(7) (303: displacement per copy)
  double originY;           // value(8)
  double originZ;           // value(9)
  int32_t profilePlane;     // 301: flags & 0xF0
  int32_t extrudeDir;       // 301: flags & 0xF00
  double distance;          // 301: value(12)
  int32_t revolvePlane;     // 302: flags & 0xF0
  int32_t axisRow;          // 302: int value(12) - 1; else -1
  double axisLine[4];       // 302: x1, y1, x2, y2, filled by the 3D library
  double angle;             // 302: value(5), degrees
  int32_t copyCount;        // 303: int value(5)
  double rotateStepX;       // 303: value(10), degrees per copy
  double rotateStepY;       // 303: value(11)
  double rotateStepZ;       // 303: value(12)
  double value305B;         // 305: value(11)
  double value305C;         // 305: value(12)
  double value305A;         // 305: value(10)
  int32_t resultCount;      // number of result slots; set by KRSolid_SolidInfoData_init
  KRSolid_SolidResult* results;  // resultCount slots (one zeroed slot when 0)
};

// The list: count entries, each allocated by the core (a null pointer is an
// entry that could not be built).
struct KRSolid_SolidCmdList {
  int32_t count;
  KRSolid_SolidInfoData** entries;
};

}  // extern "C"

// Limits on what the data of a part can ask for: the copy count of a pattern
// and the product of the counts along a chain of patterns are capped here, so
// a count from a data file can neither overflow nor ask for a huge slot array.
constexpr int kKRSolidMaxResults = 65536;
// Entries one list may hold over all views.
constexpr int kKRSolidMaxEntries = 1 << 20;

// ---- Layout ---------------------------------------------------------------------
BXR_ASSERT_SIZE(KRSolid_SolidResult, 56, 56);
BXR_ASSERT_LAYOUT(KRSolid_SolidResult, originX, 8, 8);
BXR_ASSERT_LAYOUT(KRSolid_SolidResult, rotateX, 32, 32);

BXR_ASSERT_SIZE(KRSolid_SolidInfoData, 208, 192);
BXR_ASSERT_LAYOUT(KRSolid_SolidInfoData, prgRow, 4, 4);
BXR_ASSERT_LAYOUT(KRSolid_SolidInfoData, listKey, 8, 8);
BXR_ASSERT_LAYOUT(KRSolid_SolidInfoData, targetRow, 16, 16);
BXR_ASSERT_LAYOUT(KRSolid_SolidInfoData, targetKey, 20, 20);
BXR_ASSERT_LAYOUT(KRSolid_SolidInfoData, operation, 24, 24);
BXR_ASSERT_LAYOUT(KRSolid_SolidInfoData, firstProfileRow, 28, 28);
BXR_ASSERT_LAYOUT(KRSolid_SolidInfoData, lastProfileRow, 32, 32);
BXR_ASSERT_LAYOUT(KRSolid_SolidInfoData, attached, 40, 36);
BXR_ASSERT_LAYOUT(KRSolid_SolidInfoData, originX, 48, 40);
BXR_ASSERT_LAYOUT(KRSolid_SolidInfoData, originZ, 64, 56);
BXR_ASSERT_LAYOUT(KRSolid_SolidInfoData, profilePlane, 72, 64);
BXR_ASSERT_LAYOUT(KRSolid_SolidInfoData, extrudeDir, 76, 68);
BXR_ASSERT_LAYOUT(KRSolid_SolidInfoData, distance, 80, 72);
BXR_ASSERT_LAYOUT(KRSolid_SolidInfoData, revolvePlane, 88, 80);
BXR_ASSERT_LAYOUT(KRSolid_SolidInfoData, axisRow, 92, 84);
BXR_ASSERT_LAYOUT(KRSolid_SolidInfoData, axisLine, 96, 88);
BXR_ASSERT_LAYOUT(KRSolid_SolidInfoData, angle, 128, 120);
BXR_ASSERT_LAYOUT(KRSolid_SolidInfoData, copyCount, 136, 128);
BXR_ASSERT_LAYOUT(KRSolid_SolidInfoData, rotateStepX, 144, 136);
BXR_ASSERT_LAYOUT(KRSolid_SolidInfoData, value305B, 168, 160);
BXR_ASSERT_LAYOUT(KRSolid_SolidInfoData, value305C, 176, 168);
BXR_ASSERT_LAYOUT(KRSolid_SolidInfoData, value305A, 184, 176);
BXR_ASSERT_LAYOUT(KRSolid_SolidInfoData, resultCount, 192, 184);
BXR_ASSERT_LAYOUT(KRSolid_SolidInfoData, results, 200, 188);

BXR_ASSERT_SIZE(KRSolid_SolidCmdList, 16, 8);
BXR_ASSERT_LAYOUT(KRSolid_SolidCmdList, entries, 8, 4);
