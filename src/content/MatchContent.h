#pragma once

namespace engine {
class Transform;
}

namespace content {

// The top of the dead area below the fields (their walkable top is at y = 0).
inline constexpr float kDeadAreaTop = -2.5f;

struct MatchContentOptions {
  int rivals = 9;
  bool breakField = true;
};

// The match: the stages and their manager, the dead area below them, the effect pools, the
// player's fighter, the rival template and the match manager. Call inside the scene's build.
void BuildMatch(const MatchContentOptions& options, engine::Transform* mainCamera);

}  // namespace content
