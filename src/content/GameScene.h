#pragma once

#include <cstdint>

namespace engine {
class Scene;
}
namespace QelBase::Replay {
struct MatchReplay;
}

namespace content {

struct GameSceneOptions {
  std::uint64_t seed = 1;
  // Five rivals: six fighters are still a crowd on the field, yet one that a new player beats
  // now and then (about one match in ten) and a practised one about one match in three; nine
  // left a new player hardly a chance.
  int rivals = 5;
  // The field breaks into falling parts (on) or shrinks (off).
  bool breakField = true;
  // Every match is kept in the data directory's ring of replays; off in a scene that plays one.
  bool recordReplays = true;
};

// Builds the game scene in code: the scene-wide managers and the world they act on.
void BuildGameScene(engine::Scene& scene, const GameSceneOptions& options);

// What the scene that plays `replay` again is built with: its seed, rivals and field, and no
// recorder.
GameSceneOptions ReplaySceneOptions(const QelBase::Replay::MatchReplay& replay);

}  // namespace content
