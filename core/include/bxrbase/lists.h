// Cursor lists and counted arrays.
#pragma once

struct bxrarray;
struct bxrlist;

extern "C" {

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
