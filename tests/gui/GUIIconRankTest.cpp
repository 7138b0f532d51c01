/*
 * Checks how a rank number is turned into an icon: ranks are clamped to the ends of rankIcons, and
 * with no icons the answer is null plus a warning in the log.
 */
#include "gui/GUIIconRank.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/SceneFixture.h"

namespace {

// The name is what the tests compare, so each sprite needs a different one.
std::shared_ptr<const engine::Sprite> Icon(const char* name) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = name;
  return sprite;
}

using GUIIconRankTest = testing_support::SceneFixture;

TEST_F(GUIIconRankTest, ARankOutsideTheIconsShowsTheNearestEnd) {
  auto& icons = engine::GameObject::Create("GUIIconRank").AddComponent<GUIIconRank>();
  icons.rankIcons = {Icon("lowest"), Icon("middle"), Icon("highest")};
  struct Case {
    int rank;
    const char* icon;
  };
  // The two INT extremes would expose arithmetic on the rank that overflows before the clamp.
  const Case cases[] = {{INT_MIN, "lowest"}, {-1, "lowest"}, {0, "lowest"},        {1, "middle"},
                        {2, "highest"},     {3, "highest"}, {INT_MAX, "highest"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rank);
    auto sprite = GUIIconRank::Instance()->GetImageFromIdx(c.rank);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name, c.icon);
  }
}

// The test sets up no icons itself, and the rank asked for must reappear in the warning.
TEST_F(GUIIconRankTest, WithoutIconsThereIsNoIconAndAWarning) {
  engine::LogCapture log;
  EXPECT_EQ(GUIIconRank::Instance()->GetImageFromIdx(4), nullptr);
  EXPECT_TRUE(log.Contains("GUIIconRank has no rank icons; rank 4 shows no icon"));
}

}  // namespace
