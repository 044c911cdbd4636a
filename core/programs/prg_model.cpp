// The drawing program record: parsing one program line into a command with
// its operand block (the setters), releasing commands and programs, the
// index check and the condition record's life cycle.
#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "bxrstr.h"
#include "kr_port.h"
#include "programs/prg_internal.h"

namespace {

// ---- Fields of a line ---------------------------------------------------------------

// Splits a line at every "," that is not the second byte of a double-byte
// character. Field n (from 1) beyond the end reads as "". Only the first
// fields are kept (a program line has 12 or 13, and no setter reads beyond
// field 13), so splitting takes no allocation.
class Fields {
 public:
  explicit Fields(const char* line) {
    if (!line) return;
    const char* start = line;
    const char* p = line;
    // Eight bytes at a time while none of them can lead a double-byte
    // character; from the first word that holds a byte from 0x80 on, byte
    // by byte.
    if constexpr (std::endian::native == std::endian::little) {
      const char* end = line + std::strlen(line);
      constexpr uint64_t kHigh = 0x8080808080808080u, kLow = 0x7F7F7F7F7F7F7F7Fu;
      constexpr uint64_t kCommas = 0x2C2C2C2C2C2C2C2Cu;
      for (; end - p >= 8; p += 8) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if (word & kHigh) break;
        // Exactly the bytes equal to ",": a byte of x is 0 there, and no
        // sum carries into the next byte. The lowest bit is the first byte.
        const uint64_t x = word ^ kCommas;
        for (uint64_t commas = ~((x + kLow) | x) & kHigh; commas != 0; commas &= commas - 1) {
          const char* comma = p + (std::countr_zero(commas) >> 3);
          parts_[count_++] = std::string_view(start, static_cast<size_t>(comma - start));
          if (count_ == kKept) return;
          start = comma + 1;
        }
      }
    }
    while (*p) {
      // Only bytes from 0x81 up lead a double-byte character.
      if (static_cast<unsigned char>(*p) >= 0x81 && bxr::is_dbcs_at(p)) {
        p += 2;
        continue;
      }
      if (*p == ',') {
        parts_[count_++] = std::string_view(start, static_cast<size_t>(p - start));
        if (count_ == kKept) return;
        start = p + 1;
      }
      ++p;
    }
    parts_[count_++] = std::string_view(start, static_cast<size_t>(p - start));
  }
  std::string_view at(int n) const {
    if (n < 1 || n > count_) return {};
    return parts_[n - 1];
  }
  // The field read as bxratoi reads it: the field ends at a "," or at the
  // line's end, where the digits end as well.
  int integer(int n) const {
    const std::string_view v = at(n);
    return v.empty() ? 0 : bxratoi(v.data());
  }

 private:
  static constexpr int kKept = 16;
  std::string_view parts_[kKept];
  int count_ = 0;
};

// ---- Pieces of commands appended in bulk ---------------------------------------------

// The operand blocks and texts of commands appended in bulk lie in large
// pieces, each owned by one program, so that such a command costs no
// allocation of its own and a program's commands go all at once. The
// pieces of every program are listed by address: a block or text released
// one by one (an edit replacing it, a command freed alone) is freed only
// when it lies in no piece.
constexpr size_t kPrgPieceSize = size_t{1} << 20;

struct PrgPiece {
  uintptr_t start, end;
  const bxrprg* owner;
};

std::mutex g_prg_piece_mutex;
std::vector<PrgPiece> g_prg_pieces;  // ordered by start
std::atomic<bool> g_prg_pieces_exist{false};

bool in_pieces(const std::vector<PrgPiece>& pieces, const void* memory) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(memory);
  auto it = std::upper_bound(pieces.begin(), pieces.end(), at,
                             [](uintptr_t a, const PrgPiece& p) { return a < p.start; });
  return it != pieces.begin() && at < (it - 1)->end;
}

