#pragma once

#include <functional>

#include "base/SingletonDefine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "services/VibrationType.h"

class HoldBigBallActor;

// Connects the human player to the fighter on its object: names and ranks it for each match,
// places it at the countdown, drives its physics step during play, dresses it in its skin model
// and asks for vibration when it is knocked back, hits or is eliminated. The fighter lives for
// the whole run; it is frozen (kinematic) from creation and from each return to the title
// until the next countdown.
class PlayerStateController : public QelBase::SingletonDefine<PlayerStateController> {
 public:
  static constexpr int kNameNumberMin = 1;
  static constexpr int kNameNumberMax = 999;
  // Knock-back lengths above which a hit feels medium, then heavy.
  static constexpr float kMediumJump = 1500;
  static constexpr float kHeavyJump = 3000;

  engine::Ref<HoldBigBallActor> player;
  // The model the player wears; any component whose type binds itself to a fighter with
  // RegisterController(HoldBigBallActor&).
  engine::Ref<engine::Component> skinModel;
  // The player's rank level, given to its fighter at each matching. The game scene reads it from
  // the career score; left unset, the fighter is ranked 0.
  std::function<int()> PlayerRank;

  // How hard a knock-back of this length feels.
  static QelBase::Vibration::VibrationType JumpVibration(float knockBackLength);

  // Destroys the object of the model worn so far, then binds the new one to the fighter.
  template <class Model>
  void ChangeSkin(Model& newModel) {
    engine::Component& model = newModel;
    // Wearing the same model again must not destroy it.
    if (skinModel && skinModel.get() != &model) engine::Destroy(skinModel->gameObject());
    skinModel = &model;
    if (player) newModel.RegisterController(*player);
  }

 protected:
  // Its own creation hook, without the singleton's duplicate check: the control on the player's
  // fighter always hooks the fighter up, even when an Instance() read has already bound (or
  // made) another object; the singleton is bound by the first Instance() read.
  void Awake() override;

 private:
  void OnMatching();
  void OnCountDown();
  void Freeze(bool frozen);
};
