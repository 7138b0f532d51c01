#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

#include "base/SingletonDefine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"

namespace QelBase::DataStore {
class KVDataStore;
}
namespace QelBase::UCenter {
class Skin;
}
class PlayerStateController;
class SkinModel;

// Dresses the fighters: the player in the skin selected in the catalogue (shown on the title
// pedestal too, with a pop), rivals in random character models tinted from the palette; keeps
// the colour chosen on the skin screen in the store "SkinManagerSetting".
class AminalSkinManager : public QelBase::SingletonDefine<AminalSkinManager> {
 public:
  static constexpr const char* StoreName = "SkinManagerSetting";
  static constexpr const char* SelectedColorKey = "selectedColor";
  static constexpr const char* CharacterPart = "Character";

  engine::Ref<PlayerStateController> PlayerState;
  // The title screen's pedestal; its first child is the copy of the player's model on show.
  engine::Ref<engine::Transform> TitleSkinViewer;
  // Models for rivals.
  std::vector<engine::Prefab> skinTemplates;
  std::vector<engine::Color> Colors;

  // The models below are made in the scene, which owns them: they are handed out as handles, so
  // that whoever keeps one sees it go with its object.
  //
  // A new copy of the selected character's model, or of the first character's when the selected
  // one has none; null when the catalogue has no model at all.
  engine::Ref<SkinModel> GetSelectedSkin();
  // The stored colour, or `defColor` when none is stored.
  engine::Color GetSelectedColor(engine::Color defColor);
  bool HasSelectedColor();
  // The player wears the character `fullName` of the catalogue in `color` (the model's own
  // without one), whether this career has it or not: a replay shows the player as it was
  // dressed. False, with nothing changed, for a name the catalogue has no model for.
  bool Wear(std::string_view fullName, std::optional<engine::Color> color);
  // The player wears `model` in `color` (the one worn before is destroyed); the pedestal shows
  // a copy in the same colour.
  void ChangeSkin(SkinModel& model, engine::Color color);
  // Tints the model's body toward `color`, half of its own colour kept, as the rivals are
  // dressed; the model's GetColor() (stored when a character was worn without picking a
  // colour) gives it back its own colours.
  static void Dress(SkinModel& model, engine::Color color);
  void SelectSkin(QelBase::UCenter::Skin* skin, engine::Color color);
  // A new copy of template `skinIndex` with its trails attached and its body tinted toward
  // colour `colorIndex`; null for an index outside the templates.
  engine::Ref<SkinModel> GetSkin(int skinIndex, int colorIndex);
  // The template and colour GetRandomSkin dealt last ({-1, -1} before the first).
  std::pair<int, int> lastDealt() const { return lastDealt_; }
  // A random template in a random colour. Within one match a template is dealt only once (and
  // not the one the player wears) while others remain, so that every fighter looks different.
  engine::Ref<SkinModel> GetRandomSkin();
  engine::Color GetColorByIndex(int idx) const;

  engine::Routine SkinChangeAnimation(SkinModel& model);

  static constexpr float kShrinkSeconds = 0.3f;
  static constexpr float kGrowYSeconds = 1.3f;
  static constexpr float kGrowXZSeconds = 0.7f;
  static constexpr float kSettleSeconds = 0.4f;
  // How far a rival's body colour moves toward its palette colour.
  static constexpr float kTintShare = 0.5f;

 protected:
  void Start() override;

 private:
  QelBase::DataStore::KVDataStore& Store();
  static SkinModel* Make(const engine::Prefab& prefab);

  std::shared_ptr<QelBase::DataStore::KVDataStore> kvs;
  std::vector<int> dealt_;
  std::pair<int, int> lastDealt_{-1, -1};
  std::string playerTemplate_;
  int pedestalChanges_ = 0;  // pedestal animations started
};
