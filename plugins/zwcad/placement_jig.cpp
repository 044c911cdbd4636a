// The placement drag jig and its preview entity.
#include "placement_jig.h"

#include <cmath>

#include "acad_settings.h"
#include "bxrbase/element_types.h"
#include "core_binding.h"
#include "drawing_records.h"
#include "place_geometry.h"

namespace krzw {

namespace {

constexpr int kInputControls = 0x202;  // empty input accepted, any blank ends it
constexpr double kPointTolerance = 1e-10;  // the host's default point tolerance
constexpr double kPi = 3.14159265358979323846;

// Last sampled point and angle of each mode, kept for the life of the
// loaded plug-in.
struct SampleMemory {
  // The last point returned by the jig in this mode, compared against the next sample.
  double point[3] = {0, 0, 0};
  double angle = 0;
};
// There is one memory per mode, so a sample is compared only with the last sample of its own mode.
SampleMemory g_refer_memory;
SampleMemory g_normal_memory;

// Points are the same when their Euclidean distance is at most kPointTolerance.
bool same_point(const double a[3], const double b[3]) {
  const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz) <= kPointTolerance;
}

// This is the callback the host draws through: `self` is the preview object bound in its
// constructor.
int draw_preview(void* self, ZcGiWorldDraw* wd) {
  return static_cast<BxrAcadDragPartsPoint*>(self)->WorldDraw(wd);
}

// These are callbacks from the host jig to the C++ jig that was passed as `self` in Run.
int jig_sampler(void* self, ZcEdJig* jig) { return static_cast<BxrAcadDragPartsJig*>(self)->Sample(jig); }
int jig_update(void* self) { return static_cast<BxrAcadDragPartsJig*>(self)->Update(); }

}  // namespace

void ResetJigMemories() {
  g_refer_memory = SampleMemory();
  g_normal_memory = SampleMemory();
}

// Missed picks, and errors other than the empty-pick ERRNO, loop back and ask again.
bool AskForPlacedEntity(ZcEntName* name, double pick[3]) {
  for (;;) {
    const int got = zcedEntSel(kPickPartPrompt, name, pick);
    if (got == kRtNorm) return true;
    if (got == kRtNone || got == kRtCancel) return false;
    if (got == kRtError) {
      ZcResBuf var{};
      if (zcedGetVar(u"ERRNO", &var) == kRtNorm && var.integer == kErrnoEmptyPick) return false;
    }
  }
}

// For example, pi/2 gives 90. NaN or infinity gives 0.
double JigAngleDegrees(double radians) {
  const double degrees = radians * 180.0 / kPi;
  return std::isfinite(degrees) ? degrees : 0.0;
}

// The drawable carries this object and draw_preview, so the host's redraw reaches WorldDraw.
BxrAcadDragPartsPoint::BxrAcadDragPartsPoint(const KRPlacementOptions* options)
    : options_(options), drawable_{this, draw_preview} {}

int BxrAcadDragPartsPoint::WorldDraw(ZcGiWorldDraw* wd) const {
  const KRPlacementOptions& o = *options_;
  // A scale of 0 is treated as 1, so the preview never collapses to a point.
  const double s = o.translate.scale == 0 ? 1.0 : o.translate.scale;
  double ox = 0, oy = 0;
  Boundbxr_GetEledata_Org(&ox, &oy);
  matrix3x3 m;
  // The matrix moves the element store's origin to (0, 0), then rotates, mirrors and scales. The
  // insertion point is added separately to each drawn coordinate.
  PlacementMatrix(ox, oy, o.translate.angle, o.translate.mirror, s, &m);
  zcgiSetColor(wd, 7);
  ZcDbObjectId continuous = 0;
  // The CONTINUOUS line type is set only when the drawing has it. Otherwise the drawing's default
  // is kept.
  if (FindLineTypeId("CONTINUOUS", &continuous) == eOk && continuous) zcgiSetLinetype(wd, continuous);
  const double normal[3] = {0, 0, 1};
  const int n = Boundbxr_geteledata_count();
  for (int i = 0; i < n; ++i) {
    // Elements whose line kind is not enabled for placement are not previewed.
    if (KRAcadGetLineTypePlacementEnabled(Boundbxr_geteledata_linetype(i)) != 1) continue;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, r = 0, st = 0, en = 0;
    switch (Boundbxr_geteledata_type(i)) {
      case BXR_ELE_LINE: {
        if (!Boundbxr_getline(i, &x1, &y1, &x2, &y2)) break;
        transformPoint2(&x1, &y1, &m);
        transformPoint2(&x2, &y2, &m);
        const double pts[6] = {x1 + o.translate.x, y1 + o.translate.y, 0,
                               x2 + o.translate.x, y2 + o.translate.y, 0};
        zcgiPolyline(wd, 2, pts);
        break;
      }
      case BXR_ELE_CIRCLE: {
        if (!Boundbxr_getcircle(i, &x1, &y1, &r)) break;
        transformPoint2(&x1, &y1, &m);
        const double c[3] = {x1 + o.translate.x, y1 + o.translate.y, 0};
        // Only the centre goes through the matrix, so the radius is scaled here by s.
        zcgiCircle(wd, c, r * s, normal);
        break;
      }
      case BXR_ELE_ARC: {
        if (!Boundbxr_getarc(i, &x1, &y1, &r, &st, &en)) break;
        transformPoint2(&x1, &y1, &m);
        // The start and end angles are turned by the translate's angle and mirror, in degrees.
        bxrangleTranslate(&st, &en, &o.translate);
        // The sweep is normalised into 0..360. For example, start 350 and end 10 give -340, then
        // 20.
        double sweep = en - st;
        while (sweep < 0) sweep += 360.0;
        while (sweep > 360.0) sweep -= 360.0;
        const double rs = r * s;
        const double c[3] = {x1 + o.translate.x, y1 + o.translate.y, 0};
        // This is the start direction relative to the centre, with length equal to the scaled
        // radius.
        const double from[3] = {rs * std::cos(st * kPi / 180.0), rs * std::sin(st * kPi / 180.0), 0};
        zcgiCircularArc(wd, c, rs, normal, from, sweep * kPi / 180.0);
        break;
      }
      default:  // points, ellipses and texts appear only when placed
        break;
    }
  }
  return 1;
}

