#include "content/ScreenKitContent.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "base/SysinfoDetector.h"
#include "engine/core/Log.h"
#include "engine/ui/SpriteAtlas.h"
#include "gui/GUIIconRank.h"
#include "support/SceneFixture.h"

namespace {

using ScreenKitContentTest = testing_support::SceneFixture;

TEST_F(ScreenKitContentTest, EveryRankLevelGetsItsOwnIconFromTheAtlasInOrder) {
  engine::LogCapture log;
  content::BuildScreenKit();
  ASSERT_NE(engine::Sprites::Atlas(), nullptr) << "the build packs the atlas into the resources";
  const GUIIconRank* icons = GUIIconRank::Instance();
  ASSERT_EQ(icons->rankIcons.size(), std::size_t{content::kRankIconCount});
  std::set<std::tuple<float, float>> places;
  for (int rank = 0; rank < content::kRankIconCount; ++rank) {
    const auto& icon = icons->rankIcons[static_cast<std::size_t>(rank)];
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->name, (rank < 10 ? "rank_0" : "rank_") + std::to_string(rank));
    EXPECT_NE(icon->texture, nullptr);
    places.insert({icon->rect.x, icon->rect.y});
  }
  EXPECT_EQ(places.size(), std::size_t{content::kRankIconCount}) << "each icon is a picture of its own";
  EXPECT_EQ(icons->GetImageFromIdx(99)->name, "rank_21");
  EXPECT_TRUE(QelBase::SysinfoDetector::IsInstantiated());
  EXPECT_EQ(log.Count("GUIIconRank gets"), 0);
}

}  // namespace
