// The drag jig of a placement: asks for the insertion point and the angle
// (or, in the replacement mode, for the placed part to replace) and shows
// the current part rubber-banded at the cursor through a preview entity.
#pragma once

#include "placement_options.h"
#include "zrxhost.h"

namespace krzw {

// The prompts and keyword lists of the jig.
constexpr const char16_t kPointPrompt[] = u"配置点指定[ﾊﾟｰﾂ選択(R)]:";
constexpr const char16_t kAnglePrompt[] = u"角度指定[配置点指定に戻す(U)/ﾊﾟｰﾂ選択(R)]:";
constexpr const char16_t kConfirmPrompt[] = u"確定[ﾊﾟｰﾂ選択(R)]:";
constexpr const char16_t kReferAnglePrompt[] = u"角度指定[ﾊﾟｰﾂ選択(R)]:";
constexpr const char16_t kPickPartPrompt[] = u"\n部品を指示:";
constexpr const char16_t kPointKeywords[] = u"R C";
constexpr const char16_t kAngleKeywords[] = u"U R C";

// Asks "部品を指示:" until an entity is picked (true) or the user ends:
// no input, a cancel or an empty pick (false). Missed picks ask again.
bool AskForPlacedEntity(ZcEntName* name, double pick[3]);

// Degrees of a jig angle in radians; 0 for a value that is not finite.
double JigAngleDegrees(double radians);

// The preview entity: draws the current part's lines, circles and arcs in
// colour 7 at the options' insertion point, angle, mirror and scale.
class BxrAcadDragPartsPoint {
 public:
  explicit BxrAcadDragPartsPoint(const KRPlacementOptions* options);
  ZcGiDrawable* Drawable() { return &drawable_; }
  int WorldDraw(ZcGiWorldDraw* wd) const;

 private:
  const KRPlacementOptions* options_;
  ZcGiDrawable drawable_;
};

class BxrAcadDragPartsJig {
 public:
  explicit BxrAcadDragPartsJig(KRPlacementOptions* options);
  ~BxrAcadDragPartsJig();
  BxrAcadDragPartsJig(const BxrAcadDragPartsJig&) = delete;
  BxrAcadDragPartsJig& operator=(const BxrAcadDragPartsJig&) = delete;

  // The prompt sequence: 0 confirmed, -1 another part or an empty input,
  // else the drag status that ended it.
  int Run();

  // The host's steps.
  int Sample(ZcEdJig* jig);
  int Update();

  int phase() const { return phase_; }
  const double* base() const { return base_; }
  double angle() const { return angle_; }
  void set_phase(int phase) { phase_ = phase; }

 private:
  int drag(const char16_t* prompt, int phase);
  int acquire_point(ZcEdJig* jig, double memory[3]);
  int acquire_angle(ZcEdJig* jig, double* memory);

  KRPlacementOptions* options_;
  double base_[3];
  double angle_ = 0;
  int phase_ = 0;
  BxrAcadDragPartsPoint preview_;
  ZcEdJig* jig_ = nullptr;
};

// Forgets the last sampled points and angles (a fresh plug-in load).
void ResetJigMemories();

}  // namespace krzw

int RunPlacePartsJig(krzw::KRPlacementOptions* options);
