#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "combat/fighter/HoldBigBallActor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/AdsSdk.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Motion.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "gui/FlowClickFixture.h"
#include "gui/GUIGameResult.h"
#include "gui/GUISpiner.h"
#include "match/HoltPlayManager.h"
#include "progress/SnowScoreMan.h"
#include "services/GameSounds.h"

namespace {

using engine::AdsSdk;
using Row = GUISpiner::RewardData;

std::vector<Row> Table(const std::vector<float>& probabilities) {
  std::vector<Row> table(probabilities.size());
  for (std::size_t i = 0; i < table.size(); ++i) table[i].probability = probabilities[i];
  GUISpiner::AccumulateProbabilities(table);
  return table;
}

TEST(GUISpinerDraw, TheFirstRowWhoseRunningSumReachesTheDrawElseTheFirst) {
  struct Case {
    std::vector<float> probabilities;
    float p;
    int row;
  };
  const Case cases[] = {
      {{0.5f, 0.25f, 0.15f, 0.1f}, 0.0f, 0},
      {{0.5f, 0.25f, 0.15f, 0.1f}, 0.5f, 0},  // on a boundary: the row that ends there
      {{0.5f, 0.25f, 0.15f, 0.1f}, 0.5001f, 1},
      {{0.5f, 0.25f, 0.15f, 0.1f}, 0.75f, 1},
      {{0.5f, 0.25f, 0.15f, 0.1f}, 0.8f, 2},
      {{0.5f, 0.25f, 0.15f, 0.1f}, 0.95f, 3},
      {{0.5f, 0.25f, 0.15f, 0.1f}, 1.0f, 3},  // the last row takes the top of the range
      {{0.5f, 0.3f}, 0.79f, 1},
      {{0.5f, 0.3f}, 0.9f, 0},  // above a sum below 1: the first row
      {{0.6f, 0.6f}, 0.6f, 0},
      {{0.6f, 0.6f}, 1.0f, 1},  // a sum above 1: the last rows still draw
      {{0.0f, 1.0f}, 0.0f, 0},  // a row of no share ends where it starts
      {{}, 0.5f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "p " << c.p << " over " << c.probabilities.size() << " rows");
    EXPECT_EQ(GUISpiner::DrawRow(Table(c.probabilities), c.p), c.row);
  }
  const std::vector<Row> four = Table({0.5f, 0.25f, 0.15f, 0.1f});
  const float sums[] = {0, 0.5f, 0.75f, 0.9f};
  for (std::size_t i = 0; i < four.size(); ++i) EXPECT_FLOAT_EQ(four[i].accumulationProb, sums[i]);
}

TEST(GUISpinerDraw, TheTargetLiesInsideTheSectorAwayFromItsOuterTenthsAfterWholeTurns) {
  const std::vector<Row> table = Table({0.5f, 0.25f, 0.15f, 0.1f});
  for (std::size_t i = 0; i < table.size(); ++i) {
    const float a = table[i].accumulationProb * 360, b = a + table[i].probability * 360;
    for (float v : {0.0f, 0.5f, 1.0f}) {
      const float f = 0.8f * v + 0.1f;
      const float t = GUISpiner::TargetAngle(table[i], f, GUISpiner::kMinTurns);
      EXPECT_GE(t, 360.0f * GUISpiner::kMinTurns);
      const float in = t - 360.0f * GUISpiner::kMinTurns;
      EXPECT_GE(in, a + 0.1f * (b - a) - 1e-3f) << "row " << i;
      EXPECT_LE(in, b - 0.1f * (b - a) + 1e-3f) << "row " << i;
    }
  }
  EXPECT_FLOAT_EQ(GUISpiner::Normalized(-30), 330);
  EXPECT_FLOAT_EQ(GUISpiner::Normalized(360 * 13 + 12.5f), 12.5f);
}

// The roulette of the game scene, reached from a won match's result by its button.
class RouletteTest : public testing_support::FlowClickFixture {
 protected:
  GUISpiner& Spiner() { return *scene().FindObjectOfType<GUISpiner>(); }
  // The line telling that a press found no video, when it is on screen.
  const engine::Text* NoVideoLine() {
    const engine::GameObject* notice = Spiner().NoVideoNotice.get();
    if (!notice || !notice->activeInHierarchy()) return nullptr;
    auto texts = notice->GetComponentsInChildren<engine::Text>();
    return texts.empty() ? nullptr : texts.front();
  }

