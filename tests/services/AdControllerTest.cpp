#include "services/AdController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/AdsSdk.h"
#include "engine/platform/Network.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SystemClock.h"
#include "services/ServicesManager.h"
#include "support/SceneFixture.h"

namespace {

using engine::AdFormat;
using engine::AdsSdk;
using engine::PlayerPrefs;
using namespace std::chrono_literals;

// The wrapper and the policy as the game scene has them, with the SDK scripted and the clock set.
class AdControllerTest : public testing_support::SceneFixture {
 protected:
  AdControllerTest() { Start(); }

  void Start() {
    AdsSdk::SetAutomatic(false);
    engine::SystemClock::Set(engine::SystemClock::FromCalendar(2026, 3, 2, 12));
    {
      engine::SceneBuild build;
      engine::GameObject::Create("AdController").AddComponent<AdController>();
      auto& ads = engine::GameObject::Create("ServicesManager").AddComponent<ServicesManager>();
      ads.splashAdID_android = "splash";
      ads.rewardedVideoAdsID_android = "rewarded";
    }
    ads_ = AdController::Instance();
    // The state machine starts advertising on its own first frame, before this controller's.
    ads_->InitWithSplash();
    Frames(1);
  }

  void RestartGame() {
    Restart();
    Start();
  }

  ServicesManager& Wrapper() { return *ServicesManager::instance.get(); }

