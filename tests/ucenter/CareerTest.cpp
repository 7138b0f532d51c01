#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/fighter/HoldBigBallActor.h"
#include "content/GameScene.h"
#include "content/InitBeforeRun.h"
#include "debug/Autoplay.h"
#include "debug/FlowDriver.h"
#include "match/GameStateController.h"
#include "match/HoltPlayManager.h"
#include "ucenter/GameAchieveMan.h"
#include "ucenter/SkinManager.h"
#include "ucenter/SkinModel.h"
#include "ucenter/UCenterFixture.h"

namespace {

using GSC = GameStateController;
using QelBase::UCenter::SkinManager;

class CareerTest : public ucenter_tests::UCenterFixture {
 protected:
  void StartGame() {
    QelBase::InitBeforeRun::InitializeBeforeSceneLoad();
    content::BuildGameScene(scene(), {});
  }
  std::vector<std::string> Achieved() {
    std::vector<std::string> keys;
    for (const auto& u : GameAchieveMan::Instance()->achievements) {
      if (u->IsAchieved()) keys.push_back(u->Key);
    }
    return keys;
  }
};

// The matches are played the way the simulator plays them: the autopilot steers the player's
// fighter and the flow driver presses the screens' buttons.
TEST_F(CareerTest, AnAutoplayedCareerReadsBackWithItsAchievementsAndSelectionAfterARestart) {
  StartGame();
  int matches = 0;
  // The states outlive the test: the count must stop with it, whichever way it ends.
  struct Counting {
    engine::Subscription subscription;
    ~Counting() { subscription.Dispose(); }
  } counting{GSC::Matching.OnStart().SubscribeForever([&] { ++matches; })};
  debug::FlowDriver& driver = debug::StartAutoplay();
  driver.WantsAnotherMatch = [&] { return Achieved().empty() && matches < 12; };
  SetFrameSeconds(0.02f);
  while (!(GSC::NowStateIs(GSC::Title) && (!Achieved().empty() || matches >= 12))) Frames(1);
  const std::vector<std::string> achieved = Achieved();
  ASSERT_FALSE(achieved.empty()) << "no achievement in " << matches << " matches";

  // Wear the skin the first achievement unlocked.
  SkinManager& skins = *SkinManager::Instance();
  QelBase::UCenter::Skin* earned = nullptr;
  for (const auto& skin : skins.GetSkinGroup("Character")->Skins) {
    if (skin->Name == achieved.front()) earned = skin.get();
  }
  ASSERT_NE(earned, nullptr);
  ASSERT_TRUE(earned->IsAvailable());
  ASSERT_TRUE(skins.SelectSkin(earned));

  Restart();
  StartGame();
  EXPECT_EQ(Achieved(), achieved);
  ASSERT_NE(SkinManager::Instance()->GetSelectedSkin("Character"), nullptr);
  EXPECT_EQ(SkinManager::Instance()->GetSelectedSkin("Character")->Name, achieved.front());
  Frames(2);
  auto* worn = HoltPlayManager::Instance()->Player()->gameObject().GetComponentInChildren<SkinModel>(true);
  ASSERT_NE(worn, nullptr);
  EXPECT_EQ(worn->origin.name(), achieved.front());
}

}  // namespace