// How the blocks and texts of commands are let go: one by one, or, while
// a program goes whole, with the pieces of that program set aside.
class Release {
 public:
  Release() = default;
  explicit Release(const bxrprg* prg) : whole_(true) {
    if (!g_prg_pieces_exist.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> lock(g_prg_piece_mutex);
    try {
      for (const PrgPiece& p : g_prg_pieces)
        if (p.owner == prg) own_.push_back(p);
    } catch (...) {
      whole_ = false;  // no room for the list: every release looks at all pieces
    }
  }
  void operator()(void* memory) const {
    if (!memory) return;
    if (whole_) {
      // Neighbouring commands mostly lie in the same piece.
      const uintptr_t at = reinterpret_cast<uintptr_t>(memory);
      if (at >= last_.start && at < last_.end) return;
      auto it = std::upper_bound(own_.begin(), own_.end(), at,
                                 [](uintptr_t a, const PrgPiece& p) { return a < p.start; });
      if (it != own_.begin() && at < (it - 1)->end) {
        last_ = *(it - 1);
        return;
      }
      std::free(memory);
      return;
    }
    bxrPrgReleaseMemory(memory);
  }
  // Whole programs go with their command array: the records need no clearing.
  bool whole() const { return whole_; }

 private:
  bool whole_ = false;
  std::vector<PrgPiece> own_;  // ordered by start, as taken from the list
  mutable PrgPiece last_{0, 0, nullptr};
};

// Gives out zeroed blocks and texts of the commands of one program from its
// pieces.
class PrgPieces {
 public:
  explicit PrgPieces(const bxrprg* prg) : prg_(prg) {}
  void* block(size_t size) {
    void* at = take(size);
    if (at) std::memset(at, 0, size);
    return at;
  }
  char* text(std::string_view v) {
    char* at = static_cast<char*>(take(v.size() + 1));
    if (!at) return nullptr;
    if (!v.empty()) std::memcpy(at, v.data(), v.size());
    at[v.size()] = '\0';
    return at;
  }
  // Room for at most `most` bytes written in place; close() then keeps
  // what was written up to its end and gives the rest back.
  char* open(size_t most) {
    if (static_cast<size_t>(end_ - next_) < most && !grow(most)) return nullptr;
    return next_;
  }
  void close(const char* written) {
    const size_t used = static_cast<size_t>(written - next_);
    next_ += (used + 7) & ~size_t{7};
  }

 private:
  void* take(size_t size) {
    size = (size + 7) & ~size_t{7};
    if (static_cast<size_t>(end_ - next_) < size && !grow(size)) return nullptr;
    void* at = next_;
    next_ += size;
    return at;
  }
  bool grow(size_t size) {
    const size_t bytes = size > kPrgPieceSize ? size : kPrgPieceSize;
    char* piece = static_cast<char*>(std::malloc(bytes));
    if (!piece) return false;
    try {
      std::lock_guard<std::mutex> lock(g_prg_piece_mutex);
      const PrgPiece p{reinterpret_cast<uintptr_t>(piece),
                       reinterpret_cast<uintptr_t>(piece) + bytes, prg_};
      auto it = std::upper_bound(g_prg_pieces.begin(), g_prg_pieces.end(), p.start,
                                 [](uintptr_t a, const PrgPiece& q) { return a < q.start; });
      g_prg_pieces.insert(it, p);
      g_prg_pieces_exist.store(true, std::memory_order_release);
    } catch (...) {
      std::free(piece);
      return false;
    }
    next_ = piece;
    end_ = piece + bytes;
    return true;
  }

