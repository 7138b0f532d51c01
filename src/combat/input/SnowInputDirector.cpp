#include "combat/input/SnowInputDirector.h"

#include "combat/input/NewbieSwipeCtrl.h"
#include "engine/core/Transform.h"
#include "match/GameStateController.h"

using GSC = GameStateController;

void SnowInputDirector::Start() {
  GSC::Title.OnStart().Subscribe(*this, [this] { transform().setRotation(engine::Quaternion::Euler(0, kTitleHeading, 0)); });
  GSC::CountDown.OnUpdate().Subscribe(*this, [this] { Turn(); });
  GSC::Game.OnUpdate().Subscribe(*this, [this] { Turn(); });
}

void SnowInputDirector::Turn() {
  if (!input) return;
  // A released stick has no direction to look along: the marker keeps its last heading.
  transform().LookAt(transform().position() + input->Direction());
}
