#include "gui/GUISpiner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "combat/fighter/HoldBigBallActor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/AdsSdk.h"
#include "engine/platform/Input.h"
#include "engine/platform/Motion.h"
#include "engine/tween/UiTween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "gui/ScreenNavigator.h"
#include "match/GameStateController.h"
#include "progress/PhysiqueRank.h"
#include "progress/SnowScoreMan.h"
#include "services/AdController.h"
#include "services/GameSounds.h"

using GSC = GameStateController;

namespace {

void TurnZ(engine::Transform& t, float degrees) { t.setLocalRotation(engine::Quaternion::Euler(0, 0, degrees)); }

void Show(const engine::Ref<engine::Button>& button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}

// Pops a hidden button in: from nothing to its size, then shown.
void PopIn(const engine::Ref<engine::Button>& button, float seconds) {
  if (!button) return;
  engine::Transform& t = button->transform();
  t.setLocalScale(0.0f);
  engine::Tween::Scale(t, 1.0f, seconds);
  button->gameObject().SetActive(true);
}

}  // namespace

void GUISpiner::AccumulateProbabilities(std::vector<RewardData>& table) {
  float sum = 0;
  for (RewardData& row : table) {
    row.accumulationProb = sum;
    sum += row.probability;
  }
}

int GUISpiner::DrawRow(const std::vector<RewardData>& table, float p) {
  if (table.empty()) return -1;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (p <= table[i].accumulationProb + table[i].probability) return static_cast<int>(i);
  }
  // The table's probabilities sum below the draw: its gap after the last sector pays the first.
  return 0;
}

float GUISpiner::TargetAngle(const RewardData& row, float f, int turns) {
  const float a = row.accumulationProb * 360;
  const float b = (row.accumulationProb + row.probability) * 360;
  return a + (b - a) * f + 360.0f * static_cast<float>(turns);
}

float GUISpiner::Normalized(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360;
  return a;
}

void GUISpiner::Start() {
  Hide();
  GSC::GUISpiner.OnStart().Subscribe(*this, [this] { Open(); });
  GSC::GUISpiner.OnEnd().Subscribe(*this, [this] { Hide(); });
  GSC::GUISpiner.OnUpdate().Subscribe(*this, [this] {
    AskForVideo();
    LeaveOnBack();
  });
  GSC::GUISpiner.OnFixedUpdate().Subscribe(*this, [this] {
    // Held still for a player who asked for less motion: the rays still frame the reward.
    if (RewardViewLight && !engine::Motion::reduced())
      RewardViewLight->Rotate({0, 0, kLightTurnPerSecond * engine::Time::fixedDeltaTime()});
  });
  if (StartSpinButton) StartSpinButton->onClick.Subscribe(*this, [this] { OnClickSpinButton(); });
  if (ReSpinButton) ReSpinButton->onClick.Subscribe(*this, [this] { OnClickSpinButton(); });
  if (EndButton) EndButton->onClick.Subscribe(*this, [this] { OnClickEndButton(); });

  AccumulateProbabilities(rewards);
  if (!rouletteRotaterBase) {
    engine::Log::Warning("GUISpiner has no wheel; the roulette draws rewards without showing them");
    return;
  }
  for (const RewardData& row : rewards) {
    if (!row.sectorTemplate) {
      engine::Log::Warning("GUISpiner: a reward row has no sector template; its share of the wheel stays empty");
      continue;
    }
    engine::GameObject& sector = row.sectorTemplate.Instantiate(rouletteRotaterBase.get());
    sector.SetActive(true);
    if (auto* part = sector.GetComponent<GUISpinnerPart>()) {
      part->Set(row);
      parts_.emplace_back(part);
    }
  }
  for (const RewardData& row : rewards) {
    if (!dividerTemplate) break;
    engine::GameObject& divider = dividerTemplate.Instantiate(rouletteRotaterBase.get());
    divider.SetActive(true);
    TurnZ(divider.transform(), -row.accumulationProb * 360);
  }
  SetWheelAngle(wheelAngle_);
}

