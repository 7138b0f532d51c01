#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "combat/fighter/HoldBigBallActor.h"
#include "combat/player/NewbieDirHelper.h"
#include "content/MatchContent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gui/FlowClickFixture.h"
#include "gui/GUIGameResult.h"
#include "gui/GUIIconRank.h"
#include "gui/GUIRankUpView.h"
#include "gui/InGameGUI.h"
#include "gui/PlayNameAnchorLabel.h"
#include "gui/RankSortOrder.h"
#include "match/HoltPlayManager.h"
#include "progress/PhysiqueRank.h"
#include "progress/SnowScoreMan.h"
#include "services/GameSounds.h"

namespace {

// The accessors look their object up on each call and dereference it unchecked, so StartGame must
// have run first. Nothing is held across a Restart.
class ResultScreensTest : public testing_support::FlowClickFixture {
 protected:
  HoltPlayManager& Match() { return *HoltPlayManager::Instance(); }
  HoldBigBallActor& Player() { return *Match().Player(); }

  // From the title into a running match by the start button.
  void PlayMatch() {
    Click("Start Button");
    ASSERT_TRUE(RunUntil(GSC::Game, 30)) << "the match never started";
  }

  // Takes the rivals out through the match manager, first to last of `order`.
  void KnockOut(const std::vector<HoldBigBallActor*>& order) {
    // Places are given from the bottom up: with four rivals and the player, the first in the list
    // comes fifth and the player, left over, first.
    for (HoldBigBallActor* rival : order) Match().LosePlayer(*rival);
  }

  // A separate list, so KnockOut does not walk ActiveEnemies while fighters leave the match. The
  // pointers do not keep the rivals alive.
  std::vector<HoldBigBallActor*> Rivals() {
    std::vector<HoldBigBallActor*> out;
    for (const auto& r : Match().ActiveEnemies) out.push_back(r.get());
    return out;
  }

  GUIGameResult& Result() { return *scene().FindObjectOfType<GUIGameResult>(); }

