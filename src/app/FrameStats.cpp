#include "app/FrameStats.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace app {
namespace {

class FrameProbe : public engine::Component {
 public:
  FrameStats* stats = nullptr;

 protected:
  void FixedUpdate() override { stats->OnStep(); }
  void Update() override { stats->OnUpdate(); }
};

double Ms(FrameStats::Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  std::size_t n = values.size();
  return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

}  // namespace

void FrameStats::Attach(engine::Scene& scene) {
  scene.BeginBuild();
  engine::GameObject::Create("FrameProbe").AddComponent<FrameProbe>().stats = this;
  scene.EndBuild();
}

void FrameStats::EndFrame(int drawCalls, int uiDrawCalls) {
  auto end = Clock::now();
  double physics = stepsStart_ && stepsEnd_ ? Ms(*stepsEnd_ - *stepsStart_) : 0.0;
  Sample s{std::max(0.0, Ms(logicEnd_ - frameStart_) - physics), physics, Ms(end - logicEnd_), drawCalls, uiDrawCalls};
  second_.push_back(s);
  all_.push_back(s);
  if (end - secondStart_ >= std::chrono::seconds(1)) {
    PrintSecond();
    second_.clear();
    secondStart_ = end;
  }
}

void FrameStats::PrintSecond() {
  if (second_.empty()) return;
  double logic = 0, physics = 0, render = 0, draws = 0, uiDraws = 0;
  for (const Sample& s : second_) {
    logic += s.logic;
    physics += s.physics;
    render += s.render;
    draws += s.drawCalls;
    uiDraws += s.uiDrawCalls;
  }
  double n = static_cast<double>(second_.size());
  std::fprintf(out_,
               "stats: %zu frames, frame %.3f ms (logic %.3f, physics %.3f, render %.3f), %.1f draw calls, "
               "%.1f interface draw calls\n",
               second_.size(), (logic + physics + render) / n, logic / n, physics / n, render / n, draws / n,
               uiDraws / n);
  std::fflush(out_);
}

void FrameStats::PrintSummary() {
  if (all_.empty()) return;
  auto median = [this](auto field) {
    std::vector<double> v;
    for (const Sample& s : all_) v.push_back(field(s));
    return Median(v);
  };
  std::fprintf(out_,
               "stats summary: %zu frames, median frame %.3f ms (logic %.3f, physics %.3f, render %.3f), "
               "median %.0f draw calls, median %.0f interface draw calls\n",
               all_.size(), median([](const Sample& s) { return s.logic + s.physics + s.render; }),
               median([](const Sample& s) { return s.logic; }), median([](const Sample& s) { return s.physics; }),
               median([](const Sample& s) { return s.render; }),
               median([](const Sample& s) { return static_cast<double>(s.drawCalls); }),
               median([](const Sample& s) { return static_cast<double>(s.uiDrawCalls); }));
  std::fflush(out_);
}

}  // namespace app
