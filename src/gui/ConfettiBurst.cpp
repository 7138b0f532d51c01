#include "gui/ConfettiBurst.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Motion.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "gui/CosmeticRandom.h"

using gui::CosmeticRandom;

void ConfettiBurst::Play() {
  // No rain of turning pieces for a player who asked for less motion.
  if (engine::Motion::reduced()) return;
  auto* area = GetComponent<engine::RectTransform>();
  const engine::Rect r = area ? area->rect() : engine::Rect{-540, -960, 1080, 1920};
  state_.assign(pieces.size(), Piece{});
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    Piece& p = state_[i];
    p.delay = CosmeticRandom::Range(0, dropSeconds);
    p.x = CosmeticRandom::Range(r.x, r.x + r.width);
    p.y = r.y + r.height + CosmeticRandom::Range(40, 160);
    p.speed = fallSpeed * CosmeticRandom::Range(0.7f, 1.3f);
    p.spin = CosmeticRandom::Range(-360, 360);
    p.angle = CosmeticRandom::Range(0, 360);
    p.phase = CosmeticRandom::Range(0, 6.2832f);
    p.flutter = CosmeticRandom::Range(2, 5);
    if (!pieces[i]) continue;
    if (!colors.empty()) {
      pieces[i]->color = colors[static_cast<std::size_t>(CosmeticRandom::Value() * static_cast<float>(colors.size())) %
                                colors.size()];
    }
    pieces[i]->gameObject().SetActive(false);
  }
  elapsed_ = 0;
  playing_ = true;
}

void ConfettiBurst::Stop() {
  playing_ = false;
  for (const auto& piece : pieces)
    if (piece) piece->gameObject().SetActive(false);
}

void ConfettiBurst::Update() {
  if (!playing_) return;
  const float dt = engine::Time::deltaTime();
  elapsed_ += dt;
  auto* area = GetComponent<engine::RectTransform>();
  const float bottom = area ? area->rect().y : -960.0f;
  bool anyLeft = false;
  for (std::size_t i = 0; i < pieces.size() && i < state_.size(); ++i) {
    Piece& p = state_[i];
    engine::Image* image = pieces[i].get();
    if (!image) continue;
    if (elapsed_ < p.delay) {
      anyLeft = true;
      continue;
    }
    if (p.y < bottom - 120) {
      if (image->gameObject().activeSelf()) image->gameObject().SetActive(false);
      continue;
    }
    anyLeft = true;
    p.y -= p.speed * dt;
    p.angle += p.spin * dt;
    const float t = elapsed_ - p.delay;
    engine::Transform& tr = image->transform();
    tr.setLocalPosition({p.x + sway * std::sin(p.phase + t * p.flutter), p.y, 0});
    tr.setLocalEulerAngles({0, 0, p.angle});
    // A piece turning over shows its edge now and then.
    tr.setLocalScale(engine::Vector3{1, std::fabs(std::cos(p.phase + t * p.flutter * 0.8f)) * 0.8f + 0.2f, 1});
    if (!image->gameObject().activeSelf()) image->gameObject().SetActive(true);
  }
  if (!anyLeft) playing_ = false;
}
