#include "debug/ReplayPlayback.h"

#include "combat/field/ScopeFieldMan.h"
#include "combat/fighter/HoldBigBallActor.h"
#include "combat/input/PlayerTape.h"
#include "debug/Autopilot.h"
#include "debug/FlowDriver.h"
#include "engine/core/Log.h"
#include "gui/GUICountDown.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Version.h"
#include "engine/platform/FileIO.h"
#include "match/ChangeLightMan.h"
#include "match/GameStateController.h"
#include "match/HoltPlayManager.h"
#include "match/MatchReplayRecorder.h"
#include "match/ReplayFrameHook.h"
#include "ucenter/AminalSkinManager.h"
#include "ucenter/SkinModel.h"

namespace debug {

using GSC = GameStateController;
using QelBase::Replay::Frame;

QelBase::Replay::MatchReplay ReplayPlayback::Load(const std::string& given, const std::filesystem::path& dataDir,
                                                  std::filesystem::path* file) {
  using QelBase::Replay::ReplayFileError;
  const std::filesystem::path path = QelBase::Replay::ResolveReplayPath(given, dataDir);
  if (file) *file = path;
  std::string error;
  const std::optional<std::string> bytes = engine::FileIO::ReadAll(path, &error);
  if (!bytes) throw ReplayFileError("cannot read it: " + error);
  return QelBase::Replay::Decode(*bytes, engine::kVersion);
}

ReplayPlayback& ReplayPlayback::Attach(QelBase::Replay::MatchReplay replay) {
  engine::SceneBuild build;
  auto& playback = engine::GameObject::Create("ReplayPlayback").AddComponent<ReplayPlayback>();
  playback.replay_ = std::move(replay);
  ReplayPlayback* self = &playback;
  // The stage follows the career's count of matches; this one's count picks the recorded stage.
  if (ScopeFieldMan* fields = ScopeFieldMan::Instance()) {
    const int stage = playback.replay_.stage;
    fields->PlayCount = [stage] { return stage; };
  }
  if (HoltPlayManager* match = HoltPlayManager::Instance()) {
    match->enemyNum = static_cast<int>(playback.replay_.rivals.size());
    // Each rival in the recorded skin, in the order they are made.
    match->GiveRandomSkin = [self, give = match->GiveRandomSkin](HoldBigBallActor& rival) {
      const auto& rivals = self->replay_.rivals;
      const std::size_t i = self->rivalsDressed_++;
      AminalSkinManager* skins = AminalSkinManager::Instance();
      if (i < rivals.size() && rivals[i].skin >= 0 && skins) {
        if (SkinModel* model = skins->GetSkin(rivals[i].skin, rivals[i].colour).get()) {
          model->RegisterController(rival);
          return;
        }
      }
      if (give) give(rival);
    };
    // The autopilot flies the player as it did in the recorded match: it draws from the random
    // source as it did there, so it must think along, while the tape steers.
    if (HoldBigBallActor* player = match->Player(); player && !playback.replay_.pilot.empty()) {
      Autopilot::Attach(*player).style = Autopilot::StyleNamed(playback.replay_.pilot);
    }
  }
  // The countdown's hint as the recorded match showed it, not as this scratch career would.
  if (GUICountDown* countdown = engine::Scene::Active() ? engine::Scene::Active()->FindObjectOfType<GUICountDown>() : nullptr) {
    countdown->showTutorial = playback.replay_.hint;
  }
  auto& driver = engine::GameObject::Create("FlowDriver").AddComponent<FlowDriver>();
  driver.pressStart = true;
  driver.WantsAnotherMatch = [self] { return !self->inMatch_ && !self->finished_; };
  return playback;
}

void ReplayPlayback::Start() {
  gameObject().scene().System<ReplayFrameHook>().onFrameBegin = [this] { OnFrameBegin(); };
  GSC::OnShifting().Subscribe(*this, [this](GSC::State& next) {
    if (&next == &GSC::Matching) {
      rivalsDressed_ = 0;
      if (!inMatch_ && !finished_) {
        MatchReplayRecorder::RestoreBalls(replay_.balls);
        Dress();
      }
    }
    else if (&next == &GSC::CountDown && !finished_) BeginMatch();
    else if (inMatch_ && &next == &GSC::Result) EndMatch(false);
    else if (inMatch_ && &next == &GSC::Back) EndMatch(true);
  });
  if (HoltPlayManager* match = HoltPlayManager::Instance()) {
    match->OnDeadPlayer.Subscribe(*this, [this](HoldBigBallActor& fighter) {
      if (inMatch_) eliminations_.push_back(fighter.PlayerName);
    });
  }
}

// A match the player left from the pause menu ends where it was left: in its last frame, once
// that frame's steps have run, as the menu's press did.
void ReplayPlayback::Update() {
  if (inMatch_ && replay_.outcome.left && FrameNow() >= static_cast<int>(replay_.frames.size()) - 1) {
    GSC::ShiftTo(GSC::Back);
  }
}

void ReplayPlayback::OnDestroy() {
  if (inMatch_) PlayerTape::Stop();
  if (auto* hook = gameObject().scene().FindSystem<ReplayFrameHook>()) hook->onFrameBegin = nullptr;
}

// The player as the recorded match dressed it. The scratch career wears its first character,
// and may not have the recorded one at all; which one is worn changes nothing in play.
void ReplayPlayback::Dress() {
  const QelBase::Replay::Fighter& player = replay_.player;
  AminalSkinManager* dresser = AminalSkinManager::Instance();
  if (player.wears.empty() || !dresser) return;
  std::optional<engine::Color> colour;
  if (const auto& c = player.wearsColour) colour = engine::Color((*c)[0], (*c)[1], (*c)[2], (*c)[3]);
  if (!dresser->Wear(player.wears, colour)) {
    engine::Log::Warning("the replay's player wears " + player.wears + ", which this build does not have; shown in another");
  }
}

void ReplayPlayback::BeginMatch() {
  engine::Random::setState(replay_.random);
  gameObject().scene().ResumeSteps(replay_.physicsAccumulator, replay_.stepLag);
  if (ChangeLightMan* light = ChangeLightMan::Instance()) {
    light->timeIndex = replay_.timeOfDay;
    light->ChangeLighting(replay_.timeOfDay);
  }
  HoltPlayManager* match = HoltPlayManager::Instance();
  if (HoldBigBallActor* player = match ? match->Player() : nullptr) {
    player->PlayerName = replay_.player.name;
    player->Rank = replay_.player.rank;
    player->LifeCount = replay_.player.lives;
    if (replay_.player.groundBall >= 0) player->MakeSnowBallOnGround(replay_.player.groundBall);
  }
  if (match) {
    for (std::size_t i = 0; i < match->ActiveEnemies.size() && i < replay_.rivals.size(); ++i) {
      if (HoldBigBallActor* rival = match->ActiveEnemies[i].get()) {
        rival->PlayerName = replay_.rivals[i].name;
        rival->Rank = replay_.rivals[i].rank;
      }
    }
  }
  inMatch_ = true;
  firstFrame_ = engine::Time::frameCount();
  eliminations_.clear();
  // A steering set in this frame's updates is what the next frame's steps use; a launch is this
  // frame's.
  PlayerTape::Play([this]() -> std::optional<PlayerTape::Frame> {
    const int j = FrameNow();
    const int count = static_cast<int>(replay_.frames.size());
    if (j < 0 || j >= count) return std::nullopt;
    PlayerTape::Frame now;
    now.launch = static_cast<PlayerTape::Source>(replay_.frames[static_cast<std::size_t>(j)].launch);
    if (j + 1 < count) now.steer = replay_.frames[static_cast<std::size_t>(j) + 1].steer;
    return now;
  });
}

int ReplayPlayback::FrameNow() const { return engine::Time::frameCount() - firstFrame_; }

int ReplayPlayback::framesPlayed() const {
  if (endFrame_ >= 0) return endFrame_ + 1;
  return inMatch_ ? FrameNow() : 0;
}

float ReplayPlayback::NextFrame(float otherwise) {
  if (!inMatch_) return otherwise;
  const int j = FrameNow() + 1;
  if (j < 1 || j >= static_cast<int>(replay_.frames.size())) return otherwise;
  const Frame& f = replay_.frames[static_cast<std::size_t>(j)];
  engine::Time::setTimeScale(f.timeScale);
  return f.delta;
}

bool ReplayPlayback::RunToEnd(engine::Scene& scene, int patience) {
  for (int before = 0; !finished_; ) {
    if (!inMatch_ && ++before > patience) return false;
    scene.RunFrame(NextFrame(engine::Time::kFixedDeltaTime));
  }
  return true;
}

float ReplayPlayback::NextDelta() const {
  if (!inMatch_) return 0;
  const int j = FrameNow() + 1;
  if (j < 1 || j >= static_cast<int>(replay_.frames.size())) return 0;
  return replay_.frames[static_cast<std::size_t>(j)].delta;
}

void ReplayPlayback::Differs(int frame, std::string what) {
  if (!difference_ || frame < difference_->frame) difference_ = Difference{frame, std::move(what)};
}

void ReplayPlayback::OnFrameBegin() {
  if (!inMatch_) return;
  const int done = FrameNow() - 1;  // the frame just over
  const int last = static_cast<int>(replay_.frames.size()) - 1;
  if (done >= last) {
    // The recorded match ended in its last frame; this one is still on.
    Differs(last, "the recorded match ended here, this one goes on");
    EndMatch(false);
    return;
  }
  if (done < 0 || difference_) return;
  const std::uint16_t sum = MatchReplayRecorder::ChecksumNow();
  if (sum != replay_.frames[static_cast<std::size_t>(done)].checksum) {
    Differs(done, "the fighters' positions or the random source differ from the recorded ones");
  }
}

void ReplayPlayback::EndMatch(bool left) {
  if (!inMatch_) return;
  inMatch_ = false;
  finished_ = true;
  endFrame_ = FrameNow();
  PlayerTape::Stop();
  outcome_ = MatchReplayRecorder::OutcomeNow(eliminations_, left);
  const QelBase::Replay::Outcome& want = replay_.outcome;
  const int last = static_cast<int>(replay_.frames.size()) - 1;
  if (endFrame_ < last) Differs(endFrame_, "this match ended here, the recorded one goes on");
  if (outcome_.left != want.left) Differs(endFrame_, left ? "this match was left, the recorded one finished" : "the recorded match was left, this one finished");
  if (outcome_.eliminations != want.eliminations) Differs(endFrame_, "the eliminations differ");
  if (outcome_.place != want.place) {
    Differs(endFrame_, "the player's place is " + std::to_string(outcome_.place) + ", recorded " + std::to_string(want.place));
  }
  if (outcome_.kills != want.kills) {
    Differs(endFrame_, "the player's kills are " + std::to_string(outcome_.kills) + ", recorded " + std::to_string(want.kills));
  }
  if (outcome_.positions != want.positions) Differs(endFrame_, "the fighters' final positions differ");
}

}  // namespace debug
