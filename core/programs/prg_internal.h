// Operations on programs and element stores that other parts of the core use
// but that are not exported: the line dispatcher, the operand-block shapes,
// the command type query, the text element and the element marks.
#pragma once

#include <bit>
#include <cstddef>

#include "programs/bxrprg.h"

// The capacity an array of n items is kept at: none for no items, `least`
// for a few, otherwise the next power of two, so appending one at a time
// reallocates only when the count passes a power of two.
inline int bxrArrayCapacity(int n, int least) {
  if (n <= 0) return 0;
  if (n <= least) return least;
  return static_cast<int>(std::bit_ceil(static_cast<unsigned>(n)));
}

// ---- Program lines ----------------------------------------------------------------
// Largest program line the reader delivers (16383 bytes and the terminator).
constexpr int kBxrPrgLineSize = 16384;

// Appends the command of one program line through the setter that field 2
// chooses (0-5 and 8-15 their own, 6 and 7 the rectangle setter, anything
// else the extended setter). 1, or 0 when memory is exhausted.
int bxrPrgAddLine(bxrprg* prg, const char* line);
// Appends the command of a program line through the setter of a type given
// apart from the line: the one dispatch of command types to their setters.
int bxrPrgAddTyped(bxrprg* prg, int type, const char* line);

namespace bxr {
class FileImage;
}
// bxrprgread over a data file held in memory: the same commands from the
// same section, and nothing for a section the file lacks.
bxrprg* bxrPrgReadHeld(bxrprg* prg, bxr::FileImage& image, const char* start, const char* end);

// Releases an operand block or text of a command: commands appended in
// bulk take theirs from pieces their program owns, which go only when the
// program is freed; anything else is freed at once.
void bxrPrgReleaseMemory(void* memory);

// Frees the index entries of the extended-command list and the list itself
// (left freed: bxrlist_ini makes it usable again).
void bxrPrgFreeExCmdList(bxrprg* prg);

// The type of command index; -1 when the index is not valid (bxrCheckpPrg).
int bxrGetPrgCmdType(int index, bxrprg* prg);

// The command at index, or null when the index is not valid.
PrgCmd* bxrPrgCmdAt(bxrprg* prg, int index);

// Where the owned texts of an operand block lie: count pointers starting at
// offset bytes into the block, and the block's size. Every type has one
// shape; types outside 0..15 share the extended one.
struct BxrPrgShape {
  size_t size;
  size_t offset;
  int count;
};
BxrPrgShape bxrPrgShapeOf(int type);
// The text slot k (0-based, k < shape count) of a command's block, or null
// when the command has no block or k is outside its shape.
char** bxrPrgSlot(PrgCmd* cmd, int k);
// Replaces slot k's text by an owned copy of text. 1, or 0 (slot left empty,
// that is null) for a null text, a missing slot or an exhausted heap.
int bxrPrgSetSlot(PrgCmd* cmd, int k, const char* text);

namespace bxr {
// Called once the command of a record is appended at `index`, with the
// record and the numbers its texts read as: read[0..5] the operands,
// read[6] the rotation (its integer texts read as the record's integers).
using RecordAppended = void (*)(void* context, int index, const BxrPrgElementRecord& record,
                                const double* read);
// The program's part of bxrPrgAppendElementRecords: the same refusals
// (nothing appended), then the command of each record, each followed by
// `appended`. 1, or 0 as that export says.
int append_element_records(bxrprg* prg, int n, const BxrPrgElementRecord* records,
                           RecordAppended appended, void* context);
}  // namespace bxr

// ---- Element store -------------------------------------------------------------------
// Appends a copy of a text element; extents widened by the insertion point.
int bxraddtext(int prgRow, int type, EleAttr attr, const textEle* ele, EleData* store);
int bxrgettextEle(int index, textEle* out, EleData* store);
// The element at index, or null when bxrCheckpEleData refuses it.
EleRecord* bxrEleAt(EleData* store, int index);
// Makes room in the element arrays for `more` elements beyond the count at
// once, for a run about to add about that many: the arrays take the
// capacity their count will have and are not moved again while they fill
// up to it. False on an exhausted heap (nothing changed).
bool bxrEleDataReserve(EleData* store, int more);
// Gives up the room set aside for the store (what is allocated stays).
void bxrEleDataEndReserve(const EleData* store);
// Bytes of an element's payload (every payload is made by the adders, which
// record its size); 0 for a null payload.
size_t bxrElePayloadSize(const void* payload);
// Marks: -1 / 0 when the index is bad.
int bxrgeteledata_markstatus(int index, EleData* store);
int bxrseteledata_markstatus(int index, int value, EleData* store);
void bxreledata_resetmarkstatus(EleData* store);
// Lowest index >= index whose mark is 0; -1 when index is out of range or
// there is none.
int bxreledata_getfirstunmarkele(int index, EleData* store);
// Copies the five attribute words; 1, or 0 when the index is bad or out is null.
int bxrgeteledata_attr(int index, EleData* store, EleAttr* out);
