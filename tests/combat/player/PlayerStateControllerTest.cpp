/*
 * Takes the player's fighter through the match states and checks what its control does at each:
 * naming, freezing, moving, spare lives, vibration and skins. Go walks the states, Step feeds one
 * input event and Frames lets time pass, after which a test reads the fighter, its body or its
 * transform. The states are static members of GSC, so a test shifts them and the control reacts
 * without being called. The binding test builds its own scene because the order of creation is its
 * subject, and the last fixture turns a separate marker with the same stick.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "combat/input/SnowInputDirector.h"
#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"
#include "combat/FlowFixture.h"

namespace {

using engine::InputEvent;
using engine::Vector3;
using player_tests::GSC;
using QelBase::Vibration::VibrationType;

class PlayerStateControllerTest : public player_tests::FlowFixture {};

TEST_F(PlayerStateControllerTest, FirstMatchNamesThePlayerAndLaterMatchesKeepTheName) {
  ASSERT_TRUE(GSC::NowStateIs(GSC::Title));
  // The rank comes through a replaceable function, which has to be set before Matching because the
  // fighter's Rank is filled in on that shift.
  control->PlayerRank = [] { return 7; };
  Go({&GSC::Matching});
  EXPECT_EQ(fighter->Rank, 7);
  std::smatch m;
  // The whole name must match, so extra text before or after the number fails too; the capture is
  // then held to 1 through 999.
  ASSERT_TRUE(std::regex_match(fighter->PlayerName, m, std::regex("Player ([0-9]+)"))) << fighter->PlayerName;
  int number = std::stoi(m[1]);
  EXPECT_GE(number, 1);
  EXPECT_LE(number, 999);

  const std::string first = fighter->PlayerName;
  Go({&GSC::CountDown, &GSC::Game, &GSC::Success, &GSC::Result, &GSC::Back});
  ASSERT_TRUE(GSC::NowStateIs(GSC::Title));
  Go({&GSC::Matching});
  EXPECT_EQ(fighter->PlayerName, first);
}

TEST_F(PlayerStateControllerTest, FrozenUntilTheCountdownPlacesItAndAgainAfterTheMatch) {
  EXPECT_TRUE(body->isKinematic) << "frozen from creation";
  // Moved off the origin first, so that finding it at zero after CountDown proves it was placed
  // there.
  fighter->transform().setPosition({5, 1, 5});
  Go({&GSC::Matching});
  EXPECT_TRUE(body->isKinematic);
  Go({&GSC::CountDown});
  EXPECT_FALSE(body->isKinematic);
  EXPECT_EQ(fighter->transform().parent(), &match->transform());
  EXPECT_NEAR(fighter->transform().position().magnitude(), 0, 1e-5);
  EXPECT_NEAR(fighter->transform().eulerAngles().y, 135, 1e-3);

  Go({&GSC::Game});
  // Moved again during play; otherwise the zero position checked after Back could be left over
  // from the countdown.
  fighter->transform().setPosition({3, 0, -2});
  Go({&GSC::Success, &GSC::Result, &GSC::Back});
  EXPECT_TRUE(body->isKinematic);
  EXPECT_NEAR(fighter->transform().position().magnitude(), 0, 1e-5);
}

TEST_F(PlayerStateControllerTest, HalfADragMovesAlongXOnlyDuringPlayAndStopsOnRelease) {
  Go({&GSC::Matching, &GSC::CountDown});
  Step(InputEvent::TouchDown(0, {300, 900}));
  // 50 units to the right of the touch-down point read as a stick x of 0.5. A half drag tells the
  // squared response (0.25) from a linear one, which a full drag would not.
  Step(InputEvent::TouchMove(0, {350, 900}));
  ASSERT_NEAR(swipe->Direction().x, 0.5f, 1e-6);
  Frames(20);
  EXPECT_NEAR(fighter->transform().position().magnitude(), 0, 1e-5) << "the countdown does not move it";

  Go({&GSC::Game});
  // Step length per physics step: the stick's x squared with its sign (0.25), times 2 with no
  // ball held, times the move sensitivity.
  const float perStep = 0.25f * 2 * fighter->MoveSensitivity;
  Vector3 before = fighter->transform().position();
  // Distance is measured against physics steps, not frames, as the two need not run one to one.
  // With 30 steps the fighter should cover 30 * 0.5 = 15 times the sensitivity.
  long long stepsBefore = engine::Time::fixedStepCount();
  Frames(30);
  Vector3 moved = fighter->transform().position() - before;
  auto steps = static_cast<float>(engine::Time::fixedStepCount() - stepsBefore);
  ASSERT_GT(steps, 0);
  EXPECT_NEAR(moved.x, perStep * steps, 1e-3);
  EXPECT_NEAR(moved.z, 0, 1e-4);

  Step(InputEvent::TouchUp(0, {350, 900}));
  // Taken again after the release was handled, so only movement from then on counts.
  before = fighter->transform().position();
  Frames(10);
  EXPECT_NEAR(Vector3::Distance(fighter->transform().position(), before), 0, 1e-5) << "a lifted finger stops it";
}

TEST_F(PlayerStateControllerTest, ExtraLivesLastThroughTheMatchAndEndWithTheResult) {
  fighter->LifeCount = 2;
  Go({&GSC::Matching, &GSC::CountDown, &GSC::Game, &GSC::LosePlayer, &GSC::Result});
  // The lives outlast both the loss and the start of Result; leaving Result through Back is what
  // clears them.
  EXPECT_EQ(fighter->LifeCount, 2);
  Go({&GSC::Back});
  EXPECT_EQ(fighter->LifeCount, 0);
}

TEST_F(PlayerStateControllerTest, KnockBackStrengthChoosesTheVibration) {
  struct Case {
    float length;
    VibrationType expected;
  };
  // Each limit belongs to the lighter side: exactly 1500 is still light and exactly 3000 still
  // medium, and half a unit more moves up a step.
  const Case cases[] = {
      {0, VibrationType::ImpactLight},       {1500, VibrationType::ImpactLight},
      {1500.5f, VibrationType::ImpactMedium}, {3000, VibrationType::ImpactMedium},
      {3000.5f, VibrationType::ImpactHeavy},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlayerStateController::JumpVibration(c.length), c.expected) << c.length;
  }
  // A straight hit by a ball of size S knocks back by (S + 1) * 750 * sqrt(1.49).
  auto hit = [](float size) { return (size + 1) * 750 * std::sqrt(1.49f); };
  // Worked through, 0.6 gives about 1465, 0.7 about 1556 and 2.3 about 3021, so each size falls
  // near a limit and a small change to the formula or the limits shows here.
  EXPECT_EQ(PlayerStateController::JumpVibration(hit(0.6f)), VibrationType::ImpactLight);
  EXPECT_EQ(PlayerStateController::JumpVibration(hit(0.7f)), VibrationType::ImpactMedium);
  EXPECT_EQ(PlayerStateController::JumpVibration(hit(2.3f)), VibrationType::ImpactHeavy);
}

TEST_F(PlayerStateControllerTest, OnlyTheEliminationReachesTheDevice) {
  const std::size_t before = engine::Haptics::RequestCount();
  // A length of 4000 would rate as heavy in JumpVibration, yet raising the event must not ask the
  // device for anything.
  fighter->OnJumping.Invoke({0, 4000, 0});
  fighter->OnHitSnowballToPlayer.Invoke();
  fighter->OnHitSnowballToSnowball.Invoke();
  EXPECT_EQ(engine::Haptics::RequestCount(), before);
  fighter->OnDead.Invoke();
  EXPECT_EQ(engine::Haptics::RequestCount(), before + 1);
}

// Any model that binds itself to a fighter.
class FakeSkinModel : public engine::Component {
 public:
  void RegisterController(HoldBigBallActor& controller) { boundTo = &controller; }
  HoldBigBallActor* boundTo = nullptr;
};

TEST_F(PlayerStateControllerTest, ChangeSkinReplacesTheWornModel) {
  auto& first = engine::GameObject::Create("First").AddComponent<FakeSkinModel>();
  control->ChangeSkin(first);
  EXPECT_EQ(first.boundTo, fighter);
  control->ChangeSkin(first);  // the same model again stays
  Frames(1);
  ASSERT_TRUE(first.IsAlive());

  // The Ref can be compared with null after its object is destroyed, whereas the plain reference
  // must not be used once the skin is replaced.
  engine::Ref<FakeSkinModel> old = first;
  auto& second = engine::GameObject::Create("Second").AddComponent<FakeSkinModel>();
  control->ChangeSkin(second);
  Frames(1);
  EXPECT_EQ(old, nullptr) << "the old model's object is destroyed";
  EXPECT_EQ(second.boundTo, fighter);
  EXPECT_EQ(control->skinModel.get(), &second);
}

// Uses the plainer fixture because Instance() has to be read before any player exists.
class PlayerControlBindingTest : public player_tests::PlayerFixture {};

// The player control checks for no duplicate on creation: one made on demand by an early
// Instance() read must not cost the player's fighter its control.
TEST_F(PlayerControlBindingTest, AnEarlyInstanceReadDoesNotUnhookThePlayersFighter) {
  PlayerStateController* early = PlayerStateController::Instance();
  ASSERT_NE(early, nullptr);
  // With no fighter around, the control made on demand has nothing to bind to.
  EXPECT_EQ(early->player.get(), nullptr);

  engine::Rigidbody* body = nullptr;
  HoldBigBallActor* fighter = nullptr;
  {
    engine::SceneBuild build;
    engine::GameObject::Create("GameStateController").AddComponent<GameStateController>();
    engine::GameObject& root = engine::GameObject::Create("Player");
    body = &root.AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    fighter = &root.AddComponent<HoldBigBallActor>();
    root.AddComponent<NewbieSwipeCtrl>();
    root.AddComponent<PlayerStateController>();
  }
  Frames(3);
  PlayerStateController* control = fighter->GetComponent<PlayerStateController>();
  ASSERT_NE(control, nullptr) << "the fighter keeps its control";
  EXPECT_EQ(control->player.get(), fighter);
  EXPECT_TRUE(body->isKinematic);
  // Emptied so that a name found after the shift can only have been written in answer to Matching.
  fighter->PlayerName.clear();
  GSC::ShiftTo(GSC::Matching);
  EXPECT_FALSE(fighter->PlayerName.empty()) << "its match listeners are in place";
}

class SnowInputDirectorTest : public player_tests::FlowFixture {
 protected:
  // Runs as a member initializer, after the base fixture's constructor but before SetUp, so swipe
  // must already be set by then.
  SnowInputDirector& director = [this]() -> SnowInputDirector& {
    auto& d = engine::GameObject::Create("Marker").AddComponent<SnowInputDirector>();
    d.input = *swipe;
    return d;
  }();
};

TEST_F(SnowInputDirectorTest, TurnsWithTheStickDuringCountdownAndPlayOnly) {
  Frames(1);
  // A heading of 10 differs from 90, 180 and 135, the later expected values, so any turn shows.
  director.transform().setEulerAngles({0, 10, 0});
  Step(InputEvent::MouseDown({300, 900}));
  Step(InputEvent::MouseMove({350, 900}));  // stick along +x
  EXPECT_NEAR(director.transform().eulerAngles().y, 10, 1e-3) << "not on the title";

  Go({&GSC::Matching, &GSC::CountDown});
  // The stick has been held since the title, so the countdown picks up its +x direction, a yaw of
  // 90, without new input.
  EXPECT_NEAR(director.transform().eulerAngles().y, 90, 1e-3);
  Step(InputEvent::MouseMove({300, 800}));  // now along -z
  Go({&GSC::Game});
  EXPECT_NEAR(director.transform().eulerAngles().y, 180, 1e-3);
  Step(InputEvent::MouseUp({300, 800}));
  EXPECT_NEAR(director.transform().eulerAngles().y, 180, 1e-3) << "a released stick keeps the heading";

  Go({&GSC::Success, &GSC::Result, &GSC::Back});
  EXPECT_NEAR(director.transform().eulerAngles().y, 135, 1e-3) << "reset at the title";
}

}  // namespace
