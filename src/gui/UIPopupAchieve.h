#pragma once

#include <deque>
#include <memory>

#include "base/SingletonDefine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine
namespace QelBase::UCenter::AchievementSystem {
class AchieveUnit;
}

// Slides down from above when an achievement unlocks a character, shows the character's picture
// for a few seconds and slides away. Achievements that land while it shows wait their turn, so
// that every character unlocked in one match gets its popup. On the result and the roulette,
// whose tops carry the ranking and the wheel, popups wait for the title instead.
class UIPopupAchieve : public QelBase::SingletonDefine<UIPopupAchieve> {
 public:
  using AchieveUnit = QelBase::UCenter::AchievementSystem::AchieveUnit;

  static constexpr float kRise = 200;  // canvas units above the rest place
  static constexpr float kSlideSeconds = 0.6f;
  static constexpr float kShowSeconds = 3.5f;  // from the start of the slide in to the slide out

  engine::Ref<engine::Transform> skinAnchor;
  engine::Vector3 defPos{};
  // The sliding panel (hidden at rest), the character's picture and the achievement's text.
  engine::Ref<engine::GameObject> popup;
  engine::Ref<engine::Image> skinPicture;
  engine::Ref<engine::Text> descriptionText;

  // Shows the popup for the achievement's character, or queues it while another shows or while
  // the result or the roulette is up; an achievement that unlocks no character gets none.
  void OpenAchievePopup(AchieveUnit& achievement);
  bool IsShowing() const { return showing_; }
  std::size_t QueuedCount() const { return queue_.size(); }
  // The achievement on show, or null.
  const AchieveUnit* Showing() const { return current_.get(); }

 protected:
  void Start() override;

 private:
  // The next waiting one, unless the result or the roulette is up.
  void ShowNext();
  void Show(const std::shared_ptr<AchieveUnit>& achievement);
  void SetRise(float y);

  bool started_ = false;
  bool showing_ = false;
  std::shared_ptr<AchieveUnit> current_;
  std::deque<std::shared_ptr<AchieveUnit>> queue_;
};
