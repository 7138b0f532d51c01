#pragma once

class HoldBigBallActor;
namespace engine {
class Camera;
}

namespace content {

// The screens of a match and after it, each on a canvas of its own:
//   HUD (name labels, rival pointers, kills, "+N")   sort order 5
//   result, and the roulette after it                 11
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
// The roulette, and the result screen's button to it (the result screen is built first).
void BuildRouletteScreen(HoldBigBallActor* player);
}  // namespace screens

}  // namespace content
