// One physics step of play with the game's own combat code: N fighters from the content
// template on a flat field, each walking in a circle and pushing its held ball (which grows as
// it goes), driven the way the match manager drives rivals (ground probe, then steering, every
// step of the play state), with the balls' own step (snap to the anchor, roll the model) and the
// physics world's step (bodies, triggers, contacts). Each iteration is one frame of exactly one
// physics step, so the frame's other phases (idle per-frame and late callbacks) are included.
//
//   bench_combat --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "combat/pools/BasePoolMan.h"
#include "combat/fighter/BigSnowBall.h"
#include "combat/fighter/HoldBigBallActor.h"
#include "combat/input/IRimeholtInput.h"
#include "content/CombatTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DataPath.h"
#include "match/GameStateController.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using GSC = GameStateController;

// Stands in for the rivals' behaviour: each fighter's stick turns slowly, so it walks a circle
// of about 1.5 units; a ball that has grown past 1.5 is shrunk back so the arena stays the same
// over any number of steps.
class Driver : public engine::Component {
 public:
  struct Entry {
    engine::Ref<HoldBigBallActor> fighter;
    float heading = 0;
  };
  std::vector<Entry> fighters;

 protected:
  void Start() override {
    // The match manager's way: one subscription to the play state's physics step.
    GSC::Game.OnFixedUpdate().Subscribe(*this, [this] {
      for (Entry& e : fighters) {
        HoldBigBallActor& f = *e.fighter;
        e.heading += 2.5f;
        f.input->Direction(Quaternion::AngleAxis(e.heading, Vector3::up()) * Vector3::forward());
        if (BigSnowBall* ball = f.heldBall.get(); ball && ball->Size > 1.5f) {
          ball->Size = 0.6f;
          ball->transform().setLocalScale(ball->Size);
        }
        f.UpdateStatus();
        f.UpdatePosition();
      }
    });
  }
};

class Arena {
 public:
  explicit Arena(int count) {
    engine::RunState::Reset();
    std::string pattern = (std::filesystem::temp_directory_path() / "rimeholt-bench-XXXXXX").string();
    dataDir_ = ::mkdtemp(pattern.data());
    engine::DataPath::SetDirectory(dataDir_);
    scene_ = std::make_unique<engine::Scene>();

    {
      engine::SceneBuild build;
      GameObject::Create("GameStateController").AddComponent<GSC>();
      driver_ = &GameObject::Create("Driver").AddComponent<Driver>();
      GameObject& field = GameObject::Create("Field");
      field.setLayer(engine::LayerMask::NameToLayer("FieldCollider"));
      auto& ground = field.AddComponent<engine::BoxCollider>();
      ground.size = {200, 1, 200};
      ground.center = {0, -0.5f, 0};
      content::BuildPools(nullptr, 0);  // balls are made on demand below
    }
    // 8 units apart: neighbours' circles and balls never meet.
    const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int i = 0; i < count; ++i) {
      engine::SceneBuild build;
      GameObject& root = GameObject::Create("fighter" + std::to_string(i));
      HoldBigBallActor& f = content::BuildFighter(root);
      f.input = &root.AddComponent<IRimeholtInput>();
      root.transform().setPosition({8.0f * static_cast<float>(i % perRow - perRow / 2), 0,
                                    8.0f * static_cast<float>(i / perRow - perRow / 2)});
      driver_->fighters.push_back({&f, 37.0f * static_cast<float>(i)});
    }
    Frame();
    Frame();  // the title
    GSC::ShiftTo(GSC::Matching);
    GSC::ShiftTo(GSC::CountDown);
    for (auto& e : driver_->fighters) e.fighter->MakeSnowBall(0.6f, 0);
    GSC::ShiftTo(GSC::Game);
    for (int i = 0; i < 100; ++i) Frame();  // balls made, first-frame work done, bodies settled
  }
  ~Arena() {
    scene_.reset();
    engine::RunState::Reset();
    engine::DataPath::SetDirectory({});
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  void Frame() { scene_->RunFrame(engine::Time::fixedDeltaTime()); }

  int HeldBalls() const {
    int n = 0;
    for (const auto& e : driver_->fighters) n += e.fighter->heldBall != nullptr;
    return n;
  }
  int Bodies() const { return scene_->System<engine::PhysicsWorld>().bodyCount(); }

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<engine::Scene> scene_;
  Driver* driver_ = nullptr;
};

void BM_CombatStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Arena arena(count);
  if (arena.HeldBalls() != count) {
    state.SkipWithError("not every fighter holds a ball");
    return;
  }
  for (auto _ : state) arena.Frame();
  state.counters["fighters"] = count;
  state.counters["bodies"] = arena.Bodies();
  state.counters["per_fighter_us"] = benchmark::Counter(static_cast<double>(count) * state.iterations(),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["held"] = arena.HeldBalls();
}
BENCHMARK(BM_CombatStep)->Arg(10)->Arg(40)->Arg(127)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
