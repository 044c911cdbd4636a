// The host interface: both paths reach the same operations, records cross
// with their own sizes, the host memory table gives every block back.
#include <cstring>

#include "element_props.h"
#include "hv_fixture.h"
#include "hvhost_ops.h"

namespace {

using hvtest::HvTest;

// Runs each test under both call modes, 1 and 0, which are given to Start. It checks that the host
// operations answer alike on both paths, that the memory table hands every block back, that a
// refused entry check runs no body, and that event fields land where the readers expect them.
class HostInterfaceTest : public HvTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override { Start(GetParam()); }
};

TEST_P(HostInterfaceTest, OperationsAnswerAlikeOnBothPaths) {
  EXPECT_EQ(GetParam(), hvhost::CallMode());
  hvhost::HostElementRecord rec = hvsim::LineRecord(1.5, 2.5, 3.5, 4.5);
  rec.layer = 1030;
  rec.color = 9;
  const hvhost::Element e = hvhost::AppendElement(hvhost::CurrentDatabase(), &rec);
  ASSERT_NE(0, e);
  hvhost::HostElementRecord back{};
  ASSERT_EQ(1, hvhost::GetElement(e, &back));
  EXPECT_EQ(1030, back.layer);
  EXPECT_EQ(4.5, hvhost::GetDouble(back, hvhost::kLineEndY));
  // Drawing handle 0 adds nothing and returns 0.
  EXPECT_EQ(0, hvhost::AppendElement(0, &rec));  // no drawing: nothing

  const int list = hvhost::MarkAssign();
  hvhost::MarkOne(list, e);
  EXPECT_EQ(1, hvhost::MarkCount(list));
  const hvhost::Element g = hvhost::CreateGroup(list);
  EXPECT_EQ(g, hvhost::GroupOf(e));
  EXPECT_EQ(e, hvhost::GroupFirstMember(g));
  // In a one-member group, the member after e is 0.
  EXPECT_EQ(0, hvhost::GroupNextMember(g, e));
  EXPECT_EQ(1, hvhost::GroupMemberCount(g));
  hvhost::MarkFree(list);

  EXPECT_EQ(1, hvprop::WriteTextProperty(e, 10070, "P", "v"));
  char buf[4];
  EXPECT_EQ(1, hvprop::ReadProperty(e, 10070, "P", buf, sizeof buf));
  EXPECT_EQ(1, hvhost::DeleteElement(hvhost::CurrentDatabase(), e));
  EXPECT_EQ(0, hvhost::GetElement(e, &back));

  // In call mode 1 no operation that has an export went as a message.
  for (const std::string& line : hvsim::Host().log) EXPECT_EQ(std::string::npos, line.find("call mode")) << line;
}

TEST_P(HostInterfaceTest, MemoryTableGivesEveryBlockBack) {
  // Allocating 300 blocks, plus one that is allocated and freed, leaves 300 in both the table and
  // the host's map. After MemReleaseAll, both are empty.
  for (int i = 0; i < 300; ++i) ASSERT_NE(nullptr, hvhost::MemAlloc(16));
  void* one = hvhost::MemAlloc(8);
  hvhost::MemFree(one);
  EXPECT_EQ(300, hvhost::MemBlockCount());
  EXPECT_EQ(300u, hvsim::Host().memory.size());
  hvhost::MemReleaseAll();
  EXPECT_EQ(0, hvhost::MemBlockCount());
  EXPECT_TRUE(hvsim::Host().memory.empty());
  EXPECT_EQ(nullptr, hvhost::MemAlloc(0));
}

TEST_P(HostInterfaceTest, EntryRefusedByTheHostCheckRunsNothing) {
  hvsim::Host().check_answer = 0;
  // The body must be a captureless lambda to pass as a plain function, so the counter is a static
  // that is reset here.
  static int runs;
  runs = 0;
  EXPECT_EQ(0, hvhost::RunEntry(reinterpret_cast<void*>(0x100), [] { return ++runs; }));
  EXPECT_EQ(0, runs);
  hvsim::Host().check_answer = 1;
  hvsim::Host().start_element = 42;
  hvsim::Host().tolerance = {0.5, 0.25};
  // Once the check answers 1, the body runs and its 1 comes back, and the host's start element and
  // tolerance can then be read.
  EXPECT_EQ(1, hvhost::RunEntry(reinterpret_cast<void*>(0x100), [] { return ++runs; }));
  EXPECT_EQ(42, hvhost::EntryStartElement());
  EXPECT_EQ(0.5, hvhost::EntryTolerance().distance);
}

INSTANTIATE_TEST_SUITE_P(CallModes, HostInterfaceTest, ::testing::Values(1, 0));

// Each dispatch takes the next queued event. A point gives kind 1 with its x and y, a control
// gives kind 6 with id 8 and flag 1, and an empty queue returns 0.
TEST(HostRecords, EventFieldsAtTheirBytes) {
  hvsim::ResetHost();
  hvsim::QueuePoint(12.5, -3.25);
  hvsim::QueueControl(8, 1);
  hvhost::HostEventRecord ev{};
  hvsim::Dispatch(hvhost::kMsgInputEvent, 0, reinterpret_cast<intptr_t>(&ev));
  EXPECT_EQ(1, hvhost::EventKindOf(ev));
  EXPECT_EQ(12.5, hvhost::EventX(ev));
  EXPECT_EQ(-3.25, hvhost::EventY(ev));
  hvsim::Dispatch(hvhost::kMsgInputEvent, 0, reinterpret_cast<intptr_t>(&ev));
  EXPECT_EQ(6, hvhost::EventKindOf(ev));
  EXPECT_EQ(8, hvhost::EventControl(ev));
  EXPECT_EQ(1, hvhost::EventControlFlag(ev));
  EXPECT_EQ(0, hvsim::Dispatch(hvhost::kMsgInputEvent, 0, reinterpret_cast<intptr_t>(&ev)));
}

}  // namespace
