#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/rx/Event.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

namespace QelStore::Rate {

// One star of the rate dialog: it reports the pointer's press, release, entry and exit with its
// index, and pops briefly when it lights up.
class StarRateEffect : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IPointerEnterHandler,
                       public engine::IPointerExitHandler,
                       public engine::IPointerUpHandler {
 public:
  static constexpr float kPopSeconds = 0.5f;
  static constexpr float kPopScale = 0.1f;

  engine::Ref<engine::Image> sprite;
  int index = 0;
  engine::Event<int> onPointerDown;
  engine::Event<int> onPointerEnter;
  engine::Event<int> onPointerExit;
  engine::Event<int> onPointerUp;
  bool isActive = false;

  // The pop's scale at `t` seconds into it: from 1.1 down to 1.
  static float PopScale(float t);

  void Activate(std::shared_ptr<const engine::Sprite> s, engine::Color color, bool animate);
  void Deactivate(std::shared_ptr<const engine::Sprite> s, engine::Color color);
  void SetSprite(std::shared_ptr<const engine::Sprite> s, engine::Color color);

  void OnPointerDown(const engine::PointerEventData&) override { onPointerDown.Invoke(index); }
  void OnPointerEnter(const engine::PointerEventData&) override { onPointerEnter.Invoke(index); }
  void OnPointerExit(const engine::PointerEventData&) override { onPointerExit.Invoke(index); }
  void OnPointerUp(const engine::PointerEventData&) override { onPointerUp.Invoke(index); }

 private:
  engine::RoutineHandle pop_;
};

}  // namespace QelStore::Rate
