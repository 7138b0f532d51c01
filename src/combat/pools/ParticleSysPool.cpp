#include "combat/pools/ParticleSysPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "match/GameStateController.h"

void ParticleSysPool::FillFirstParticles() {
  if (particles.empty()) particles.emplace_back(GetComponent<engine::ParticleSystem>());
  else if (!particles.front()) particles.front() = GetComponent<engine::ParticleSystem>();
}

void ParticleSysPool::ReturnToPool() {
  if (auto p = pool.lock()) p->Return(*this);
}

void ParticleSysPool::Play(float deleteTime_, const std::shared_ptr<Pool>& pool_, engine::Transform* target_) {
  FillFirstParticles();
  time = 0;
  deleteTime = deleteTime_;
  pool = pool_;
  target = target_;
  for (auto& ps : particles) {
    if (!ps) continue;
    ps->Stop();
    ps->Play();
  }
}

void ParticleSysPool::OnEnable() {
  if (!isFirstStart) return;
  isFirstStart = false;
  FillFirstParticles();
  // No effect outlives a match into the title.
  GameStateController::Title.OnStart().Subscribe(*this, [this] { ReturnToPool(); });
}

void ParticleSysPool::Update() {
  if (time > deleteTime) ReturnToPool();
  time += engine::Time::deltaTime();
  if (target) transform().setPosition(target->position());
}