void GUISpiner::Open() {
  // A reveal left running by an earlier visit would show its buttons over this one's start.
  StopReveal();
  if (panel) panel->SetActive(true);
  Show(EndButton, false);
  Show(ReSpinButton, false);
  Show(StartSpinButton, false);
  if (RewardViewBase) RewardViewBase->gameObject().SetActive(false);
  if (NoVideoNotice) NoVideoNotice->SetActive(false);
  if (start_.reveal) StopCoroutine(start_.reveal);
  start_.reveal = StartCoroutine(RevealStartButton());
  video_.asked = false;
}

void GUISpiner::AskForVideo() {
  // A shown video is used up, watched or not; the next one loads once it has left the screen
  // (replacing it while on screen would end it), once per show, so that a network without fill
  // is not asked again every frame.
  AdController* ads = AdController::Instance();
  if (video_.asked || !ads || ads->IsRewardVideoAvailable() || engine::AdsSdk::FullScreenAdOnScreen()) return;
  video_.asked = true;
  ads->RequestRewardAdCommon();
}

void GUISpiner::Hide() {
  // A spin paid but not begun, or still turning, is settled now: its reward belongs to this
  // visit.
  if (spin_.paidWait) StopCoroutine(spin_.paidWait);
  spin_.paidWait = {};
  if (video_.wayOut) StopCoroutine(video_.wayOut);
  video_.wayOut = {};
  if (spin_.paid) {
    spin_.paid = false;
    SpinRoulette();
  }
  SettleSpin();
  StopReveal();
  StopStartButton(true);
  if (panel) panel->SetActive(false);
}

void GUISpiner::StopStartButton(bool backToRest) {
  if (start_.reveal) StopCoroutine(start_.reveal);
  start_.reveal = {};
  start_.move.Kill();
  if (!backToRest || !StartSpinButton || !start_.restKnown) return;
  if (auto* rt = StartSpinButton->GetComponent<engine::RectTransform>()) rt->setAnchoredPosition(start_.rest);
}

engine::Vector2 GUISpiner::StartButtonRest(const engine::RectTransform& rt) {
  if (!start_.restKnown) {
    start_.rest = rt.anchoredPosition();
    start_.restKnown = true;
  }
  return start_.rest;
}

engine::Routine GUISpiner::RevealStartButton() {
  co_await engine::Wait::Seconds(kStartButtonDelay);
  if (!StartSpinButton) co_return;
  auto* rt = StartSpinButton->GetComponent<engine::RectTransform>();
  if (!rt) {
    StartSpinButton->gameObject().SetActive(true);
    co_return;
  }
  const engine::Vector2 rest = StartButtonRest(*rt);
  start_.move.Kill();
  rt->setAnchoredPosition({rest.x, rest.y - kStartButtonRise});
  StartSpinButton->transform().setLocalScale(1.0f);
  StartSpinButton->gameObject().SetActive(true);
  start_.move = engine::UiTween::AnchorPosY(*rt, rest.y, kStartButtonRiseSeconds).SetEase(engine::Ease::OutBack);
}

void GUISpiner::OnClickSpinButton() {
  AdController* ads = AdController::Instance();
  if (!ads) {
    engine::Log::Warning("GUISpiner has no advertising controller; a spin cannot be paid");
    return;
  }
  engine::Ref<GUISpiner> self = this;
  video_.asked = false;
  ads->ShowRewardWhenDoubleExp(
      [self] {
        if (GUISpiner* spiner = self.get()) spiner->OnSpinPaid();
      },
      [self] {
        engine::Log::Info("GUISpiner: no rewarded video to pay a spin; the wheel stays");
        if (GUISpiner* spiner = self.get()) spiner->ShowWayOut(true);
      });
  // A video closed before its end, or one that could not come on screen at all, reports
  // nothing; the way out shows once it has gone unpaid.
  if (video_.wayOut) StopCoroutine(video_.wayOut);
  video_.wayOut = StartCoroutine(WayOutIfUnpaid());
}

