#pragma once

class HoldBigBallActor;
namespace engine {
class Camera;
}

namespace content {

// The screens of a match and after it, each on a canvas of its own:
//   HUD (name labels, rival pointers, kills, "+N")   sort order 5
//   result                                            11
//   rank gauge (also on the title)                    12
//   victory overlay                                   13
//   confetti                                          14
//   rank-up view (over the title)                     16
// `camera` projects the fighters for the labels and pointers.
void BuildMatchScreens(HoldBigBallActor* player, engine::Camera* camera);

namespace screens {
void BuildHud(HoldBigBallActor* player, engine::Camera* camera);
void BuildRankGauge();
void BuildVictoryOverlay();
void BuildResultScreen(HoldBigBallActor* player);
void BuildRankUpView();
}  // namespace screens

}  // namespace content