  AdController* ads_ = nullptr;
};

TEST_F(AdControllerTest, EveryStartCountsItselfAndLoadsTheAppOpenAdWithoutShowingIt) {
  for (int start = 1; start <= 3; ++start) {
    SCOPED_TRACE(start);
    if (start > 1) RestartGame();
    EXPECT_EQ(PlayerPrefs::GetInt("totalSplashCount"), start);
    EXPECT_EQ(ads_->totalSplashCount, start);
    EXPECT_EQ(AdsSdk::LoadRequests(AdFormat::AppOpen), 1);
    ASSERT_TRUE(AdsSdk::SucceedLoad(AdFormat::AppOpen));
    Frames(2);
    EXPECT_EQ(AdsSdk::ShowCount(AdFormat::AppOpen), 0);
  }
  // Every start also asks for the other three kinds and initialises the SDK.
  EXPECT_EQ(AdsSdk::LoadRequests(AdFormat::Banner), 1);
  EXPECT_EQ(AdsSdk::LoadRequests(AdFormat::Interstitial), 1);
  EXPECT_EQ(AdsSdk::LoadRequests(AdFormat::Rewarded), 1);
  EXPECT_TRUE(AdsSdk::PauseAppWhileFullScreen());
}

TEST_F(AdControllerTest, InitialisationCompletesOnTheNextFrame) {
  engine::LogCapture log;
  ASSERT_TRUE(AdsSdk::FinishInitialization());
  EXPECT_FALSE(log.Contains("Initialization complete"));
  Frames(1);
  EXPECT_EQ(log.Count("Initialization complete"), 1);
}

struct RewardCase {
  const char* name;
  bool videoReady;
  bool watchedToEnd;  // else closed early
  int successes;
  int failures;
};

class RewardedShow : public AdControllerTest, public testing::WithParamInterface<RewardCase> {};

TEST_P(RewardedShow, CallsBackOnlyAsTheVideoEnds) {
  const RewardCase c = GetParam();
  if (c.videoReady) {
    ASSERT_TRUE(AdsSdk::SucceedLoad(AdFormat::Rewarded));
  }
  const int clicksBefore = PlayerPrefs::GetInt("totalRewardClick");
  int successes = 0, failures = 0;
  ads_->ShowRewardWhenDoubleExp([&] { ++successes; }, [&] { ++failures; });
  EXPECT_EQ(PlayerPrefs::GetInt("totalRewardClick"), clicksBefore + 1);
  if (c.videoReady) {
    EXPECT_EQ(successes + failures, 0) << "nothing is decided while the video plays";
    ASSERT_EQ(AdsSdk::FullScreenAdOnScreen(), AdFormat::Rewarded);
    ASSERT_TRUE(c.watchedToEnd ? AdsSdk::FinishShownAd() : AdsSdk::CloseShownAd());
  }
  Frames(3);
  EXPECT_EQ(successes, c.successes);
  EXPECT_EQ(failures, c.failures);
  EXPECT_FALSE(ads_->IsRewardVideoAvailable()) << "a shown video is used up";
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardedShow,
                         testing::Values(RewardCase{"NoVideoReady", false, false, 0, 1},
                                         RewardCase{"WatchedToEnd", true, true, 1, 0},
                                         RewardCase{"ClosedEarly", true, false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdControllerTest, AStoredClickCountGoesOnFromTheStoredValue) {
  ads_->ShowRewardWhenGetExtendLife(nullptr, nullptr);
  ads_->ShowRewardCommon(nullptr, nullptr);
  RestartGame();
  ads_->ShowRewardCommon(nullptr, nullptr);
  EXPECT_EQ(PlayerPrefs::GetInt("totalRewardClick"), 3);
}

TEST_F(AdControllerTest, ARewardReportedFromAnotherThreadIsPaidOnTheMainThreadsNextFrame) {
  ASSERT_TRUE(AdsSdk::SucceedLoad(AdFormat::Rewarded));
  int successes = 0;
  ads_->ShowRewardCommon([&] { ++successes; }, nullptr);
  std::thread sdkThread([this] { Wrapper().RewardedVideoWatched({"coin", 1}, "net"); });
  sdkThread.join();
  EXPECT_EQ(successes, 0);
  Frames(1);
  EXPECT_EQ(successes, 1);
}

TEST_F(AdControllerTest, WithoutNetworkRewardRequestsDoNothing) {
  const int requested = AdsSdk::LoadRequests(AdFormat::Rewarded);
  const int counted = ads_->totalRewardCount;
  engine::Network::SetReachability(engine::NetworkReachability::NotReachable);
  ads_->RequestRewardAdCommon();
  ads_->RequestSecondRewardAdCommon("second");
  ads_->RequestIntersticialAdCommon();
  EXPECT_EQ(AdsSdk::LoadRequests(AdFormat::Rewarded), requested);
  EXPECT_EQ(ads_->totalRewardCount, counted);
  EXPECT_EQ(AdsSdk::LoadRequests(AdFormat::Interstitial), 2) << "interstitials are asked for offline too";

  engine::Network::SetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  ads_->RequestRewardAdCommon();
  ads_->RequestSecondRewardAdCommon("second");
  EXPECT_EQ(AdsSdk::LoadRequests(AdFormat::Rewarded), requested + 2);
  EXPECT_EQ(ads_->totalRewardCount, counted + 2);
  EXPECT_EQ(PlayerPrefs::GetInt("totalRewardCount", -1), -1) << "kept in memory only";
}

TEST_F(AdControllerTest, EndOfGameRunsItsActionAtOnceAndCountsWhetherOrNotAnInterstitialShows) {
  for (bool loaded : {true, false}) {
    SCOPED_TRACE(loaded);
    if (loaded) {
      ASSERT_TRUE(AdsSdk::SucceedLoad(AdFormat::Interstitial));
    }
    const int before = PlayerPrefs::GetInt("totalInnerCount");
    const int shownBefore = AdsSdk::ShowCount(AdFormat::Interstitial);
    std::optional<std::optional<AdFormat>> coveredWhenRun;
    ads_->ShowIntersticialWhenGameEnd([&] { coveredWhenRun = AdsSdk::FullScreenAdOnScreen(); });
    ASSERT_TRUE(coveredWhenRun.has_value()) << "the action does not wait for the ad to close";
    EXPECT_EQ(*coveredWhenRun, loaded ? std::optional(AdFormat::Interstitial) : std::nullopt);
    EXPECT_EQ(AdsSdk::ShowCount(AdFormat::Interstitial), shownBefore + (loaded ? 1 : 0));
    EXPECT_EQ(PlayerPrefs::GetInt("totalInnerCount"), before + 1);
    AdsSdk::CloseShownAd();
  }
}

TEST_F(AdControllerTest, AppOpenAdShowsOnceOnReturnAndLoadsTheNextWhenClosed) {
  engine::LogCapture log;
  ASSERT_TRUE(AdsSdk::SucceedLoad(AdFormat::AppOpen));
  engine::SystemClock::Advance(3h + 59min);
  AdsSdk::ReturnToForeground();
  EXPECT_EQ(AdsSdk::FullScreenAdOnScreen(), AdFormat::AppOpen);
  EXPECT_TRUE(Wrapper().isShowingSplashAd);
  EXPECT_EQ(log.Count("Displayed app open ad"), 1);
  EXPECT_EQ(log.Count("Recorded ad impression"), 1);

  AdsSdk::ReturnToForeground();
  EXPECT_EQ(AdsSdk::ShowCount(AdFormat::AppOpen), 1);
  EXPECT_EQ(log.Count("Displayed app open ad"), 1);

  ASSERT_TRUE(AdsSdk::PayShownAd({"EUR", 1250}));
  EXPECT_EQ(log.Count("Received paid event. (currency: EUR, value: 1250"), 1);
  ASSERT_TRUE(AdsSdk::FinishShownAd());
  EXPECT_EQ(log.Count("Closed app open ad"), 1);
  EXPECT_FALSE(Wrapper().isShowingSplashAd);
  EXPECT_EQ(Wrapper().splashAd, nullptr);
  EXPECT_EQ(AdsSdk::PendingLoads(AdFormat::AppOpen), 1);
}

TEST_F(AdControllerTest, AnAppOpenAdFourHoursOldIsNotShownAndTheNextLoadReplacesIt) {
  ASSERT_TRUE(AdsSdk::SucceedLoad(AdFormat::AppOpen));
  engine::SystemClock::Advance(4h);
  AdsSdk::ReturnToForeground();
  EXPECT_EQ(AdsSdk::ShowCount(AdFormat::AppOpen), 0);
  EXPECT_FALSE(Wrapper().IsSplashAdAvailable());

  Wrapper().LoadSplashAd();
  EXPECT_EQ(AdsSdk::PendingLoads(AdFormat::AppOpen), 1);
  ASSERT_TRUE(AdsSdk::SucceedLoad(AdFormat::AppOpen));
  AdsSdk::ReturnToForeground();
  EXPECT_EQ(AdsSdk::ShowCount(AdFormat::AppOpen), 1);
}

TEST_F(AdControllerTest, AppOpenErrorsAreLoggedAndOnlyAPresentationErrorLoadsAgain) {
  engine::LogCapture log;
  ASSERT_TRUE(AdsSdk::FailLoad(AdFormat::AppOpen, "no fill"));
  EXPECT_EQ(log.Count("Failed to load the ad. (reason: no fill)"), 1);
  EXPECT_EQ(AdsSdk::PendingLoads(AdFormat::AppOpen), 0);

  Wrapper().LoadSplashAd();
  ASSERT_TRUE(AdsSdk::SucceedLoad(AdFormat::AppOpen));
  AdsSdk::FailNextPresentation("busy");
  AdsSdk::ReturnToForeground();
  EXPECT_EQ(log.Count("Failed to present the ad (reason: busy)"), 1);
  EXPECT_EQ(Wrapper().splashAd, nullptr);
  EXPECT_FALSE(Wrapper().isShowingSplashAd);
  EXPECT_EQ(AdsSdk::PendingLoads(AdFormat::AppOpen), 1);
}

TEST_F(AdControllerTest, TheBannerStaysHiddenUntilShownAndANewRequestReplacesTheOldView) {
  ASSERT_TRUE(AdsSdk::SucceedLoad(AdFormat::Banner));
  engine::BannerView* first = Wrapper().bannerView.get();
  EXPECT_FALSE(first->IsVisible());
  EXPECT_EQ(first->size().width, 320);
  EXPECT_EQ(first->position(), engine::AdPosition::Bottom);
  ads_->ShowBanner();
  EXPECT_TRUE(first->IsVisible());
  ads_->RequestBannerAdCommon();
  ASSERT_TRUE(AdsSdk::SucceedLoad(AdFormat::Banner));
  EXPECT_FALSE(Wrapper().bannerView->IsVisible());
  ads_->ShowBanner();
  EXPECT_TRUE(Wrapper().bannerView->IsVisible());
  ads_->HideBanner();
  EXPECT_FALSE(Wrapper().bannerView->IsVisible());
}

// Headless runs and the window: loads succeed and videos play to their end by themselves.
class AdsSdkAutomatic : public testing_support::SceneFixture {};

TEST_F(AdsSdkAutomatic, LoadsSucceedAndVideosCompleteAfterAShortDelay) {
  {
    engine::SceneBuild build;
    engine::GameObject::Create("AdController").AddComponent<AdController>();
    engine::GameObject::Create("ServicesManager").AddComponent<ServicesManager>();
  }
  AdController::Instance()->InitWithSplash();
  Seconds(AdsSdk::DefaultAutomaticDelay + 0.1);
  EXPECT_TRUE(AdsSdk::IsInitialized());
  ASSERT_TRUE(AdController::Instance()->IsRewardVideoAvailable());
  EXPECT_TRUE(AdController::Instance()->IsIntersticialAvailable());
  int successes = 0;
  AdController::Instance()->ShowRewardCommon([&] { ++successes; }, nullptr);
  Seconds(AdsSdk::DefaultAutomaticDelay + 0.1);
  EXPECT_EQ(successes, 1);
  EXPECT_FALSE(AdsSdk::FullScreenAdOnScreen().has_value());
}

}  // namespace
