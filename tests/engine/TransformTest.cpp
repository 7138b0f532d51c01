#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "support/SceneFixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << actual << " vs " << expected;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << actual << " vs " << expected;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << actual << " vs " << expected;
}

// ---- Euler conventions ----

struct TurnCase {
  const char* name;
  Vector3 euler;
  Vector3 direction;
  Vector3 turned;
};

class EulerTurnTest : public testing::TestWithParam<TurnCase> {};

TEST_P(EulerTurnTest, EulerAnglesTurnAxesAsTheDataExpects) {
  const TurnCase& c = GetParam();
  ExpectNear(Quaternion::Euler(c.euler) * c.direction, c.turned);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, EulerTurnTest,
    testing::Values(
        // y up; a positive turn about y brings forward (+z) to +x.
        TurnCase{"YawForward", {0, 90, 0}, Vector3::forward(), Vector3::right()},
        TurnCase{"YawRight", {0, 90, 0}, Vector3::right(), Vector3::back()},
        TurnCase{"Heading135", {0, 135, 0}, Vector3::forward(), Vector3{0.70710678f, 0, -0.70710678f}},
        TurnCase{"PitchForward", {90, 0, 0}, Vector3::forward(), Vector3::down()},
        TurnCase{"RollRight", {0, 0, 90}, Vector3::right(), Vector3::up()},
        // z first, then x, then y: pitching forward down is not undone by the later yaw.
        TurnCase{"PitchThenYaw", {90, 90, 0}, Vector3::forward(), Vector3::down()},
        TurnCase{"RollThenYaw", {0, 90, 90}, Vector3::right(), Vector3::up()},
        TurnCase{"RollThenPitch", {90, 0, 90}, Vector3::right(), Vector3::forward()}),
    [](const auto& info) { return std::string(info.param.name); });

class EulerRoundTripTest : public testing::TestWithParam<Vector3> {};

TEST_P(EulerRoundTripTest, EulerAnglesOfARotationGiveItBack) {
  Quaternion q = Quaternion::Euler(GetParam());
  Vector3 e = q.eulerAngles();
  for (float component : {e.x, e.y, e.z}) {
    EXPECT_GE(component, 0);
    EXPECT_LT(component, 360);
  }
  EXPECT_LT(Quaternion::Angle(Quaternion::Euler(e), q), 0.2f) << GetParam() << " came back as " << e;
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTripTest,
                         testing::Values(Vector3{0, 0, 0}, Vector3{10, -150, 5}, Vector3{-30, 45, 170},
                                         Vector3{89, 20, 30}, Vector3{90, 20, 0}, Vector3{-90, 0, 40},
                                         Vector3{0, 720 + 15, 0}, Vector3{45, 45, 45}));

TEST(QuaternionTest, LookRotationFacesTheDirectionWithUpKeptUp) {
  EXPECT_LT(Quaternion::Angle(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)), 0.05f);
  const Vector3 directions[] = {{1, 0, 1}, {-3, 0.5f, -2}, {0, -1, 0.2f}, {0.2f, 0, -1}};
  for (Vector3 d : directions) {
    Quaternion q = Quaternion::LookRotation(d);
    ExpectNear(q * Vector3::forward(), d.normalized());
    EXPECT_NEAR((q * Vector3::right()).y, 0, 1e-5f) << d;  // no roll
    EXPECT_GT((q * Vector3::up()).y, 0) << d;
  }
  ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

// ---- Hierarchies ----

class TransformTest : public testing_support::SceneFixture {
 protected:
  TransformTest()
      : parent_(GameObject::Create("parent").transform()),
        child_(GameObject::Create("child", &parent_).transform()) {
    parent_.setPosition({10, -2, 4});
    parent_.setEulerAngles({0, 90, 0});
    parent_.setLocalScale(2);
  }
  Transform& parent_;
  Transform& child_;
};

TEST_F(TransformTest, LocalValuesComposeWithTheParent) {
  child_.setLocalPosition({1, 0, 0});
  child_.setLocalEulerAngles({0, 90, 0});
  child_.setLocalScale(0.5f);
  ExpectNear(child_.position(), {10, -2, 2});  // one local unit right of a parent turned to +x, doubled
  ExpectNear(child_.forward(), Vector3::back());
  ExpectNear(child_.lossyScale(), Vector3::one());
  ExpectNear(parent_.TransformDirection(Vector3::forward()), Vector3::right());
}

