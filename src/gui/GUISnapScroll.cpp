/*
 * Brings a scroll view to rest on whole pages. A released drag or a call for a page sets the
 * index, derives targetPosition from it and turns snapping on; Step then closes the distance frame
 * by frame and reports the page on arrival. A new drag cancels the settling.
 */
#include "gui/GUISnapScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

void GUISnapScroll::InitPages(int xPages, int yPages) {
  horizontalPages = xPages;
  verticalPages = yPages;
  hPerPage = PerPage(xPages);
  vPerPage = PerPage(yPages);
  targetPosition = GetSnapPosition();
}

int GUISnapScroll::NearestPage(float position, float perPage) {
  // A spacing of 0 (one page) or -1 (none) gives page 0 without dividing. With five pages, 0.25
  // apart, 0.375 gives 1.5 and 0.625 gives 2.5, and both round to page 2.
  if (!(perPage > 0)) return 0;
  // Halves go to the even neighbour.
  return static_cast<int>(std::nearbyint(position / perPage));
}

// An axis that does not scroll or has no pages keeps its present position.
engine::Vector2 GUISnapScroll::GetSnapPosition() const {
  const engine::Vector2 now = normalizedPosition();
  engine::Vector2 snap = now;
  if (horizontal && horizontalPages > 0) snap.x = hPerPage * static_cast<float>(hIndex);
  if (vertical && verticalPages > 0) snap.y = vPerPage * static_cast<float>(vIndex);
  return snap;
}

void GUISnapScroll::SetPagePosition(int xPage, int yPage) {
  engine::Vector2 position = normalizedPosition();
  if (horizontal) position.x = hPerPage * static_cast<float>(xPage);
  if (vertical) position.y = vPerPage * static_cast<float>(yPage);
  setNormalizedPosition(position);
  forcePositionUpdate = true;
  Step(engine::Time::deltaTime());
}

void GUISnapScroll::UpdateIndex() {
  const engine::Vector2 now = normalizedPosition();
  if (horizontal && horizontalPages > 0)
    hIndex = std::clamp(NearestPage(now.x, hPerPage), 0, horizontalPages - 1);
  if (vertical && verticalPages > 0) vIndex = std::clamp(NearestPage(now.y, vPerPage), 0, verticalPages - 1);
}

void GUISnapScroll::SnapToPage(int xPage) {
  // The inner max keeps the upper bound at 0 when there are no pages; std::clamp needs ordered
  // bounds.
  hIndex = std::clamp(xPage, 0, std::max(0, horizontalPages - 1));
  StopMovement();
  targetPosition = GetSnapPosition();
  snapping = true;
}

void GUISnapScroll::OnBeginDrag(const engine::PointerEventData& eventData) {
  ScrollRect::OnBeginDrag(eventData);
  snapping = false;
  OnStartDrag.Invoke();
}

void GUISnapScroll::OnEndDrag(const engine::PointerEventData& eventData) {
  ScrollRect::OnEndDrag(eventData);
  // Must precede GetSnapPosition, which reads the index.
  UpdateIndex();
  // The page settles by itself: no glide of the view's own on top.
  StopMovement();
  targetPosition = GetSnapPosition();
  snapping = true;
  OnFinishDrag.Invoke(hIndex);
}

void GUISnapScroll::Update() { Step(engine::Time::deltaTime()); }

void GUISnapScroll::Step(float frameSeconds) {
  if (snapping) {
    const engine::Vector2 now = normalizedPosition();
    // At smooth 10, a 0.016 s frame covers 16% of what is left; the cap at 1 keeps a long frame
    // from overshooting.
    const float share = std::clamp(smooth * frameSeconds, 0.0f, 1.0f);
    const engine::Vector2 next{now.x + (targetPosition.x - now.x) * share, now.y + (targetPosition.y - now.y) * share};
    setNormalizedPosition(next);
    const float dx = targetPosition.x - next.x, dy = targetPosition.y - next.y;
    if (std::sqrt(dx * dx + dy * dy) < kSettleDistance) {
      setNormalizedPosition(targetPosition);
      // Cleared before the event, so a handler that calls SnapToPage keeps its new settling.
      snapping = false;
      OnFinishSnap.Invoke(NearestPage(targetPosition.x, hPerPage));
    }
  }
  if (forcePositionUpdate) {
    forcePositionUpdate = false;
    targetPosition = GetSnapPosition();
  }
}
