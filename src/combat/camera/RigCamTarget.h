#pragma once

#include <functional>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

// Carries the camera after a target at the offset it first found, backing off as the target
// grows: at scale s the distance is defaultDistance * (ratioBySize * s + 1). It never turns, so
// what is mounted on it keeps its orientation. Switched on and off by enabling the component.
//
// The point it follows can be kept within bounds (a height range, a distance from the world's
// vertical axis): a target thrown high, far or down into the depths does not take the camera
// along to an empty sky or sea. Given the camera it carries, the rig still keeps the target
// itself in the picture: it backs off along the line of sight just as far as the target needs
// (up to maxBackOff), so the field stays in the middle and the target within the picture's
// margin; only a target beyond even that draws the followed point out toward it. Backing off
// is at once, coming back in is eased. A shake adds a short, fading jolt on top of the follow.
class RigCamTarget : public engine::Component {
 public:
  static constexpr float kUnbounded = std::numeric_limits<float>::infinity();

  engine::Ref<engine::GameObject> Target;
  float ratioBySize = 1;
  engine::Vector3 defaultDir{};
  float defaultDistance = 0;
  float currentDistance = 0;
  // Bounds of the followed point; unbounded unless the scene sets them.
  float minFollowHeight = -kUnbounded;
  float maxFollowHeight = kUnbounded;
  float maxFollowRadius = kUnbounded;
  // The framing: the camera the rig carries (none: no framing), the share of the half-picture
  // from its middle within which the target's feet and top stay (above the middle its own, so
  // that what is drawn over the target and the picture's top can be kept apart), the top's
  // height above the feet at scale 1, the farthest back-off, and how quickly a back-off eases
  // back in.
  engine::Ref<engine::Camera> view;
  float viewMargin = 0.8f;
  float viewMarginAbove = 0.8f;
  float targetHeight = 1.5f;
  float maxBackOff = 40;
  float backOffEaseSeconds = 0.5f;
  // Where in the picture the target is framed, as a share of the picture's width and height
  // from where the follow alone puts it (right and up positive): (-0.25, 0) frames it a quarter
  // of the width to the left, in the middle of the picture's left half. Asked each frame, so
  // that it follows the window; none, or no camera to frame with: no shift.
  std::function<engine::Vector2()> viewShift;

  // A new target is framed afresh, without the back-off the last one needed.
  void ChangeTarget(engine::GameObject* newTarget);
  // A jolt of up to `amplitude` units that fades out over `seconds`; a new shake replaces one
  // under way when it is stronger than what is left of it.
  void Shake(float amplitude, float seconds);
  // The point followed for a target standing at `p`.
  engine::Vector3 FollowPoint(engine::Vector3 p) const;
  // How far the rig moves across the line of sight for viewShift, with the target at `at`
  // (zero without a shift).
  engine::Vector3 ViewShiftOffset(engine::Vector3 at) const;
  // The shake's offset now (zero when none is under way).
  engine::Vector3 ShakeOffset() const;
  // How far the rig stands back along the line of sight beyond its follow, this frame.
  float BackOff() const { return backOff_; }

 protected:
  void LateUpdate() override;

 private:
  // The offset is taken once per run, on the first frame the rig runs with a target: before
  // there is one, there is nothing to measure from.
  bool measured_ = false;
  // How far a view at `eye` (the camera's orientation) must go back along its line of sight
  // for `feet` and `top` to lie within the margin; 0 when they already do.
  float BackOffFor(engine::Vector3 eye, engine::Vector3 feet, engine::Vector3 top) const;

  float backOff_ = 0;
  float shakeAmplitude_ = 0;
  float shakeSeconds_ = 0;
  double shakeStart_ = 0;
};
