#pragma once

#include "engine/core/Math.h"
#include "engine/rx/Event.h"
#include "engine/ui/ScrollRect.h"

// A scroll view that pages: let go after a drag, it settles on the nearest page (pages are
// evenly spaced over the normalised range, 1 / (pages - 1) apart) and says which one.
class GUISnapScroll : public engine::ScrollRect {
 public:
  int hIndex = 0;
  int vIndex = 0;
  engine::Event<> OnStartDrag;
  engine::Event<int> OnFinishDrag;
  engine::Event<int> OnFinishSnap;
  int horizontalPages = 3;
  int verticalPages = 3;
  float smooth = 10;
  engine::Vector2 targetPosition{};
  float hPerPage = 0;
  float vPerPage = 0;
  bool snapping = false;
  bool forcePositionUpdate = false;

  // Settled when the remaining distance (normalised) falls below this.
  static constexpr float kSettleDistance = 0.009f;

  void InitPages(int xPages, int yPages);
  engine::Vector2 GetSnapPosition() const;
  // Jumps to the page without changing the indices.
  void SetPagePosition(int xPage, int yPage);
  void UpdateIndex();
  // Settles on page `xPage` (clamped to the pages) as a released drag would.
  void SnapToPage(int xPage);

  void OnBeginDrag(const engine::PointerEventData& eventData) override;
  void OnEndDrag(const engine::PointerEventData& eventData) override;

  // The per-frame settling step.
  void Step(float frameSeconds);

 protected:
  void Update() override;

 private:
  // 1 / (pages - 1); a single page has no distance to another (rather than an infinite one,
  // which would turn every position into NaN). No pages give -1, as for a view not paged.
  static float PerPage(int pages) { return pages == 1 ? 0.0f : 1.0f / static_cast<float>(pages - 1); }
  static int NearestPage(float position, float perPage);
};
