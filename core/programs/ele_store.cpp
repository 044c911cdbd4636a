// The element store: life cycle, the adders of every element kind with the
// running extents, and the payload records behind the elements.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "bxrstr.h"
#include "programs/prg_internal.h"

namespace {

// Every payload lies behind a small head that records its size, so that the
// getters never read past a payload whatever type an element claims. The
// payloads are carved in append order out of blocks: one allocation serves
// many elements, and the blocks are freed with the store.
struct PayloadHead {
  size_t size;
  // Of the newest payload only: the bytes left in its block after it (a
  // multiple of the head size); older payloads hold 0 there. Bit 0 marks the
  // payload that starts a block (its head is the block's allocation).
  size_t room;
};
static_assert(sizeof(PayloadHead) == 2 * sizeof(size_t));
constexpr size_t kBlockStart = 1;
constexpr size_t kLeastBlock = 1024;
constexpr size_t kMostBlock = 64 * 1024;

PayloadHead* head_of(void* payload) { return static_cast<PayloadHead*>(payload) - 1; }

// Head and payload rounded up to whole heads, which keeps every payload as
// aligned as the block.
size_t slot_size(size_t size) {
  constexpr size_t h = sizeof(PayloadHead);
  return h + (size + h - 1) / h * h;
}

// Room for a payload of size bytes after the newest payload (the last
// element's), or in a new block; null on an exhausted heap.
void* new_payload(EleData* s, size_t size) {
  const size_t need = slot_size(size);
  if (s->count > 0 && s->eles[s->count - 1].payload) {
    PayloadHead* last = head_of(s->eles[s->count - 1].payload);
    const size_t room = last->room & ~kBlockStart;
    if (room >= need) {
      auto* head = reinterpret_cast<PayloadHead*>(reinterpret_cast<char*>(last) +
                                                  slot_size(last->size));
      last->room &= kBlockStart;
      head->size = size;
      head->room = room - need;
      return head + 1;
    }
  }
  // Blocks grow with the store, so that a small drawing keeps a small block.
  size_t block = static_cast<size_t>(s->count) * 64;
  block = block < kLeastBlock ? kLeastBlock : (block > kMostBlock ? kMostBlock : block);
  if (block < need) block = need;
  block = block / sizeof(PayloadHead) * sizeof(PayloadHead);
  auto* head = static_cast<PayloadHead*>(std::malloc(block));
  if (!head) return nullptr;
  head->size = size;
  head->room = (block - need) | kBlockStart;
  return head + 1;
}

// Frees the blocks of the store's payloads (the elements keep their pointers).
// Backwards: a block goes with its first payload, once the later payloads in
// it have been looked at.
void free_payloads(EleData* s) {
  for (int i = s->count - 1; s->eles && i >= 0; --i) {
    void* p = s->eles[i].payload;
    if (p && (head_of(p)->room & kBlockStart)) std::free(head_of(p));
  }
}

// Capacity of the element arrays for n elements. They grow by doubling (the
// record has no capacity field, so the capacity follows from the count).
// Makes room for one more element in both arrays; false on an exhausted heap
// (an array that did grow stays grown).
// Room set aside beyond the count-derived capacity for a run that will add
// many elements (bxrEleDataReserve): it holds while the store still has the
// very arrays it was made for. Arrays are replaced only here and freed only
// by bxrEleDataFree, which forgets it.
struct ReservedRoom {
  const EleData* store;
  const void* eles;
  const void* nextShow;
  int capacity;
};
ReservedRoom g_reserved{};

bool reserved_room_for_one(const EleData* s) {
  return s == g_reserved.store && s->eles && s->eles == g_reserved.eles &&
         s->nextShow == g_reserved.nextShow && s->count < g_reserved.capacity;
}

bool reserve_one(EleData* s) {
  if (reserved_room_for_one(s)) return true;
  int cap_now = bxrArrayCapacity(s->count, 16);
  int cap_next = bxrArrayCapacity(s->count + 1, 16);
  if (cap_next <= cap_now && s->eles && s->nextShow) return true;
  size_t cap = static_cast<size_t>(cap_next);
  void* ns = bxr_realloc(s->nextShow, cap * sizeof(int32_t));
  if (!ns) return false;
  s->nextShow = static_cast<int32_t*>(ns);
  void* es = bxr_realloc(s->eles, cap * sizeof(EleRecord));
  if (!es) return false;
  s->eles = static_cast<EleRecord*>(es);
  return true;
}

void widen(EleData* s, double x, double y) {
  if (x > s->maxX) s->maxX = x;
  if (x < s->minX) s->minX = x;
  if (y > s->maxY) s->maxY = y;
  if (y < s->minY) s->minY = y;
}

// Appends one element whose payload is a copy of size bytes at src; the
// extents are widened by the caller's function once the payload exists.
template <typename Widen>
int append(int prgRow, int type, const EleAttr& attr, const void* src, size_t size, EleData* s,
           Widen widen_by) {
  if (!s || !src || s->count < 0 || s->count >= kBxrMaxElements) return 0;
  if (!reserve_one(s)) return 0;
  void* payload = new_payload(s, size);
  if (!payload) return 0;
  std::memcpy(payload, src, size);
  EleRecord& e = s->eles[s->count];
  std::memset(&e, 0, sizeof e);
  e.colour = attr.colour;
  e.lineType = attr.lineType;
  e.attr1 = attr.attr1;
  e.attr2 = attr.attr2;
  e.commAttrCode = attr.commAttrCode;
  widen_by(s);
  e.payload = payload;
  e.prgRow = prgRow;
  e.type = type;
  e.index = s->count;
  ++s->count;
  s->nextShow[s->count - 1] = s->count;
  return 1;
}

// Box of the start, end and axis points an arc passes (angles normalised).
void widen_arc(EleData* s, const arcEle& a) {
  double rs = bxr::to_radians(a.start), re = bxr::to_radians(a.end);
  widen(s, a.cx + a.r * std::cos(rs), a.cy + a.r * std::sin(rs));
  widen(s, a.cx + a.r * std::cos(re), a.cy + a.r * std::sin(re));
  bool through_zero = !(a.start < a.end);
  if (through_zero) widen(s, a.cx + a.r, a.cy);
  struct Axis {
    double angle, x, y;
  } axes[] = {{90.0, a.cx, a.cy + a.r}, {180.0, a.cx - a.r, a.cy}, {270.0, a.cx, a.cy - a.r}};
  for (const Axis& ax : axes) {
    bool inside = through_zero ? (ax.angle > a.start || ax.angle < a.end)
                               : (a.start < ax.angle && ax.angle < a.end);
    if (inside) widen(s, ax.x, ax.y);
  }
}

// Samples an elliptic arc at every whole degree of its parameter range.
void widen_ellarc(EleData* s, const ellarcEle& e) {
  double t1 = e.start, t2 = e.end;
  bxrcheckellipseAngle(&t1, &t2, e.rx, e.ry);
  if (!std::isfinite(t1) || !std::isfinite(t2)) return;
  matrix3x3 m;
  matrix3x3SetIdentity(&m);
  rotates2(e.angle, 0.0, 0.0, &m);
  int from = bxrdoubletoint(t1), to = bxrdoubletoint(t2);
  // The parameter range spans at most one turn and a bit (bxrcheckellipseAngle).
  if (to - from > 720) to = from + 720;
  for (int d = from; d <= to; ++d) {
    double r = bxr::to_radians(d);
    double x = e.rx * std::cos(r), y = e.ry * std::sin(r);
    transformPoint2(&x, &y, &m);
    widen(s, x + e.cx, y + e.cy);
  }
}

template <typename T>
int get_payload(int index, T* out, EleData* store) {
  if (!out || !bxrCheckpEleData(store, index)) return 0;
  const void* p = store->eles[index].payload;
  if (!p || bxrElePayloadSize(p) < sizeof(T)) return 0;
  std::memcpy(out, p, sizeof(T));
  return 1;
}

}  // namespace

