#pragma once

namespace content::screens {

// The pause menu over a match and the quit question over the title (GUIPauseMenu), on a canvas
// of their own in sort order 900: above every screen of the game, below the advertisements.
void BuildPauseScreen();

}  // namespace content::screens
