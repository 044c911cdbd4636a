// Cursor lists and counted arrays.
#include <gtest/gtest.h>

#include <string>

#include "bxrlist.h"
#include "bxrstr.h"

namespace bxrlist_test {

namespace {

// Initialises on construction and frees on destruction, so the nodes are released even when an
// assertion ends a test early.
struct List {
  bxrlist l;
  List() { bxrlist_ini(&l); }
  ~List() { bxrlist_free(&l); }
};

// The payloads are the addresses of these ints, so tests compare pointers rather than values.
int a = 1, b = 2, c = 3;

}  // namespace

// Each add appends after the last node and moves the cursor onto it. Indices run from 0 in the
// order added. MoveNext past the end leaves a null cursor, and calling it again keeps it null.
TEST(CursorList, AddingAppendsBehindTheCursor) {
  List list;
  for (int* p : {&a, &b, &c}) bxrlist_add(&list.l, p);
  EXPECT_EQ(bxrlist_getListCount(&list.l), 3);
  EXPECT_EQ(list.l.cursor, list.l.last);
  EXPECT_EQ(bxrlist_getListElement(&list.l), &c);
  int expected_index = 0;
  int* expected_payload[] = {&a, &b, &c};
  bxrlist_MoveFirst(&list.l);
  for (int i = 0; i < bxrlist_getListCount(&list.l); ++i, bxrlist_MoveNext(&list.l)) {
    EXPECT_EQ(list.l.cursor->index, expected_index++);
    EXPECT_EQ(bxrlist_getListElement(&list.l), expected_payload[i]);
  }
  EXPECT_EQ(list.l.cursor, nullptr);  // past the end
  EXPECT_EQ(bxrlist_getListElement(&list.l), nullptr);
  bxrlist_MoveNext(&list.l);  // without a cursor nothing happens
  EXPECT_EQ(list.l.cursor, nullptr);
  bxrlist_MoveLast(&list.l);
  bxrlist_MovePre(&list.l);
  EXPECT_EQ(bxrlist_getListElement(&list.l), &b);
  EXPECT_EQ(list.l.last->prev->prev, list.l.first);
}

TEST(CursorList, DeletingMovesTheCursor) {
  struct Case {
    int del;        // 0-based node to delete out of three
    int* cursor;    // payload under the cursor afterwards
  } cases[] = {{1, &c}, {2, &b}, {0, &b}};
  // Deleting a middle or first node moves the cursor to the next node; deleting the last node
  // moves it to the previous one. Both end links must stay null and the two remaining nodes must
  // stay linked.
  for (const auto& k : cases) {
    List list;
    for (int* p : {&a, &b, &c}) bxrlist_add(&list.l, p);
    bxrlist_MoveFirst(&list.l);
    for (int i = 0; i < k.del; ++i) bxrlist_MoveNext(&list.l);
    bxrlist_delListElement(&list.l);
    EXPECT_EQ(bxrlist_getListCount(&list.l), 2);
    EXPECT_EQ(bxrlist_getListElement(&list.l), k.cursor) << k.del;
    EXPECT_EQ(list.l.first->next, list.l.last);
    EXPECT_EQ(list.l.last->prev, list.l.first);
    EXPECT_EQ(list.l.first->prev, nullptr);
    EXPECT_EQ(list.l.last->next, nullptr);
  }
  List one;
  bxrlist_add(&one.l, &a);
  bxrlist_delListElement(&one.l);
  EXPECT_EQ(one.l.count, 0);
  EXPECT_EQ(one.l.first, nullptr);
  EXPECT_EQ(one.l.last, nullptr);
  EXPECT_EQ(one.l.cursor, nullptr);
  EXPECT_EQ(bxrlist_delListElement(&one.l), &one.l);  // no cursor: nothing happens
  EXPECT_EQ(bxrlist_ini(nullptr), nullptr);
  EXPECT_EQ(bxrlist_add(nullptr, &a), nullptr);
  EXPECT_EQ(bxrlist_getListCount(nullptr), 0);
  EXPECT_EQ(bxrlist_getListElement(nullptr), nullptr);
}

TEST(CountedArrays, SizesAndSlots) {
  // A count of zero or below still yields one zeroed slot.
  for (int count : {0, -5, 1}) {
    bxrarray* d = inidoublearray(nullptr, count);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->count, 1);
    EXPECT_EQ(getdoublearray(d, 0), 0.0);
    freedoublearray(d);
  }
  bxrarray* l = inilongarray(nullptr, 2);
  setlongarray(l, 0, 7);
  setlongarray(l, 1, -8);
  // Growing keeps the existing values and zeroes the new slots. Setting an index past the end
  // returns 0, and reading a negative index returns 0.
  ASSERT_EQ(inilongarrayex(l, 5), l);
  EXPECT_EQ(l->count, 5);
  int expected[] = {7, -8, 0, 0, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(getlongarray(l, i), expected[i]);
  EXPECT_EQ(setlongarray(l, 5, 1), 0);
  EXPECT_EQ(getlongarray(l, -1), 0);
  l = inilongarray(l, 3);  // frees the old record
  EXPECT_EQ(getlongarray(l, 0), 0);
  freelongarray(l);

  bxrarray* d = inidoublearray(nullptr, 2);
  EXPECT_EQ(setdoublearray(d, 1, 2.5), 1);
  EXPECT_EQ(setdoublearray(d, 2, 1.0), 0);
  EXPECT_EQ(getdoublearray(d, -1), 0.0);
  EXPECT_EQ(getdoublearray(nullptr, 0), 0.0);
  // Returns the same record; only the count changes. A null record makes the ex form return null.
  ASSERT_EQ(inidoublearrayex(d, 1), d);  // shrinking keeps the front
  EXPECT_EQ(d->count, 1);
  freedoublearray(d);
  EXPECT_EQ(inidoublearrayex(nullptr, 4), nullptr);
  freedoublearray(nullptr);
}

TEST(CountedArrays, TextsBelongToTheCaller) {
  // Empty, out-of-range and null-array reads all return "" rather than null. A null text is
  // accepted and reads back as "".
  bxrarray* s = inistrarray(nullptr, 2);
  ASSERT_NE(getstrarray(s, 0), nullptr);
  EXPECT_STREQ(getstrarray(s, 0), "");
  EXPECT_STREQ(getstrarray(s, 9), "");
  EXPECT_STREQ(getstrarray(nullptr, 0), "");
  EXPECT_EQ(setstrarray(s, 0, "abc"), 1);
  EXPECT_EQ(setstrarray(s, 1, nullptr), 1);
  EXPECT_EQ(setstrarray(s, 2, "x"), 0);
  ASSERT_EQ(inistrarrayex(s, 3), s);
  EXPECT_STREQ(getstrarray(s, 0), "abc");
  EXPECT_STREQ(getstrarray(s, 1), "");
  EXPECT_STREQ(getstrarray(s, 2), "");
  // The test releases each stored text with bxr_free before calling freestrarray.
  bxr_free(getstrarray(s, 0));
  bxr_free(getstrarray(s, 1));
  freestrarray(s);
}

}  // namespace bxrlist_test