// ---- Internal operations ---------------------------------------------------------------

size_t bxrElePayloadSize(const void* payload) {
  return payload ? (static_cast<const PayloadHead*>(payload) - 1)->size : 0;
}

EleRecord* bxrEleAt(EleData* store, int index) {
  return bxrCheckpEleData(store, index) ? &store->eles[index] : nullptr;
}

bool bxrEleDataReserve(EleData* store, int more) {
  if (!store || store->count < 0 || more <= 0 || more > kBxrMaxElements - store->count) return false;
  const int cap = bxrArrayCapacity(store->count + more, 16);
  if (cap <= bxrArrayCapacity(store->count, 16) && store->eles && store->nextShow) return true;
  // Both arrays are moved before either is taken, so that a failure leaves
  // the store as it was.
  void* ns = std::malloc(static_cast<size_t>(cap) * sizeof(int32_t));
  void* es = std::malloc(static_cast<size_t>(cap) * sizeof(EleRecord));
  if (!ns || !es) {
    std::free(ns);
    std::free(es);
    return false;
  }
  if (store->count > 0) {
    std::memcpy(ns, store->nextShow, static_cast<size_t>(store->count) * sizeof(int32_t));
    std::memcpy(es, store->eles, static_cast<size_t>(store->count) * sizeof(EleRecord));
  }
  std::free(store->nextShow);
  std::free(store->eles);
  store->nextShow = static_cast<int32_t*>(ns);
  store->eles = static_cast<EleRecord*>(es);
  g_reserved = ReservedRoom{store, es, ns, cap};
  return true;
}

