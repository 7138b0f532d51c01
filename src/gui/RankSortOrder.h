#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Text;
struct Sprite;
}  // namespace engine

// One row of the result ranking: place, rank icon, name and the experience of that place. The
// player's row wears a background of its own.
class RankSortOrder : public engine::Component {
 public:
  std::shared_ptr<const engine::Sprite> BaseImageForPlayer;
  std::shared_ptr<const engine::Sprite> BaseImageForEnemy;
  // The backgrounds' tints, for art drawn white.
  engine::Color BaseColorForPlayer = engine::Color::white();
  engine::Color BaseColorForEnemy = engine::Color::white();
  engine::Ref<engine::Image> Base;
  engine::Ref<engine::Text> orderText;
  engine::Ref<engine::Image> rankIcon;
  engine::Ref<engine::Text> playerName;
  engine::Ref<engine::Text> expText;

  // Where the player's stars start: the experience figure's place in the row's parent.
  engine::Vector3 StarPos() const;

  // An empty row of another fighter; its place stays.
  void Reset();
  void SetIsPlayer();
  // The first three places in their colour, the others white.
  void SetOrder(int order, engine::Color color);
  void SetName(const std::string& name);
  void SetExp(int exp);
  void SetIcon(int rank);
};
