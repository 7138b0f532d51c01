#include "gui/PlayerMatchUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "ucenter/SkinModel.h"

void PlayerMatchUnit::SetModel(SkinModel& modelInstance) {
  engine::Transform& model = modelInstance.transform();
  model.SetParent(&transform());
  model.setPosition({0, 80, -50});
  model.setRotation(engine::Quaternion::Euler(4, 145, -4));
  model.setLocalScale(60);
}

void PlayerMatchUnit::Open() {
  transform().setLocalScale(engine::Vector3{1, 0, 1});
  engine::Tween::ScaleY(transform(), 1, OpenSeconds).SetEase(engine::Ease::OutBack);
}