void bxrEleDataEndReserve(const EleData* store) {
  if (g_reserved.store == store) g_reserved = ReservedRoom{};
}

int bxraddtext(int prgRow, int type, EleAttr attr, const textEle* ele, EleData* store) {
  if (!ele) return 0;
  // Copied once, straight into the store; the copy's text is cut at the end.
  if (!append(prgRow, type, attr, ele, sizeof *ele, store,
              [&](EleData* s) { widen(s, ele->x, ele->y); }))
    return 0;
  static_cast<textEle*>(store->eles[store->count - 1].payload)->text[BXR_PRG_TEXT_SIZE - 1] = 0;
  return 1;
}

int bxrgettextEle(int index, textEle* out, EleData* store) { return get_payload(index, out, store); }

int bxrgeteledata_markstatus(int index, EleData* store) {
  EleRecord* e = bxrEleAt(store, index);
  return e ? e->mark : -1;
}

int bxrseteledata_markstatus(int index, int value, EleData* store) {
  EleRecord* e = bxrEleAt(store, index);
  if (!e) return 0;
  e->mark = value;
  return 1;
}

void bxreledata_resetmarkstatus(EleData* store) {
  if (!store || !store->eles) return;
  for (int i = 0; i < store->count; ++i) store->eles[i].mark = 0;
}

int bxreledata_getfirstunmarkele(int index, EleData* store) {
  if (!bxrCheckpEleData(store, index)) return -1;
  for (int i = index; i < store->count; ++i)
    if (store->eles[i].mark == 0) return i;
  return -1;
}

int bxrgeteledata_attr(int index, EleData* store, EleAttr* out) {
  EleRecord* e = bxrEleAt(store, index);
  if (!e || !out) return 0;
  *out = EleAttr{e->colour, e->lineType, e->attr1, e->attr2, e->commAttrCode};
  return 1;
}