  const bxrprg* prg_;
  char* next_ = nullptr;
  char* end_ = nullptr;
};

// Frees the pieces of a program.
void free_pieces(const bxrprg* prg) {
  if (!g_prg_pieces_exist.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> lock(g_prg_piece_mutex);
  auto kept = g_prg_pieces.begin();
  for (const PrgPiece& p : g_prg_pieces) {
    if (p.owner == prg)
      std::free(reinterpret_cast<void*>(p.start));
    else
      *kept++ = p;
  }
  g_prg_pieces.erase(kept, g_prg_pieces.end());
  g_prg_pieces_exist.store(!g_prg_pieces.empty(), std::memory_order_release);
}

// Where the texts of one command come from: copies of their own, or, for
// a command appended in bulk, one copy of its whole line in the program's
// pieces, in which each field ends where its separator stood.
class CommandTexts {
 public:
  CommandTexts(const char* line, PrgPieces* pieces) : line_(line) {
    if (!pieces || !line) return;
    size_ = std::strlen(line);
    copy_ = pieces->text(std::string_view(line, size_));
    failed_ = copy_ == nullptr;
  }
  bool failed() const { return failed_; }
  // A field of the line (or a part of one that runs to the field's end).
  char* operator()(std::string_view v) const {
    if (!copy_) return bxr::new_text(v.data(), v.size());
    if (!v.data()) return copy_ + size_;  // a field beyond the line: ""
    const size_t at = static_cast<size_t>(v.data() - line_);
    copy_[at + v.size()] = '\0';
    return copy_ + at;
  }

 private:
  const char* line_;
  char* copy_ = nullptr;
  size_t size_ = 0;
  bool failed_ = false;
};

// The comment: what follows the first "//" of field 13, up to its end.
bool comment_of(const Fields& f, std::string_view* out) {
  std::string_view v = f.at(13);
  size_t at = v.find("//");
  if (at == std::string_view::npos) return false;
  *out = v.substr(at + 2);
  return true;
}

// How a type's line becomes a command.
struct Layout {
  int fields[11];        // line field of each text slot; 0: slot stays null
  int count;             // number of text slots
  bool colour;           // sets the colour text from f4
  bool lineType;         // sets the line-type text from f3
  bool gotoText;         // sets the goto text from f6
};

constexpr Layout kVar = {{7, 8, 9, 10, 11}, 5, true, true, true};
constexpr Layout kLine = {{7, 8, 9, 10}, 4, true, true, true};
constexpr Layout kPoint = {{7, 8}, 2, true, true, true};
constexpr Layout kCircle = {{7, 8, 9}, 3, true, true, true};
constexpr Layout kArc = {{7, 8, 9, 10, 11}, 5, true, true, true};
constexpr Layout kText = {{7, 8, 10, 9, 5, 3}, 6, true, false, true};
constexpr Layout kRect = {{7, 8, 9, 10, 5, 11}, 6, true, true, true};
constexpr Layout kCopy = {{5, 7, 8, 9, 10, 11}, 6, false, false, true};
constexpr Layout kSet = {{7, 8, 9, 10, 11}, 5, true, true, true};
constexpr Layout kCond = {{7, 3, 4, 8, 9, 10, 11}, 7, false, false, false};
constexpr Layout kEllipse = {{7, 8, 9, 10, 5}, 5, true, true, true};
constexpr Layout kEllArc = {{7, 8, 9, 10, 5, 11, 12}, 7, true, true, true};
constexpr Layout kMsg = {{7, 8, 9, 10, 11}, 5, true, true, true};
constexpr Layout kEx = {{0, 0, 3, 4, 5, 7, 8, 9, 10, 11, 12}, 11, false, false, true};

const Layout& layout_of(int type) {
  switch (type) {
    case BXR_PRG_VAR: case BXR_PRG_SHOWVAR: return kVar;
    case BXR_PRG_LINE: return kLine;
    case BXR_PRG_POINT: return kPoint;
    case BXR_PRG_CIRCLE: return kCircle;
    case BXR_PRG_ARC: return kArc;
    case BXR_PRG_TEXT: return kText;
    case BXR_PRG_RECT_CHAMFER: case BXR_PRG_RECT_ROUND: return kRect;
    case BXR_PRG_COPY: case BXR_PRG_LOOP: return kCopy;
    case BXR_PRG_SETCMD: return kSet;
    case BXR_PRG_CONDITION: return kCond;
    case BXR_PRG_ELLIPSE: return kEllipse;
    case BXR_PRG_ELLARC: return kEllArc;
    case BXR_PRG_MESSAGE: return kMsg;
    default: return kEx;
  }
}

// Capacity of a command array of n records. The array grows by doubling, so
// appending n commands moves O(n) records; the capacity follows from the
// count alone, because the record has no field for it.
void free_texts(PrgCmd* c, const Release& release) {
  char** texts[] = {&c->colour, &c->lineType, &c->spare1, &c->spare2, &c->gotoText, &c->comment};
  for (char** t : texts) {
    release(*t);
    *t = nullptr;
  }
}

void free_block(int type, void* block, const Release& release) {
  if (!block) return;
  BxrPrgShape s = bxrPrgShapeOf(type);
  char** slots = reinterpret_cast<char**>(static_cast<char*>(block) + s.offset);
  for (int k = 0; k < s.count; ++k) release(slots[k]);
  release(block);
}

void free_command(PrgCmd* c, const Release& release) {
  free_block(c->type, c->block, release);
  free_texts(c, release);
  if (!release.whole()) std::memset(c, 0, sizeof *c);
}

// Grows the command array to hold `more` commands beyond the count, to the
// capacity the count they make gives; the new records are zeroed, except the
// `filled` first ones after the count, which the caller writes (or zeroes).
bool grow_commands(bxrprg* prg, int more, int filled = 0) {
  const int after = prg->count + more;
  if (bxrArrayCapacity(after, 8) <= bxrArrayCapacity(prg->count, 8)) return true;
  const size_t cap = static_cast<size_t>(bxrArrayCapacity(after, 8));
  void* grown = bxr_realloc(prg->cmds, cap * sizeof(PrgCmd));
  if (!grown) return false;
  prg->cmds = static_cast<PrgCmd*>(grown);
  const size_t first = static_cast<size_t>(prg->count + filled);
  std::memset(prg->cmds + first, 0, (cap - first) * sizeof(PrgCmd));
  return true;
}

// Parses the line as a command of the given type and appends it. 1, or 0
// when memory is exhausted (nothing appended). `reserved`: the array was
// grown beforehand for this command; `pieces`: its block and texts are
// taken from the program's pieces.
int append_command(bxrprg* prg, int type, const char* line, bool reserved = false,
                   PrgPieces* pieces = nullptr) {
  if (!prg) return 0;
  if (prg->count < 0 || prg->count >= kBxrMaxPrgCommands) return 0;
  Fields f(line);
  const Layout& lay = layout_of(type);
  BxrPrgShape shape = bxrPrgShapeOf(type);

  PrgCmd cmd{};
  cmd.lineNo = f.integer(1);
  cmd.type = type;
  cmd.ownIndex = prg->count;
  const CommandTexts texts(line, pieces);
  void* block = texts.failed() ? nullptr
                : pieces       ? pieces->block(shape.size)
                               : std::calloc(1, shape.size);
  cmd.block = block;
  bool ok = block != nullptr;
  if (ok) {
    char** slots = reinterpret_cast<char**>(static_cast<char*>(block) + shape.offset);
    for (int k = 0; k < lay.count && ok; ++k) {
      if (lay.fields[k] == 0) continue;
      slots[k] = texts(f.at(lay.fields[k]));
      ok = slots[k] != nullptr;
    }
    switch (type) {
      case BXR_PRG_TEXT: {
        std::string t(f.at(11));
        bxr_strncpy(static_cast<PrgTextBlock*>(block)->text, t.c_str(), BXR_PRG_TEXT_SIZE);
        break;
      }
      case BXR_PRG_RECT_CHAMFER: case BXR_PRG_RECT_ROUND:
        static_cast<PrgRectBlock*>(block)->type = type;
        break;
      case BXR_PRG_COPY: case BXR_PRG_LOOP:
        static_cast<PrgCopyBlock*>(block)->mirror = f.integer(3);
        break;
      case BXR_PRG_SETCMD:
        static_cast<PrgSetBlock*>(block)->mirror = f.integer(5);
        break;
      default:
        break;
    }
  }
  if (ok && lay.colour) ok = (cmd.colour = texts(f.at(4))) != nullptr;
  if (ok && lay.lineType) ok = (cmd.lineType = texts(f.at(3))) != nullptr;
  if (ok && lay.gotoText) ok = (cmd.gotoText = texts(f.at(6))) != nullptr;
  std::string_view comment;
  if (ok && comment_of(f, &comment)) ok = (cmd.comment = texts(comment)) != nullptr;

  if (ok && !reserved) ok = grow_commands(prg, 1);
  if (!ok) {
    // What came from the pieces stays there until the program goes.
    free_command(&cmd, pieces ? Release(prg) : Release());
    return 0;
  }
  prg->cmds[prg->count] = cmd;
  ++prg->count;
  return 1;
}

// Most bytes the texts of one record take: seven reals, four integers and
// the zero byte of the fields that stay empty.
constexpr size_t kRecordTextsMost = 7 * kKrFixed6Room + 4 * 12 + 1;

// Appends the command the setter of the record's type makes from its line,
// the texts of its fields written straight into the program's pieces, one
// after another with a zero byte after each. read[0..5] get the operands
// and read[6] the rotation as the texts read. 1, or 0 when memory is
// exhausted (nothing appended).
int append_record(bxrprg* prg, const BxrPrgElementRecord& r, PrgPieces* pieces, double* read) {
  char* const texts = pieces->open(kRecordTextsMost);
  if (!texts) return 0;
  char* p = texts;
  char* field[13] = {};  // the text of each field from 3 on
  const auto integer = [&](int f, int v) {
    field[f] = p;
    p = std::to_chars(p, p + 12, v).ptr;
    *p++ = '\0';
  };
  const auto real = [&](int f, double v, double* value) {
    field[f] = p;
    p = kr_format_fixed6(p, v, value) + 1;
  };
  integer(3, r.lineType);
  integer(4, r.colour);
  if (bxrPrgRecordHasRotation(r.type))
    real(5, r.rotation, &read[6]);
  else
    integer(5, 0);
  integer(6, 0);
  const int operands = bxrPrgRecordOperands(r.type);
  for (int k = 0; k < operands; ++k) real(7 + k, r.operands[k], &read[k]);
  char* const empty = p;
  *p++ = '\0';
  for (int f = 7 + operands; f <= 12; ++f) field[f] = empty;
  pieces->close(p);

  const BxrPrgShape shape = bxrPrgShapeOf(r.type);
  void* block = pieces->block(shape.size);
  if (!block) return 0;
  const Layout& lay = layout_of(r.type);
  char** slots = reinterpret_cast<char**>(static_cast<char*>(block) + shape.offset);
  for (int k = 0; k < lay.count; ++k) slots[k] = field[lay.fields[k]];
  PrgCmd& cmd = prg->cmds[prg->count];
  cmd = PrgCmd{};
  cmd.lineNo = prg->count;
  cmd.type = r.type;
  cmd.ownIndex = prg->count;
  cmd.colour = field[4];
  cmd.lineType = field[3];
  cmd.gotoText = field[6];
  cmd.block = block;
  ++prg->count;
  return 1;
}

// Appends n commands at once: the command array grows once for all of
// them (as appending them one by one ends with; the records they fill are
// written once, not zeroed first), and each(i, pieces) appends command i.
// On a failure the records past the last command stay zeroed, as after any
// growth.
template <typename Each>
int append_in_bulk(bxrprg* prg, int n, Each each) {
  const int end = prg->count + n;
  if (!grow_commands(prg, n, n)) return 0;
  PrgPieces pieces(prg);
  for (int i = 0; i < n; ++i) {
    if (!each(i, &pieces)) {
      std::memset(prg->cmds + prg->count, 0,
                  static_cast<size_t>(end - prg->count) * sizeof(PrgCmd));
      return 0;
    }
  }
  return 1;
}

}  // namespace

// ---- Internal operations ----------------------------------------------------------------

int bxr::append_element_records(bxrprg* prg, int n, const BxrPrgElementRecord* records,
                                RecordAppended appended, void* context) {
  if (!prg || n < 0 || (n > 0 && !records)) return 0;
  if (prg->count < 0 || n > kBxrMaxPrgCommands - prg->count) return 0;
  for (int i = 0; i < n; ++i) {
    const BxrPrgElementRecord& r = records[i];
    const int operands = bxrPrgRecordOperands(r.type);
    if (operands < 0) return 0;
    if (bxrPrgRecordHasRotation(r.type) && !std::isfinite(r.rotation)) return 0;
    for (int k = 0; k < operands; ++k)
      if (!std::isfinite(r.operands[k])) return 0;
  }
  return append_in_bulk(prg, n, [&](int i, PrgPieces* pieces) {
    double read[7] = {};
    if (!append_record(prg, records[i], pieces, read)) return false;
    appended(context, prg->count - 1, records[i], read);
    return true;
  });
}

void bxrPrgFreeExCmdList(bxrprg* prg) {
  bxrlist* list = &prg->exCmdList;
  int n = bxrlist_getListCount(list);
  bxrlist_MoveFirst(list);
  for (int i = 0; i < n; ++i) {
    std::free(bxrlist_getListElement(list));
    bxrlist_MoveNext(list);
  }
  bxrlist_free(list);
}

BxrPrgShape bxrPrgShapeOf(int type) {
  switch (type) {
    case BXR_PRG_VAR: case BXR_PRG_SHOWVAR: return {sizeof(PrgVarBlock), 0, 5};
    case BXR_PRG_LINE: return {sizeof(PrgLineBlock), 0, 4};
    case BXR_PRG_POINT: return {sizeof(PrgPointBlock), 0, 2};
    case BXR_PRG_CIRCLE: return {sizeof(PrgCircleBlock), 0, 3};
    case BXR_PRG_ARC: return {sizeof(PrgArcBlock), 0, 5};
    case BXR_PRG_TEXT: return {sizeof(PrgTextBlock), 0, 6};
    case BXR_PRG_RECT_CHAMFER: case BXR_PRG_RECT_ROUND:
      return {sizeof(PrgRectBlock), offsetof(PrgRectBlock, x1), 6};
    case BXR_PRG_COPY: case BXR_PRG_LOOP:
      return {sizeof(PrgCopyBlock), offsetof(PrgCopyBlock, count), 6};
    case BXR_PRG_SETCMD: return {sizeof(PrgSetBlock), offsetof(PrgSetBlock, x), 5};
    case BXR_PRG_CONDITION: return {sizeof(PrgCondBlock), 0, 7};
    case BXR_PRG_ELLIPSE: return {sizeof(PrgEllipseBlock), 0, 5};
    case BXR_PRG_ELLARC: return {sizeof(PrgEllArcBlock), 0, 7};
    case BXR_PRG_MESSAGE: return {sizeof(PrgMsgBlock), offsetof(PrgMsgBlock, format), 5};
    default: return {sizeof(PrgExBlock), 0, 11};
  }
}

char** bxrPrgSlot(PrgCmd* cmd, int k) {
  if (!cmd || !cmd->block) return nullptr;
  BxrPrgShape s = bxrPrgShapeOf(cmd->type);
  if (k < 0 || k >= s.count) return nullptr;
  return reinterpret_cast<char**>(static_cast<char*>(cmd->block) + s.offset) + k;
}

void bxrPrgReleaseMemory(void* memory) {
  if (!memory) return;
  if (g_prg_pieces_exist.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> lock(g_prg_piece_mutex);
    if (in_pieces(g_prg_pieces, memory)) return;
  }
  std::free(memory);
}

int bxrPrgSetSlot(PrgCmd* cmd, int k, const char* text) {
  char** slot = bxrPrgSlot(cmd, k);
  if (!slot) return 0;
  bxrPrgReleaseMemory(*slot);
  *slot = text ? bxr::new_text(text) : nullptr;
  return *slot ? 1 : 0;
}

PrgCmd* bxrPrgCmdAt(bxrprg* prg, int index) {
  return bxrCheckpPrg(prg, index) ? &prg->cmds[index] : nullptr;
}

int bxrGetPrgCmdType(int index, bxrprg* prg) {
  PrgCmd* c = bxrPrgCmdAt(prg, index);
  return c ? c->type : -1;
}

extern "C" int bxrPrgAppendElementLines(bxrprg* prg, int n, const char* const* lines,
                                        const uint8_t* types) {
  if (!prg || n < 0 || (n > 0 && (!lines || !types))) return 0;
  if (prg->count < 0 || n > kBxrMaxPrgCommands - prg->count) return 0;
  for (int i = 0; i < n; ++i) {
    switch (types[i]) {
      case BXR_PRG_LINE: case BXR_PRG_POINT: case BXR_PRG_CIRCLE: case BXR_PRG_ARC:
      case BXR_PRG_ELLIPSE: case BXR_PRG_ELLARC:
        break;
      default:
        return 0;
    }
  }
  return append_in_bulk(prg, n, [&](int i, PrgPieces* pieces) {
    return append_command(prg, types[i], lines[i], true, pieces) == 1;
  });
}

int bxrPrgAddTyped(bxrprg* prg, int type, const char* line) {
  switch (type) {
    case BXR_PRG_VAR: return bxrPrg_varSet(prg, line);
    case BXR_PRG_LINE: return bxrPrg_LineSet(prg, line);
    case BXR_PRG_POINT: return bxrPrg_PointSet(prg, line);
    case BXR_PRG_CIRCLE: return bxrPrg_circleSet(prg, line);
    case BXR_PRG_ARC: return bxrPrg_arcSet(prg, line);
    case BXR_PRG_TEXT: return bxrPrg_textSet(prg, line);
    case BXR_PRG_RECT_CHAMFER: case BXR_PRG_RECT_ROUND: return bxrPrg_rectSet(prg, line);
    case BXR_PRG_COPY: return bxrPrg_copySet(prg, line);
    case BXR_PRG_SETCMD: return bxrPrg_setcmdSet(prg, line);
    case BXR_PRG_CONDITION: return bxrPrg_conditionSet(prg, line);
    case BXR_PRG_ELLIPSE: return bxrPrg_ellipseSet(prg, line);
    case BXR_PRG_ELLARC: return bxrPrg_ellArcSet(prg, line);
    case BXR_PRG_LOOP: return bxrPrg_loopSet(prg, line);
    case BXR_PRG_MESSAGE: return bxrPrg_MsgCmdSet(prg, line);
    case BXR_PRG_SHOWVAR: return bxrPrg_ShowVarCmdSet(prg, line);
    default: return bxrPrg_ExCmdSet(prg, line);
  }
}

int bxrPrgAddLine(bxrprg* prg, const char* line) {
  Fields f(line);
  return bxrPrgAddTyped(prg, f.integer(2), line);
}

extern "C" {

// ---- Setters ------------------------------------------------------------------------------

int bxrPrg_varSet(bxrprg* prg, const char* line) { return append_command(prg, BXR_PRG_VAR, line); }
int bxrPrg_LineSet(bxrprg* prg, const char* line) { return append_command(prg, BXR_PRG_LINE, line); }
int bxrPrg_PointSet(bxrprg* prg, const char* line) { return append_command(prg, BXR_PRG_POINT, line); }
int bxrPrg_circleSet(bxrprg* prg, const char* line) {
  return append_command(prg, BXR_PRG_CIRCLE, line);
}
int bxrPrg_arcSet(bxrprg* prg, const char* line) { return append_command(prg, BXR_PRG_ARC, line); }
int bxrPrg_textSet(bxrprg* prg, const char* line) { return append_command(prg, BXR_PRG_TEXT, line); }

// The rectangle setter keeps the kind of field 2; any value but 7 makes a
// chamfered rectangle, so the type always matches the block it owns.
int bxrPrg_rectSet(bxrprg* prg, const char* line) {
  int type = Fields(line).integer(2) == BXR_PRG_RECT_ROUND ? BXR_PRG_RECT_ROUND
                                                           : BXR_PRG_RECT_CHAMFER;
  return append_command(prg, type, line);
}

int bxrPrg_copySet(bxrprg* prg, const char* line) { return append_command(prg, BXR_PRG_COPY, line); }
int bxrPrg_setcmdSet(bxrprg* prg, const char* line) {
  return append_command(prg, BXR_PRG_SETCMD, line);
}
int bxrPrg_conditionSet(bxrprg* prg, const char* line) {
  return append_command(prg, BXR_PRG_CONDITION, line);
}
int bxrPrg_ellipseSet(bxrprg* prg, const char* line) {
  return append_command(prg, BXR_PRG_ELLIPSE, line);
}
int bxrPrg_ellArcSet(bxrprg* prg, const char* line) {
  return append_command(prg, BXR_PRG_ELLARC, line);
}
int bxrPrg_loopSet(bxrprg* prg, const char* line) { return append_command(prg, BXR_PRG_LOOP, line); }
int bxrPrg_MsgCmdSet(bxrprg* prg, const char* line) {
  return append_command(prg, BXR_PRG_MESSAGE, line);
}
int bxrPrg_ShowVarCmdSet(bxrprg* prg, const char* line) {
  return append_command(prg, BXR_PRG_SHOWVAR, line);
}

// The extended setter takes the type from field 2. A type of 0 to 15 would
// claim another type's operand block, so such a line is stored as type 16.
int bxrPrg_ExCmdSet(bxrprg* prg, const char* line) {
  int type = Fields(line).integer(2);
  if (type >= 0 && type < BXR_PRG_EXTENDED) type = BXR_PRG_EXTENDED;
  return append_command(prg, type, line);
}

// ---- Life cycle -----------------------------------------------------------------------------

bxrprg* bxrprg_ini(bxrprg* prg) {
  if (!prg) return nullptr;
  std::memset(prg, 0, sizeof *prg);
  bxrlist_ini(&prg->exCmdList);
  return prg;
}

int bxrCheckpPrg(bxrprg* prg, int row) {
  return prg && prg->loaded && prg->cmds && row >= 0 && row < prg->count ? 1 : 0;
}

int bxrPrgCmdFree(int index, bxrprg* prg) {
  if (!prg || !prg->cmds || index < 0 || index >= prg->count) return 0;
  free_command(&prg->cmds[index], Release());
  return 1;
}

void bxrprg_free(bxrprg* prg) {
  if (!prg) return;
  {
    const Release release(prg);
    for (int i = 0; prg->cmds && i < prg->count; ++i) free_command(&prg->cmds[i], release);
  }
  free_pieces(prg);
  std::free(prg->cmds);
  bxrPrgFreeExCmdList(prg);
  std::memset(prg, 0, sizeof *prg);
}

// ---- Condition record ---------------------------------------------------------------------

int bxr_Conditions_ini(Conditions* cond) {
  if (!cond) return 0;
  std::memset(cond, 0, sizeof *cond);
  return 1;
}

int bxr_Conditions_free(Conditions* cond) {
  if (!cond) return 0;
  std::free(cond->source);
  cond->source = nullptr;
  for (ConditionComp& c : cond->comp) {
    std::free(c.text);
    std::free(c.left);
    std::free(c.right);
    c = ConditionComp{};
  }
  cond->joiner = 0;
  cond->result = 0;
  return 1;
}

}  // extern "C"
