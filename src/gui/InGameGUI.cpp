#include "gui/InGameGUI.h"

#include <algorithm>
#include <string>
#include <utility>

#include "combat/fighter/HoldBigBallActor.h"
#include "combat/player/NewbieDirHelper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/rx/Delay.h"
#include "engine/ui/Text.h"
#include "gui/CosmeticRandom.h"
#include "gui/LangManager.h"
#include "gui/PlayNameAnchorLabel.h"
#include "match/GameStateController.h"
#include "match/HoltPlayManager.h"
#include "progress/SnowScoreMan.h"
#include "services/GameSounds.h"

using GSC = GameStateController;

void InGameGUI::Start() {
  SetShown(false);
  if (scaleUpText) {
    scaleupTextDefPos = scaleUpText->transform().localPosition();
    scaleUpText->gameObject().SetActive(false);
  }

  GSC::Title.OnStart().Subscribe(*this, [this] { SetShown(false); });
  GSC::CountDown.OnStart().Subscribe(*this, [this] {
    SetShown(true);
    // The match manager makes its rivals at the countdown's start too; they are all there a
    // frame later.
    engine::Delay::Frames(*this, 1, [this] { BindPlayers(); });
  });
  GSC::LosePlayer.OnStart().Subscribe(*this, [this] { SetShown(false); });
  GSC::Success.OnStart().Subscribe(*this, [this] { SetShown(false); });
  engine::Merge(GSC::CountDown.OnFixedUpdate(), GSC::Game.OnFixedUpdate())
      .Subscribe(*this, [this] { UpdateMarkers(); });
  engine::Merge(GSC::CountDown.OnFixedUpdate(), GSC::Game.OnFixedUpdate(), GSC::LosePlayer.OnFixedUpdate(),
                GSC::Result.OnFixedUpdate())
      .Subscribe(*this, [this] { UpdateLabels(); });

  HoltPlayManager* match = HoltPlayManager::Instance();
  const int playerNum = match ? match->PlayerNum() : 1;
  engine::Transform& parent = labelParent ? *labelParent : (panel ? panel->transform() : transform());
  if (!labelTemplate) engine::Log::Warning("InGameGUI has no label template; no name labels are made");
  if (!markerTemplate) engine::Log::Warning("InGameGUI has no marker template; no rival pointers are made");
  for (int i = 0; labelTemplate && i < playerNum; ++i) {
    auto* label = labelTemplate.Instantiate(&parent).GetComponent<PlayNameAnchorLabel>();
    if (!label) continue;
    label->Camera = Camera;
    label->transform().setPosition(PlayNameAnchorLabel::kGonePosition);
    enemyNameList.emplace_back(label);
  }
  for (int i = 0; markerTemplate && i < playerNum - 1; ++i) {
    auto* marker = markerTemplate.Instantiate(&parent).GetComponent<NewbieDirHelper>();
    if (!marker) continue;
    marker->camera = Camera;
    marker->transform().setPosition(NewbieDirHelper::kGonePosition);
    dirGuideList.emplace_back(marker);
  }

  if (player) player->OnKillPlayer.Subscribe(*this, [this](int victimKills) { ShowKillPopup(victimKills); });
  if (SnowScoreMan* score = SnowScoreMan::Instance()) {
    score->OnUpdateKillPerOneGame().Subscribe(*this, [this](const int& kills) { SetKillCount(kills); });
  }
}

void InGameGUI::BindPlayers() {
  if (!enemyNameList.empty() && enemyNameList[0]) {
    enemyNameList[0]->Camera = Camera;
    if (player) enemyNameList[0]->SetPlayer(*player);
  }
  HoltPlayManager* match = HoltPlayManager::Instance();
  if (!match) return;
  std::size_t k = 1;
  for (const engine::Ref<HoldBigBallActor>& rival : match->ActiveEnemies) {
    if (!rival) continue;
    // More rivals than labels: the extra ones go without a label and a pointer.
    if (k >= enemyNameList.size()) break;
    if (enemyNameList[k]) enemyNameList[k]->SetPlayer(*rival);
    if (k - 1 < dirGuideList.size() && dirGuideList[k - 1]) {
      dirGuideList[k - 1]->Init(*rival, gui::CosmeticRandom::ColorHSV());
    }
    ++k;
  }
}

void InGameGUI::UpdateLabels() {
  for (const auto& label : enemyNameList)
    if (label) label->UpdatePosition();
}

void InGameGUI::UpdateMarkers() {
  for (const auto& marker : dirGuideList)
    if (marker) marker->UpdatePosition();
}

void InGameGUI::ShowKillPopup(int victimKills) {
  if (!scaleUpText) return;
  engine::Transform& popup = scaleUpText->transform();
  popup.setLocalPosition(scaleupTextDefPos);
  scaleUpText->gameObject().SetActive(true);
  // Appended rather than "+" + …: GCC 12 at -O3 reports a false overlap in that form.
  std::string plus(1, '+');
  plus += std::to_string(victimKills + 1);
  scaleUpText->text = std::move(plus);
  // A bigger catch rings a little higher.
  GameSounds::Play(GameSounds::kKillPlus, 1, 1 + 0.06f * static_cast<float>(std::min(victimKills, 6)));
  // An earlier popup's move and hide go on: its hide may end this one early, as designed.
  engine::Tween::LocalMoveY(popup, scaleupTextDefPos.y + kPopupRise, kPopupRiseSeconds)
      .SetEase(engine::Ease::OutExpo)
      .OnComplete([this] {
        engine::Delay::SecondsRealtime(*this, kPopupShownSeconds, [this] {
          if (!scaleUpText) return;
          scaleUpText->transform().setLocalPosition(scaleupTextDefPos);
          scaleUpText->gameObject().SetActive(false);
        });
      });
}

void InGameGUI::SetKillCount(int kills) {
  if (!killCountText) return;
  LangManager* lang = LangManager::GetInstance();
  const std::string line = lang ? lang->GetString("KILLNUM", "XXX") : std::string("XXX");
  killCountText->text = ReplaceAll(line, "XXX", std::to_string(kills));
}

void InGameGUI::SetShown(bool shown) {
  if (panel) panel->SetActive(shown);
}