  // The result's continue button, pressed once it has popped in, the end-of-game interstitial
  // closed first whenever it covers the screen.
  void Continue() {
    // Each round presses at most one button, and the loop ends as soon as the state leaves Result.
    // After 600 rounds, 1800 frames, it gives up without failing, so the caller has to check the
    // state reached.
    for (int i = 0; i < 600 && GSC::NowStateIs(GSC::Result); ++i) {
      if (!debug::FlowDriver::PressButtonNamed("Ad Close Button")) debug::FlowDriver::PressButtonNamed("Continue Button");
      Frames(3);
    }
  }
};

TEST_F(ResultScreensTest, NameLabelsTakeNameAndRankAtBindingAndLeaveWithTheirFallenFighter) {
  StartGame("en", 3);
  auto& hud = *InGameGUI::Instance();
  // Three rivals give four labels, the player's at index 0, but only three direction guides.
  ASSERT_EQ(hud.enemyNameList.size(), 4u);
  ASSERT_EQ(hud.dirGuideList.size(), 3u);
  PlayMatch();
  PlayNameAnchorLabel& first = *hud.enemyNameList[0];
  EXPECT_EQ(first.Player.get(), &Player());
  EXPECT_EQ(first.text->text, Player().PlayerName);
  HoldBigBallActor& rival = *Match().ActiveEnemies[0];
  PlayNameAnchorLabel& label = *hud.enemyNameList[1];
  ASSERT_EQ(label.Player.get(), &rival);
  // Name and icon are copied before the rival is changed, to have the values from binding to
  // compare with.
  const std::string name = rival.PlayerName;
  const auto icon = label.rankIcon->sprite;
  EXPECT_EQ(icon, GUIIconRank::Instance()->GetImageFromIdx(rival.Rank));
  rival.PlayerName = "Renamed";
  rival.Rank = rival.Rank + 5;
  Frames(5);
  EXPECT_EQ(label.text->text, name);
  EXPECT_EQ(label.rankIcon->sprite, icon);
  // Shows that the label is not yet at the gone position, so the same check after the death means
  // something.
  EXPECT_NE(label.transform().position().x, PlayNameAnchorLabel::kGonePosition.x);

  // The flag alone is enough to send the label away; LosePlayer is not called. The label keeps its
  // fighter all the same.
  rival.isDead = true;
  Frames(3);
  EXPECT_EQ(label.Player.get(), &rival);
  EXPECT_EQ(label.transform().position().x, PlayNameAnchorLabel::kGonePosition.x);
}

// The rivals' pointers ask for their fighters' labels; a field this large answers from a table
// kept for the frame, which must follow a label given another fighter at once.
TEST_F(ResultScreensTest, EachFightersLabelIsFoundAndARebindingIsFollowed) {
  StartGame("en", 20);
  auto& hud = *InGameGUI::Instance();
  PlayMatch();
  for (std::size_t i = 0; i < hud.enemyNameList.size(); ++i) {
    PlayNameAnchorLabel* label = hud.enemyNameList[i].get();
    ASSERT_TRUE(label->Player) << i;
    EXPECT_EQ(hud.LabelOf(label->Player.get()), label) << i;
  }
  HoldBigBallActor& left = *hud.enemyNameList[2]->Player;
  HoldBigBallActor& shared = *hud.enemyNameList[5]->Player;
  hud.enemyNameList[5]->SetPlayer(left);
  EXPECT_EQ(hud.LabelOf(&shared), nullptr) << "its label shows another fighter now";
  EXPECT_EQ(hud.LabelOf(&left), hud.enemyNameList[2].get()) << "the earlier of two labels";
  EXPECT_EQ(hud.LabelOf(&Player()), hud.enemyNameList[0].get());
}

TEST_F(ResultScreensTest, ANameLabelNearTheEdgeStaysWhollyInsideTheSafeAreaAndOneFarOutLeaves) {
  StartGame("en", 1);
  PlayMatch();
  PlayNameAnchorLabel& label = *InGameGUI::Instance()->enemyNameList[1];
  ASSERT_TRUE(label.Player && label.Camera);
  // The label follows a stand-in placed where each case wants the fighter on the screen.
  engine::GameObject& spot = engine::GameObject::Create("Spot");
  label.Target = &spot.transform();
  const float depth = label.Camera->WorldToScreenPoint(label.Player->transform().position()).z;
  const engine::Rect notched{0, 80, 1080, 1740};  // cut-outs at the top and bottom
  engine::Screen::SetSafeArea(notched);
  struct Case {
    const char* name;
    float x, y, z;
    bool shown;
  };
  for (const Case& c : {Case{"centre", 540, 900, depth, true}, Case{"left edge", 10, 900, depth, true},
                        Case{"right edge", 1075, 900, depth, true}, Case{"under the top cut-out", 540, 1850, depth, true},
                        Case{"just below the screen", 300, -40, depth, true}, Case{"far left", -900, 900, depth, false},
                        Case{"behind the camera", 540, 900, -depth, false}}) {
    SCOPED_TRACE(c.name);
    spot.transform().setPosition(label.Camera->ScreenToWorldPoint({c.x, c.y, c.z}));
    label.UpdatePosition();
    if (!c.shown) {
      EXPECT_EQ(label.transform().position().x, PlayNameAnchorLabel::kGonePosition.x);
      continue;
    }
    engine::Vector3 corners[4];
    label.GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    EXPECT_GE(corners[0].x, notched.x - 0.5f);
    EXPECT_GE(corners[0].y, notched.y - 0.5f);
    EXPECT_LE(corners[2].x, notched.x + notched.width + 0.5f);
    EXPECT_LE(corners[2].y, notched.y + notched.height + 0.5f);
    if (std::string_view(c.name) == "centre") {
      // Away from the edges the label stands at its height straight above the fighter.
      EXPECT_NEAR(label.transform().position().x, c.x, 0.5f);
      EXPECT_NEAR(label.transform().position().y, c.y + PlayNameAnchorLabel::kHeightAbove, 0.5f);
    }
  }
}

// Lying on its side the window shows the HUD at the size it has upright: the kill counter is as
// large in 960x540 as in 540x960. A rival beyond the top edge has its pointer there and its
// name beside it, clear of the counter's box wherever along the edge it points, and near the
// pointer still.
TEST_F(ResultScreensTest, TheHudKeepsItsSizeLyingDownAndPointerNamesKeepClearOfTheCounter) {
  struct Orientation {
    const char* name;
    int width, height;
  };
  auto box = [](const engine::RectTransform& rt) {
    engine::Vector3 c[4];
    rt.GetWorldCorners(c);
    return engine::Rect{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::abs(c[2].x - c[0].x), std::abs(c[2].y - c[0].y)};
  };
  float counterHeight[2] = {0, 0};
  int o = 0;
  for (const Orientation& orientation : {Orientation{"landscape", 960, 540}, Orientation{"portrait", 540, 960}}) {
    SCOPED_TRACE(orientation.name);
    Restart();
    StartGame("zh", 3);
    const float w = static_cast<float>(orientation.width), h = static_cast<float>(orientation.height);
    engine::Screen::SetSize(orientation.width, orientation.height);
    engine::Screen::SetSafeArea({0, 0, w, h});
    Seconds(0.5);  // the title fits the window again
    PlayMatch();
    Frames(2);
    InGameGUI& hud = *InGameGUI::Instance();
    const engine::RectTransform& counter = *hud.killCountText->transform().parent()->gameObject().GetComponent<engine::RectTransform>();
    const engine::Rect counterBox = box(counter);
    counterHeight[o++] = counterBox.height;

    NewbieDirHelper& pointer = *hud.dirGuideList.front();
    HoldBigBallActor& rival = *pointer.target;
    rival.input = nullptr;
    if (rival.rigid) rival.rigid->isKinematic = true;
    engine::Camera& camera = *pointer.camera;
    const float depth = camera.WorldToScreenPoint(Player().transform().position()).z;
    engine::Text* name = nullptr;
    if (engine::Transform* shown = pointer.transform().Find("Name")) name = shown->gameObject().GetComponent<engine::Text>();
    ASSERT_NE(name, nullptr);
    for (float along : {-0.3f, -0.1f, 0.0f, 0.1f, 0.3f}) {
      SCOPED_TRACE(along);
      const engine::Vector3 beyond = camera.ScreenToWorldPoint({w / 2 + along * w, h + 400, depth});
      rival.transform().setPosition(beyond);
      Frames(3);
      // At the top edge, or where the counter takes the edge, under it.
      const engine::Vector3 tip = pointer.transform().position();
      const bool underCounter = tip.x > counterBox.x && tip.x < counterBox.x + counterBox.width;
      if (underCounter) {
        EXPECT_LT(tip.y, counterBox.y) << "the pointer's arrow under the counter";
        EXPECT_GT(tip.y, counterBox.y - counterBox.height);
      } else {
        EXPECT_NEAR(tip.y, h, 1) << "the pointer stands at the top edge";
      }
      ASSERT_EQ(name->text, rival.PlayerName);
      const engine::Rect at = box(*name->rectTransform());
      const bool clear = at.x + at.width <= counterBox.x || counterBox.x + counterBox.width <= at.x ||
                         at.y + at.height <= counterBox.y || counterBox.y + counterBox.height <= at.y;
      EXPECT_TRUE(clear) << "the name at (" << at.x << "," << at.y << " " << at.width << "x" << at.height
                         << ") sits on the counter at (" << counterBox.x << "," << counterBox.y << " "
                         << counterBox.width << "x" << counterBox.height << ")";
      EXPECT_GE(at.x, -0.5f);
      EXPECT_LE(at.x + at.width, w + 0.5f);
      EXPECT_LE(at.y + at.height, h + 0.5f);
      // Beside its pointer: no farther than the counter's width and its own.
      EXPECT_LT(std::abs(at.x + at.width / 2 - tip.x), counterBox.width + at.width);
      EXPECT_LT(h - at.y, 2.5f * (counterBox.height + at.height));
    }
  }
  EXPECT_NEAR(counterHeight[0], counterHeight[1], 1) << "the counter as large lying down as upright";
}

// A lost match lying down: the result's numbers and buttons take the right half, and the kill
// camera frames the rival who knocked the player off in the left half, under the place; upright
// it stays in the middle of the picture, between the place and the numbers.
TEST_F(ResultScreensTest, LyingDownTheKillCameraFramesTheKillerInTheLeftHalf) {
  struct Case {
    const char* name;
    int width, height;
    bool left;  // the killer framed in the left half, else about the middle
  };
  for (const Case& c : {Case{"landscape", 960, 540, true}, Case{"portrait", 540, 960, false}}) {
    SCOPED_TRACE(c.name);
    Restart();
    StartGame("en", 3);
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    engine::Screen::SetSize(c.width, c.height);
    engine::Screen::SetSafeArea({0, 0, w, h});
    Seconds(0.5);
    PlayMatch();
    Seconds(0.5);
    // The killer stands still on the field, so that it is not knocked out meanwhile.
    HoldBigBallActor& killer = *Rivals().front();
    killer.input = nullptr;
    if (killer.rigid) killer.rigid->isKinematic = true;
    Player().lastBlowPlayer = &killer;
    Player().LifeCount = 0;
    Player().transform().setPosition({0, content::kDeadAreaTop - 3, 0});
    ASSERT_TRUE(RunUntil(GSC::Result, 5));
    ASSERT_TRUE(Result().isKillCamMode());
    Seconds(1);
    ASSERT_FALSE(killer.isDead) << "the killer plays on";
    const engine::Vector3 seen = engine::Camera::main()->WorldToScreenPoint(killer.transform().position());
    ASSERT_GT(seen.z, 0);
    const engine::Rect place = [&] {
      engine::Vector3 k[4];
      Result().OrderHeaderBase->rectTransform()->GetWorldCorners(k);
      return engine::Rect{k[0].x, k[0].y, k[2].x - k[0].x, k[2].y - k[0].y};
    }();
    EXPECT_LT(seen.y, place.y) << "under the place";
    EXPECT_GT(seen.y, 0);
    if (c.left) {
      EXPECT_GT(seen.x, w * 0.1f);
      EXPECT_LT(seen.x, w * 0.4f);
      EXPECT_GT(seen.x, place.x);
      EXPECT_LT(seen.x, place.x + place.width) << "below the place, in the left half";
    } else {
      EXPECT_NEAR(seen.x, w / 2, w * 0.25f);
    }
  }
}

TEST_F(ResultScreensTest, EachKnockOutShowsOneMoreThanTheFallenFightersKillsAndTheCountStartsAtZero) {
  StartGame("en", 2);
  auto& hud = *InGameGUI::Instance();
  PlayMatch();
  EXPECT_EQ(hud.killCountText->text, "Kills: 0");
  struct Case {
    int victimKills;
    const char* shown;
  };
  for (const Case& c : {Case{2, "+3"}, Case{0, "+1"}}) {
    SCOPED_TRACE(c.shown);
    // Raises the event directly with the fallen fighter's own kill count: 2 shows as +3 and 0 as
    // +1.
    Player().OnKillPlayer.Invoke(c.victimKills);
    EXPECT_TRUE(hud.scaleUpText->gameObject().activeSelf());
    EXPECT_EQ(hud.scaleUpText->text, c.shown);
    // The text is on its way up after 0.1 s; by 1.4 s it is hidden and back at its starting
    // height, ready for the second case.
    Seconds(0.1);
    EXPECT_GT(hud.scaleUpText->transform().localPosition().y, hud.scaleupTextDefPos.y);
    Seconds(1.3);
    EXPECT_FALSE(hud.scaleUpText->gameObject().activeSelf());
    EXPECT_EQ(hud.scaleUpText->transform().localPosition().y, hud.scaleupTextDefPos.y);
  }
  const int kills = SnowScoreMan::Instance()->KillPerOneGame();
  // Rules out a pass in which the counter and its label both stayed at 0.
  EXPECT_GT(kills, 0);
  EXPECT_EQ(hud.killCountText->text, "Kills: " + std::to_string(kills));
}

TEST_F(ResultScreensTest, TheRankingFillsFromTheBottomWithPlaceColoursAndThePlayersRowByName) {
  StartGame("en", 4);
  PlayMatch();
  std::vector<HoldBigBallActor*> rivals = Rivals();
  ASSERT_EQ(rivals.size(), 4u);
  // A rival bearing the player's name is taken for the player.
  rivals[1]->PlayerName = Player().PlayerName;
  // Gives the first rival out a kill count of its own, so its row's experience depends on kills as
  // well as place.
  rivals[0]->killCount = 2;
  // Rivals are destroyed a while after they fall: keep what the rows are checked against.
  const std::string firstOutName = rivals[0]->PlayerName;
  KnockOut(rivals);
  ASSERT_TRUE(RunUntil(GSC::Result, 4));
  Frames(2);
  GUIGameResult& result = Result();
  ASSERT_EQ(result.orders.size(), 5u);
  struct Row {
    std::size_t index;
    std::string name;
    int exp;
  };
  // Row i holds place i + 1. The first rival out of five fighters is fifth, in row 4, with 2
  // kills: CalcExp(2, 5). The second out is fourth, in row 3, and the player, never knocked out,
  // is first, in row 0.
  const Row rows[] = {{4, firstOutName, SnowScoreMan::CalcExp(2, 5)},
                      {3, Player().PlayerName, SnowScoreMan::CalcExp(0, 4)},
                      {0, Player().PlayerName, SnowScoreMan::CalcExp(Player().killCount, 1)}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.index);
    EXPECT_EQ(result.orders[r.index]->playerName->text, r.name);
    EXPECT_EQ(result.orders[r.index]->expText->text, std::to_string(r.exp));
  }
  const char* places[] = {"1st", "2nd", "3rd", "4th", "5th"};
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(places[i]);
    const engine::Text& order = *result.orders[i]->orderText;
    EXPECT_EQ(order.text, places[i]);
    // Only the first three places have a colour of their own; the rest are white.
    EXPECT_EQ(order.color, i < 3 ? result.orderColor[i] : engine::Color::white());
  }
  // The winner came last, so the player's own row is the first.
  EXPECT_EQ(result.playersElement.get(), result.orders[0].get());
  EXPECT_EQ(result.orders[0]->Base->color, result.orders[0]->BaseColorForPlayer);
  // This row belongs to the rival renamed above. Rows are matched by name, so it gets the player's
  // colour too, while row 2 keeps the enemy colour.
  EXPECT_EQ(result.orders[3]->Base->color, result.orders[3]->BaseColorForPlayer);
  EXPECT_EQ(result.orders[2]->Base->color, result.orders[2]->BaseColorForEnemy);
  EXPECT_EQ(result.OrderHeaderText->text, "1st");
  EXPECT_EQ(result.OrderHeaderBase->color, result.orderColor[0]);
  EXPECT_FALSE(result.RewardRouletteButton->gameObject().activeSelf());
  EXPECT_FALSE(result.isKillCamMode());
}

