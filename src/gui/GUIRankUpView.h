#pragma once

#include "base/SingletonDefine.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

// The rank-up view over the title after a match that raised the player's rank: the old rank's
// icon slides out, every rank passed on the way slides through, and the new one lands with a
// bounce. Closing it shrinks it into the rank gauge.
//
// Only rank changes after the view's first frame count; the rank to show waits in `rankUpFlag`
// until the next title.
class GUIRankUpView : public QelBase::SingletonDefine<GUIRankUpView> {
 public:
  static constexpr float kLeftDistance = 2;
  // Canvas units per distance unit of the slide.
  static constexpr float kUnit = 210;
  static constexpr float kStepSeconds = 0.32f;

  engine::Ref<engine::CanvasGroup> BlindForRankUpView;
  engine::Ref<engine::Image> RankIconOfRankUp;
  // The name of the rank the icon shows, when the scene gives one.
  engine::Ref<engine::Text> rankNameText;
  // The view that pops up and shrinks away; the component's own object stays active to hear
  // the states.
  engine::Ref<engine::Transform> view;
  int rankUpFlag = 0;

  void SetRankUpView(int nextRank);
  void OnClickCloseRankUp();
  // Shows the view and runs its animation from the rank of the last result to `nextRank`.
  void Play(int nextRank);

  // Ranks the icon shows in turn, for tests and tools: the old one, each one between, the new one.
  int shownRankCount() const { return shownRanks_; }
  int lastShownRank() const { return lastShown_; }

 protected:
  void Start() override;

 private:
  engine::Routine RankUp(int nextRank);
  void ShowIcon(int rank);
  int shownRanks_ = 0;
  int lastShown_ = -1;
  bool closing_ = false;
};
