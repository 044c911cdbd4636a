// Cursor lists of untyped payloads and counted arrays of doubles, int32
// values and texts. Neither owns what is stored in it: payloads and texts
// belong to the caller (texts of a string array are released with bxr_free).
#pragma once

#include <cstddef>
#include <cstdint>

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

bxrlist* bxrlist_ini(bxrlist* list);
void bxrlist_free(bxrlist* list);
// Links a new node after the cursor (first node without a cursor); the new
// node becomes the cursor and the last node.
bxrlist* bxrlist_add(bxrlist* list, void* payload);
bxrlist* bxrlist_delListElement(bxrlist* list);
void* bxrlist_getListElement(bxrlist* list);
int bxrlist_getListCount(bxrlist* list);
bxrlist* bxrlist_MoveFirst(bxrlist* list);
bxrlist* bxrlist_MoveLast(bxrlist* list);
bxrlist* bxrlist_MoveNext(bxrlist* list);
bxrlist* bxrlist_MovePre(bxrlist* list);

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

bxrarray* inidoublearray(bxrarray* old, int count);
bxrarray* inistrarray(bxrarray* old, int count);
bxrarray* inilongarray(bxrarray* old, int count);
bxrarray* inidoublearrayex(bxrarray* array, int count);
bxrarray* inistrarrayex(bxrarray* array, int count);
bxrarray* inilongarrayex(bxrarray* array, int count);
double getdoublearray(bxrarray* array, int index);
int setdoublearray(bxrarray* array, int index, double value);
int getlongarray(bxrarray* array, int index);
int setlongarray(bxrarray* array, int index, int value);
// Never null: "" for an empty slot, a null record or a bad index.
char* getstrarray(bxrarray* array, int index);
// Stores a new copy of the text; the slot's previous text is not released.
int setstrarray(bxrarray* array, int index, const char* text);
void freedoublearray(bxrarray* array);
void freelongarray(bxrarray* array);
void freestrarray(bxrarray* array);

}  // extern "C"
