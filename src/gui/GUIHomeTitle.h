#pragma once

#include <memory>
#include <string>

#include "base/SingletonDefine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class InputField;
class GameObject;
class Image;
struct Sprite;
}  // namespace engine
namespace QelBase::DataStore {
class KVDataStore;
}
class HoldBigBallActor;

// The title screen, where the game rests between matches: the logo over the title scenery, the
// player's editable name, the start, skin, settings and rate buttons, and the offer of a spare
// life for a rewarded video.
class GUIHomeTitle : public QelBase::SingletonDefine<GUIHomeTitle> {
 public:
  static constexpr const char* StoreName = "QelInitKVS";
  static constexpr const char* PlayerNameKey = "PlayerName";
  static constexpr const char* RatedKey = "iRateus";
  static constexpr const char* RateButtonName = "RateBtn";
  static constexpr float RatedAlpha = 0.3f;
  static constexpr float JustRatedAlpha = 0.5f;
  static constexpr float DropSeconds = 1.2f;

  engine::Ref<HoldBigBallActor> Player;
  engine::Ref<engine::InputField> PlayerNameField;
  engine::Ref<engine::GameObject> Blind;
  engine::Ref<engine::GameObject> TitleScene;
  engine::Ref<engine::GameObject> hasNewSkinIcon;
  engine::Ref<engine::Button> OpenSettingButton;
  engine::Ref<engine::Button> PreviousRewardButton;
  engine::Ref<engine::GameObject> ExtendLifeViewer;
  // Shown for a while after the spare-life button found no video to show.
  engine::Ref<engine::GameObject> NoVideoNotice;
  static constexpr float NoVideoNoticeSeconds = 3;
  std::shared_ptr<QelBase::DataStore::KVDataStore> dataStore;
  std::shared_ptr<const engine::Sprite> LogoChinese;
  engine::Ref<engine::Image> LogoDisplay;
  // The panel of buttons, hidden while a match runs.
  engine::Ref<engine::GameObject> TitlePanel;
  // How far above its place the spare-life marker starts its drop, in its parent's units (the
  // marker is a screen element here, so one world unit would be one pixel).
  float dropHeight = 1;

  void OnClickStartButton();
  void OnClickSkinButton();
  void OnChangedName();
  void ButtonRateUs();
  // The spare-life button's offer: a rewarded video for one extra life.
  void ShowRewardForExtendLife();

 protected:
  void Start() override;

 private:
  void OnTitle();
  void DropInExtendLife();
  void TintRateButton(float alpha);
  void ShowNoVideoNotice();

  engine::Vector3 restPosition_{};
  bool restKnown_ = false;
  int titleStarts_ = 0;
  int noticeShows_ = 0;  // the latest showing of the notice, which alone may hide it
};
