// Counted arrays of doubles, int32 values and texts.
#include <cstdlib>
#include <cstring>

#include "bxrlist.h"
#include "bxrstr.h"

namespace {

// Sizes no caller of the system comes near; larger counts are refused so
// that a slot count never overflows the byte size.
constexpr int kMaxSlots = 64 * 1024 * 1024;

bxrarray* new_array(bxrarray* old, int count, size_t slot) {
  if (old) {
    std::free(old->items);
    std::free(old);
  }
  if (count < 1) count = 1;
  if (count > kMaxSlots) return nullptr;
  auto* a = static_cast<bxrarray*>(std::calloc(1, sizeof(bxrarray)));
  if (!a) return nullptr;
  a->items = std::calloc(static_cast<size_t>(count), slot);
  if (!a->items) {
    std::free(a);
    return nullptr;
  }
  a->count = count;
  return a;
}

bxrarray* resize_array(bxrarray* a, int count, size_t slot) {
  if (!a) return nullptr;
  if (count < 1) count = 1;
  if (count > kMaxSlots) return nullptr;
  void* items = std::realloc(a->items, static_cast<size_t>(count) * slot);
  if (!items) return nullptr;
  if (count > a->count)
    std::memset(static_cast<char*>(items) + static_cast<size_t>(a->count) * slot, 0,
                static_cast<size_t>(count - a->count) * slot);
  a->items = items;
  a->count = count;
  return a;
}

bool valid(const bxrarray* a, int index) {
  return a && a->items && index >= 0 && index < a->count;
}

void free_array(bxrarray* a) {
  if (!a) return;
  std::free(a->items);
  std::free(a);
}

char g_empty[1] = {0};

}  // namespace

extern "C" {

bxrarray* inidoublearray(bxrarray* old, int count) { return new_array(old, count, 8); }
bxrarray* inistrarray(bxrarray* old, int count) { return new_array(old, count, 8); }
bxrarray* inilongarray(bxrarray* old, int count) { return new_array(old, count, 4); }
bxrarray* inidoublearrayex(bxrarray* a, int count) { return resize_array(a, count, 8); }
bxrarray* inistrarrayex(bxrarray* a, int count) { return resize_array(a, count, 8); }
bxrarray* inilongarrayex(bxrarray* a, int count) { return resize_array(a, count, 4); }

double getdoublearray(bxrarray* a, int index) {
  return valid(a, index) ? static_cast<double*>(a->items)[index] : 0.0;
}

int setdoublearray(bxrarray* a, int index, double value) {
  if (!valid(a, index)) return 0;
  static_cast<double*>(a->items)[index] = value;
  return 1;
}

int getlongarray(bxrarray* a, int index) {
  return valid(a, index) ? static_cast<int32_t*>(a->items)[index] : 0;
}

int setlongarray(bxrarray* a, int index, int value) {
  if (!valid(a, index)) return 0;
  static_cast<int32_t*>(a->items)[index] = value;
  return 1;
}

char* getstrarray(bxrarray* a, int index) {
  if (!valid(a, index)) return g_empty;
  char* t = static_cast<bxrstrslot*>(a->items)[index].text;
  return t ? t : g_empty;
}

int setstrarray(bxrarray* a, int index, const char* text) {
  if (!valid(a, index)) return 0;
  bxrstrslot& s = static_cast<bxrstrslot*>(a->items)[index];
  s.reserved = 0.0;
  s.text = bxr::new_text(text);
  return 1;
}

void freedoublearray(bxrarray* a) { free_array(a); }
void freelongarray(bxrarray* a) { free_array(a); }
void freestrarray(bxrarray* a) { free_array(a); }

}  // extern "C"