  // From the title: start, win at once, and press the result's roulette button.
  void WinFromTheTitleAndOpenTheRoulette() {
    ASSERT_NO_FATAL_FAILURE(WinFromTheTitleToTheRouletteButton());
    Click("Roulette Button");
  }

  // From the title: start, win at once, and wait for the result's roulette button.
  void WinFromTheTitleToTheRouletteButton() {
    Click("Start Button");
    ASSERT_TRUE(RunUntil(GSC::Game, 30));
    HoltPlayManager& match = *HoltPlayManager::Instance();
    std::vector<HoldBigBallActor*> rivals;
    for (const auto& r : match.ActiveEnemies) rivals.push_back(r.get());
    for (HoldBigBallActor* r : rivals) match.LosePlayer(*r);
    ASSERT_TRUE(RunUntil(GSC::Result, 5));
    // The result's interstitial, if any, comes first; the roulette button pops in.
    for (int i = 0; i < 200 && !Pressable("Roulette Button"); ++i) {
      debug::FlowDriver::PressButtonNamed("Ad Close Button");
      Frames(3);
    }
  }

  void ToRoulette(engine::AdsBehaviour ads = engine::AdsBehaviour::Fill) {
    AdsSdk::SetBehaviour(ads);
    StartGame("en", 3);
    Seconds(1);  // the title's video has loaded
    ASSERT_NO_FATAL_FAILURE(WinFromTheTitleAndOpenTheRoulette());
    ASSERT_TRUE(GSC::NowStateIs(GSC::GUISpiner));
    for (auto& row : Spiner().rewards) {
      row.action.Subscribe(Spiner(), [this] { ++paidRewards; });
    }
    Seconds(GUISpiner::kStartButtonDelay + GUISpiner::kStartButtonRiseSeconds + 0.1);
  }

  // Presses a spin button and watches the video to its end.
  void PaySpin(std::string_view button) {
    const int shown = AdsSdk::ShowCount(engine::AdFormat::Rewarded);
    Click(button);
    ASSERT_EQ(AdsSdk::ShowCount(engine::AdFormat::Rewarded), shown + 1) << "no video paid the spin";
    const float angle = Spiner().WheelAngle();
    Seconds(AdsSdk::RewardedSeconds + 0.1);
    ASSERT_TRUE(AdsSdk::ShownAdRewardGranted());
    EXPECT_EQ(Spiner().WheelAngle(), angle) << "the wheel turned behind the video";
    Click("Ad Close Button");
  }

  // The row under the pointer, from where the wheel stands.
  int RowUnderPointer() {
    const float at = GUISpiner::Normalized(Spiner().WheelAngle()) / 360;
    for (std::size_t i = 0; i < Spiner().rewards.size(); ++i) {
      const Row& r = Spiner().rewards[i];
      if (at >= r.accumulationProb && at < r.accumulationProb + r.probability) return static_cast<int>(i);
    }
    return -1;
  }

  int paidRewards = 0;
};

TEST_F(RouletteTest, SectorsAndDividersStartWhereTheRunningSumSays) {
  ToRoulette();
  std::vector<float> sectorTurns, dividerTurns;
  for (engine::Transform* child : Spiner().rouletteRotaterBase->children()) {
    if (auto* part = child->GetComponent<GUISpinnerPart>()) {
      sectorTurns.push_back(part->Base->GetComponent<engine::RectTransform>()->localRotationZ());
      EXPECT_EQ(part->Base->fillMethod, engine::Image::FillMethod::Radial360);
      EXPECT_TRUE(part->Base->fillClockwise);
    } else {
      dividerTurns.push_back(child->GetComponent<engine::RectTransform>()->localRotationZ());
    }
  }
  const auto& rows = Spiner().rewards;
  ASSERT_EQ(sectorTurns.size(), rows.size());
  ASSERT_EQ(dividerTurns.size(), rows.size());
  float sum = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_NEAR(GUISpiner::Normalized(sectorTurns[i]), GUISpiner::Normalized(-rows[i].accumulationProb * 360), 0.01f);
    EXPECT_NEAR(GUISpiner::Normalized(dividerTurns[i]), GUISpiner::Normalized(-rows[i].accumulationProb * 360), 0.01f);
    sum += rows[i].probability;
  }
  EXPECT_NEAR(sum, 1.0f, 1e-5f) << "the game's own table fills the wheel";
}

