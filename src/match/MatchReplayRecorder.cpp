#include "match/MatchReplayRecorder.h"

#include "combat/field/ScopeFieldMan.h"
#include "combat/fighter/BigSnowBall.h"
#include "combat/pools/BasePoolMan.h"
#include "combat/fighter/HoldBigBallActor.h"
#include "combat/input/PlayerTape.h"
#include "combat/rivals/RimeholtInput.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Version.h"
#include "engine/platform/DataPath.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/SystemClock.h"
#include "match/ChangeLightMan.h"
#include "match/GameStateController.h"
#include "match/HoltPlayManager.h"
#include "match/InitConfigManager.h"
#include "match/ReplayFrameHook.h"

using GSC = GameStateController;
using QelBase::Replay::Frame;
using QelBase::Replay::MatchReplay;

std::vector<engine::Vector3> MatchReplayRecorder::FighterPositions() {
  std::vector<engine::Vector3> positions;
  HoltPlayManager* match = HoltPlayManager::Instance();
  if (!match) return positions;
  if (HoldBigBallActor* player = match->Player()) positions.push_back(player->transform().position());
  for (const auto& rival : match->ActiveEnemies) {
    if (rival) positions.push_back(rival->transform().position());
  }
  return positions;
}

std::uint16_t MatchReplayRecorder::ChecksumNow() {
  std::vector<float> held;
  if (HoltPlayManager* match = HoltPlayManager::Instance()) {
    auto size = [&held](const HoldBigBallActor* f) { held.push_back(f && f->heldBall ? f->heldBall->Size : -1.0f); };
    size(match->Player());
    for (const auto& rival : match->ActiveEnemies) {
      if (rival) size(rival.get());
    }
  }
  return QelBase::Replay::FrameChecksum(FighterPositions(), held, engine::Random::state());
}

QelBase::Replay::Outcome MatchReplayRecorder::OutcomeNow(const std::vector<std::string>& eliminations, bool left) {
  QelBase::Replay::Outcome o;
  HoltPlayManager* match = HoltPlayManager::Instance();
  HoldBigBallActor* player = match ? match->Player() : nullptr;
  const int fighters = match ? match->PlayerNum() : 1;
  o.eliminations = eliminations;
  o.left = left;
  o.kills = player ? player->killCount : 0;
  // The player's place: the fighters still standing when it fell, itself included; a player
  // standing at the end won, or shares the places of those left when the match was left.
  int fell = -1;
  if (player && player->isDead) {
    for (std::size_t i = eliminations.size(); i-- > 0;) {
      if (eliminations[i] == player->PlayerName) {
        fell = static_cast<int>(i);
        break;
      }
    }
  }
  if (fell >= 0) o.place = fighters - fell;
  else o.place = left ? fighters - static_cast<int>(eliminations.size()) : 1;
  o.positions = QelBase::Replay::HashPositions(FighterPositions());
  return o;
}

QelBase::Replay::BallPool MatchReplayRecorder::BallsNow() {
  QelBase::Replay::BallPool balls;
  BasePoolMan* pools = BasePoolMan::Instance();
  if (!pools || !pools->snowballPool()) return balls;
  const auto created = pools->snowballPool()->Created();
  balls.created = static_cast<int>(created.size());
  balls.idle = pools->snowballPool()->IdleOrder();
  for (BigSnowBall* ball : created) balls.gravity.push_back(ball->rigid && ball->rigid->useGravity);
  return balls;
}

void MatchReplayRecorder::RestoreBalls(const QelBase::Replay::BallPool& balls) {
  BasePoolMan* pools = BasePoolMan::Instance();
  if (!pools || !pools->snowballPool()) return;
  pools->snowballPool()->Restore(balls.created, balls.idle);
  const auto created = pools->snowballPool()->Created();
  for (std::size_t i = 0; i < created.size() && i < balls.gravity.size(); ++i) {
    if (BigSnowBall* ball = created[i]) {
      // Found before the ball's first frame, as it may not have had one yet.
      if (!ball->rigid) ball->rigid = ball->GetComponent<engine::Rigidbody>();
      if (ball->rigid) ball->rigid->useGravity = balls.gravity[i];
    }
  }
}

