#include "debug/FlowDriver.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/AdsSdk.h"
#include "engine/platform/Input.h"
#include "engine/ui/Selectable.h"
#include "gui/GUISkin.h"
#include "gui/GUISnapScroll.h"
#include "gui/GUISpiner.h"
#include "gui/ScreenNavigator.h"
#include "match/GameStateController.h"
#include "ucenter/SkinManager.h"

namespace debug {

using GSC = GameStateController;

namespace {
constexpr const char* kStartButton = "Start Button";
constexpr const char* kAdCloseButton = "Ad Close Button";
constexpr const char* kContinueButton = "Continue Button";
constexpr const char* kRankUpCloseButton = "Rank Up Close Button";
constexpr const char* kRateLaterButton = "Rate Later Button";
constexpr const char* kRouletteButton = "Roulette Button";
constexpr const char* kSpinButton = "Spin Button";
constexpr const char* kSpinAgainButton = "Spin Again Button";
constexpr const char* kRouletteEndButton = "Roulette End Button";
constexpr const char* kSkinButton = "Skin Button";
constexpr const char* kNextSkinButton = "Next Skin Button";
constexpr const char* kPreviousSkinButton = "Previous Skin Button";
constexpr const char* kSelectSkinButton = "Select Skin Button";
// Frames a skin-screen visit may take before the driver gives up on it (a button that never
// shows): at 60 frames a second, far longer than paging through every character.
constexpr int kVisitFrames = 60 * 90;

// The first page whose character is new, or -1.
int NewSkinPage(const GUISkin& screen) {
  for (std::size_t i = 0; i < screen.skinDataList.size(); ++i) {
    const auto& page = screen.skinDataList[i];
    if (page.skin && page.skin->IsNew() && !page.IsLocked()) return static_cast<int>(i);
  }
  return -1;
}

bool SkinScreenSettled(const GUISkin& screen) {
  return engine::Input::PendingCount() == 0 && !(screen.scrollSnap && screen.scrollSnap->snapping);
}
}  // namespace

bool FlowDriver::PressButton(engine::Selectable& button) {
  if (!ScreenNavigator::IsPressable(button)) return false;
  const engine::Vector2 at = ScreenNavigator::ScreenCentre(button);
  engine::Input::Queue(engine::InputEvent::MouseMove(at));
  engine::Input::Queue(engine::InputEvent::MouseDown(at));
  engine::Input::Queue(engine::InputEvent::MouseUp(at));
  return true;
}

bool FlowDriver::PressButtonNamed(std::string_view name) {
  engine::Selectable* button = ScreenNavigator::FindButton(name);
  return button && PressButton(*button);
}

bool FlowDriver::PressDefaultButton() {
  engine::Selectable* button = ScreenNavigator::CurrentDefault();
  return button && PressButton(*button);
}

engine::Routine FlowDriver::PressWhenShown(std::string name, std::function<bool()> stillWanted) {
  while (!stillWanted || stillWanted()) {
    // A press takes two frames to land; the input still queued is the last press.
    if (engine::Input::PendingCount() == 0 && PressButtonNamed(name)) co_return;
    co_await engine::Wait::NextFrame();
  }
}

void FlowDriver::Start() {
  GSC::Title.OnStart().Subscribe(*this, [this] {
    // Wearing a character comes back to the title: the visit under way goes on.
    if (!pressStart || atTitle_) return;
    atTitle_ = true;
    StartCoroutine(VisitTitle());
  });
  // The victory overlay hands over to the result by itself; the result's continue button is
  // pressed once the result has had its time.
  GSC::Result.OnStart().Subscribe(*this, [this] {
    if (pressStart) StartCoroutine(PressContinue());
  });
  GSC::GUISpiner.OnStart().Subscribe(*this, [this] {
    if (pressStart) StartCoroutine(PlayRoulette());
  });
}

void FlowDriver::Update() {
  if (!pressStart) return;
  // An ad on screen is closed as soon as it lets itself be closed: a video once it has paid.
  const auto shown = engine::AdsSdk::FullScreenAdOnScreen();
  if (!shown || engine::Input::PendingCount() > 0) return;
  if (*shown == engine::AdFormat::Rewarded && !engine::AdsSdk::ShownAdRewardGranted()) return;
  PressButtonNamed(kAdCloseButton);
}

engine::Routine FlowDriver::VisitTitle() {
  co_await engine::Wait::Seconds(titleSeconds);
  // The rank-up view over the title is closed first and the rate dialog put off; a press that
  // goes astray (a screen opening over the title meanwhile) is made again.
  auto clearTitle = [] { return PressButtonNamed(kRankUpCloseButton) || PressButtonNamed(kRateLaterButton); };

  GUISkin* screen = wearNewSkins && GUISkin::IsInstantiated() ? GUISkin::Instance() : nullptr;
  for (int frames = 0; screen && frames < kVisitFrames;) {
    const int page = NewSkinPage(*screen);
    if (page < 0 || !GSC::NowStateIs(GSC::Title)) break;
    while (GSC::NowStateIs(GSC::Title) && frames < kVisitFrames) {
      if (engine::Input::PendingCount() == 0 && !clearTitle()) PressButtonNamed(kSkinButton);
      co_await engine::Wait::Frames(3);
      frames += 3;
    }
    if (!GSC::NowStateIs(GSC::SkinUI)) break;
    co_await engine::Wait::Seconds(GUISkin::kOpenSeconds);
    // Page by page with the arrows, each press once the last one has settled.
    while (GSC::NowStateIs(GSC::SkinUI) && frames < kVisitFrames) {
      if (SkinScreenSettled(*screen)) {
        if (screen->currentIndex == page) break;
        PressButtonNamed(screen->currentIndex < page ? kNextSkinButton : kPreviousSkinButton);
      }
      co_await engine::Wait::Frames(2);
      frames += 2;
    }
    // A colour of the row, a different one each time, is worn with it.
    if (screen->ColorSelectorBase && screen->ColorSelectorBase->childCount() > 0) {
      const int colors = screen->ColorSelectorBase->childCount();
      engine::Transform& button = screen->ColorSelectorBase->GetChild(skinsWorn_ % colors);
      if (auto* selectable = button.gameObject().GetComponent<engine::Selectable>(); selectable && PressButton(*selectable))
        co_await engine::Wait::Frames(3);
    }
    while (GSC::NowStateIs(GSC::SkinUI) && frames < kVisitFrames) {
      if (engine::Input::PendingCount() == 0) PressButtonNamed(kSelectSkinButton);
      co_await engine::Wait::Frames(3);
      frames += 3;
    }
    if (!GSC::NowStateIs(GSC::Title)) break;
    ++skinsWorn_;
    co_await engine::Wait::Seconds(titleSeconds);
  }

  if (!WantsAnotherMatch || WantsAnotherMatch()) {
    while (GSC::NowStateIs(GSC::Title)) {
      if (engine::Input::PendingCount() == 0 && !clearTitle()) PressButtonNamed(kStartButton);
      co_await engine::Wait::Frames(3);
    }
  }
  atTitle_ = false;
}

engine::Routine FlowDriver::PressContinue() {
  co_await engine::Wait::Seconds(resultSeconds);
  if (ResultDone) co_await engine::Wait::Until([this] { return !ResultDone || ResultDone(); });
  // The button pops in a moment after the result comes up; pressed again should a press go
  // astray (an ad card over the screen meanwhile).
  const char* next = spinsPerVisit > 0 ? kRouletteButton : kContinueButton;
  while (GSC::NowStateIs(GSC::Result)) {
    if (engine::Input::PendingCount() == 0) PressButtonNamed(next);
    co_await engine::Wait::Frames(3);
  }
}

engine::Routine FlowDriver::PlayRoulette() {
  engine::Scene* scene = engine::Scene::Active();
  engine::Ref<GUISpiner> spiner = scene ? scene->FindObjectOfType<GUISpiner>() : nullptr;
  int paid = 0;
  while (GSC::NowStateIs(GSC::GUISpiner)) {
    co_await engine::Wait::Frames(3);
    if (engine::Input::PendingCount() > 0 || engine::AdsSdk::FullScreenAdOnScreen()) continue;
    if (spiner && spiner->IsSpinning()) continue;
    const int before = spiner ? spiner->SpinCount() : 0;
    if (paid < spinsPerVisit && (PressButtonNamed(kSpinButton) || PressButtonNamed(kSpinAgainButton))) {
      // The press lands, a video plays to its end (closed by Update) or none is ready.
      co_await engine::Wait::Frames(3);
      co_await engine::Wait::Until(
          [] { return !engine::AdsSdk::FullScreenAdOnScreen() && engine::Input::PendingCount() == 0; });
      co_await engine::Wait::Frames(2);
      // Unpaid: no video now, and none would come by waiting here.
      paid = spiner && spiner->SpinCount() > before ? paid + 1 : spinsPerVisit;
      continue;
    }
    if (paid >= spinsPerVisit) PressButtonNamed(kRouletteEndButton);
  }
}

}  // namespace debug