// The sectors differ in more than their colours: each shows an icon and its amount, and no two
// show the same pair, so that a player who cannot tell the hues apart still tells them.
TEST_F(RouletteTest, EverySectorShowsAnIconAndAnAmountNoOtherSectorShows) {
  ToRoulette();
  std::set<std::pair<std::string, std::string>> seen;
  int sectors = 0;
  for (engine::Transform* child : Spiner().rouletteRotaterBase->children()) {
    auto* part = child->GetComponent<GUISpinnerPart>();
    if (!part) continue;
    ++sectors;
    ASSERT_TRUE(part->icon && part->icon->sprite && part->subText);
    EXPECT_TRUE(part->icon->isActiveAndEnabled());
    EXPECT_FALSE(part->subText->text.empty());
    EXPECT_TRUE(seen.emplace(part->icon->sprite->name, part->subText->text).second)
        << part->icon->sprite->name << " " << part->subText->text << " shows twice";
  }
  EXPECT_EQ(sectors, static_cast<int>(Spiner().rewards.size()));
}

// Where the wheel brings a sector, its labels and icon read upright: across the spoke the right
// way up (turned over in the lower half), along it from whichever end reads upright, never more
// than the turn-over slack past level. And turning them never moves them off their place on the
// sector's middle.
TEST_F(RouletteTest, EveryLabelReadsUprightWhereverTheWheelTurnsItAndKeepsItsPlace) {
  ToRoulette();
  GUISpiner& spiner = Spiner();
  struct Label {
    engine::RectTransform* rect;
    float distance;  // of its middle from the wheel's centre
    float middle;    // the sector's middle, degrees clockwise of the wheel's zero
  };
  std::vector<Label> labels;
  const engine::Vector3 hub = spiner.rouletteRotaterBase->position();
  auto middleOf = [&hub](const engine::RectTransform& rt) {
    const engine::Rect r = rt.rect();
    const engine::Vector3 at = rt.transform().TransformPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
    return engine::Vector2{at.x - hub.x, at.y - hub.y};
  };
  for (std::size_t i = 0; i < spiner.rewards.size(); ++i) {
    auto* part = spiner.rouletteRotaterBase->GetChild(static_cast<int>(i)).GetComponent<GUISpinnerPart>();
    ASSERT_NE(part, nullptr);
    const Row& row = spiner.rewards[i];
    for (engine::Component* element : {static_cast<engine::Component*>(part->message.get()),
                                       static_cast<engine::Component*>(part->subText.get()),
                                       static_cast<engine::Component*>(part->icon.get())}) {
      auto* rt = element->GetComponent<engine::RectTransform>();
      labels.push_back({rt, middleOf(*rt).magnitude(), (row.accumulationProb + row.probability / 2) * 360});
    }
  }
  auto check = [&](float slack) {
    const float wheel = spiner.WheelAngle();
    for (const Label& l : labels) {
      SCOPED_TRACE(l.rect->gameObject().name() + " at wheel angle " + std::to_string(wheel));
      EXPECT_GE(l.rect->transform().up().y, -slack);
      // Still on its sector's middle, as far out as it was: the sector's middle, clockwise of
      // the zero, comes to (wheel - middle) counter-clockwise of straight up.
      const engine::Vector2 at = middleOf(*l.rect);
      const float rad = (wheel - l.middle) * 3.14159265f / 180;
      EXPECT_NEAR(at.magnitude(), l.distance, 0.5f);
      EXPECT_NEAR(at.x, -std::sin(rad) * at.magnitude(), 0.5f);
      EXPECT_NEAR(at.y, std::cos(rad) * at.magnitude(), 0.5f);
    }
  };
  // At rest before any spin every label reads the right way up.
  check(0.001f);
  for (int spin = 0; spin < 2; ++spin) {
    PaySpin(spin == 0 ? "Spin Button" : "Spin Again Button");
    for (int frame = 0; frame < 600 && spiner.PendingReward(); ++frame) {
      Frames(1);
      check(GUISpinnerPart::kTurnOverSlack + 0.01f);
      if (HasFailure()) return;
    }
    Seconds(GUISpiner::kReSpinDelay + GUISpiner::kButtonPopSeconds + 0.2);
  }
}