MatchReplay MatchReplayRecorder::StartNow(std::uint64_t seed, const std::vector<std::pair<int, int>>& rivalSkins,
                                          const std::function<std::string()>& playerWears,
                                          const std::function<std::string(const IRimeholtInput&)>& pilotOf) {
  MatchReplay r;
  r.gameVersion = engine::kVersion;
  r.seed = seed;
  r.random = engine::Random::state();
  engine::Scene* scene = engine::Scene::Active();
  if (scene) r.physicsAccumulator = scene->physicsAccumulator();
  r.stepLag = engine::Scene::stepLag();
  if (ScopeFieldMan* fields = scene ? scene->FindObjectOfType<ScopeFieldMan>() : nullptr) {
    for (std::size_t i = 0; i < fields->stages.size(); ++i) {
      if (fields->stages[i] == fields->currentField) r.stage = static_cast<int>(i);
    }
    if (fields->PlayCount) r.playCount = fields->PlayCount();
  }
  if (ChangeLightMan* light = scene ? scene->FindObjectOfType<ChangeLightMan>() : nullptr) r.timeOfDay = light->timeIndex;
  if (InitConfigManager* config = scene ? scene->FindObjectOfType<InitConfigManager>() : nullptr) {
    r.breakField = config->EnableBreakField();
  }
  HoltPlayManager* match = HoltPlayManager::Instance();
  if (HoldBigBallActor* player = match ? match->Player() : nullptr) {
    r.player.name = player->PlayerName;
    r.player.rank = player->Rank;
    r.player.lives = player->LifeCount;
    if (auto size = player->BallWaitingForGround()) r.player.groundBall = *size;
    if (playerWears) r.player.wears = playerWears();
    if (player->input && pilotOf) r.pilot = pilotOf(*player->input);
  }
  if (match) {
    for (std::size_t i = 0; i < match->ActiveEnemies.size(); ++i) {
      HoldBigBallActor* rival = match->ActiveEnemies[i].get();
      if (!rival) continue;
      QelBase::Replay::Fighter f;
      f.name = rival->PlayerName;
      f.rank = rival->Rank;
      if (i < rivalSkins.size()) std::tie(f.skin, f.colour) = rivalSkins[i];
      if (auto* input = rival->GetComponent<RimeholtInput>()) f.ai = static_cast<int>(input->aiType());
      r.rivals.push_back(std::move(f));
    }
  }
  return r;
}

engine::Vector3 MatchReplayRecorder::PlayerSteering() {
  HoltPlayManager* match = HoltPlayManager::Instance();
  HoldBigBallActor* player = match ? match->Player() : nullptr;
  return player && player->input ? player->input->Direction() : engine::Vector3{};
}

void MatchReplayRecorder::Start() {
  gameObject().scene().System<ReplayFrameHook>().onFrameBegin = [this] { OnFrameBegin(); };
  GSC::OnShifting().Subscribe(*this, [this](GSC::State& next) {
    if (&next == &GSC::Matching) {
      dealt_.clear();
      balls_ = BallsNow();
    }
    else if (&next == &GSC::CountDown) Begin();
    else if (recording_ && &next == &GSC::Result) End(false);
    else if (recording_ && &next == &GSC::Back) End(true);
  });
  HoltPlayManager* match = HoltPlayManager::Instance();
  if (!match) {
    engine::Log::Warning("MatchReplayRecorder has no match manager: no match is recorded");
    return;
  }
  match->OnDeadPlayer.Subscribe(*this, [this](HoldBigBallActor& fighter) {
    if (recording_) eliminations_.push_back(fighter.PlayerName);
  });
  // Each rival's skin as it is dressed: the skin manager knows only the last one it dealt.
  engine::Ref<MatchReplayRecorder> self = this;
  match->GiveRandomSkin = [give = match->GiveRandomSkin, self](HoldBigBallActor& rival) {
    if (give) give(rival);
    if (self) self->dealt_.push_back(self->LastDealtSkin ? self->LastDealtSkin() : std::pair<int, int>{-1, -1});
  };
}

void MatchReplayRecorder::OnDestroy() {
  if (recording_) PlayerTape::Stop();
  recording_ = false;
  if (auto* hook = gameObject().scene().FindSystem<ReplayFrameHook>()) hook->onFrameBegin = nullptr;
}

void MatchReplayRecorder::Begin() {
  replay_ = StartNow(seed, dealt_, PlayerWears, PilotOf);
  replay_.balls = balls_;
  if (PlayerColour) replay_.player.wearsColour = PlayerColour();
  replay_.frames.assign(1, Frame{});
  replay_.frames[0].steer = PlayerSteering();
  firstFrame_ = engine::Time::frameCount();
  eliminations_.clear();
  recording_ = true;
  PlayerTape::Record([this](PlayerTape::Source source) {
    if (recording_) replay_.frames.back().launch = static_cast<std::uint8_t>(source);
  });
}

void MatchReplayRecorder::OnFrameBegin() {
  if (!recording_) return;
  replay_.frames.back().checksum = ChecksumNow();
  if (replay_.frames.size() == 1 && HintShown) replay_.hint = HintShown();
  // The frame before is over: the steering its updates left is what this frame's steps use.
  Frame next;
  next.delta = engine::Time::unscaledDeltaTime();
  next.timeScale = engine::Time::timeScale();
  next.steer = PlayerSteering();
  replay_.frames.push_back(next);
}

void MatchReplayRecorder::End(bool left) {
  recording_ = false;
  PlayerTape::Stop();
  replay_.outcome = OutcomeNow(eliminations_, left);
  replay_.recorded = engine::SystemClock::Format(engine::SystemClock::Now()).substr(0, 19);
  const QelBase::Replay::ReplayRing ring(dataDir.empty() ? engine::DataPath::Persistent() : dataDir);
  std::string error;
  if (auto file = ring.Add(QelBase::Replay::Encode(replay_), &error)) {
    lastWritten_ = *file;
  } else {
    engine::Log::Warning("the replay of this match was not kept (" + error + "); the career is saved as usual");
  }
  replay_ = {};
}