TEST_F(ResultScreensTest, PlaceTextsAndNumbers) {
  struct Case {
    int order;
    const char* text;
  };
  // Only the numbers 1, 2 and 3 have their own endings. The choice looks at the whole number, not
  // its last digit, so 21 reads "21th".
  for (const Case& c : {Case{1, "1st"}, Case{2, "2nd"}, Case{3, "3rd"}, Case{4, "4th"}, Case{0, "0th"},
                        Case{11, "11th"}, Case{21, "21th"}})
    EXPECT_EQ(GUIGameResult::NumToOrderText(c.order), c.text);
}

TEST_F(ResultScreensTest, TheGaugeRunsUpAcrossLevelsAndStopsAtTheTotal) {
  StartGame("en", 1);
  PhysiqueRank& gauge = *PhysiqueRank::Instance();
  gauge.rank = 2;
  gauge.currentExp = 100;
  gauge.ShowLevel();
  EXPECT_EQ(gauge.nowExpText->text, "40");
  EXPECT_EQ(gauge.requreExpText->text, "80");
  EXPECT_FLOAT_EQ(gauge.gauge->fillAmount, 0.5f);

  // Not above the shown total: over at once, nothing changes.
  gauge.OnUpdateView(90);
  Frames(3);
  EXPECT_EQ(gauge.nowExpText->text, "40");
  EXPECT_FLOAT_EQ(gauge.currentExp, 90);

  gauge.currentExp = 100;
  gauge.OnUpdateView(300);
  // About 1.25 s to finish level 2, then 2.5 s for level 3.
  Seconds(1.0);
  EXPECT_EQ(gauge.rank, 2);
  Seconds(0.5);
  EXPECT_EQ(gauge.rank, 3);
  Seconds(3.0);
  EXPECT_EQ(gauge.rank, 4);
  EXPECT_FLOAT_EQ(gauge.currentExp, 300);
  EXPECT_EQ(gauge.requreExpText->text, "170");
  EXPECT_NEAR(std::stoi(gauge.nowExpText->text), 40, 8);
  // It ticked as it filled: twelve ticks to a full gauge (half of level 2, all of level 3, a
  // quarter of level 4), each level's ticks rising from low to high.
  std::vector<float> pitches;
  for (const engine::Audio::Request& r : engine::Audio::Requests()) {
    if (r.name == GameSounds::kGaugeTick) pitches.push_back(r.pitch);
  }
  EXPECT_GE(pitches.size(), 18u);
  EXPECT_LE(pitches.size(), 24u);
  ASSERT_FALSE(pitches.empty());
  EXPECT_GT(*std::max_element(pitches.begin(), pitches.end()), *std::min_element(pitches.begin(), pitches.end()) + 0.4f);
}

