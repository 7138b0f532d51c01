#pragma once

class HoldBigBallActor;

namespace content {

// The screens before a match, each on a canvas of its own, and the event system that routes
// the pointer and the keyboard to them:
//   title (logo, name, start, skins, settings, rate, spare life)   sort order 10
//   skin screen (pages of characters, colours, wear)                18
//   settings panel                                                  20
//   matching                                                        30
//   countdown                                                       40
//   the skin chooser for developers (Tab), made on first use        800
//   achievement popup                                               900
//   rate dialog, made when offered (after a won match)              950
//   advertisements the stand-in SDK puts on screen                  1000
//   the notice that saved data could not be read                    1100
void BuildScreens(HoldBigBallActor* player);

namespace screens {
void BuildEventSystem();
void BuildTitleScreen(HoldBigBallActor* player);
void BuildSettingsScreen();
void BuildSkinScreen();
void BuildAchievePopup();
// The chooser's template, handed to the skin catalogue.
void BuildSkinChooser();
void BuildMatchingScreen(HoldBigBallActor* player);
void BuildCountDownScreen();
// The rate dialog's template and the moment it is offered.
void BuildRatePopup();
void BuildAdsOverlay();
void BuildReadFailureNotice();
}  // namespace screens

}  // namespace content
