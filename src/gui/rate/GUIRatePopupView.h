#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class CanvasScaler;
class Text;
struct Sprite;
}  // namespace engine

namespace QelStore::Rate {

class StarRateEffect;

// The rate dialog: a title and five stars. A press on a star lights it and those before it, the
// lit stars follow the finger while the press is held, and the release rates with the lit count
// and closes the dialog. "Later" postpones. Once closed the dialog ignores all input.
class GUIRatePopupView : public engine::Component {
 public:
  static constexpr int MinRateScore = 1;
  static constexpr int MaxRateScore = 5;

  std::shared_ptr<const engine::Sprite> activeSprite;
  engine::Color activeColor = engine::Color::white();
  std::shared_ptr<const engine::Sprite> inactiveSprite;
  engine::Color inactiveColor = engine::Color::black();
  engine::Ref<engine::CanvasScaler> canvas;
  engine::Ref<engine::Button> background;
  engine::Ref<engine::Text> titleLabel;
  std::vector<engine::Ref<StarRateEffect>> stars;  // left to right
  bool isAvailable = false;
  bool isSelecting = false;

  int RateScore() const { return rateScore_; }

  void Show(const std::string& title);
  void Hide();
  void PostponeToRate();
  void SetRateScore(int rate, bool animate);

  void OnPointerDownAtStar(int i);
  void OnPointerEnterAtStar(int i);
  void OnPointerUpAtStar(int i);
  void OnPointerExitAtStar(int i);

 protected:
  void Awake() override;

 private:
  int rateScore_ = MinRateScore;
};

}  // namespace QelStore::Rate
