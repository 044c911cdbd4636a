// Cursor lists of untyped payloads and counted arrays of doubles, int32
// values and texts. Neither owns what is stored in it: payloads and texts
// belong to the caller (texts of a string array are released with bxr_free).
#pragma once

#include <cstddef>
#include <cstdint>
#include "bxrbase/lists.h"

extern "C" {
// One node of a bxrlist: allocated and zero-filled by the list.
struct bxrlistnode {
  int32_t index;       // the list's count when the node was added
  void* payload;       // not owned
  bxrlistnode* prev;   // toward first
  bxrlistnode* next;   // toward last
};

// The list header; embedded by value in other records.
struct bxrlist {
  int32_t count;
  bxrlistnode* first;
  bxrlistnode* last;
  bxrlistnode* cursor;  // current node or null
};

#if defined(_WIN64) || !defined(_WIN32)
static_assert(sizeof(bxrlistnode) == 32 && offsetof(bxrlistnode, payload) == 8 &&
              offsetof(bxrlistnode, prev) == 16 && offsetof(bxrlistnode, next) == 24);
static_assert(sizeof(bxrlist) == 32 && offsetof(bxrlist, first) == 8 &&
              offsetof(bxrlist, last) == 16 && offsetof(bxrlist, cursor) == 24);
#else
static_assert(sizeof(bxrlistnode) == 16 && offsetof(bxrlistnode, payload) == 4 &&
              offsetof(bxrlistnode, prev) == 8 && offsetof(bxrlistnode, next) == 12);
static_assert(sizeof(bxrlist) == 16 && offsetof(bxrlist, first) == 4 &&
              offsetof(bxrlist, last) == 8 && offsetof(bxrlist, cursor) == 12);
#endif

// A string slot is 8 bytes wide on every platform (it shares its body with
// the double array); the text pointer sits at its start.
union bxrstrslot {
  char* text;
  double reserved;
};
static_assert(sizeof(bxrstrslot) == 8);

// Array record, one shape for the three kinds: count and slot buffer.
struct bxrarray {
  int32_t count;
  void* items;  // double[count], int32_t[count] or bxrstrslot[count]
};
typedef bxrarray bxrdoublearray;
typedef bxrarray bxrlongarray;
typedef bxrarray bxrstrarray;

#if defined(_WIN64) || !defined(_WIN32)
static_assert(sizeof(bxrarray) == 16 && offsetof(bxrarray, items) == 8);
#else
static_assert(sizeof(bxrarray) == 8 && offsetof(bxrarray, items) == 4);
#endif

}  // extern "C"