engine::Routine GUISpiner::WayOutIfUnpaid() {
  co_await engine::Wait::Frames(2);
  // A video that came on screen and was closed early was there to watch: only a press that
  // found none is told so.
  const bool covered = engine::AdsSdk::FullScreenAdOnScreen().has_value();
  co_await engine::Wait::Until([] { return !engine::AdsSdk::FullScreenAdOnScreen(); });
  video_.wayOut = {};
  ShowWayOut(!covered);
}

void GUISpiner::ShowWayOut(bool noVideo) {
  // Without a paid spin the end button would only come with a reveal: the roulette would hold
  // the player. It comes with the re-spin button, as after a spin, in the start button's stead
  // (the two rows share the place under the wheel).
  if (IsSpinning()) return;
  // Without the line, the buttons alone would look as after a spin: the press seems ignored.
  if (NoVideoNotice) NoVideoNotice->SetActive(noVideo);
  if (!EndButton || EndButton->gameObject().activeSelf()) return;
  if (StartSpinButton && StartSpinButton->gameObject().activeSelf() && ReSpinButton) {
    StopStartButton(true);
    StartSpinButton->gameObject().SetActive(false);
  }
  if (ReSpinButton && !ReSpinButton->gameObject().activeSelf()) PopIn(ReSpinButton, kButtonPopSeconds);
  PopIn(EndButton, kButtonPopSeconds);
}

void GUISpiner::OnClickEndButton() { GSC::ShiftTo(GSC::Back); }

void GUISpiner::LeaveOnBack() {
  // The back key leaves as the end button does, also before that button has come (it comes
  // after a spin, or a press that found no video): the roulette never holds the player. A back
  // button on screen (the end button, a video's close) takes the key through the navigator.
  if (!engine::Input::GetBackButtonDown() || engine::Input::textInputThisFrame() || ScreenNavigator::CurrentBack()) return;
  engine::Input::UseBackButton();
  OnClickEndButton();
}

void GUISpiner::OnSpinPaid() {
  if (!engine::AdsSdk::FullScreenAdOnScreen()) {
    StartSpinRoulette();
    return;
  }
  spin_.paid = true;
  if (!spin_.paidWait) spin_.paidWait = StartCoroutine(SpinWhenUncovered());
}

engine::Routine GUISpiner::SpinWhenUncovered() {
  co_await engine::Wait::Until([] { return !engine::AdsSdk::FullScreenAdOnScreen(); });
  spin_.paidWait = {};
  if (!spin_.paid) co_return;
  spin_.paid = false;
  StartSpinRoulette();
}

void GUISpiner::StartSpinRoulette() {
  StopReveal();
  if (NoVideoNotice) NoVideoNotice->SetActive(false);
  Show(ReSpinButton, false);
  Show(EndButton, false);
  if (RewardViewBase) RewardViewBase->gameObject().SetActive(false);
  if (StartSpinButton && StartSpinButton->gameObject().activeSelf()) {
    StopStartButton(false);
    DropStartButton();
  }
  SpinRoulette();
}

// From wherever its rise left it: a drop cut short is not put back first.
void GUISpiner::DropStartButton() {
  auto* rt = StartSpinButton->GetComponent<engine::RectTransform>();
  if (!rt) {
    StartSpinButton->gameObject().SetActive(false);
    return;
  }
  StartButtonRest(*rt);
  engine::Ref<engine::Button> button = StartSpinButton;
  start_.move = engine::UiTween::AnchorPosY(*rt, rt->anchoredPosition().y - kStartButtonDrop, kStartButtonDropSeconds)
                    .SetEase(engine::Ease::InBack)
                    .OnComplete([button] {
                      if (button) button->gameObject().SetActive(false);
                    });
}

