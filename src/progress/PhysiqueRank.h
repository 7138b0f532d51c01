#pragma once

#include "base/SingletonDefine.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

// The experience gauge of the rank level: a bar and the experience inside the level against
// what the level needs. Asked to run up to a new total, it fills at a fixed pace per level (any
// level fills in 2.5 s) and rolls over into the next level as often as the total asks, one level
// at most per frame. Run-ups started one after the other share the shown total and level, so a
// later one carries on from where the gauge stands.
//
// Shown on the title after start-up and from the result screen on; hidden from each countdown.
class PhysiqueRank : public QelBase::SingletonDefine<PhysiqueRank> {
 public:
  static constexpr float kLevelsPerSecond = 0.4f;
  static constexpr int kGaugeTicks = 12;

  // Scene content. The icon is the scene's to keep up to date.
  engine::Ref<engine::Image> rankIcon;
  engine::Ref<engine::Image> gauge;
  engine::Ref<engine::Text> nowExpText;
  engine::Ref<engine::Text> requreExpText;
  // What is shown and hidden; the component's own object stays active to hear the states.
  engine::Ref<engine::GameObject> panel;

  int rank = 0;
  float currentExp = 0;

  // Starts a run-up to the total experience `next`.
  void OnUpdateView(int next);
  // Shows the level `rank` with `currentExp` in it.
  void ShowLevel();

  // Experience at which level r is entered and left.
  static int PrevRequire(int r);
  static int Require(int r);

 protected:
  void Start() override;

 private:
  engine::Routine RunUp(float next);
};
