#pragma once

namespace content {

// The scene's shared interface pieces: the device-information singleton (suspend, resume,
// quit, turns) and the rank icon table with one icon per rank level from the sprite atlas.
void BuildScreenKit();

// How many rank icons the atlas is expected to hold, "rank_00" up.
inline constexpr int kRankIconCount = 22;

}  // namespace content