// The narrow sector (the rare big reward) is as legible as the others: its name and amount are
// drawn no smaller than the others' name, and its icon is of a size to tell.
TEST_F(RouletteTest, TheNarrowSectorsLabelsAreAsLegibleAsTheOthers) {
  for (const char* language : {"en", "ja", "ru"}) {
    SCOPED_TRACE(language);
    Restart();
    StartGame(language, 3);
    Seconds(1);
    ASSERT_NO_FATAL_FAILURE(WinFromTheTitleAndOpenTheRoulette());
    GUISpiner& spiner = Spiner();
    float smallestWideName = 1e9f;
    std::vector<GUISpinnerPart*> narrow;
    for (std::size_t i = 0; i < spiner.rewards.size(); ++i) {
      auto* part = spiner.rouletteRotaterBase->GetChild(static_cast<int>(i)).GetComponent<GUISpinnerPart>();
      ASSERT_NE(part, nullptr);
      if (spiner.rewards[i].probability < 0.08f) {
        narrow.push_back(part);
      } else {
        smallestWideName = std::min(smallestWideName, part->message->layout().usedFontSize);
      }
    }
    ASSERT_FALSE(narrow.empty()) << "the table has a narrow sector";
    for (GUISpinnerPart* part : narrow) {
      for (engine::Text* label : {part->message.get(), part->subText.get()}) {
        SCOPED_TRACE(label->text);
        EXPECT_FALSE(label->layout().truncated);
        EXPECT_GE(label->layout().usedFontSize, 0.9f * smallestWideName);
      }
      EXPECT_GE(part->icon->GetComponent<engine::RectTransform>()->rect().width, 36);
    }
  }
}

// The light rays behind a won reward turn, and so does the wheel on the result's roulette
// button, unless the player asked for less motion: then they hold still.
TEST_F(RouletteTest, TheRewardsRaysAndTheResultsWheelHoldStillWithReducedMotion) {
  auto turnedIn = [this](engine::Transform& t, double seconds) {
    const float before = t.localEulerAngles().z;
    Seconds(seconds);
    return std::abs(GUISpiner::Normalized(t.localEulerAngles().z - before + 180) - 180);
  };
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    Restart();
    StartGame("en", 3);
    engine::Motion::SetReduced(reduced);
    Seconds(1);
    ASSERT_NO_FATAL_FAILURE(WinFromTheTitleToTheRouletteButton());
    const float icon = turnedIn(*scene().FindObjectOfType<GUIGameResult>()->RouletteButotnIcon, 0.5);
    EXPECT_NEAR(icon, reduced ? 0 : GUIGameResult::kIconTurnPerSecond / 2, reduced ? 1e-3f : 5);
    Click("Roulette Button");
    Seconds(GUISpiner::kStartButtonDelay + GUISpiner::kStartButtonRiseSeconds + 0.1);
    PaySpin("Spin Button");
    for (int frame = 0; frame < 900 && Spiner().PendingReward(); ++frame) Frames(1);
    const float rays = turnedIn(*Spiner().RewardViewLight, 1);
    EXPECT_NEAR(rays, reduced ? 0 : GUISpiner::kLightTurnPerSecond, reduced ? 1e-3f : 5);
  }
  engine::Motion::SetReduced(false);
}

TEST_F(RouletteTest, EachPaidSpinLandsInsideItsSectorAndPaysOnceThenReSpinIsPaidAgain) {
  ToRoulette();
  GUISpiner& spiner = Spiner();
  HoldBigBallActor& player = *HoltPlayManager::Instance()->Player();
  // Unpaid: a video closed early spins nothing.
  Click("Spin Button");
  Seconds(1);
  Click("Ad Close Button");
  EXPECT_FALSE(spiner.IsSpinning());
  EXPECT_EQ(paidRewards, 0);
  Seconds(1);  // the roulette asks for the next video, which loads
  EXPECT_TRUE(Pressable("Roulette End Button")) << "the way out, after a video closed unpaid";
  EXPECT_TRUE(Pressable("Spin Again Button"));
  EXPECT_EQ(NoVideoLine(), nullptr) << "a video was there to watch";

  for (int spin = 0; spin < 3; ++spin) {
    SCOPED_TRACE(spin);
    const float before = spiner.WheelAngle();
    const int lives = player.LifeCount;
    const int exp = SnowScoreMan::Instance()->Exp();
    PaySpin("Spin Again Button");  // it took the start button's place after the unpaid try
    ASSERT_TRUE(spiner.PendingReward().has_value());
    const int drawn = *spiner.PendingReward();
    // It goes on from where it stood, brought into one turn, without a jump.
    EXPECT_GE(spiner.WheelAngle(), GUISpiner::Normalized(before));
    Seconds(GUISpiner::kSpeedUpSeconds + GUISpiner::kSlowDownSeconds);
    EXPECT_FALSE(spiner.IsSpinning());
    EXPECT_EQ(paidRewards, spin + 1);
    EXPECT_GT(spiner.WheelAngle(), 360.0f * GUISpiner::kMinTurns);
    EXPECT_EQ(RowUnderPointer(), drawn);
    const Row& row = spiner.rewards[static_cast<std::size_t>(drawn)];
    const float in = GUISpiner::Normalized(spiner.WheelAngle()) - row.accumulationProb * 360;
    EXPECT_GE(in, 0.1f * row.probability * 360 - 0.01f);
    EXPECT_LE(in, 0.9f * row.probability * 360 + 0.01f);
    // The reward itself: a life, or more experience.
    EXPECT_TRUE(player.LifeCount == lives + 1 || SnowScoreMan::Instance()->Exp() > exp);
    // Shown, then the way on and out.
    EXPECT_TRUE(spiner.RewardViewBase->gameObject().activeSelf());
    EXPECT_FALSE(Pressable("Spin Again Button"));
    Seconds(GUISpiner::kReSpinDelay + GUISpiner::kButtonPopSeconds);
    EXPECT_TRUE(Pressable("Spin Again Button"));
    Seconds(GUISpiner::kEndDelay + GUISpiner::kButtonPopSeconds);
    EXPECT_TRUE(Pressable("Roulette End Button"));
  }
  EXPECT_EQ(spiner.SpinCount(), 3);
}

