// Types that the grid shares with its callers: the owner callback of cell
// item data, colours and the numeric kinds of blocks, editors and lists.
// Portable: no Windows header; GridColor has the layout of COLORREF
// (0x00BBGGRR) so values pass unchanged between the two.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define KR_GRID_CALLBACK __cdecl
#else
#define KR_GRID_CALLBACK
#endif

typedef uint32_t GridColor;

// The owner callback of a cell's item data. The grid keeps its own block of
// item data and calls the owner with
//   code 1 (GRID_ITEMDATA_COPY): fill the fresh, zeroed block `data` of `size`
//          bytes as a deep copy of `source` (`source_size` bytes);
//   code 2 (GRID_ITEMDATA_RELEASE): the block `data` of `size` bytes is being
//          released (source null, source size 0); free what it refers to.
// The grid frees the block itself after code 2. The result is ignored.
// The callback must not change the grid that calls it.
typedef int(KR_GRID_CALLBACK* GridItemDataProc)(int code, void* data, int size,
                                                const void* source, int source_size);

enum {
  GRID_ITEMDATA_COPY = 1,
  GRID_ITEMDATA_RELEASE = 2,
};

// The four cell blocks (GridBlockType).
enum GridBlockType {
  GRID_BLOCK_CORNER = 0,
  GRID_BLOCK_LINE_HEADERS = 1,
  GRID_BLOCK_TOP_HEADER = 2,
  GRID_BLOCK_BODY = 3,
};

// Edit modes of a cell (GridEditMode); any other value is read-only.
enum GridEditMode {
  GRID_EDIT_NONE = 0,
  GRID_EDIT_BOX = 1,
  GRID_EDIT_DROPLIST = 2,
  GRID_EDIT_COMBO = 3,
};

// What fills a cell's drop-down list (GridSelListType); any other value
// gives an empty list.
enum GridSelListType {
  GRID_LIST_COMMANDS = 1,
  GRID_LIST_COLORS = 2,          // colour list without the entry numbered -1
  GRID_LIST_LINETYPES = 3,       // line-type list without texts numbered -1
  GRID_LIST_OPTIONS = 4,
  GRID_LIST_CELL = 5,            // the cell's own list texts
  GRID_LIST_COLORS_ALL = 6,      // colour list including -1
  GRID_LIST_LINETYPES_ALL = 7,   // line-type list including -1
};

// Texts of cells and lists hold at most this many bytes; buffers that
// receive them hold GRID_TEXT_MAX + 1.
enum { GRID_TEXT_MAX = 1023 };
