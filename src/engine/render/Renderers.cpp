#include "engine/render/Renderers.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
Color ambient{0.4f, 0.4f, 0.45f, 1.0f};
}

Color RenderSettings::ambientLight() { return ambient; }
void RenderSettings::setAmbientLight(Color c) { ambient = c; }

void ParticleSystem::Play() {
  playing_ = true;
  time_ = 0;
  ++playCount_;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Update() {
  if (!playing_) return;
  time_ += Time::deltaTime();
  if (!loop && time_ > duration + startLifetime) playing_ = false;
}

void TrailRenderer::LateUpdate() {
  const double now = Time::time();
  if (time <= 0) {
    // A trail put away (pooled trails wait with no time) keeps no memory: otherwise each one
    // kept the most points it ever held, and the pool's memory grew with every longer use.
    if (points_.capacity() > 0) std::vector<Point>().swap(points_);
    return;
  }
  // Points are added in time order, so the expired ones are the oldest: a prefix.
  points_.erase(points_.begin(),
                std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return !(now - p.born > time); }));
  if (!emitting) return;
  Vector3 here = transform().position();
  if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance) {
    points_.push_back({here, now});
  }
}

}  // namespace engine