// The base point starts at the current insertion point, with z taken from translate.reserved.
BxrAcadDragPartsJig::BxrAcadDragPartsJig(KRPlacementOptions* options)
    : options_(options),
      base_{options->translate.x, options->translate.y, options->translate.reserved},
      preview_(options) {}

// The host jig is created lazily in Run and released here.
BxrAcadDragPartsJig::~BxrAcadDragPartsJig() {
  if (jig_) zcedDeleteJig(jig_);
}

// A sample within tolerance of the last point turns a normal status into kDragNoChange. Other
// statuses pass through unchanged. A moved point is stored as the new memory.
int BxrAcadDragPartsJig::acquire_point(ZcEdJig* jig, double memory[3]) {
  const int status = zcedJigAcquirePoint(jig, base_);
  if (same_point(base_, memory)) return status != kDragNormal ? status : kDragNoChange;
  for (int i = 0; i < 3; ++i) memory[i] = base_[i];
  return status;
}

// Angles are compared exactly. A changed angle is stored and its status returned.
int BxrAcadDragPartsJig::acquire_angle(ZcEdJig* jig, double* memory) {
  const int status = zcedJigAcquireAngle(jig, base_, &angle_);
  if (angle_ != *memory) {
    *memory = angle_;
    return status;
  }
  return status != kDragNormal ? status : kDragNoChange;
}

// In the replacement mode with a fixed angle, only a point is asked. Otherwise the angle is taken
// around the replaced part's base point, or around the insertion point when that part has none. In
// the normal mode, phase 0 or a fixed angle asks for the point, and phase 1 asks for the angle.
int BxrAcadDragPartsJig::Sample(ZcEdJig* jig) {
  const KRPlacementOptions& o = *options_;
  zcedJigSetUserInputControls(jig, kInputControls);
  if (o.refer_parts == 1) {
    zcedJigSetKeywordList(jig, kPointKeywords);
    if (o.fixed_angle == 1) return acquire_point(jig, g_refer_memory.point);
    double p[3] = {0, 0, 0};
    if (GetPartBasePoint(o.refer_part, p)) {
      base_[0] = p[0];
      base_[1] = p[1];
      base_[2] = p[2];
    } else {
      base_[0] = o.translate.x;
      base_[1] = o.translate.y;
    }
    return acquire_angle(jig, &g_refer_memory.angle);
  }
  if (o.fixed_angle == 1 || phase_ == 0) {
    zcedJigSetKeywordList(jig, kPointKeywords);
    return acquire_point(jig, g_normal_memory.point);
  }
  zcedJigSetKeywordList(jig, kAngleKeywords);
  return acquire_angle(jig, &g_normal_memory.angle);
}

// The sampled base becomes the insertion point. In the replacement mode, the replaced part's base
// point overrides it when available. When the angle is not fixed, phase 0 previews at angle 0 and
// phase 1 previews at the dragged angle.
int BxrAcadDragPartsJig::Update() {
  KRPlacementOptions& o = *options_;
  o.translate.x = base_[0];
  o.translate.y = base_[1];
  o.translate.reserved = base_[2];
  if (o.refer_parts == 1) {
    double p[3] = {0, 0, 0};
    if (GetPartBasePoint(o.refer_part, p)) {
      o.translate.x = p[0];
      o.translate.y = p[1];
    }
  }
  if (o.fixed_angle != 1) o.translate.angle = phase_ == 1 ? JigAngleDegrees(angle_) : 0.0;
  return 1;
}

