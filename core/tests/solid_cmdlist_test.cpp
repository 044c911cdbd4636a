// The 3D solid command list: entries built from the extended commands of the
// current draw data, the parts-first order, result slots, lookups by key and
// row, pattern chains (also looping ones), and the pinned no-reset status.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>

#include "bxrcontext.h"
#include "bxrfacade.h"
#include "geometry/krsolid.h"
#include "programs/bxrprg.h"
#include "values_test_util.h"

namespace solid_cmdlist_test {

namespace {

using valtest::Family;
using valtest::family;

// A loaded family made current; its draw data's program gets extended
// command lines and the interpreter's list of their indexes.
struct SolidFixture {
  Family f{family({"1=L,0,1,0,,,0,,,,0,0,-1,0,'L'", "2=N,0,1,0,,,0,,,,0,0,-1,0,'N'"}, {},
                  {"r\t40\t3"})};
  SolidFixture() {
    f.fill(0);
    bxr::set_current_db(&f.db);
  }
  ~SolidFixture() { bxr::set_current_db(nullptr); }

  void add(const char* line) {
    bxrprg* prg = f.db.currentDraw->program;
    prg->loaded = 1;
    ASSERT_EQ(bxrPrg_ExCmdSet(prg, line), 1) << line;
    auto* index = static_cast<int32_t*>(std::malloc(sizeof(int32_t)));
    *index = prg->count - 1;
    bxrlist_MoveLast(&prg->exCmdList);
    bxrlist_add(&prg->exCmdList, index);
  }
};

// Entries made by hand for the order and chain tests.
struct List {
  KRSolid_SolidCmdList l{};
  explicit List(std::initializer_list<KRSolid_SolidInfoData> entries) {
    KRSolid_SolidCmdList_Init(&l);
    l.count = static_cast<int>(entries.size());
    l.entries = static_cast<KRSolid_SolidInfoData**>(std::calloc(entries.size(), sizeof(void*)));
    int i = 0;
    for (const auto& e : entries) {
      l.entries[i] = static_cast<KRSolid_SolidInfoData*>(std::calloc(1, sizeof(KRSolid_SolidInfoData)));
      *l.entries[i++] = e;
    }
  }
  ~List() { KRSolid_SolidCmdList_Free(&l); }
  int row(int i) const { return l.entries[i]->prgRow; }
};

KRSolid_SolidInfoData entry(int kind, int row, int op, int targetKey = -1, int targetRow = -1,
                            int copies = 0) {
  KRSolid_SolidInfoData e{};
  e.kind = kind;
  e.prgRow = row;
  e.listKey = 0;
  e.operation = op;
  e.targetKey = targetKey;
  e.targetRow = targetRow;
  e.copyCount = copies;
  return e;
}

TEST(SolidCmdList, EntriesCarryTheEvaluatedOperandsOfEachKind) {
  SolidFixture fx;
  ASSERT_TRUE(fx.f.loaded);
  //          1  2   f3   f4 f5  f6 f7 f8 f9  f10 f11 f12
  fx.add("1,301,4386,2,,,1,2,3,4,5,W1");                      // extrude: 0x1000|0x100|0x20|2
  fx.add("2,302,8209,1,90,,0,0,0,1,2,3");                     // revolve: 0x2000|0x10|1
  fx.add("3,303,4096,1,W2,,10,0,0,0,0,45");                   // pattern: flags unmasked
  fx.add("4,305,0,,,,0,0,0,7,8,9");
  KRSolid_SolidCmdList list;
  KRSolid_SolidCmdList_Init(&list);
  EXPECT_EQ(KRSolid_SolidCmdList_AddData(-2, &list), 4);
  ASSERT_EQ(list.count, 4);
  const KRSolid_SolidInfoData& ex = *list.entries[0];
  EXPECT_EQ(ex.kind, 301);
  EXPECT_EQ(ex.prgRow, 0);
  EXPECT_EQ(ex.listKey, -2);  // sign-extended to 64 bits
  EXPECT_EQ(ex.operation, 0x1000);
  EXPECT_EQ(ex.profilePlane, 0x20);
  EXPECT_EQ(ex.extrudeDir, 0x100);
  EXPECT_EQ(ex.targetKey, 2);
  EXPECT_EQ(ex.targetRow, 1);
  EXPECT_EQ(ex.firstProfileRow, 3);
  EXPECT_EQ(ex.lastProfileRow, 4);
  EXPECT_DOUBLE_EQ(ex.distance, 40.0);
  EXPECT_DOUBLE_EQ(ex.originX, 1.0);
  EXPECT_DOUBLE_EQ(ex.originZ, 3.0);
  EXPECT_EQ(ex.axisRow, -1);
  EXPECT_EQ(ex.results, nullptr);

  const KRSolid_SolidInfoData& rv = *list.entries[1];
  EXPECT_EQ(rv.operation, 0x2000);
  EXPECT_EQ(rv.revolvePlane, 0x10);
  EXPECT_EQ(rv.targetKey, 1);
  EXPECT_EQ(rv.targetRow, 0);
  EXPECT_EQ(rv.axisRow, 2);
  EXPECT_DOUBLE_EQ(rv.angle, 90.0);

  const KRSolid_SolidInfoData& pt = *list.entries[2];
  EXPECT_EQ(pt.targetKey, 4096);
  EXPECT_EQ(pt.copyCount, 3);
  EXPECT_DOUBLE_EQ(pt.originX, 10.0);
  EXPECT_DOUBLE_EQ(pt.rotateStepZ, 45.0);
  EXPECT_EQ(pt.firstProfileRow, -1);

  const KRSolid_SolidInfoData& st = *list.entries[3];
  EXPECT_DOUBLE_EQ(st.value305A, 7.0);
  EXPECT_DOUBLE_EQ(st.value305B, 8.0);
  EXPECT_DOUBLE_EQ(st.value305C, 9.0);

  // A second view appends behind the first.
  EXPECT_EQ(KRSolid_SolidCmdList_AddData(3, &list), 8);
  EXPECT_EQ(list.entries[4]->listKey, 3);
  KRSolid_SolidCmdList_Free(&list);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.entries, nullptr);
}

TEST(SolidCmdList, NothingToAddLeavesTheCount) {
  SolidFixture fx;
  KRSolid_SolidCmdList list;
  KRSolid_SolidCmdList_Init(&list);
  EXPECT_EQ(KRSolid_SolidCmdList_AddData(0, &list), 0);  // no extended commands
  // A list entry naming a command that does not exist leaves an empty slot.
  bxrprg* prg = fx.f.db.currentDraw->program;
  auto* bad = static_cast<int32_t*>(std::malloc(sizeof(int32_t)));
  *bad = 99;
  bxrlist_add(&prg->exCmdList, bad);
  EXPECT_EQ(KRSolid_SolidCmdList_AddData(0, &list), 1);
  EXPECT_EQ(list.entries[0], nullptr);
  EXPECT_EQ(KRSolid_GetCmdSoildNumber(0, 99, &list, nullptr), 0);
  KRSolid_SolidCmdList_Sort(&list);
  EXPECT_EQ(KRSolid_SolidCmdList_IsAsmParts(&list, nullptr), 0);
  KRSolid_SolidCmdList_Free(&list);
  // Without a current draw data nothing is added.
  DrawData* dd = fx.f.db.currentDraw;
  fx.f.db.currentDraw = nullptr;
  EXPECT_EQ(KRSolid_SolidCmdList_AddData(0, &list), 0);
  fx.f.db.currentDraw = dd;
  EXPECT_EQ(KRSolid_SolidCmdList_Init(nullptr), nullptr);
  EXPECT_EQ(KRSolid_SolidCmdList_AddData(0, nullptr), 0);
}

TEST(SolidCmdList, SortMovesPartsToTheFrontKeepingOrder) {
  struct Case {
    const char* name;
    std::initializer_list<KRSolid_SolidInfoData> entries;
    std::vector<int> rows;  // program rows after sorting
  };
  const Case cases[] = {
      {"parts overtake others",
       {entry(303, 0, 0), entry(301, 1, 0x2000), entry(301, 2, 0x1000), entry(302, 3, 0x1000)},
       {2, 3, 0, 1}},
      {"a pattern flagged as new is not overtaken",
       {entry(303, 0, 0x1000), entry(301, 1, 0x1000)},
       {0, 1}},
      {"already in order", {entry(301, 0, 0x1000), entry(303, 1, 0)}, {0, 1}},
  };
  for (const Case& c : cases) {
    List l(c.entries);
    KRSolid_SolidCmdList_Sort(&l.l);
    for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(l.row(static_cast<int>(i)), c.rows[i]) << c.name;
  }
  // An empty slot in front of a part is passed over, never read through.
  List l({entry(301, 0, 0x2000), entry(301, 1, 0x1000)});
  KRSolid_SolidInfoData* first = l.l.entries[0];
  l.l.entries[0] = nullptr;
  KRSolid_SolidCmdList_Sort(&l.l);
  EXPECT_EQ(l.row(0), 1);
  EXPECT_EQ(l.l.entries[1], nullptr);
  std::free(first);
  KRSolid_SolidCmdList_Sort(nullptr);
}

TEST(SolidCmdList, ResultSlotsByKind) {
  // 0: part; 1: pattern x4 of it; 2: difference; 3: pattern of a missing
  // target; 4: vertex; 5: stored only.
  List l({entry(301, 0, 0x1000), entry(303, 1, 0, 0, 0, 4), entry(301, 2, 0x3000),
          entry(303, 3, 0, 5, 9, 4), entry(304, 4, 0), entry(305, 5, 0)});
  struct Case {
    int index;
    int count;
  };
  const Case cases[] = {{0, 1}, {1, 4}, {2, 0}, {3, 0}, {4, 1}, {5, 0}};
  for (const Case& c : cases) {
    KRSolid_SolidInfoData* e = l.l.entries[c.index];
    EXPECT_EQ(KRSolid_SolidInfoData_init(e, &l.l, 24), c.count) << c.index;
    ASSERT_NE(e->results, nullptr) << c.index;  // one zeroed slot even for 0
    if (c.count == 0) {
      EXPECT_EQ(e->results[0].solid, nullptr) << c.index;
    }
    for (int s = 0; s < c.count; ++s) EXPECT_NE(e->results[s].solid, nullptr) << c.index;
  }
  EXPECT_EQ(KRSolid_GetPSOILDID(0, 2, &l.l, 0), nullptr);  // difference: no solid
  EXPECT_NE(KRSolid_GetPSOILDID(0, 1, &l.l, 3), nullptr);
  EXPECT_EQ(KRSolid_GetPSOILDID(0, 1, &l.l, 4), nullptr);
  EXPECT_EQ(KRSolid_GetPSOILDID(0, 1, &l.l, -1), nullptr);
  int index = -7;
  EXPECT_EQ(KRSolid_GetCmdSoildNumber(0, 1, &l.l, &index), 4);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(KRSolid_GetCmdSoildNumber(1, 1, &l.l, &index), 0);  // other key
  // Re-initialising releases the old slots (checked by the sanitizer).
  EXPECT_EQ(KRSolid_SolidInfoData_init(l.l.entries[1], &l.l, 8), 4);
  EXPECT_EQ(KRSolid_SolidInfoData_init(nullptr, &l.l, 8), 0);
  EXPECT_EQ(KRSolid_SolidInfoData_init(l.l.entries[0], &l.l, 0), 0);
}

TEST(SolidCmdList, CopyCountsFromDataAreCapped) {
  // Counts that would overflow an int32 product (or ask for billions of
  // slots) stay within the documented cap.
  List l({entry(303, 0, 0, 0, 1, 2147483647), entry(303, 1, 0, 0, 2, 100000),
          entry(301, 2, 0x1000), entry(303, 3, 0, 0, 2, -5)});
  KRSolid_SolidInfoData_init(l.l.entries[2], &l.l, 1);
  EXPECT_EQ(KRSolid_SolidInfoData_init(l.l.entries[1], &l.l, 1), kKRSolidMaxResults);
  EXPECT_EQ(KRSolid_SolidInfoData_init(l.l.entries[0], &l.l, 1), kKRSolidMaxResults);
  EXPECT_EQ(KRSolid_SolidInfoData_init(l.l.entries[3], &l.l, 1), 0);
}

TEST(SolidCmdList, OriginAndRotationOfASlot) {
  List l({entry(301, 7, 0x1000)});
  KRSolid_SolidInfoData_init(l.l.entries[0], &l.l, 8);
  KRSolid_SolidResult& s = l.l.entries[0]->results[0];
  s.originX = 1;
  s.originY = 2;
  s.originZ = 3;
  s.rotateX = 10;
  s.rotateY = 20;
  s.rotateZ = 30;
  double out[3] = {9, 9, 9};
  EXPECT_EQ(KRSolid_GetOrig(0, 7, &l.l, out, 0), 0);
  EXPECT_EQ(out[2], 3.0);
  EXPECT_EQ(KRSolid_GetRotateAngle(0, 7, &l.l, out, 0), 0);
  EXPECT_EQ(out[1], 20.0);
  const int badSlots[] = {-1, 1};
  for (int slot : badSlots) {
    double o[3] = {9, 9, 9};
    EXPECT_EQ(KRSolid_GetOrig(0, 7, &l.l, o, slot), -1) << slot;
    EXPECT_EQ(o[0], 0.0);
    EXPECT_EQ(o[1], 0.0);
    EXPECT_EQ(o[2], 0.0);
  }
  EXPECT_EQ(KRSolid_GetOrig(0, 8, &l.l, out, 0), -1);
}

TEST(SolidCmdList, PatternChainsAndPartCount) {
  struct Case {
    const char* name;
    std::initializer_list<KRSolid_SolidInfoData> entries;
    int start;
    int kind;       // KRSolid_GetReferRootCmdID
    int end;        // index it leaves
    int asmParts;   // KRSolid_SolidCmdList_IsAsmParts
  };
  const Case cases[] = {
      {"two parts", {entry(301, 0, 0x1000), entry(302, 1, 0x1000)}, 0, 0, 0, 1},
      {"part and a pattern copying it",
       {entry(301, 0, 0x1000), entry(303, 1, 0, 0, 0, 2)}, 1, 301, 0, 1},
      {"part and a pattern of a vertex",
       {entry(301, 0, 0x1000), entry(304, 1, 0), entry(303, 2, 0, 0, 1, 2)}, 2, 304, 1, 0},
      {"pattern naming itself", {entry(303, 0, 0, 0, 0, 2)}, 0, 303, 0, 0},
      {"chain of patterns to a part",
       {entry(301, 0, 0x1000), entry(303, 1, 0, 0, 0, 2), entry(303, 2, 0, 0, 1, 2)}, 2, 301, 0, 1},
      {"pattern of nothing",
       {entry(301, 0, 0x1000), entry(303, 1, 0, 4, 4, 2)}, 1, 0, 1, 1},
      // A loop that does not pass the start again: A -> B -> C -> B.
      {"loop past the start",
       {entry(303, 0, 0, 0, 1, 2), entry(303, 1, 0, 0, 2, 2), entry(303, 2, 0, 0, 1, 2)}, 0, 303,
       -1, 1},
  };
  for (const Case& c : cases) {
    List l(c.entries);
    int index = c.start;
    EXPECT_EQ(KRSolid_GetReferRootCmdID(&l.l, &index), c.kind) << c.name;
    if (c.end >= 0) {
      EXPECT_EQ(index, c.end) << c.name;
    } else {
      EXPECT_TRUE(index >= 0 && index < l.l.count) << c.name;
    }
    int counter = 10;
    EXPECT_EQ(KRSolid_SolidCmdList_IsAsmParts(&l.l, &counter), c.asmParts) << c.name;
  }
  int index = 0;
  EXPECT_EQ(KRSolid_GetReferRootCmdID(nullptr, &index), 0);
  List two({entry(301, 0, 0x1000), entry(302, 1, 0x1000), entry(301, 2, 0x2000)});
  int counter = 5;
  KRSolid_SolidCmdList_IsAsmParts(&two.l, &counter);
  EXPECT_EQ(counter, 7);  // parts added, the counter not reset
}

TEST(SolidCmdList, NoResetStatusIsPinnedAndRestored) {
  SolidFixture fx;
  bxrSetCurrentQData_NoResetStatus(1, 1);
  int* saved = KRSolid_SetDataNoResetStatus(nullptr, 1);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(bxrGetCurrentQData_NoResetStatus(0), 1);
  EXPECT_EQ(bxrGetCurrentQData_NoResetStatus(1), 1);
  KRSolid_ReSetDataNoResetStatus(saved);
  EXPECT_EQ(bxrGetCurrentQData_NoResetStatus(0), 0);
  EXPECT_EQ(bxrGetCurrentQData_NoResetStatus(1), 1);
  KRSolid_ReSetDataNoResetStatus(nullptr);
  bxr::set_current_db(nullptr);
  EXPECT_EQ(KRSolid_SetDataNoResetStatus(nullptr, 1), nullptr);  // default context: no variables
}

}  // namespace

}  // namespace solid_cmdlist_test
