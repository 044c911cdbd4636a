// Section listing (the iterator) and search by name.
#include <cstring>
#include <new>

#include "bxrcode/bxrcode.h"
#include "bxrcode_format/format.h"

using namespace bxr;

struct bxrsectioniter {
  Header header{};
  Block block;          // the current directory block and its entries
  FILE* file = nullptr; // read only; closed at the end of the listing
};

namespace {

void close_file(bxrsectioniter* it) {
  if (it->file) std::fclose(it->file);
  it->file = nullptr;
}

// One iterator step: the name of the entry at `index` of the current block
// (index 240 moves on to the next block's entry 0); the next index, or -1 at
// the end (the file is then closed).
int bxrnextsectionentry(bxrsectioniter* it, char* name, int index) {
  if (!it->file || index < 0) {
    close_file(it);
    return -1;
  }
  if (index >= kEntriesPerBlock && it->block.head.count == kEntriesPerBlock) {
    Block next;
    bool corrupt = false;
    if (index != kEntriesPerBlock || !read_next_block(it->file, it->block, &next, &corrupt)) {
      close_file(it);
      return -1;
    }
    it->block = next;
    index = 0;
  }
  if (index >= it->block.head.count) {
    close_file(it);
    return -1;
  }
  if (name) copy_entry_name(it->block.entries[index], name);
  return index + 1;
}

}  // namespace

extern "C" bxrsectioniter* BXR_CDECL bxrgetfirstsectionname(const char* container, char* name,
                                                            int* next_index) {
  if (!next_index) return nullptr;
  *next_index = -1;
  if (!container || !*container || !name) return nullptr;
  if (bxrIsCompressFile(container) != 1) return nullptr;
  bxrsectioniter* it = new (std::nothrow) bxrsectioniter;
  if (!it) return nullptr;
  it->file = kr_fopen(container, "rb");
  if (!it->file || !bxrpeekcompressheader(it->file, &it->header) ||
      !read_block(it->file, kFirstBlock, &it->block)) {
    close_file(it);
    delete it;
    return nullptr;
  }
  int next = bxrnextsectionentry(it, name, 0);
  if (next < 0) {
    delete it;
    return nullptr;
  }
  *next_index = next;
  return it;
}

extern "C" int BXR_CDECL bxrgetnextsectionname(bxrsectioniter* iter, char* name, int index) {
  if (!iter) return -1;
  return bxrnextsectionentry(iter, name, index);
}

extern "C" void BXR_CDECL bxrclosecompressfile(bxrsectioniter* iter) {
  if (!iter) return;
  close_file(iter);
  delete iter;
}

extern "C" int BXR_CDECL bxrsearchsection(const char* container, const char* section) {
  if (!container || !*container || !section || !*section) return -1;
  char name[kNameSize];
  int index = -1;
  bxrsectioniter* it = bxrgetfirstsectionname(container, name, &index);
  int found = -1;
  while (index != -1) {
    if (std::strcmp(name, section) == 0) {
      found = index;
      break;
    }
    index = bxrgetnextsectionname(it, name, index);
  }
  bxrclosecompressfile(it);
  return found;
}