void GUISpiner::SpinRoulette() {
  // A spin is paid before it starts; one still turning keeps its reward.
  SettleSpin();
  const int row = DrawRow(rewards, engine::Random::value());
  if (row < 0) {
    engine::Log::Warning("GUISpiner has an empty reward table; the spin pays nothing");
    return;
  }
  ++spins_;
  const int turns = engine::Random::Range(kMinTurns, kMaxTurns + 1);
  const float f = std::clamp(0.8f * engine::Random::value() + 0.1f, 0.0f, 1.0f);
  const float target = TargetAngle(rewards[static_cast<std::size_t>(row)], f, turns);
  spin_.target = target;
  spin_.pending = row;
  SetWheelAngle(Normalized(wheelAngle_));

  engine::Ref<GUISpiner> self = this;
  auto get = [self] { return self ? self->wheelAngle_ : 0.0f; };
  auto set = [self](float a) {
    if (self) self->SetWheelAngle(a);
  };
  spin_.turn = engine::Tween::To(*this, get, set, kSpeedUpShare * target, kSpeedUpSeconds)
              .SetEase(engine::Ease::InQuad)
              .OnComplete([self, get, set, target] {
                GUISpiner* spiner = self.get();
                if (!spiner) return;
                spiner->spin_.turn = engine::Tween::To(*spiner, get, set, target, kSlowDownSeconds)
                                         .SetEase(engine::Ease::OutExpo)
                                         .OnComplete([self] {
                                           if (GUISpiner* s = self.get()) s->FinishSpin(true);
                                         });
              });
}

void GUISpiner::SetWheelAngle(float degrees) {
  wheelAngle_ = degrees;
  if (rouletteRotaterBase) TurnZ(*rouletteRotaterBase, degrees);
  for (const auto& part : parts_) {
    if (part) part->FaceUp();
  }
  // A tick for each sector the pointer comes to: fast, then slower as the wheel slows.
  const int sector = DrawRow(rewards, Normalized(degrees) / 360.0f);
  if (sector != heardSector_ && spin_.pending) GameSounds::Play(GameSounds::kRouletteTick, 0.8f);
  heardSector_ = sector;
}

void GUISpiner::SettleSpin() {
  if (!spin_.pending) return;
  spin_.turn.Kill();
  SetWheelAngle(spin_.target);
  FinishSpin(false);
}

void GUISpiner::FinishSpin(bool reveal) {
  if (!spin_.pending) return;
  const int row = *spin_.pending;
  // Cleared before the action runs, so that nothing it starts can pay this spin twice.
  spin_.pending.reset();
  if (static_cast<std::size_t>(row) >= rewards.size()) return;
  if (reveal) revealHandle = StartCoroutine(ShowResult(row));
  rewards[static_cast<std::size_t>(row)].action.Invoke();
}

void GUISpiner::StopReveal() {
  if (revealHandle) StopCoroutine(revealHandle);
  revealHandle = {};
}

engine::Routine GUISpiner::ShowResult(int row) {
  const RewardData& reward = rewards[static_cast<std::size_t>(row)];
  GameSounds::Play(GameSounds::kRouletteReward);
  if (RewardViewIcon) {
    RewardViewIcon->sprite = reward.icon;
    RewardViewIcon->gameObject().SetActive(false);
  }
  // No overshoot for a player who asked for less motion.
  const engine::Ease pop = engine::Motion::reduced() ? engine::Ease::OutQuad : engine::Ease::OutBack;
  if (RewardViewName) RewardViewName->text = reward.subText.empty() ? reward.text : reward.subText + " " + reward.text;
  if (RewardViewBase) {
    RewardViewBase->setLocalScale(0.0f);
    RewardViewBase->gameObject().SetActive(true);
    engine::Tween::Scale(*RewardViewBase, 1.0f, kRewardPopSeconds).SetEase(pop);
  }
  if (RewardViewIcon) {
    engine::Transform& icon = RewardViewIcon->transform();
    icon.setLocalScale(0.0f);
    RewardViewIcon->gameObject().SetActive(true);
    engine::Tween::Scale(icon, 1.0f, kRewardPopSeconds).SetEase(pop).SetDelay(kRewardIconDelay);
  }
  co_await engine::Wait::Seconds(kReSpinDelay);
  PopIn(ReSpinButton, kButtonPopSeconds);
  co_await engine::Wait::Seconds(kEndDelay);
  PopIn(EndButton, kButtonPopSeconds);
  revealHandle = {};
}

void GUISpiner::RewardOfAddLife() {
  if (!player) {
    engine::Log::Warning("GUISpiner has no player fighter; the spare life is not given");
    return;
  }
  player->LifeCount += 1;
  engine::Log::Info("spin roulet add life : " + std::to_string(player->LifeCount));
}