TEST_F(TransformTest, WorldValuesRoundTripThroughTheParent) {
  const Vector3 world{3.5f, 7, -1.25f};
  child_.setPosition(world);
  ExpectNear(child_.position(), world);
  ExpectNear(parent_.TransformPoint(child_.localPosition()), world);
  ExpectNear(parent_.InverseTransformPoint(world), child_.localPosition());
  ExpectNear(child_.InverseTransformDirection(child_.TransformDirection({0.3f, -2, 5})), {0.3f, -2, 5});

  const Quaternion turn = Quaternion::Euler(20, -70, 10);
  child_.setRotation(turn);
  EXPECT_LT(Quaternion::Angle(child_.rotation(), turn), 0.05f);
  EXPECT_LT(Quaternion::Angle(parent_.rotation() * child_.localRotation(), turn), 0.05f);
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
  child_.setLocalPosition({1, 2, 3});
  child_.setLocalEulerAngles({0, 30, 0});
  const Vector3 world = child_.position();
  const Quaternion worldTurn = child_.rotation();
  const Vector3 worldScale = child_.lossyScale();

  child_.SetParent(nullptr);
  ExpectNear(child_.position(), world);
  ExpectNear(child_.localPosition(), world);
  EXPECT_LT(Quaternion::Angle(child_.rotation(), worldTurn), 0.05f);
  ExpectNear(child_.localScale(), worldScale);
  EXPECT_EQ(parent_.childCount(), 0);

  child_.SetParent(&parent_, false);
  ExpectNear(child_.localPosition(), world);
  EXPECT_EQ(&child_.parent()->gameObject(), &parent_.gameObject());
}

TEST_F(TransformTest, ParentCannotBecomeItsOwnDescendant) {
  parent_.SetParent(&child_);
  EXPECT_EQ(parent_.parent(), nullptr);
  EXPECT_EQ(child_.parent(), &parent_);
  EXPECT_EQ(&child_.root(), &parent_);
}

TEST_F(TransformTest, LookAtAndRotateTurnTheObject) {
  child_.SetParent(nullptr, false);
  child_.setPosition({0, 0, 0});
  child_.LookAt({5, 0, 0});
  ExpectNear(child_.forward(), Vector3::right());
  child_.Rotate({0, 90, 0});  // about its own up
  ExpectNear(child_.forward(), Vector3::back());
  child_.Translate({0, 1, 0});
  ExpectNear(child_.position(), {0, 1, 0});
}

// World values are kept between reads. A hierarchy read after every change must give, bit for
// bit, what a twin read only once at the end gives; its version moves with every change above.
TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeAbove) {
  struct Chain {
    Transform &top, &middle, &leaf, &other;
    explicit Chain(const char* name)
        : top(GameObject::Create(name).transform()),
          middle(GameObject::Create("middle", &top).transform()),
          leaf(GameObject::Create("leaf", &middle).transform()),
          other(GameObject::Create("other").transform()) {
      middle.setLocalPosition({1, 2, 3});
      leaf.setLocalPosition({0.5f, 0, -1});
      leaf.setLocalEulerAngles({10, 20, 30});
    }
  };
  struct Change {
    const char* what;
    bool above;  // the leaf is below what changes
    std::function<void(Chain&)> apply;
  };
  const std::vector<Change> changes = {
      {"top moves", true, [](Chain& c) { c.top.setPosition({4, -1, 2}); }},
      {"top turns", true, [](Chain& c) { c.top.setLocalEulerAngles({0, 45, 15}); }},
      {"top grows", true, [](Chain& c) { c.top.setLocalScale({2, 1, 0.5f}); }},
      {"middle rotates", true, [](Chain& c) { c.middle.Rotate({5, 0, 0}); }},
      {"middle moves to another parent", true, [](Chain& c) { c.middle.SetParent(&c.other); }},
      {"the new parent moves", true, [](Chain& c) { c.other.Translate({0, 3, 0}); }},
      {"leaf looks away", true, [](Chain& c) { c.leaf.LookAt({9, 9, 9}); }},
      {"middle back under top, kept local", true, [](Chain& c) { c.middle.SetParent(&c.top, false); }},
      {"the old parent moves", false, [](Chain& c) { c.other.Translate({0, -7, 0}); }},
  };
  Chain read("read"), fresh("fresh");
  for (const Change& change : changes) {
    const std::uint64_t before = read.leaf.worldVersion();
    change.apply(read);
    change.apply(fresh);
    EXPECT_EQ(read.leaf.worldVersion() != before, change.above) << change.what;
    EXPECT_EQ(read.leaf.position(), fresh.leaf.position()) << change.what;
    EXPECT_EQ(read.middle.rotation(), fresh.middle.rotation()) << change.what;
  }
  Chain late("late");
  for (const Change& change : changes) change.apply(late);
  EXPECT_EQ(read.leaf.position(), late.leaf.position());
  EXPECT_EQ(read.leaf.rotation(), late.leaf.rotation());
  EXPECT_EQ(read.leaf.lossyScale(), late.leaf.lossyScale());
}

}  // namespace
