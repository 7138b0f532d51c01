#pragma once

class HoldBigBallActor;

namespace content {

// The screens before a match, each on a canvas of its own, and the event system that routes
// the pointer and the keyboard to them:
//   title (logo, name, start, skins, settings, rate, spare life)   sort order 10
//   settings panel                                                  20
//   matching                                                        30
//   countdown                                                       40
//   advertisements the stand-in SDK puts on screen                  1000
void BuildScreens(HoldBigBallActor* player);

namespace screens {
void BuildEventSystem();
void BuildTitleScreen(HoldBigBallActor* player);
void BuildSettingsScreen();
void BuildMatchingScreen(HoldBigBallActor* player);
void BuildCountDownScreen();
void BuildAdsOverlay();
}  // namespace screens

}  // namespace content
