#include "engine/platform/AdsSdk.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/RunState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Network.h"

namespace engine {

namespace detail {
struct AdUnitState {
  AdFormat format = AdFormat::Banner;
  std::string unitId;
  bool loaded = false;
  bool shown = false;    // banner: asked to show and not hidden since; full screen: used up
  bool destroyed = false;
  Event<const AdReward&> onReward;
  Event<> onDismissed;
  Event<const std::string&> onFailedToPresent;
  Event<> onPresented;
  Event<> onImpression;
  Event<const AdValue&> onPaid;
};
}  // namespace detail

namespace {

using detail::AdUnitState;

constexpr int kFormats = 4;

struct PendingLoad {
  AdFormat format;
  std::weak_ptr<AdUnitState> unit;  // none for an app-open load
  AppOpenAd::LoadCompletion completion;
  std::string unitId;
  double remaining = 0;
};

struct Sdk {
  bool automatic = true;
  double delay = AdsSdk::DefaultAutomaticDelay;
  AdsBehaviour behaviour = AdsBehaviour::Fill;
  bool viewer = false;
  double onScreenSeconds = 0;
  bool rewardGranted = false;
  bool pauseWhileFullScreen = false;
  bool initialized = false;
  std::vector<std::function<void()>> initCompletions;
  double initRemaining = 0;
  std::vector<PendingLoad> loads;
  int loadRequests[kFormats] = {};
  int showCounts[kFormats] = {};
  std::weak_ptr<AdUnitState> onScreen;
  AdFormat onScreenFormat = AdFormat::Interstitial;
  bool anyOnScreen = false;
  double onScreenRemaining = 0;
  std::optional<std::string> failNextPresentation;
  Event<> onForeground;
  bool inputLinked = false;
};

// Kept apart from the rest so that another thread can queue while the main thread works.
struct MainThreadQueue {
  std::mutex mutex;
  std::vector<std::function<void()>> actions;
};

MainThreadQueue& Queue() {
  static MainThreadQueue queue;
  return queue;
}

std::unique_ptr<Sdk>& SdkPtr() {
  static std::unique_ptr<Sdk> sdk;
  return sdk;
}

Sdk& S() {
  auto& sdk = SdkPtr();
  if (!sdk) {
    sdk = std::make_unique<Sdk>();
    RunState::OnReset([] {
      SdkPtr().reset();
      std::lock_guard lock(Queue().mutex);
      Queue().actions.clear();
    });
  }
  return *sdk;
}

int Index(AdFormat format) { return static_cast<int>(format); }

void Answer(PendingLoad load, bool success, const std::string& message) {
  if (load.format == AdFormat::AppOpen) {
    if (!load.completion) return;
    if (!success) {
      load.completion(nullptr, message);
      return;
    }
    auto state = std::make_shared<AdUnitState>();
    state->format = AdFormat::AppOpen;
    state->unitId = load.unitId;
    state->loaded = true;
    load.completion(std::make_unique<AppOpenAd>(std::move(state)), {});
    return;
  }
  if (auto unit = load.unit.lock(); unit && !unit->destroyed && success) unit->loaded = true;
}

bool AnswerOldest(AdFormat format, bool success, const std::string& message) {
  Sdk& s = S();
  auto it = std::find_if(s.loads.begin(), s.loads.end(), [&](const PendingLoad& l) { return l.format == format; });
  if (it == s.loads.end()) return false;
  PendingLoad load = std::move(*it);
  s.loads.erase(it);
  Answer(std::move(load), success, message);
  return true;
}

void CompleteInitialization() {
  Sdk& s = S();
  s.initialized = true;
  auto completions = std::move(s.initCompletions);
  s.initCompletions.clear();
  for (auto& done : completions)
    if (done) done();
}

// The video on screen has been watched long enough.
void GrantReward() {
  Sdk& s = S();
  if (!s.anyOnScreen || s.rewardGranted) return;
  s.rewardGranted = true;
  std::shared_ptr<AdUnitState> unit = s.onScreen.lock();
  if (unit && !unit->destroyed && unit->format == AdFormat::Rewarded) unit->onReward.Invoke(AdReward{"Reward", 1});
}

// Ends the ad on screen; `finished` grants a video's reward first, unless it was granted.
bool EndShownAd(bool finished) {
  Sdk& s = S();
  if (!s.anyOnScreen) return false;
  if (finished) GrantReward();
  s.anyOnScreen = false;
  std::shared_ptr<AdUnitState> unit = s.onScreen.lock();  // alive while its listeners run
  s.onScreen.reset();
  if (!unit || unit->destroyed) return true;
  if (unit->format == AdFormat::AppOpen) unit->onDismissed.Invoke();
  return true;
}

class AdsSdkPump : public SceneSystem {
 public:
  void OnFrameBegin() override {
    std::vector<std::function<void()>> actions;
    {
      std::lock_guard lock(Queue().mutex);
      actions.swap(Queue().actions);
    }
    for (auto& action : actions)
      if (action) action();
    if (!SdkPtr() || !S().automatic) return;
    Sdk& s = S();
    const double dt = Time::unscaledDeltaTime();
    if (!s.initialized && !s.initCompletions.empty() && (s.initRemaining -= dt) <= 0) CompleteInitialization();
    std::vector<PendingLoad> due;
    for (auto it = s.loads.begin(); it != s.loads.end();) {
      if ((it->remaining -= dt) <= 0) {
        due.push_back(std::move(*it));
        it = s.loads.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& load : due) {
      const bool reachable = Network::IsReachable();
      if (!reachable) {
        Answer(std::move(load), false, "No network connection.");
      } else if (s.behaviour == AdsBehaviour::NoFill) {
        Answer(std::move(load), false, "No fill.");
      } else {
        Answer(std::move(load), true, {});
      }
    }
    if (s.anyOnScreen) {
      s.onScreenSeconds += dt;
      if (!s.viewer) {
        if ((s.onScreenRemaining -= dt) <= 0) EndShownAd(true);
      } else if (s.onScreenFormat == AdFormat::Rewarded && s.onScreenSeconds >= AdsSdk::RewardedSeconds) {
        GrantReward();
      }
    }
  }
};

// Main-thread entry points make sure the active scene delivers the SDK's work.
Sdk& Use() {
  if (Scene* scene = Scene::Active()) scene->System<AdsSdkPump>();
  Sdk& s = S();
  if (!s.inputLinked) {
    s.inputLinked = true;
    Input::OnApplicationPause().SubscribeForever([](bool paused) {
      if (!paused && SdkPtr()) S().onForeground.Invoke();
    });
  }
  return s;
}

void RequestLoad(AdFormat format, std::weak_ptr<AdUnitState> unit, AppOpenAd::LoadCompletion completion,
                 std::string unitId) {
  Sdk& s = Use();
  ++s.loadRequests[Index(format)];
  const double delay = s.behaviour == AdsBehaviour::Slow ? std::max(s.delay, AdsSdk::SlowDelay) : s.delay;
  s.loads.push_back(PendingLoad{format, std::move(unit), std::move(completion), std::move(unitId), delay});
}

std::shared_ptr<AdUnitState> NewUnit(AdFormat format, std::string unitId) {
  auto state = std::make_shared<AdUnitState>();
  state->format = format;
  state->unitId = std::move(unitId);
  return state;
}

// Puts a loaded full-screen ad on screen; false when it cannot be.
bool PutOnScreen(const std::shared_ptr<AdUnitState>& unit) {
  Sdk& s = Use();
  if (unit->destroyed || !unit->loaded || unit->shown || s.anyOnScreen) return false;
  unit->loaded = false;
  unit->shown = true;
  // A failing network gives up while it opens the ad: used up, never on screen.
  if (s.automatic && s.behaviour == AdsBehaviour::Fail && unit->format != AdFormat::AppOpen) return false;
  s.onScreenSeconds = 0;
  s.rewardGranted = false;
  s.anyOnScreen = true;
  s.onScreen = unit;
  s.onScreenFormat = unit->format;
  s.onScreenRemaining = s.delay;
  ++s.showCounts[Index(unit->format)];
  return true;
}

}  // namespace

// --- BannerView ---

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : state_(NewUnit(AdFormat::Banner, std::move(unitId))), size_(size), position_(position) {}

void BannerView::LoadAd(const AdRequest&) {
  if (!state_->destroyed) RequestLoad(AdFormat::Banner, state_, nullptr, state_->unitId);
}
void BannerView::Show() {
  if (!state_->destroyed) state_->shown = true;
}
void BannerView::Hide() { state_->shown = false; }
void BannerView::Destroy() {
  state_->destroyed = true;
  state_->loaded = false;
  state_->shown = false;
}
bool BannerView::IsLoaded() const { return state_->loaded; }
bool BannerView::IsVisible() const { return state_->loaded && state_->shown && !state_->destroyed; }
const std::string& BannerView::unitId() const { return state_->unitId; }

// --- InterstitialAd ---

InterstitialAd::InterstitialAd(std::string unitId) : state_(NewUnit(AdFormat::Interstitial, std::move(unitId))) {}

void InterstitialAd::LoadAd(const AdRequest&) {
  if (!state_->destroyed) RequestLoad(AdFormat::Interstitial, state_, nullptr, state_->unitId);
}
bool InterstitialAd::IsLoaded() const { return state_->loaded && !state_->destroyed; }
void InterstitialAd::Show() { PutOnScreen(state_); }
void InterstitialAd::Destroy() {
  state_->destroyed = true;
  state_->loaded = false;
}
const std::string& InterstitialAd::unitId() const { return state_->unitId; }

// --- RewardedAd ---

RewardedAd::RewardedAd(std::string unitId) : state_(NewUnit(AdFormat::Rewarded, std::move(unitId))) {}

void RewardedAd::LoadAd(const AdRequest&) {
  if (!state_->destroyed) RequestLoad(AdFormat::Rewarded, state_, nullptr, state_->unitId);
}
bool RewardedAd::IsLoaded() const { return state_->loaded && !state_->destroyed; }
void RewardedAd::Show() { PutOnScreen(state_); }
void RewardedAd::Destroy() {
  state_->destroyed = true;
  state_->loaded = false;
}
const std::string& RewardedAd::unitId() const { return state_->unitId; }
std::string RewardedAd::NetworkName() const { return "StandInNetwork"; }
Observable<const AdReward&>& RewardedAd::OnUserEarnedReward() { return state_->onReward; }

// --- AppOpenAd ---

AppOpenAd::AppOpenAd(std::shared_ptr<detail::AdUnitState> state) : state_(std::move(state)) {}

void AppOpenAd::Load(const std::string& unitId, AdOrientation, const AdRequest&, LoadCompletion completion) {
  RequestLoad(AdFormat::AppOpen, {}, std::move(completion), unitId);
}

void AppOpenAd::Show() {
  std::shared_ptr<AdUnitState> unit = state_;  // a listener may drop this handle
  Sdk& s = Use();
  if (unit->destroyed) return;
  if (s.automatic && s.behaviour == AdsBehaviour::Fail && !s.failNextPresentation)
    s.failNextPresentation = "The ad could not be presented.";
  if (s.failNextPresentation || unit->shown || s.anyOnScreen) {
    std::string message = s.failNextPresentation ? *s.failNextPresentation
                          : unit->shown         ? "The ad has already been shown."
                                                : "Another ad is already on screen.";
    s.failNextPresentation.reset();
    unit->onFailedToPresent.Invoke(message);
    return;
  }
  PutOnScreen(unit);
  unit->onPresented.Invoke();
  if (!unit->destroyed) unit->onImpression.Invoke();
}

void AppOpenAd::Destroy() {
  state_->destroyed = true;
  state_->loaded = false;
}

Observable<>& AppOpenAd::OnDismissed() { return state_->onDismissed; }
Observable<const std::string&>& AppOpenAd::OnFailedToPresent() { return state_->onFailedToPresent; }
Observable<>& AppOpenAd::OnPresented() { return state_->onPresented; }
Observable<>& AppOpenAd::OnImpression() { return state_->onImpression; }
Observable<const AdValue&>& AppOpenAd::OnPaid() { return state_->onPaid; }

// --- AdsSdk ---

void AdsSdk::SetPauseAppWhileFullScreen(bool pause) { S().pauseWhileFullScreen = pause; }
bool AdsSdk::PauseAppWhileFullScreen() { return S().pauseWhileFullScreen; }

void AdsSdk::Initialize(std::function<void()> onComplete) {
  Sdk& s = Use();
  if (s.initialized) {
    if (onComplete) onComplete();
    return;
  }
  if (s.initCompletions.empty()) s.initRemaining = s.delay;
  s.initCompletions.push_back(std::move(onComplete));
}

bool AdsSdk::IsInitialized() { return S().initialized; }

Observable<>& AdsSdk::OnAppForeground() { return Use().onForeground; }

void AdsSdk::RunOnMainThread(std::function<void()> action) {
  std::lock_guard lock(Queue().mutex);
  Queue().actions.push_back(std::move(action));
}

void AdsSdk::SetAutomatic(bool automatic) { Use().automatic = automatic; }
bool AdsSdk::IsAutomatic() { return S().automatic; }
void AdsSdk::SetAutomaticDelay(double seconds) { S().delay = std::max(0.0, seconds); }
void AdsSdk::SetBehaviour(AdsBehaviour behaviour) { S().behaviour = behaviour; }
AdsBehaviour AdsSdk::Behaviour() { return S().behaviour; }

std::optional<AdsBehaviour> AdsSdk::ParseBehaviour(std::string_view name) {
  constexpr std::pair<std::string_view, AdsBehaviour> kNames[] = {
      {"fill", AdsBehaviour::Fill}, {"nofill", AdsBehaviour::NoFill}, {"fail", AdsBehaviour::Fail}, {"slow", AdsBehaviour::Slow}};
  for (const auto& [n, b] : kNames) {
    if (n == name) return b;
  }
  return std::nullopt;
}

void AdsSdk::SetViewerPresent(bool present) { S().viewer = present; }
bool AdsSdk::ViewerPresent() { return S().viewer; }
double AdsSdk::ShownAdSeconds() { return S().anyOnScreen ? S().onScreenSeconds : 0; }
double AdsSdk::ShownAdRewardSecondsLeft() {
  const Sdk& s = S();
  if (!s.anyOnScreen || s.onScreenFormat != AdFormat::Rewarded || s.rewardGranted) return 0;
  return std::max(0.0, AdsSdk::RewardedSeconds - s.onScreenSeconds);
}
bool AdsSdk::ShownAdRewardGranted() { return S().anyOnScreen && S().rewardGranted; }

bool AdsSdk::FinishInitialization() {
  if (S().initialized || S().initCompletions.empty()) return false;
  CompleteInitialization();
  return true;
}

int AdsSdk::LoadRequests(AdFormat format) { return S().loadRequests[Index(format)]; }

int AdsSdk::PendingLoads(AdFormat format) {
  const auto& loads = S().loads;
  return static_cast<int>(std::count_if(loads.begin(), loads.end(), [&](const PendingLoad& l) { return l.format == format; }));
}

bool AdsSdk::SucceedLoad(AdFormat format) { return AnswerOldest(format, true, {}); }
bool AdsSdk::FailLoad(AdFormat format, const std::string& message) { return AnswerOldest(format, false, message); }

std::optional<AdFormat> AdsSdk::FullScreenAdOnScreen() {
  const Sdk& s = S();
  if (!s.anyOnScreen) return std::nullopt;
  return s.onScreenFormat;
}

int AdsSdk::ShowCount(AdFormat format) { return S().showCounts[Index(format)]; }

bool AdsSdk::FinishShownAd() { return EndShownAd(true); }
bool AdsSdk::CloseShownAd() { return EndShownAd(false); }

void AdsSdk::FailNextPresentation(const std::string& message) { S().failNextPresentation = message; }

bool AdsSdk::PayShownAd(const AdValue& value) {
  Sdk& s = S();
  std::shared_ptr<AdUnitState> unit = s.onScreen.lock();
  if (!s.anyOnScreen || !unit || unit->format != AdFormat::AppOpen) return false;
  unit->onPaid.Invoke(value);
  return true;
}

void AdsSdk::ReturnToForeground() { Use().onForeground.Invoke(); }

}  // namespace engine
