#pragma once

class HoldBigBallActor;
class HoltPlayManager;
class PlayerStateController;

namespace content {

// Registers the character templates as resources, so that the skin catalogue finds each skin's
// model by name. Before anything reads the catalogue.
void RegisterCharacters();

// The character skin manager with the rivals' templates and the palette, the title pedestal
// and the winner's crown over the player's head; rivals get their random skins from it.
void BuildSkins(PlayerStateController* playerControl, HoldBigBallActor* player, HoltPlayManager* match);

}  // namespace content