extern "C" {

// ---- Life cycle ---------------------------------------------------------------------

EleData* bxrEleDataIni(EleData* store) {
  if (!store) return nullptr;
  if (g_reserved.store == store) g_reserved = ReservedRoom{};
  std::memset(store, 0, sizeof *store);
  bxrTranslate_ini(&store->place);
  BxrDist_ini(&store->dist);
  return store;
}

void bxrEleDataFree(EleData* store) {
  if (!store) return;
  if (g_reserved.store == store) g_reserved = ReservedRoom{};
  free_payloads(store);
  std::free(store->eles);
  std::free(store->nextShow);
  std::memset(store, 0, sizeof *store);
}

int bxrCheckpEleData(EleData* store, int index) {
  return store && store->built && store->eles && index >= 0 && index < store->count ? 1 : 0;
}

// ---- Adders -----------------------------------------------------------------------------

int bxraddline(int prgRow, int type, EleAttr attr, lineEle ele, EleData* store) {
  return append(prgRow, type, attr, &ele, sizeof ele, store, [&](EleData* s) {
    widen(s, ele.x1, ele.y1);
    widen(s, ele.x2, ele.y2);
  });
}

int bxraddpoint(int prgRow, int type, EleAttr attr, pointEle ele, EleData* store) {
  return append(prgRow, type, attr, &ele, sizeof ele, store,
                [&](EleData* s) { widen(s, ele.x, ele.y); });
}

int bxraddcircle(int prgRow, int type, EleAttr attr, circleEle ele, EleData* store) {
  return append(prgRow, type, attr, &ele, sizeof ele, store, [&](EleData* s) {
    widen(s, ele.cx + ele.r, ele.cy);
    widen(s, ele.cx - ele.r, ele.cy);
    widen(s, ele.cx, ele.cy + ele.r);
    widen(s, ele.cx, ele.cy - ele.r);
  });
}

int bxraddarc(int prgRow, int type, EleAttr attr, arcEle ele, EleData* store) {
  bxrcheckangle(&ele.start, &ele.end);
  return append(prgRow, type, attr, &ele, sizeof ele, store,
                [&](EleData* s) { widen_arc(s, ele); });
}

int bxraddellcir(int prgRow, int type, EleAttr attr, ellcirEle ele, EleData* store) {
  return append(prgRow, type, attr, &ele, sizeof ele, store, [&](EleData* s) {
    double r = ele.rx > ele.ry ? ele.rx : ele.ry;
    widen(s, ele.cx + r, ele.cy);
    widen(s, ele.cx - r, ele.cy);
    widen(s, ele.cx, ele.cy + r);
    widen(s, ele.cx, ele.cy - r);
  });
}

int bxraddellarc(int prgRow, int type, EleAttr attr, ellarcEle ele, EleData* store) {
  bxrcheckangle(&ele.start, &ele.end);
  return append(prgRow, type, attr, &ele, sizeof ele, store,
                [&](EleData* s) { widen_ellarc(s, ele); });
}

// ---- Accessors ---------------------------------------------------------------------------

int bxrGetCurrentDrawLimit(double* maxX, double* maxY, double* minX, double* minY,
                           EleData* store) {
  if (!store) return 0;
  bool built = store->built != 0;
  if (maxX) *maxX = built ? store->maxX : 0.0;
  if (maxY) *maxY = built ? store->maxY : 0.0;
  if (minX) *minX = built ? store->minX : 0.0;
  if (minY) *minY = built ? store->minY : 0.0;
  return built ? 1 : 0;
}

int bxrgeteledata_count(EleData* store) { return store && store->built ? store->count : 0; }

int bxrgeteledata_type(int index, EleData* store) {
  EleRecord* e = bxrEleAt(store, index);
  return e ? e->type : -1;
}

int bxrgetEledata_PrgIndex(int index, EleData* store) {
  EleRecord* e = bxrEleAt(store, index);
  return e ? e->prgRow : -1;
}

int bxrgeteledata_status(int index, EleData* store) {
  EleRecord* e = bxrEleAt(store, index);
  return e ? e->status : -1;
}

int bxrseteledata_status(int index, int value, EleData* store) {
  EleRecord* e = bxrEleAt(store, index);
  if (!e) return 0;
  e->status = value;
  return 1;
}

int bxrgeteledata_commattrcode(int index, DrawData* dd) {
  if (!dd) return 0;
  EleRecord* e = bxrEleAt(dd->elements, index);
  return e && e->commAttrCode != 0 ? e->commAttrCode : dd->stamp;
}

int bxrgeteledata_color(int index, EleData* store) {
  EleRecord* e = bxrEleAt(store, index);
  return e ? e->colour : -1;
}

int bxrgeteledata_linetype(int index, EleData* store) {
  EleRecord* e = bxrEleAt(store, index);
  return e ? e->lineType : -1;
}

int bxrGeteledata_NextShowIndex(int index, EleData* store) {
  if (!bxrCheckpEleData(store, index) || !store->nextShow) return -1;
  return store->nextShow[index];
}

int bxrSeteledata_NextShowIndex(int index, int value, EleData* store) {
  if (!bxrCheckpEleData(store, index) || !store->nextShow) return 0;
  int old = store->nextShow[index];
  store->nextShow[index] = value;
  return old;
}

int bxrGeteledata_StartShowIndex(EleData* store) {
  return store && store->built ? store->startShow : 0;
}

int bxrSeteledata_StartShowIndex(int value, EleData* store) {
  if (!store || !store->built) return 0;
  int old = store->startShow;
  store->startShow = value;
  return old;
}

int bxrgetlineEle(int index, lineEle* out, EleData* store) { return get_payload(index, out, store); }
int bxrgetpointEle(int index, pointEle* out, EleData* store) {
  return get_payload(index, out, store);
}
int bxrgetcircleEle(int index, circleEle* out, EleData* store) {
  return get_payload(index, out, store);
}
int bxrgetarcEle(int index, arcEle* out, EleData* store) { return get_payload(index, out, store); }
int bxrgetellcirEle(int index, ellcirEle* out, EleData* store) {
  return get_payload(index, out, store);
}
int bxrgetellarcEle(int index, ellarcEle* out, EleData* store) {
  return get_payload(index, out, store);
}

int bxrSetEledata_Org(double x, double y, double* origin) {
  if (!origin) return 0;
  origin[0] = x;
  origin[1] = y;
  return 1;
}

int bxrGetEledata_Org(double* x, double* y, const double* origin) {
  if (!x || !y) return 0;
  if (!origin) return 0;
  *x = origin[0];
  *y = origin[1];
  return 1;
}

}  // extern "C"
