// The cursor list.
#include "bxrlist.h"

#include <cstdlib>

extern "C" {

bxrlist* bxrlist_ini(bxrlist* list) {
  if (!list) return nullptr;
  list->count = 0;
  list->first = list->last = list->cursor = nullptr;
  return list;
}

void bxrlist_free(bxrlist* list) {
  if (!list) return;
  for (bxrlistnode* n = list->first; n;) {
    bxrlistnode* next = n->next;
    std::free(n);
    n = next;
  }
}

bxrlist* bxrlist_add(bxrlist* list, void* payload) {
  if (!list) return nullptr;
  auto* node = static_cast<bxrlistnode*>(std::calloc(1, sizeof(bxrlistnode)));
  if (!node) return nullptr;
  node->index = list->count;
  node->payload = payload;
  bxrlistnode* at = list->cursor;
  if (!at) {
    // Without a cursor the node goes in front of every node.
    node->next = list->first;
    if (list->first) list->first->prev = node;
    list->first = node;
    if (!list->last) list->last = node;
  } else {
    node->prev = at;
    node->next = at->next;
    if (at->next) at->next->prev = node;
    at->next = node;
    if (list->last == at) list->last = node;
  }
  // Callers add at the end; the node becomes the cursor (and, when it was
  // linked at the end, the last node).
  list->cursor = node;
  ++list->count;
  return list;
}

bxrlist* bxrlist_delListElement(bxrlist* list) {
  if (!list) return nullptr;
  bxrlistnode* n = list->cursor;
  if (!n) return list;
  if (n->prev) n->prev->next = n->next;
  else list->first = n->next;
  if (n->next) n->next->prev = n->prev;
  else list->last = n->prev;
  list->cursor = n->next ? n->next : n->prev;
  std::free(n);
  --list->count;
  return list;
}

void* bxrlist_getListElement(bxrlist* list) {
  return (list && list->cursor) ? list->cursor->payload : nullptr;
}

int bxrlist_getListCount(bxrlist* list) { return list ? list->count : 0; }

bxrlist* bxrlist_MoveFirst(bxrlist* list) {
  if (!list) return nullptr;
  list->cursor = list->first;
  return list;
}

bxrlist* bxrlist_MoveLast(bxrlist* list) {
  if (!list) return nullptr;
  list->cursor = list->last;
  return list;
}

bxrlist* bxrlist_MoveNext(bxrlist* list) {
  if (!list) return nullptr;
  if (list->cursor) list->cursor = list->cursor->next;
  return list;
}

bxrlist* bxrlist_MovePre(bxrlist* list) {
  if (!list) return nullptr;
  if (list->cursor) list->cursor = list->cursor->prev;
  return list;
}

}  // extern "C"