// A tick for each sector the pointer comes to, so they come fast and then slower as the wheel
// slows; the reward is heard once, as the wheel stops, and then the wheel is quiet.
TEST_F(RouletteTest, TheWheelTicksForEverySectorItPassesSlowingDownAndThenRewards) {
  ToRoulette();
  GUISpiner& spiner = Spiner();
  PaySpin("Spin Button");
  ASSERT_TRUE(spiner.IsSpinning());
  auto heard = [](const char* name) {
    std::vector<int> frames;
    for (const engine::Audio::Request& r : engine::Audio::Requests()) {
      if (r.name == name) frames.push_back(r.frame);
    }
    return frames;
  };
  const std::size_t ticksBefore = heard(GameSounds::kRouletteTick).size();
  std::vector<int> entered;  // frames the pointer came into another sector in
  int sector = RowUnderPointer();
  while (spiner.IsSpinning()) {
    Frames(1);
    if (RowUnderPointer() != sector) entered.push_back(engine::Time::frameCount());
    sector = RowUnderPointer();
  }
  const int stopped = engine::Time::frameCount();
  Seconds(1);
  std::vector<int> ticks = heard(GameSounds::kRouletteTick);
  ticks.erase(ticks.begin(), ticks.begin() + static_cast<std::ptrdiff_t>(ticksBefore));
  EXPECT_EQ(ticks, entered);
  ASSERT_GE(ticks.size(), 4u * static_cast<std::size_t>(GUISpiner::kMinTurns));
  // The last gaps between ticks are longer than the shortest ones at full speed.
  int shortest = 1 << 30;
  for (std::size_t i = 1; i < ticks.size(); ++i) shortest = std::min(shortest, ticks[i] - ticks[i - 1]);
  EXPECT_GT(ticks.back() - ticks[ticks.size() - 2], 4 * shortest);
  EXPECT_EQ(heard(GameSounds::kRouletteReward), std::vector<int>{stopped});
}

