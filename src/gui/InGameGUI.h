#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/SingletonDefine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/routine/Routine.h"
#include "engine/rx/Event.h"
#include "engine/tween/Tween.h"

class HoldBigBallActor;
class NewbieDirHelper;
class PlayNameAnchorLabel;
namespace engine {
class Camera;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

// The HUD of a match: a name label over every fighter, an edge pointer to every rival off
// screen, the player's kill count and a "+N" that rises each time the player knocks a rival
// out. Shown from the countdown until the match is lost or won.
//
// Labels and pointers are made once, on the first frame (one label per fighter, one pointer per
// rival), and bound anew one frame after each countdown starts, when the match manager has made
// its rivals; they are placed at the physics step rate, labels also while the lost match goes
// on behind the result screen.
class InGameGUI : public QelBase::SingletonDefine<InGameGUI> {
 public:
  // Scene content.
  engine::Prefab labelTemplate;   // its root holds a PlayNameAnchorLabel
  engine::Prefab markerTemplate;  // its root holds a NewbieDirHelper
  engine::Ref<HoldBigBallActor> player;
  engine::Ref<engine::Camera> Camera;
  engine::Ref<engine::Text> scaleUpText;
  engine::Ref<engine::Text> killCountText;
  // What is shown and hidden; the component's own object stays active so that it keeps hearing
  // the states.
  engine::Ref<engine::GameObject> panel;
  // Where the labels and pointers are made; the panel when not set.
  engine::Ref<engine::Transform> labelParent;
  // What the name labels keep clear of while shown: the kill counter and its "+N", the
  // countdown's signs, the pointers' names and tips.
  std::vector<engine::Ref<engine::RectTransform>> keepClear;
  // Raised each time the markers have been placed, before the labels are: what adjusts a
  // marker's place does it here, so that the labels keep clear of where it ends up.
  engine::Event<> OnMarkersPlaced;

  std::vector<engine::Ref<PlayNameAnchorLabel>> enemyNameList;
  std::vector<engine::Ref<NewbieDirHelper>> dirGuideList;
  // The popup's rest place in its parent, taken on the first frame; kept in the canvas's own
  // units so that a window resized between matches still shows it in place.
  engine::Vector3 scaleupTextDefPos;

  static constexpr float kPopupRise = 30;  // canvas units
  static constexpr float kPopupRiseSeconds = 0.2f;
  static constexpr float kPopupShownSeconds = 1.0f;
  // A label that finds no clear place fades out at this rate (alpha per second), and back in
  // once it has one.
  static constexpr float kLabelFadePerSecond = 6;
  // Rivals' labels shrink with their distance beyond the player's, down to this scale.
  static constexpr float kFarLabelScale = 0.7f;

  // Label 0 to the player, the others and the pointers to the active rivals in order.
  void BindPlayers();
  void UpdateLabels();
  // Keeps the placed labels from covering each other and what they keep clear of.
  void Declutter(float seconds);
  void UpdateMarkers();
  // The first of enemyNameList that shows `fighter`, or null. The pointers ask for theirs every
  // frame: the answers are kept for the frame while no label is given another fighter.
  PlayNameAnchorLabel* LabelOf(const HoldBigBallActor* fighter);
  void ShowKillPopup(int victimKills);
  void SetKillCount(int kills);

 protected:
  void Start() override;

 private:
  void SetShown(bool shown);
  // Every name the labels may show, laid out ahead (see gui::NameGlyphs) a few a frame from
  // the countdown on: at the first match, and after a change of language, text size or screen.
  engine::Routine PrepareNames();
  engine::RoutineHandle preparingNames_;

  // The step each label took last time (in label heights), tried first so that labels do not
  // jump between two equally good places.
  std::vector<float> labelSteps_;
  // For LabelOf: each fighter with a label and its first label, by fighter.
  struct LabelEntry {
    const HoldBigBallActor* fighter;
    std::size_t index;  // in enemyNameList
    PlayNameAnchorLabel* label;
  };
  std::vector<LabelEntry> labelsByFighter_;
  int labelsFrame_ = 0;
  std::uint64_t labelsBindings_ = 0;
};
