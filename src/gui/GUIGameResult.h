#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/routine/Routine.h"

class HoldBigBallActor;
class RankSortOrder;
namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
struct Sprite;
}  // namespace engine

// The result screen of a match: the final ranking, filled from the bottom as fighters fall, the
// player's place, experience and kills, who knocked the player out, stars flying from the
// player's experience into the rank gauge, and the way back to the title.
//
// The ranking rows are made once; a row takes a fighter each time the score ranks one (the
// first fighter lost takes the last place), also while the result is not on screen yet. The
// screen comes up one frame after the result starts, when the score has awarded the match's
// experience; the continue button pops in 0.6 s later as the stars fly. The roulette button is
// only ever hidden here.
class GUIGameResult : public engine::Component {
 public:
  static constexpr float kRevealDelaySeconds = 0.6f;
  static constexpr float kButtonPopSeconds = 0.4f;
  static constexpr int kMaxExtraStars = 30;
  static constexpr float kIconTurnPerSecond = 180;

  // Scene content.
  engine::Ref<HoldBigBallActor> player;
  engine::Ref<engine::GameObject> UIforTop;
  engine::Ref<engine::GameObject> UIforUnder2;
  engine::Ref<engine::Transform> orderListBase;
  engine::Prefab rowTemplate;  // its root holds a RankSortOrder
  engine::Ref<engine::Image> OrderHeaderBase;
  engine::Ref<engine::Text> OrderHeaderText;
  engine::Ref<engine::Text> ExpText;
  engine::Ref<engine::Text> KillCount;
  engine::Ref<engine::Text> PlayerKillerName;
  std::shared_ptr<const engine::Sprite> HeaderImageTop3;
  std::shared_ptr<const engine::Sprite> HeaderImageUnder4;
  engine::Prefab starTemplate;  // its root holds a ShowStarAnimation
  engine::Ref<engine::Button> RewardRouletteButton;
  engine::Ref<engine::Button> ContinueButton;
  engine::Ref<engine::Transform> RouletteButotnIcon;
  std::vector<engine::Color> orderColor;
  // What is shown and hidden; the component's own object stays active to hear the states.
  engine::Ref<engine::GameObject> panel;
  // Where the stars fly in; the panel when not set.
  engine::Ref<engine::Transform> starParent;

  std::vector<engine::Ref<RankSortOrder>> orders;
  engine::Ref<RankSortOrder> playersElement;
  int confirmedTopOrder = 0;

  // 1st, 2nd, 3rd, then "{n}th" for every other number.
  static std::string NumToOrderText(int order);

  bool isKillCamMode() const;

  void SetComfirmedOrderData(HoldBigBallActor& fighter);
  void OnClickContinueButton();
  void OnClickDoubleExpButton();

  // The colour of a place (1 = first), the last colour for the fourth and below.
  engine::Color OrderColor(int order) const;

 protected:
  void Start() override;

 private:
  void ShowResult();
  void Clear();
  engine::Routine RevealButton();
  engine::Routine FlyStars();
  // Where the stars go: the rank gauge, in the stars' parent.
  engine::Vector3 StarGoal(engine::Transform& parent) const;
  engine::Transform& StarParent();
};