TEST_F(RouletteTest, LeavingWhileTheWheelTurnsOrTheRewardShowsPaysTheSpinOnce) {
  ToRoulette();
  GUISpiner& spiner = Spiner();
  PaySpin("Spin Button");
  Seconds(2);
  ASSERT_TRUE(spiner.IsSpinning());
  GSC::ShiftTo(GSC::Back);  // as any way out would, mid-spin
  Frames(1);
  EXPECT_EQ(paidRewards, 1);
  EXPECT_FALSE(spiner.IsSpinning());
  EXPECT_FALSE(spiner.panel->activeSelf());
  Seconds(10);
  EXPECT_EQ(paidRewards, 1) << "the settled spin paid again";

  // Back again after the next match: the start button rises to the same place; leaving during
  // the reveal pays nothing more, and the reveal's buttons stay hidden on the next visit.
  const engine::Vector2 rest = spiner.StartSpinButton->GetComponent<engine::RectTransform>()->anchoredPosition();
  ASSERT_TRUE(RunUntil(GSC::Title, 1));
  Seconds(3);
  if (Pressable("Rank Up Close Button")) Click("Rank Up Close Button");
  Seconds(1);
  ASSERT_NO_FATAL_FAILURE(WinFromTheTitleAndOpenTheRoulette());
  Seconds(GUISpiner::kStartButtonDelay + GUISpiner::kStartButtonRiseSeconds + 0.1);
  EXPECT_EQ(spiner.StartSpinButton->GetComponent<engine::RectTransform>()->anchoredPosition(), rest);
  PaySpin("Spin Button");
  Seconds(GUISpiner::kSpeedUpSeconds + GUISpiner::kSlowDownSeconds + 0.5);
  EXPECT_EQ(paidRewards, 2);
  ASSERT_TRUE(spiner.revealHandle);
  GSC::ShiftTo(GSC::Back);
  Seconds(5);
  EXPECT_EQ(paidRewards, 2);
  EXPECT_FALSE(spiner.ReSpinButton->gameObject().activeSelf());
  EXPECT_FALSE(spiner.EndButton->gameObject().activeSelf());
}

TEST_F(RouletteTest, ASpinPaidWhileTheVideoStillCoversTheScreenIsNotLostByLeaving) {
  ToRoulette();
  Click("Spin Button");
  Seconds(AdsSdk::RewardedSeconds + 0.1);
  ASSERT_TRUE(AdsSdk::ShownAdRewardGranted());
  ASSERT_TRUE(Spiner().IsSpinning()) << "paid, waiting for the video to go";
  GSC::ShiftTo(GSC::Back);
  Frames(1);
  EXPECT_EQ(paidRewards, 1);
  Click("Ad Close Button");
  Seconds(10);
  EXPECT_EQ(paidRewards, 1);
  EXPECT_EQ(Spiner().SpinCount(), 1);
}

TEST_F(RouletteTest, ASpareLifeWonIsHeldIntoTheNextMatch) {
  ToRoulette();
  HoldBigBallActor& player = *HoltPlayManager::Instance()->Player();
  const int lives = player.LifeCount;
  Spiner().RewardOfAddLife();
  EXPECT_EQ(player.LifeCount, lives + 1);
  Spiner().OnClickEndButton();
  ASSERT_TRUE(RunUntil(GSC::Title, 1));
  Seconds(3);
  if (Pressable("Rank Up Close Button")) Click("Rank Up Close Button");
  Seconds(1);
  Click("Start Button");
  ASSERT_TRUE(RunUntil(GSC::Game, 30));
  EXPECT_EQ(player.LifeCount, lives + 1);
}

// No video to watch (none fills), or one that cannot come on screen (it loads, then fails to
// show and reports nothing): the wheel stays, and the roulette does not hold the player.
TEST_F(RouletteTest, WithNoVideoTheWheelStaysAndTheWayOutShows) {
  for (engine::AdsBehaviour ads : {engine::AdsBehaviour::NoFill, engine::AdsBehaviour::Fail}) {
    SCOPED_TRACE(ads == engine::AdsBehaviour::NoFill ? "no fill" : "fails to show");
    Restart();
    paidRewards = 0;
    ToRoulette(ads);
    EXPECT_FALSE(Pressable("Roulette End Button"));
    Click("Spin Button");
    EXPECT_FALSE(AdsSdk::FullScreenAdOnScreen().has_value());
    EXPECT_FALSE(Spiner().IsSpinning());
    EXPECT_EQ(Spiner().SpinCount(), 0);
    Seconds(GUISpiner::kButtonPopSeconds);
    EXPECT_TRUE(Pressable("Spin Again Button")) << "a spin can still be paid";
    EXPECT_FALSE(Pressable("Spin Button")) << "the start button gives its place to the row of two";
    const engine::Text* line = NoVideoLine();
    ASSERT_NE(line, nullptr) << "the player is told why the wheel stays";
    EXPECT_EQ(line->text, "No video right now. Try again later.");
    // Another unpaid try changes nothing.
    Click("Spin Again Button");
    Seconds(GUISpiner::kButtonPopSeconds);
    EXPECT_TRUE(Pressable("Spin Again Button"));
    EXPECT_EQ(Spiner().SpinCount(), 0);
    EXPECT_NE(NoVideoLine(), nullptr);
    Click("Roulette End Button");
    EXPECT_TRUE(RunUntil(GSC::Title, 1));
    EXPECT_EQ(paidRewards, 0);
  }
}

}  // namespace