TEST_F(ResultScreensTest, TheRankUpViewShowsEveryRankGainedAndOnlyChangesAfterItsFirstFrame) {
  StartGame("en", 1);
  GUIRankUpView& view = *GUIRankUpView::Instance();
  // The rank read at start-up shows nothing.
  EXPECT_EQ(view.rankUpFlag, 0);
  struct Case {
    int from, to, shown;
  };
  for (const Case& c : {Case{2, 3, 2}, Case{2, 5, 4}}) {
    SCOPED_TRACE(c.to);
    SnowScoreMan::Instance()->prevRank = c.from;
    view.Play(c.to);
    Seconds(4);
    EXPECT_EQ(view.shownRankCount(), c.shown);
    EXPECT_EQ(view.lastShownRank(), c.to);
    EXPECT_EQ(view.RankIconOfRankUp->sprite, GUIIconRank::Instance()->GetImageFromIdx(c.to));
    view.OnClickCloseRankUp();
    Seconds(1);
    EXPECT_FALSE(view.view->gameObject().activeSelf());
  }
  SnowScoreMan::Instance()->AddExp(200);
  EXPECT_EQ(view.rankUpFlag, SnowScoreMan::Instance()->Rank());
  // One fanfare for each rank-up shown, however many ranks it climbs.
  int fanfares = 0;
  for (const engine::Audio::Request& r : engine::Audio::Requests()) fanfares += r.name == GameSounds::kRankUp;
  EXPECT_EQ(fanfares, 2);
}

