#include <gtest/gtest.h>

#include <set>
#include <string>

#include "combat/fighter/HoldBigBallActor.h"
#include "combat/player/PlayerStateController.h"
#include "combat/pools/RenderPoolTrail.h"
#include "content/GameScene.h"
#include "content/InitBeforeRun.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderers.h"
#include "match/GameStateController.h"
#include "match/HoltPlayManager.h"
#include "ucenter/AminalSkinManager.h"
#include "ucenter/AniCrownShake.h"
#include "ucenter/SkinManager.h"
#include "ucenter/SkinModel.h"
#include "ucenter/UCenterFixture.h"

namespace {

using GSC = GameStateController;

class SkinModelTest : public ucenter_tests::UCenterFixture {
 protected:
  SkinModelTest() {
    QelBase::InitBeforeRun::InitializeBeforeSceneLoad();
    content::BuildGameScene(scene(), {.rivals = 9});  // ten fighters, each its own character
    Frames(3);
  }
  AminalSkinManager& Skins() { return *AminalSkinManager::Instance(); }
  HoldBigBallActor& Player() { return *HoltPlayManager::Instance()->Player(); }
  SkinModel* Worn(HoldBigBallActor& fighter) { return fighter.gameObject().GetComponentInChildren<SkinModel>(true); }
  static int Following(const SkinModel& model) {
    int n = 0;
    for (const auto& t : model.trails) n += t && t->target ? 1 : 0;
    return n;
  }
};

TEST_F(SkinModelTest, ThePlayerWearsTheSelectedSkinAndThePedestalShowsACopy) {
  SkinModel* worn = Worn(Player());
  ASSERT_NE(worn, nullptr);
  EXPECT_EQ(worn->origin.name(), "Penguin");
  EXPECT_EQ(worn->controller.get(), &Player());
  Seconds(2);
  engine::Transform& pedestal = *Skins().TitleSkinViewer;
  ASSERT_EQ(pedestal.childCount(), 1);
  EXPECT_EQ(pedestal.GetChild(0).GetComponent<SkinModel>()->origin.name(), "Penguin");
  EXPECT_NEAR(pedestal.localScale().y, 1.0f, 1e-3f);

  // Another skin: the old model goes, the pedestal shrinks and pops up with the new one.
  auto* fox = QelBase::UCenter::SkinManager::Instance()->GetSkinGroup("Character")->Skins.at(1).get();
  Skins().SelectSkin(fox, engine::Color(1, 0, 0, 1));
  SkinModel* chosen = Skins().GetSelectedSkin().get();
  Skins().ChangeSkin(*chosen, engine::Color(1, 0, 0, 1));
  Frames(1);
  EXPECT_EQ(Worn(Player()), chosen);
  EXPECT_LT(pedestal.localScale().x, 1.0f);
  Seconds(2);
  ASSERT_EQ(pedestal.childCount(), 1);
  EXPECT_EQ(pedestal.GetChild(0).GetComponent<SkinModel>()->origin.name(), "Fox");
  EXPECT_EQ(Skins().GetSelectedColor(engine::Color(0, 0, 0, 1)), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(chosen->GetColor(), engine::Color(0, 0, 0, 1));
}

TEST_F(SkinModelTest, ChangesMadeWhileTheLastOnePlaysLeaveThePedestalWithTheLatestCopyAlone) {
  engine::Transform& pedestal = *Skins().TitleSkinViewer;
  // Just after the start, while the first copy waits to be placed; then over a copy on show.
  for (bool settled : {false, true}) {
    SCOPED_TRACE(settled);
    if (settled) Seconds(2);
    Skins().ChangeSkin(*Skins().GetSkin(1, 0), engine::Color::white());
    Frames(2);
    Skins().ChangeSkin(*Skins().GetSkin(2, 0), engine::Color::white());
    Seconds(2.5);
    ASSERT_EQ(pedestal.childCount(), 1);
    EXPECT_EQ(pedestal.GetChild(0).GetComponent<SkinModel>()->origin.name(), Skins().skinTemplates[2].name());
    EXPECT_NEAR(pedestal.localScale().x, 1.0f, 1e-3f);
  }
}

TEST_F(SkinModelTest, PaletteIndicesWrapAndEachSetColorAddsOneTrailPerAnchor) {
  ASSERT_FALSE(Skins().Colors.empty());
  EXPECT_EQ(Skins().GetColorByIndex(static_cast<int>(Skins().Colors.size())), Skins().Colors[0]);
  SkinModel* rival = Skins().GetSkin(2, 1).get();
  ASSERT_NE(rival, nullptr);
  const std::size_t anchors = rival->trailAnchors.size();
  ASSERT_GE(anchors, 2u);
  EXPECT_EQ(rival->trails.size(), anchors);
  for (const auto& t : rival->trails) EXPECT_EQ(t->time(), 0.0f) << "nothing drawn before play";
  rival->SetColor(engine::Color::white());
  EXPECT_EQ(rival->trails.size(), 2 * anchors);
  // The body moves part of the way toward its palette colour.
  auto* plain = Skins().skinTemplates[2].Instantiate().GetComponent<SkinModel>();
  const engine::Color own = plain->bodyMaterials.front()->color();
  EXPECT_EQ(rival->bodyMaterials.front()->color(),
            engine::Color::Lerp(own, Skins().Colors[1], AminalSkinManager::kTintShare));
  EXPECT_EQ(Skins().GetSkin(static_cast<int>(Skins().skinTemplates.size()), 0), nullptr);
}

TEST_F(SkinModelTest, AKnockBackLeavesTheTrailsBehindUntilTheLanding) {
  HoldBigBallActor& player = Player();
  SkinModel& model = *Worn(player);
  EXPECT_TRUE(model.trails.empty()) << "the player's first trails come with the first knock-back";
  player.OnJumping.Invoke({0, 1, 1});
  ASSERT_EQ(model.trails.size(), model.trailAnchors.size());
  std::vector<engine::Ref<RenderPoolTrail>> first = model.trails;
  for (const auto& t : first) t->setTime(5);
  player.OnJumping.Invoke({0, 1, 1});
  for (const auto& t : first) {
    EXPECT_EQ(t->target.get(), nullptr) << "cast off: it lies where it is";
    EXPECT_TRUE(t->gameObject().activeSelf());
  }
  EXPECT_EQ(Following(model), static_cast<int>(model.trailAnchors.size()));
  for (const auto& t : model.trails) EXPECT_EQ(t->time(), 0.0f) << "not drawing in the air";
  player.OnLanding.Invoke();
  for (const auto& t : model.trails) EXPECT_EQ(t->time(), SkinModel::kReactiveTrailTime);
  Seconds(SkinModel::kCastOffSeconds + 0.2);
  for (const auto& t : first) EXPECT_FALSE(t->gameObject().activeSelf()) << "back in the pool";
}

TEST_F(SkinModelTest, TenFightersOnTheFieldAreTenDifferentCharacters) {
  GSC::ShiftTo(GSC::Matching);
  Frames(2);
  std::set<std::string> looks{Worn(Player())->origin.name()};
  int rivals = 0;
  for (const auto& rival : HoltPlayManager::Instance()->ActiveEnemies) {
    ASSERT_TRUE(rival);
    SkinModel* model = Worn(*rival);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->controller.get(), rival.get());
    looks.insert(model->origin.name());
    ++rivals;
  }
  EXPECT_EQ(rivals, 9);
  EXPECT_EQ(looks.size(), 10u);
}

TEST_F(SkinModelTest, TheCrownPopsUpOnAWinAndTurnsUntilTheTitle) {
  AniCrownShake* crown = Player().gameObject().GetComponentInChildren<AniCrownShake>(true);
  ASSERT_NE(crown, nullptr);
  EXPECT_FALSE(crown->gameObject().activeSelf());
  for (GSC::State* state : {&GSC::Matching, &GSC::CountDown, &GSC::Game, &GSC::Success}) GSC::ShiftTo(*state);
  EXPECT_TRUE(crown->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(crown->transform().localScale().x, 0.0f);
  Seconds(0.5);
  const float half = crown->transform().localScale().x;
  EXPECT_GT(half, 0.0f);
  const float before = crown->transform().localEulerAngles().y;
  Seconds(0.6);
  EXPECT_NEAR(crown->transform().localScale().x, 1.0f, 1e-3f);
  float turned = crown->transform().localEulerAngles().y - before;
  if (turned < 0) turned += 360;
  EXPECT_NEAR(turned, 90.0f * 0.6f, 2.5f);
  GSC::ShiftTo(GSC::Result);
  GSC::ShiftTo(GSC::Back);
  Frames(2);
  EXPECT_FALSE(crown->gameObject().activeSelf());
}

}  // namespace
