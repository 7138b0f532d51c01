// How far and how long a straight hit throws a fighter, by ball size, with the fighter template's
// physics against the plain drag-3 body the template had before it carried extra weight: the
// distances must stay close, the time in the air must be much shorter.
#include <cmath>
#include <cstdio>

#include "combat/CombatFixture.h"

namespace combat_testing {
namespace {

struct Throw {
  float distance = 0;  // along the hit, once the fighter has come to rest
  float airSeconds = 0;  // from the hit to the first step with ground under it again
};

class KnockBackTest : public CombatFixture {
 protected:
  // A fighter at the field's back edge hit straight along +z by a ball of `size`, with the
  // knock-back of the ball rule; the field is long enough for the biggest ball of the table.
  Throw Hit(float size, bool plainBody) {
    HoldBigBallActor& f = MakeFighter("victim", {0, 0, -kFieldHalf + 1});
    if (plainBody) {
      f.rigid->drag = 3;
      f.GetComponent<content::ExtraGravity>()->acceleration = 0;
    }
    Steps(5);  // settled on the ground
    const float start = f.transform().position().z;
    const engine::Vector3 knockBack = engine::Vector3{0, 0.7f, 1} * ((size + 1) * 750);
    f.OnHitBySnowBall(knockBack, size, nullptr);
    Throw t;
    bool left = false;
    for (int step = 1; step <= 600; ++step) {
      Steps(1);
      if (!f.isStanding) left = true;
      if (left && f.isStanding && t.airSeconds == 0) t.airSeconds = static_cast<float>(step) * engine::Time::fixedDeltaTime();
      if (t.airSeconds > 0 && f.rigid->velocity().magnitude() < 0.01f) break;
    }
    t.distance = f.transform().position().z - start;
    engine::Destroy(f.gameObject());
    driver->fighters.clear();
    Frames(1);
    return t;
  }
};

TEST_F(KnockBackTest, BallSizeSetsTheDistanceAsBeforeWhileTheHopIsShort) {
  ToGame();
  struct Case {
    float size;
    float minDistance, maxDistance;  // a nudge for the first ball, off the field from the middle for a big one
  };
  const Case cases[] = {{0.6f, 6, 9}, {1.0f, 8.5f, 11.5f}, {1.5f, 11, 14.5f}, {2.0f, 13.5f, 17.5f}, {3.0f, 18, 24}};
  float last = 0;
  for (const Case& c : cases) {
    const Throw before = Hit(c.size, true);
    const Throw now = Hit(c.size, false);
    std::printf("ball %.1f: %.2f units in %.2f s (plain drag-3 body: %.2f units in %.2f s)\n", c.size, now.distance,
                now.airSeconds, before.distance, before.airSeconds);
    EXPECT_GE(now.distance, c.minDistance) << "ball " << c.size;
    EXPECT_LE(now.distance, c.maxDistance) << "ball " << c.size;
    EXPECT_NEAR(now.distance, before.distance, 0.12f * before.distance) << "ball " << c.size;
    EXPECT_GT(now.distance, last) << "a bigger ball throws farther";
    EXPECT_LT(now.airSeconds, 0.55f * before.airSeconds) << "ball " << c.size;
    last = now.distance;
  }
}

TEST_F(KnockBackTest, AFighterOverTheEdgeDropsQuickly) {
  ToGame();
  // Steps off the field's edge with nothing below: gravity and the extra weight alone.
  HoldBigBallActor& f = MakeFighter("walker", {0, 0, kFieldHalf + 0.5f});
  int steps = 0;
  while (f.transform().position().y > kDeadAreaTop && steps < 500) {
    Steps(1);
    ++steps;
  }
  // About 0.6 s for 5 units at some 30 units/s² less drag; the world's gravity alone takes 1.4 s.
  EXPECT_LT(static_cast<float>(steps) * engine::Time::fixedDeltaTime(), 0.8f);
}

}  // namespace
}  // namespace combat_testing