void GUISpiner::RewardOfAddExp(float mul) {
  SnowScoreMan* score = SnowScoreMan::Instance();
  if (!score) {
    engine::Log::Warning("GUISpiner has no score; the bonus experience is not given");
    return;
  }
  score->AddExtExp(mul);
  if (PhysiqueRank* gauge = PhysiqueRank::Instance()) gauge->OnUpdateView(score->Exp());
  std::string line = "spin roulet add exp : ";
  line += std::to_string(score->currentExp);
  line += "x";
  char factor[32];
  std::snprintf(factor, sizeof factor, "%g", static_cast<double>(mul));
  line += factor;
  engine::Log::Info(line);
}

void GUISpinnerPart::Set(const GUISpiner::RewardData& reward) {
  if (Base) {
    Base->fillAmount = reward.probability;
    Base->color = reward.baseColor;
    TurnZ(Base->transform(), -reward.accumulationProb * 360);
  }
  if (icon) {
    icon->sprite = reward.icon;
    icon->color = reward.textColor;
  }
  if (message) {
    message->text = reward.text;
    message->color = reward.textColor;
  }
  if (subText) {
    subText->text = reward.subText;
    subText->color = reward.textColor;
  }
  // The middle of the sector, in the picture's turned frame.
  const float middle = -reward.probability * 180;
  if (message) TurnZ(message->transform(), middle);
  if (subText) TurnZ(subText->transform(), middle);
  if (icon) TurnZ(icon->transform(), middle);
  middle_ = middle;
  poses_.clear();
  Keep(message.get(), labelsAlongSpoke);
  Keep(subText.get(), labelsAlongSpoke);
  Keep(icon.get(), false);
  FaceUp();
}

void GUISpinnerPart::Keep(engine::Component* element, bool along) {
  auto* rt = element ? element->GetComponent<engine::RectTransform>() : nullptr;
  if (!rt) return;
  const engine::Rect r = rt->rect();
  poses_.push_back({rt, rt->anchoredPosition(), {r.x + r.width / 2, r.y + r.height / 2}, along});
}

void GUISpinnerPart::FaceUp() {
  if (poses_.empty()) return;
  // Where the sector's middle points on the screen, as an angle from straight up (positive
  // counter-clockwise): the labels' own up, before any turn of theirs.
  const engine::Transform& frame = Base ? Base->transform() : transform();
  const engine::Vector3 up = frame.TransformDirection(engine::Quaternion::Euler(0, 0, middle_) * engine::Vector3::up());
  const float spoke = std::atan2(-up.x, up.y) * 180 / std::numbers::pi_v<float>;
  auto upright = [spoke](int turn) {  // how far the label's up points up on the screen
    return std::cos((spoke + static_cast<float>(turn)) * std::numbers::pi_v<float> / 180);
  };
  for (Pose& pose : poses_) {
    engine::RectTransform* rt = pose.rect.get();
    if (!rt) continue;
    const int first = pose.along ? -90 : 0, second = pose.along ? 90 : 180;
    int turn = pose.turn;
    if (!pose.turned || upright(turn) < -kTurnOverSlack) turn = upright(first) >= upright(second) ? first : second;
    if (pose.turned && turn == pose.turn) continue;
    pose.turned = true;
    pose.turn = turn;
    // About the label's own middle: the pivot moves by the middle's offset turned the sector's
    // way, less the same offset turned the label's way.
    const auto turned = [&pose](float degrees) {
      const engine::Vector3 v = engine::Quaternion::Euler(0, 0, degrees) * engine::Vector3{pose.toMiddle.x, pose.toMiddle.y, 0};
      return engine::Vector2{v.x, v.y};
    };
    const engine::Vector2 a = turned(middle_), b = turned(middle_ + static_cast<float>(turn));
    rt->setAnchoredPosition({pose.rest.x + a.x - b.x, pose.rest.y + a.y - b.y});
    TurnZ(rt->transform(), middle_ + static_cast<float>(turn));
  }
}