// The phase is set before dragging, because Sample and Update read it on every sample.
int BxrAcadDragPartsJig::drag(const char16_t* prompt, int phase) {
  phase_ = phase;
  zcedJigSetDispPrompt(jig_, u"\n");
  zcedJigSetDispPrompt(jig_, prompt);
  return zcedJigDrag(jig_);
}

int BxrAcadDragPartsJig::Run() {
  const ZcEdJigFuncs funcs{this, jig_sampler, jig_update,
                           [](void* self) { return static_cast<BxrAcadDragPartsJig*>(self)->preview_.Drawable(); }};
  // The host jig is made once and reused for every drag of this Run.
  if (!jig_) jig_ = zcedNewJig(&funcs);
  KRPlacementOptions& o = *options_;
  // The keyword dispatch of the point and confirmation prompts: R another
  // part, C start over (the replacement switch changed), else the status.
  enum { kStart, kPickPart, kRefer, kPoint, kAngle } step = kStart;
  for (;;) {
    switch (step) {
      case kStart:
        // With replacement off, the point is asked. With replacement on, a known part goes
        // straight to the angle or confirmation step, and otherwise a part is picked first.
        step = o.refer_parts == 0 ? kPoint : (o.refer_part ? kRefer : kPickPart);
        break;
      case kPickPart: {
        // Only the keyword C is offered at the pick. It returns to kStart, so a changed
        // replacement switch takes effect.
        zcedInitGet(0, u"C");
        ZcEntName name{};
        double pick[3] = {0, 0, 0};
        const int got = zcedEntSel(kPickPartPrompt, &name, pick);
        if (got == kRtNone) return -1;
        if (got == kRtKeyword) {
          step = kStart;
          break;
        }
        if (got == kRtCancel) return kDragCancel;
        if (got == kRtError) {
          ZcResBuf var{};
          if (zcedGetVar(u"ERRNO", &var) == kRtNorm && var.integer == kErrnoEmptyPick) return -1;
          break;
        }
        if (got != kRtNorm) break;
        ZcDbObjectId id = 0;
        // An unresolved pick asks again.
        if (zcdbGetObjectId(&id, &name) != eOk || !id) break;
        double origin[3];
        o.refer_part = id;
        // An entity without origin xdata is not accepted. The reference is cleared and the pick is
        // asked again.
        if (!GetPartOriginXData(id, origin)) {
          o.refer_part = 0;
          break;
        }
        step = kRefer;
        break;
      }
      case kRefer: {
        int status = kDragNormal;
        if (o.fixed_angle == 1) {
          status = drag(kConfirmPrompt, 0);
          // fixed_angle is read again after the drag. If it was cleared meanwhile, the angle is
          // asked next instead of returning.
          if (status == kDragNormal && o.fixed_angle == 1) return 0;
        }
        if (status == kDragNormal && o.fixed_angle != 1) {
          status = drag(kReferAnglePrompt, 1);
          if (status == kDragNull) return -1;
        }
        // After either drag, status 1 ends the run with -1, status 2 restarts from kStart, and any
        // other status is returned.
        if (status == 1) return -1;
        if (status == 2) {
          step = kStart;
          break;
        }
        return status;
      }
      case kPoint: {
        // The switch is captured before the drag, so a change made during the drag is noticed
        // below.
        const bool fixed = o.fixed_angle == 1;
        const int status = drag(kPointPrompt, 0);
        if (fixed) {
          if (status == kDragNormal) return 0;
        } else {
          // "角度" ticked while the point was asked: the point is final.
          if (o.fixed_angle == 1) return status;
          if (status == kDragNormal) {
            step = kAngle;
            break;
          }
        }
        if (status == 1) return -1;
        if (status == 2) {
          step = kStart;
          break;
        }
        return status;
      }
      case kAngle: {
        // Here, a null status or 2 ends the run with -1, 1 goes back to the point, 3 restarts, and
        // any other status is returned.
        const int status = drag(kAnglePrompt, 1);
        if (status == kDragNull || status == 2) return -1;
        if (status == 1) {
          step = kPoint;
          break;
        }
        if (status == 3) {
          step = kStart;
          break;
        }
        return status;
      }
    }
  }
}

}  // namespace krzw

// The jig lives only for this call, and its destructor releases the host jig.
int RunPlacePartsJig(krzw::KRPlacementOptions* options) {
  krzw::BxrAcadDragPartsJig jig(options);
  return jig.Run();
}