// Title to title twice, by clicks only, in a Latin and a CJK language: a match the player loses
// standing still, then one won at once; the rank-up view is closed by its button.
TEST_F(ResultScreensTest, TwoMatchesFromTitleToTitleByClicks) {
  for (const char* language : {"en", "ja"}) {
    SCOPED_TRACE(language);
    Restart();
    StartGame(language, 3);
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      PlayMatch();
      if (round == 0) {
        ASSERT_TRUE(RunUntil(GSC::Result, 120)) << "the lost match never ended";
      } else {
        KnockOut(Rivals());
        ASSERT_TRUE(RunUntil(GSC::Success, 1));
        EXPECT_FALSE(InGameGUI::Instance()->panel->activeSelf());
        ASSERT_TRUE(RunUntil(GSC::Result, 3.5));
      }
      Continue();
      ASSERT_TRUE(RunUntil(GSC::Title, 1)) << GSC::Current()->Name();
      Seconds(3);
      // Over the title: the rank-up view, then the rate dialog once a won match ends the third
      // or a later one played (the data directory stays across the restart).
      for (const char* close : {"Rank Up Close Button", "Rate Later Button"}) {
        if (Pressable(close)) {
          Click(close);
          Seconds(1);
        }
      }
      EXPECT_TRUE(Pressable("Start Button"));
    }
  }
}

}  // namespace
