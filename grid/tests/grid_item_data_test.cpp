/*
 * Tests how a cell's item data owns a caller-supplied block. Set stores a copy of the bytes
 * together with a callback, and the grid calls that callback with GRID_ITEMDATA_COPY when it
 * duplicates a block and GRID_ITEMDATA_RELEASE when it drops one. ItemOwner stands on the other
 * side: Make creates an OwnedItem whose payload it counts as live, and Proc logs each call and
 * copies or frees the payload. The fixture resets that state before each test and requires a live
 * count of zero afterwards. The tests cover copying, overwriting, refused arguments,
 * self-assignment, plain bytes, structural edits, Destroy and a long randomized sequence.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "grid_data.h"
#include "model_test_util.h"

namespace {

class GridItemDataTest : public testing::Test {
 protected:
  void SetUp() override { ItemOwner::Reset(); }
  // Any owned object still live after a test means some block was dropped without a release
  // callback.
  void TearDown() override { EXPECT_EQ(ItemOwner::Live(), 0) << "objects left with the owner"; }

  // Hands a fresh owned object to the cell through its item data.
  static void Give(GridCell* c, int tag, const std::string& text) {
    OwnedItem item = ItemOwner::Make(tag, text);
    // The local item goes out of scope; only the block stored in the cell still refers to the
    // owned payload.
    ASSERT_TRUE(c->item_data.Set(&item, sizeof item, ItemOwner::Proc));
  }
  // The stored bytes are read back as the OwnedItem that was handed in.
  static const OwnedItem* Item(GridCell* c) { return static_cast<const OwnedItem*>(c->item_data.Data()); }
};

TEST_F(GridItemDataTest, CopyCallsTheCallbackOnceAndOverwritingReleasesFirst) {
  auto g = MakeGrid(2, 2, 1, 1);
  ASSERT_TRUE(g);
  Give(g->CellW(1, 1), 5, "five");
  EXPECT_TRUE(ItemOwner::Calls().empty());  // storing copies without the callback

  ASSERT_EQ(g->CopyCell(1, 1, 2, 2), 1);
  ASSERT_EQ(ItemOwner::Calls().size(), 1u);
  const ItemCall& copy = ItemOwner::Calls()[0];
  EXPECT_EQ(copy.code, GRID_ITEMDATA_COPY);
  // The callback receives the target's new block as data and the source block as source, both of
  // the original size, so it can deep-copy in place.
  EXPECT_EQ(copy.data, g->CellW(2, 2)->item_data.Data());
  EXPECT_EQ(copy.source, g->CellW(1, 1)->item_data.Data());
  EXPECT_EQ(copy.size, static_cast<int>(sizeof(OwnedItem)));
  EXPECT_EQ(copy.source_size, copy.size);
  EXPECT_EQ(g->CellW(2, 2)->item_data.Size(), copy.size);
  EXPECT_EQ(g->CellW(2, 2)->item_data.Proc(), &ItemOwner::Proc);
  EXPECT_EQ(*Item(g->CellW(2, 2))->payload, "five");
  // Distinct payload pointers show the callback made its own object instead of sharing the
  // source's; the owner now counts two.
  EXPECT_NE(Item(g->CellW(2, 2))->payload, Item(g->CellW(1, 1))->payload);
  EXPECT_EQ(ItemOwner::Live(), 2);

  // Overwriting the copy with another cell's item data releases the old
  // block first.
  Give(g->CellW(1, 2), 6, "six");
  void* old_block = g->CellW(2, 2)->item_data.Data();
  ItemOwner::Calls().clear();
  ASSERT_EQ(g->CopyCell(1, 2, 2, 2), 1);
  // Exactly two calls, release before copy, so the old payload is freed before the target's bytes
  // are replaced.
  ASSERT_EQ(ItemOwner::Calls().size(), 2u);
  EXPECT_EQ(ItemOwner::Calls()[0].code, GRID_ITEMDATA_RELEASE);
  EXPECT_EQ(ItemOwner::Calls()[0].data, old_block);
  EXPECT_EQ(ItemOwner::Calls()[0].source, nullptr);
  EXPECT_EQ(ItemOwner::Calls()[0].source_size, 0);
  EXPECT_EQ(ItemOwner::Calls()[1].code, GRID_ITEMDATA_COPY);
  EXPECT_EQ(*Item(g->CellW(2, 2))->payload, "six");

  // Copying a cell without item data leaves the target without any.
  ItemOwner::Calls().clear();
  // Cell 0,0 is a corner cell that never got item data, so copying it only releases the target's
  // block.
  ASSERT_EQ(g->CopyCell(0, 0, 2, 2), 1);
  ASSERT_EQ(ItemOwner::Calls().size(), 1u);
  EXPECT_EQ(ItemOwner::Calls()[0].code, GRID_ITEMDATA_RELEASE);
  EXPECT_TRUE(g->CellW(2, 2)->item_data.Empty());
  EXPECT_EQ(g->CellW(2, 2)->item_data.Size(), 0);
  EXPECT_EQ(g->CellW(2, 2)->item_data.Proc(), nullptr);

  // A cell copied onto itself keeps its item data; no callback.
  ItemOwner::Calls().clear();
  // A cell copied onto itself must not run release then copy, which would free the payload being
  // copied.
  ASSERT_EQ(g->CopyCell(1, 1, 1, 1), 1);
  EXPECT_TRUE(ItemOwner::Calls().empty());
  EXPECT_EQ(*Item(g->CellW(1, 1))->payload, "five");
}

TEST_F(GridItemDataTest, SettingTwiceReleasesTheFirstBlockBeforeStoringTheSecond) {
  auto g = MakeGrid(1, 1, 0, 0);
  GridCell* c = g->CellB(0, 0);
  Give(c, 1, "first");
  void* first = c->item_data.Data();
  std::string* first_payload = Item(c)->payload;
  OwnedItem second = ItemOwner::Make(2, "second");
  ASSERT_TRUE(c->item_data.Set(&second, sizeof second, ItemOwner::Proc));
  // The single call is the release of the first block; storing the second block triggers no copy
  // callback.
  ASSERT_EQ(ItemOwner::Calls().size(), 1u);
  EXPECT_EQ(ItemOwner::Calls()[0].code, GRID_ITEMDATA_RELEASE);
  EXPECT_EQ(ItemOwner::Calls()[0].data, first);
  EXPECT_NE(Item(c)->payload, first_payload);
  EXPECT_EQ(Item(c)->tag, 2);
  EXPECT_EQ(*Item(c)->payload, "second");
}

TEST_F(GridItemDataTest, RefusedArgumentsKeepTheOldData) {
  auto g = MakeGrid(1, 1, 0, 0);
  GridCell* c = g->CellB(0, 0);
  Give(c, 1, "kept");
  OwnedItem other{0, nullptr};
  struct Case {
    const void* bytes;
    int size;
  } cases[] = {{nullptr, 16}, {&other, 0}, {&other, -8}};
  for (const auto& k : cases) EXPECT_FALSE(c->item_data.Set(k.bytes, k.size, ItemOwner::Proc));
  EXPECT_TRUE(ItemOwner::Calls().empty());
  EXPECT_EQ(*Item(c)->payload, "kept");
}

TEST_F(GridItemDataTest, HandingBackTheGridsOwnBlockKeepsWhatItRefersTo) {
  auto g = MakeGrid(1, 1, 0, 0);
  GridCell* c = g->CellB(0, 0);
  Give(c, 1, "own");
  // Passing the cell's own block back must not release it first, since that would free the payload
  // the same bytes refer to.
  ASSERT_TRUE(c->item_data.Set(c->item_data.Data(), c->item_data.Size(), ItemOwner::Proc));
  EXPECT_TRUE(ItemOwner::Calls().empty());
  EXPECT_EQ(*Item(c)->payload, "own");
  EXPECT_EQ(ItemOwner::Live(), 1);
}

TEST_F(GridItemDataTest, WithoutACallbackTheBytesAreCopied) {
  auto g = MakeGrid(1, 2, 0, 0);
  const char bytes[] = "plain bytes";
  // Without a callback, the bytes are stored and later duplicated verbatim; no owner is involved,
  // so nothing is counted live.
  ASSERT_TRUE(g->CellB(0, 0)->item_data.Set(bytes, sizeof bytes, nullptr));
  ASSERT_EQ(g->CopyCell(0, 0, 0, 1), 1);
  GridItemData& copy = g->CellB(0, 1)->item_data;
  ASSERT_EQ(copy.Size(), static_cast<int>(sizeof bytes));
  EXPECT_NE(copy.Data(), g->CellB(0, 0)->item_data.Data());
  EXPECT_EQ(std::memcmp(copy.Data(), bytes, sizeof bytes), 0);
  g->CellB(0, 0)->item_data.Release();
  EXPECT_TRUE(g->CellB(0, 0)->item_data.Empty());
  g->CellB(0, 0)->item_data.Release();  // twice is harmless
}

TEST_F(GridItemDataTest, EveryStructuralReleaseCallsTheOwner) {
  auto g = MakeGrid(3, 3, 1, 1);
  ASSERT_TRUE(g);
  int tag = 0;
  for (int col = 0; col < g->ColCount(); ++col)
    for (int row = 0; row < g->RowCount(); ++row) Give(g->CellW(col, row), tag++, "x");
  // 4 x 4 whole-grid cells, one owned object each.
  ASSERT_EQ(ItemOwner::Live(), 16);

  struct Step {
    const char* name;
    int (*run)(GridData&);
    int released;  // code-2 calls of the step
  } steps[] = {
      {"delete body line 1", [](GridData& g) { return g.DeleteLine(1); }, 4},
      {"delete body position 0", [](GridData& g) { return g.DeletePosition(0); }, 3},
      {"insert line", [](GridData& g) { return g.InsertLine(0); }, 0},
      {"insert position", [](GridData& g) { return g.InsertPosition(0, true); }, 0},
      {"cell empty", [](GridData& g) { g.CellW(0, 0)->Empty(); return 1; }, 1},
  };
  for (const auto& s : steps) {
    ItemOwner::Calls().clear();
    EXPECT_EQ(s.run(*g), 1) << s.name;
    int released = 0;
    for (const ItemCall& call : ItemOwner::Calls()) released += call.code == GRID_ITEMDATA_RELEASE;
    EXPECT_EQ(released, s.released) << s.name;
  }
  // 16 - 8 = 8 objects remain, and Destroy below must release each of them once.
  EXPECT_EQ(ItemOwner::Live(), 16 - 4 - 3 - 1);

  // Destroying the model releases the rest, each block once.
  ItemOwner::Calls().clear();
  g->Destroy();
  EXPECT_EQ(ItemOwner::Live(), 0);
  EXPECT_EQ(ItemOwner::Calls().size(), 8u);
  // After Destroy, the grid has no columns and no cells to look up.
  EXPECT_EQ(g->ColCount(), 0);
  EXPECT_EQ(g->CellW(0, 0), nullptr);
  g.reset();  // destroying again calls nobody
  EXPECT_EQ(ItemOwner::Calls().size(), 8u);
}

TEST_F(GridItemDataTest, DestroyClearsListsAndFlags) {
  auto g = MakeGrid(2, 2, 1, 1);
  g->AddColor(1, nullptr, 1);
  g->line_types.Append("1");
  g->commands.Append("1");
  g->options.Append("1");
  g->enter_flags = 3;
  g->copy_mark_line = 1;
  g->header_click = 1;
  g->current_block = GRID_BLOCK_CORNER;
  Give(g->CellB(1, 1), 1, "x");
  // Destroy resets lists, marks, flags and the current block as well as releasing cells.
  g->Destroy();
  EXPECT_TRUE(g->colors.empty());
  EXPECT_EQ(g->line_types.Count() + g->commands.Count() + g->options.Count(), 0);
  EXPECT_EQ(g->enter_flags, 0);
  EXPECT_EQ(g->copy_mark_line, -1);
  EXPECT_EQ(g->header_click, 0);
  EXPECT_EQ(g->CurrentCell(), nullptr);
}

// Random sequences of every operation that touches item data: after each
// step the owner holds exactly one object per block the grid keeps, and
// every block's payload is readable (AddressSanitizer reports any block or
// object used after release or released twice).
TEST_F(GridItemDataTest, RandomOperationsNeverLeakOrReleaseTwice) {
  // A fixed seed makes every failing round and step reproducible.
  std::mt19937 rng(20240611);
  for (int round = 0; round < 40; ++round) {
    auto g = MakeGrid(1 + rng() % 4, 1 + rng() % 4, rng() % 3, rng() % 3, rng() % 2, rng() % 2);
    ASSERT_TRUE(g);
    for (int step = 0; step < 300; ++step) {
      // Index ranges reach one past the end, and in one of eight draws 1 is subtracted, so some
      // lookups fall below 0; operations must survive both.
      int cols = g->ColCount() + 1, rows = g->RowCount() + 1;  // some indexes miss
      int col = static_cast<int>(rng() % cols) - (rng() % 8 == 0);
      int row = static_cast<int>(rng() % rows) - (rng() % 8 == 0);
      GridCell* cell = g->CellW(col, row);
      switch (rng() % 10) {
        case 0:
          if (cell) Give(cell, step, "s" + std::to_string(step));
          break;
        case 1:
          if (cell) cell->item_data.Release();
          break;
        case 2:
          g->CopyCell(col, row, static_cast<int>(rng() % cols), static_cast<int>(rng() % rows));
          break;
        case 3:
          g->InsertLine(static_cast<int>(rng() % (g->BodyCols() + 1)));
          break;
        case 4:
          g->AppendLine();
          break;
        case 5:
          g->DeleteLine(static_cast<int>(rng() % (g->BodyCols() + 1)));
          break;
        case 6:
          g->InsertPosition(static_cast<int>(rng() % (g->BodyRows() + 1)), rng() % 2);
          break;
        case 7:
          g->DeletePosition(static_cast<int>(rng() % (g->BodyRows() + 1)));
          break;
        case 8:
          if (cell) cell->Empty();
          break;
        case 9:
          // Re-setting a cell's own block must keep its payload alive, as in
          // HandingBackTheGridsOwnBlockKeepsWhatItRefersTo.
          if (cell && !cell->item_data.Empty())
            cell->item_data.Set(cell->item_data.Data(), cell->item_data.Size(), ItemOwner::Proc);
          break;
      }
      int held = 0;
      for (int c = 0; c < g->ColCount(); ++c) {
        for (int r = 0; r < g->RowCount(); ++r) {
          GridCell* x = g->CellW(c, r);
          // Every index inside ColCount x RowCount must keep finding a cell after any step.
          ASSERT_NE(x, nullptr) << "whole-grid cell " << c << "," << r << " missing";
          if (x->item_data.Empty()) continue;
          ++held;
          ASSERT_FALSE(Item(x)->payload->empty());
        }
      }
      // The number of non-empty item-data blocks must equal the owner's live objects: a larger
      // count means a leak, a smaller one a block used after release.
      ASSERT_EQ(ItemOwner::Live(), held) << "round " << round << " step " << step;
      // Header blocks must stay in step with the body through every insertion and deletion.
      ASSERT_EQ(g->line_headers.LineCount(), g->body.LineCount());
      ASSERT_EQ(g->top_header.positions, g->body.positions);
    }
  }
}

}  // namespace
