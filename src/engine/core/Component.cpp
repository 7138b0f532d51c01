#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

Component::~Component() = default;

void Component::FixedUpdate() { gameObject_->scene().LeftEmpty(*this, kFixedUpdateHook); }
void Component::Update() { gameObject_->scene().LeftEmpty(*this, kUpdateHook); }
void Component::LateUpdate() { gameObject_->scene().LeftEmpty(*this, kLateUpdateHook); }

Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name(); }

bool Component::isActiveAndEnabled() const { return enabledCalled_; }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!awoken_ || !gameObject_->activeInHierarchy() || ending_) return;
  Scene& scene = gameObject_->scene();
  if (enabled) scene.OnActivated(*this);
  else scene.OnDeactivated(*this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  // Awake runs before OnEnable: an enabled component of an active object may start routines there.
  const bool enabling = awoken_ && enabled_ && !ending_ && gameObject_->activeInHierarchy();
  if (!isActiveAndEnabled() && !enabling) {
    Log::Warning("Coroutine couldn't be started because the component of '" + name() + "' is inactive");
    return {};
  }
  return gameObject_->scene().routines().Start(*this, this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { gameObject_->scene().routines().Stop(handle); }

void Component::StopAllCoroutines() { gameObject_->scene().routines().StopAll(*this); }

}  // namespace engine
