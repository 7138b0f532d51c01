#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/rx/Event.h"

namespace engine {

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };

// How the stand-in answers, so that each path of the game's policy can be seen:
//   Fill    every load succeeds after a short delay
//   NoFill  every load is answered "no fill"
//   Fail    loads succeed, but no full-screen ad manages to show
//   Slow    loads succeed after SlowDelay seconds
enum class AdsBehaviour { Fill, NoFill, Fail, Slow };

// A request with no targeting options.
struct AdRequest {};

struct AdSize {
  int width = 0;
  int height = 0;
  static constexpr AdSize Banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };
enum class AdOrientation { Portrait, Landscape };

struct AdReward {
  std::string type;
  double amount = 0;
};

// What an impression earned, in micro-units of the currency.
struct AdValue {
  std::string currencyCode;
  std::int64_t value = 0;
};

namespace detail {
struct AdUnitState;
}

// The ad objects are handles: dropping one ends the ad, and a notification that was due for it
// is dropped with it.
class BannerView {
 public:
  BannerView(std::string unitId, AdSize size, AdPosition position);
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();
  bool IsLoaded() const;
  // Shown, not hidden, loaded and not destroyed: what a player would see.
  bool IsVisible() const;
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  const std::string& unitId() const;

 private:
  std::shared_ptr<detail::AdUnitState> state_;
  AdSize size_;
  AdPosition position_;
};

class InterstitialAd {
 public:
  explicit InterstitialAd(std::string unitId);
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  void LoadAd(const AdRequest& request);
  bool IsLoaded() const;
  // Only a loaded interstitial shows; showing uses it up.
  void Show();
  void Destroy();
  const std::string& unitId() const;

 private:
  std::shared_ptr<detail::AdUnitState> state_;
};

class RewardedAd {
 public:
  explicit RewardedAd(std::string unitId);
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;

  void LoadAd(const AdRequest& request);
  bool IsLoaded() const;
  // Only a loaded video shows; showing uses it up.
  void Show();
  void Destroy();
  const std::string& unitId() const;
  // The ad network that served the video.
  std::string NetworkName() const;
  // The user watched long enough to earn the reward.
  Observable<const AdReward&>& OnUserEarnedReward();

 private:
  std::shared_ptr<detail::AdUnitState> state_;
};

class AppOpenAd {
 public:
  // Either the loaded ad or, with a null ad, the error message.
  using LoadCompletion = std::function<void(std::unique_ptr<AppOpenAd> ad, const std::string& error)>;
  static void Load(const std::string& unitId, AdOrientation orientation, const AdRequest& request,
                   LoadCompletion completion);

  AppOpenAd(const AppOpenAd&) = delete;
  AppOpenAd& operator=(const AppOpenAd&) = delete;

  // An ad presents once; a second show, or a show while another ad covers the screen, fails to
  // present.
  void Show();
  void Destroy();

  Observable<>& OnDismissed();
  Observable<const std::string&>& OnFailedToPresent();
  Observable<>& OnPresented();
  Observable<>& OnImpression();
  Observable<const AdValue&>& OnPaid();

  explicit AppOpenAd(std::shared_ptr<detail::AdUnitState> state);

 private:
  std::shared_ptr<detail::AdUnitState> state_;
};

// The advertising SDK of the platform. This is a stand-in: by default (automatic) loads are
// answered as its behaviour says, and every full-screen ad ends (a video watched to its end)
// AutomaticDelay seconds of unscaled frame time later, so the game's flows keep working in
// headless runs. Once a viewer shows its ads to a person (SetViewerPresent), full-screen ads
// stay until the viewer closes them, and a video grants its reward only when its RewardedSeconds
// have run out. Tests switch it to scripted and decide each outcome with the controls below. Its
// notifications arrive on the main thread, at the start of a frame or inside the control that
// causes them. Each run starts automatic, filling, without a viewer, uninitialised and empty.
class AdsSdk {
 public:
  static constexpr double DefaultAutomaticDelay = 0.5;
  static constexpr double SlowDelay = 12.0;
  static constexpr double RewardedSeconds = 5.0;

  // iOS: pause the app while a full-screen ad covers it. Recorded only.
  static void SetPauseAppWhileFullScreen(bool pause);
  static bool PauseAppWhileFullScreen();

  // `onComplete` is raised once the SDK is ready, from the SDK's side: clients hand it to the
  // main thread themselves.
  static void Initialize(std::function<void()> onComplete);
  static bool IsInitialized();

  // The app came back to the foreground (the application's resume, or ReturnToForeground).
  static Observable<>& OnAppForeground();

  // Runs `action` on the main thread at the start of its next frame; callable from any thread.
  // Actions are run once the SDK has been used on the main thread of the active scene.
  static void RunOnMainThread(std::function<void()> action);

  // --- The stand-in's controls ---
  static void SetAutomatic(bool automatic);
  static bool IsAutomatic();
  static void SetAutomaticDelay(double seconds);
  static void SetBehaviour(AdsBehaviour behaviour);
  static AdsBehaviour Behaviour();
  // "fill", "nofill", "fail" or "slow"; none for any other name.
  static std::optional<AdsBehaviour> ParseBehaviour(std::string_view name);

  // Something draws the ads for a person, who closes full-screen ones.
  static void SetViewerPresent(bool present);
  static bool ViewerPresent();
  // Of the full-screen ad on screen: seconds it has been shown, seconds its video has left
  // until the reward (0 for other ads), and whether the reward was granted.
  static double ShownAdSeconds();
  static double ShownAdRewardSecondsLeft();
  static bool ShownAdRewardGranted();

  // Scripted: completes a pending initialisation. False when none is pending.
  static bool FinishInitialization();
  // Loads asked for so far this run, and those not answered yet.
  static int LoadRequests(AdFormat format);
  static int PendingLoads(AdFormat format);
  // Scripted: answers the oldest pending load of `format`. False when none is pending.
  static bool SucceedLoad(AdFormat format);
  static bool FailLoad(AdFormat format, const std::string& message);

  // The full-screen ad covering the screen, if any.
  static std::optional<AdFormat> FullScreenAdOnScreen();
  static int ShowCount(AdFormat format);
  // Scripted: the ad on screen ends at its end (a video grants its reward first). False when
  // none is on screen.
  static bool FinishShownAd();
  // Scripted: the user closes the ad on screen early (a video grants nothing).
  static bool CloseShownAd();
  // The next app-open show fails to present with `message`.
  static void FailNextPresentation(const std::string& message);
  // The ad on screen reports what it earned. False when no app-open ad is on screen.
  static bool PayShownAd(const AdValue& value);
  static void ReturnToForeground();
};

}  // namespace engine
