// Seeded random sequences of every catalog edit (adds in every mode, moves,
// deletes, repairs, the subtree setters, title and attribute writes, the 3D
// flags and data-file moves that really move files), on a system catalog
// and on a new user catalog, with failures injected at random writes of
// either file (and, on the build machine, file-size limits and read-only
// files). After every step both files are checked by both independent
// checks and against the model; a failed step must have left them byte for
// byte as they were. KR_CATALOG_STEPS sets a longer run by hand.

#include <cstdlib>
#include <random>

#include "catalog_edit_fixture.h"
#include "catalog_edit_ops.h"
#include "catalog_faults.h"

namespace catedit_sequence_test {

using edittest::EditTest;
using edittest::Op;
using edittest::OpKind;

namespace {

int steps_per_seed() {
  const char* env = std::getenv("KR_CATALOG_STEPS");
  int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 200;
}

class EditSequenceTest : public EditTest {
 protected:
  std::mt19937 rng;
  int pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

  Op random_op() {
    static const char* titles[] = {"x", "Bolts", "\x98\x5a\x8a\x70", "\x95\x5c\x8e\xa6 M10",
                                   " padded "};
    static const uint32_t attrs[] = {0x02, 0x03, 0x06, 0x0a, 0x12, 0x42, 0x80, 0x00};
    Op op{static_cast<OpKind>(pick(11))};
    op.mode = 1 + pick(3);
    op.a = pick(model.next_id + 1);  // 0 and unknown CatIDs now and then
    op.b = pick(model.next_id + 1);
    op.title = titles[pick(5)];
    op.bits = attrs[pick(8)];
    switch (op.kind) {
      case OpKind::Add: op.b = pick(3) * 10000 + pick(3); break;
      case OpKind::SubFolder:
      case OpKind::MoveData: op.b = 1 + pick(4) * 10000; break;
      case OpKind::Access:
        op.mode = pick(3) - 1;
        op.bits = 1u << pick(4);
        break;
      case OpKind::Display: op.b = pick(2); break;
      case OpKind::Write: op.bits |= static_cast<uint32_t>(pick(4)) << 2; break;  // 3D bits
      default: break;
    }
    return op;
  }

  // One step: the edit, possibly under a fault, then every check.
  void step(const Op& op, const std::string& where) {
    bool data_move = op.kind == OpKind::MoveData;
    edittest::Model expected = model;
    int want = edittest::expect(expected, op);
    std::vector<int> moved_ids;
    if (data_move && want) {
      moved_ids = model.subtree(op.a);
      for (int id : moved_ids) data_.follow(id);
    }
    auto before = files();
    int fault = pick(10);
    std::string how = "no fault";
    int got = 0;
    bool fired = false;
    if (fault < 3) {
      int mask = fault == 2 ? BXRCAT_FILE_INDEX : BXRCAT_FILE_DB;
      int skip = pick(6);
      int keep = pick(3) == 0 ? pick(248) : 0;
      how = "write " + std::to_string(skip) + " of mask " + std::to_string(mask) +
            " fails, keeping " + std::to_string(keep);
      bxrCatFailWrite(mask, skip, keep);
      got = edittest::run(op);
      fired = bxrCatFailWriteFired();
      bxrCatFailWrite(0, -1, 0);
#ifndef _WIN32
    } else if (fault == 3) {
      int64_t size = static_cast<int64_t>(krtest::read_file(tdm()).size());
      int64_t limit = 1 + pick(static_cast<int>(size) + 16);
      how = "size limit " + std::to_string(limit);
      edittest::FileSizeLimit l(limit);
      got = edittest::run(op);
    } else if (fault == 4 && pick(4) == 0) {
      bool index = pick(2) == 1;
      how = index ? "read-only index" : "read-only catalog";
      edittest::ReadOnlyFile ro(index ? tdi() : tdm());
      got = edittest::run(op);
#endif
    } else {
      got = edittest::run(op);
    }
    std::string what = where + describe(op) + ", " + how;
    if (got == want && !(got == 0 && data_move && fired)) {
      model = expected;
    } else {
      // Only a fault may make an edit fail, and nothing of it may remain.
      ASSERT_EQ(0, got) << what;
      ASSERT_NE("no fault", how) << what << ": wanted " << want;
      ASSERT_EQ(before, files()) << what << ": a failed edit changed the files";
    }
    ASSERT_FALSE(got != 0 && fired) << what << ": reported done although a write failed";
    if (got != 0 && op.kind == OpKind::Add) data_.create(got);
    for (int id : moved_ids) ASSERT_EQ("", data_.misplaced(id)) << what;
    edittest::Shape shape;
    ASSERT_EQ("", violations(&shape)) << what;
    ASSERT_EQ(edittest::show(model.live_shape()), edittest::show(shape)) << what;
    ASSERT_EQ("", edittest::compare_fields(tdm(), model)) << what;
  }

  void run_seed(unsigned seed, bool user) {
    remove_database();
    bxrSetDataBaseStatus(user ? 1 : 0);
    if (user) {
      ASSERT_EQ(1, BxrCreateNewCatInfoFile("user", 932));
      model = edittest::Model();
    } else {
      build_model(edittest::base_tree());
    }
    data_ = edittest::DataFiles();
    edittest::DataFiles::current() = &data_;
    for (int id = 1; id < model.next_id; ++id) data_.create(id);
    rng.seed(seed);
    int steps = steps_per_seed();
    for (int i = 0; i < steps; ++i) {
      // A new user catalog grows from nothing: adds come first.
      Op op = user && model.next_id < 4 && i < 20 ? Op{OpKind::Add, 3, 1} : random_op();
      std::string where = std::string(user ? "user" : "system") + " seed " +
                          std::to_string(seed) + " step " + std::to_string(i) + ": ";
      step(op, where);
      if (HasFatalFailure()) break;
    }
    edittest::DataFiles::current() = nullptr;
  }

  edittest::DataFiles data_;
};

TEST_F(EditSequenceTest, SystemCatalog) {
  for (unsigned seed = 1; seed <= 4 && !HasFatalFailure(); ++seed) run_seed(seed, false);
}

TEST_F(EditSequenceTest, NewUserCatalog) {
  for (unsigned seed = 11; seed <= 14 && !HasFatalFailure(); ++seed) run_seed(seed, true);
}

}  // namespace

}  // namespace catedit_sequence_test
