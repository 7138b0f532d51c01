#include "tools/sim/MatchRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "combat/fighter/HoldBigBallActor.h"
#include "combat/field/ScopeFieldMan.h"
#include "debug/FlowDriver.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "gui/GUISpiner.h"
#include "match/GameStateController.h"
#include "match/HoltPlayManager.h"
#include "progress/SnowScoreMan.h"
#include "ucenter/GameAchieveMan.h"
#include "ucenter/SkinManager.h"

namespace sim {

using GSC = GameStateController;

MatchRecorder& MatchRecorder::Attach(debug::FlowDriver& driver, const SimOptions& options) {
  engine::SceneBuild build;
  auto& recorder = engine::GameObject::Create("Simulation").AddComponent<MatchRecorder>();
  recorder.options_ = options;
  MatchRecorder* self = &recorder;
  driver.WantsAnotherMatch = [self] { return self->matchesStarted_ < self->options_.matches; };
  driver.ResultDone = [self] { return self->Decided(); };
  driver.spinsPerVisit = options.spins;
  driver.wearNewSkins = options.wearNewSkins;
  recorder.driver_ = &driver;
  return recorder;
}

void MatchRecorder::Start() {
  GSC::Matching.OnStart().Subscribe(*this, [this] { BeginMatch(); });
  GSC::Game.OnStart().Subscribe(*this, [this] { BeginPlay(); });
  GSC::Back.OnStart().Subscribe(*this, [this] { EndMatch(); });
  HoltPlayManager* match = HoltPlayManager::Instance();
  match->OnDeadPlayer.Subscribe(*this, [this](HoldBigBallActor& f) { OnEliminated(f); });
  match->OnWonPlayer.Subscribe(*this, [this](HoldBigBallActor& f) { OnWinner(f); });
  if (GameAchieveMan* achievements = GameAchieveMan::Instance()) {
    for (const auto& unit : achievements->achievements) {
      unit->OnAchieved.Subscribe(*this, [this](GameAchieveMan::Unit& u) { achieved_.push_back(u.Key); });
    }
  }
  if (options_.wearNewSkins) {
    if (auto* skins = QelBase::UCenter::SkinManager::Instance()) {
      skins->onChangeSkin.Subscribe(*this, [this](QelBase::UCenter::Skin& skin) { worn_.push_back(skin.FullName); });
    }
  }
  if (GUISpiner* spiner = gameObject().scene().FindObjectOfType<GUISpiner>()) {
    for (std::size_t i = 0; i < spiner->rewards.size(); ++i) {
      GUISpiner::RewardData& row = spiner->rewards[i];
      rewards_.push_back({row.subText.empty() ? row.text : row.text + " " + row.subText, row.probability, 0});
      row.action.Subscribe(*this, [this, i] { ++rewards_[i].drawn; });
    }
  }
}

namespace {

// The character skins that the achievements made available (each is named like its achievement).
std::vector<std::string> SkinsOf(const std::vector<std::string>& achieved) {
  std::vector<std::string> names;
  auto* group = QelBase::UCenter::SkinManager::Instance()->GetSkinGroup("Character");
  if (!group) return names;
  for (const std::string& key : achieved) {
    for (const auto& skin : group->Skins) {
      if (skin->Name == key && skin->IsAvailable()) names.push_back(skin->FullName);
    }
  }
  return names;
}

// The skins that are new now (available, never worn).
std::vector<std::string> NewSkins() {
  std::vector<std::string> names;
  for (const auto& group : QelBase::UCenter::SkinManager::Instance()->skinGroups) {
    for (const auto& skin : group->Skins) {
      if (skin->IsNew()) names.push_back(skin->FullName);
    }
  }
  return names;
}

std::vector<std::string> AllAchieved() {
  std::vector<std::string> keys;
  if (GameAchieveMan* achievements = GameAchieveMan::Instance()) {
    for (const auto& unit : achievements->achievements) {
      if (unit->IsAchieved()) keys.push_back(unit->Key);
    }
  }
  return keys;
}

}  // namespace

MatchRecorder::Place MatchRecorder::PlaceOf(const HoldBigBallActor& fighter, bool isPlayer) {
  return {fighter.PlayerName, fighter.killCount, isPlayer};
}

void MatchRecorder::BeginMatch() {
  ++matchesStarted_;
  inMatch_ = true;
  playing_ = decided_ = timedOut_ = playerWon_ = false;
  fallen_.clear();
  standing_.clear();
  length_ = 0;
  stage_ = -1;
  if (ScopeFieldMan* fields = ScopeFieldMan::Instance()) {
    for (std::size_t i = 0; i < fields->stages.size(); ++i) {
      if (fields->stages[i] == fields->currentField) stage_ = static_cast<int>(i);
    }
  }
  figures_.BeginMatch(stage_);
  if (options_.wearNewSkins) {
    auto* worn = QelBase::UCenter::SkinManager::Instance()->GetSelectedSkin("Character");
    wearing_ = worn ? worn->FullName : std::string();
  }
}

void MatchRecorder::BeginPlay() {
  playing_ = true;
  playStart_ = engine::Time::time();
  HoltPlayManager* match = HoltPlayManager::Instance();
  if (HoldBigBallActor* player = match->Player(); player && !watchingPlayer_) {
    watchingPlayer_ = true;
    WatchHits(*player);
  }
  // Rivals are made anew for every match.
  for (auto& rival : match->ActiveEnemies) {
    if (rival) WatchHits(*rival);
  }
}

void MatchRecorder::WatchHits(HoldBigBallActor& fighter) {
  HoldBigBallActor* self = &fighter;
  fighter.OnJumping.Subscribe(*this, [this, self](engine::Vector3) {
    if (inMatch_ && !Decided()) figures_.Hit(self, engine::Time::time());
  });
}

void MatchRecorder::OnEliminated(HoldBigBallActor& fighter) {
  if (!inMatch_ || Decided()) return;
  fallen_.push_back(PlaceOf(fighter, &fighter == HoltPlayManager::Instance()->Player()));
  // Raised after the fall was credited, so a present last hitter means a kill.
  figures_.Eliminated(&fighter, engine::Time::time(), fighter.lastBlowPlayer.get() != nullptr);
}

void MatchRecorder::OnWinner(HoldBigBallActor& fighter) {
  if (!inMatch_ || Decided()) return;
  const bool isPlayer = &fighter == HoltPlayManager::Instance()->Player();
  standing_ = {PlaceOf(fighter, isPlayer)};
  playerWon_ = isPlayer;
  decided_ = true;
  length_ = engine::Time::time() - playStart_;
}

void MatchRecorder::Update() {
  if (lastMatchOver_ && !finished_) {
    // The run ends once the driver's last visit at the title (wearing what the last match made
    // available) is over; a title it never reaches ends it a good while later.
    if (driver_ && driver_->AtTitle()) sawLastVisit_ = true;
    else if (sawLastVisit_ || ++framesAfterLast_ > 600) finished_ = true;
    return;
  }
  if (!playing_ || Decided() || engine::Time::time() - playStart_ < options_.maxSeconds) return;
  timedOut_ = true;
  length_ = engine::Time::time() - playStart_;
  HoltPlayManager* match = HoltPlayManager::Instance();
  // Those still standing share the top places. A timeout decides no winner: the player, if
  // still standing, takes the last of them, as the rules place a player lost now. So it is no
  // win and no first place, and it earns that place's experience, not the winner's award that
  // an undecided order would give.
  for (auto& rival : match->ActiveEnemies) {
    if (rival) standing_.push_back(PlaceOf(*rival, false));
  }
  if (HoldBigBallActor* player = match->Player(); player && !player->isDead) {
    standing_.push_back(PlaceOf(*player, true));
    if (SnowScoreMan* score = SnowScoreMan::Instance()) score->OnFighterLost(*player, match->enemyNum);
  }
  // A timed-out match ends as if the player had given up.
  if (GSC::NowStateIs(GSC::Game)) GSC::ShiftTo(GSC::LosePlayer);
}

void MatchRecorder::EndMatch() {
  if (!inMatch_) return;
  inMatch_ = false;
  if (timedOut_) ++timeouts_;
  figures_.EndMatch(playerWon_ && !timedOut_);
  // Kill counts as they stand at the end: a fighter may have scored after it was placed.
  std::vector<Place> places = standing_;
  for (auto it = fallen_.rbegin(); it != fallen_.rend(); ++it) places.push_back(*it);
  const int rivals = HoltPlayManager::Instance()->enemyNum;
  // The career after this match (the score saved it when the result showed).
  SnowScoreMan* score = SnowScoreMan::Instance();
  const int exp = score->Exp(), rank = score->Rank(), firstPlaces = score->TopCount(), played = score->PlayCount();
  if (options_.json) {
    nlohmann::ordered_json line;
    line["match"] = matchesStarted_;
    line["stage"] = stage_;
    line["rivals"] = rivals;
    line["timeout"] = timedOut_;
    line["playerWon"] = playerWon_;
    line["seconds"] = std::round(length_ * 100) / 100;
    line["exp"] = exp;
    line["rank"] = rank;
    line["firstPlaces"] = firstPlaces;
    line["played"] = played;
    auto& list = line["places"] = nlohmann::ordered_json::array();
    for (const Place& p : places) list.push_back({{"name", p.name}, {"kills", p.kills}, {"player", p.player}});
    line["achieved"] = achieved_;
    line["skins"] = SkinsOf(achieved_);
    if (options_.wearNewSkins) line["wearing"] = wearing_;
    std::printf("%s\n", line.dump().c_str());
  } else {
    std::string text;
    for (std::size_t i = 0; i < places.size(); ++i) {
      if (i) text += ", ";
      text += std::to_string(i + 1) + ". " + places[i].name + (places[i].player ? " (you)" : "") + " " +
              std::to_string(places[i].kills) + (places[i].kills == 1 ? " kill" : " kills");
    }
    for (const std::string& key : achieved_) text += "  achieved " + key;
    if (options_.wearNewSkins) {
      text += "  wearing ";
      text += wearing_;
    }
    std::printf("match %d  stage %d  rivals %d  %s  %.2f s  exp %d  rank %d (%s)  first places %d  played %d  %s\n",
                matchesStarted_, stage_, rivals, timedOut_ ? "timeout" : (playerWon_ ? "won" : "lost"), length_, exp,
                rank, SnowScoreMan::RankName(rank), firstPlaces, played, text.c_str());
  }
  achieved_.clear();
  std::fflush(stdout);
  if (matchesStarted_ >= options_.matches) {
    if (options_.wearNewSkins) lastMatchOver_ = true;
    else finished_ = true;
  }
}

void MatchRecorder::PrintSummary(double simulatedSeconds, double wallSeconds, int failedSaves) const {
  const double ratio = wallSeconds > 0 ? simulatedSeconds / wallSeconds : 0;
  SnowScoreMan* score = SnowScoreMan::Instance();
  if (options_.json) {
    nlohmann::ordered_json line;
    line["summary"] = true;
    line["matches"] = matchesStarted_;
    line["timeouts"] = timeouts_;
    line["failedSaves"] = failedSaves;
    line["exp"] = score->Exp();
    line["rank"] = score->Rank();
    line["firstPlaces"] = score->TopCount();
    line["achievements"] = AllAchieved();
    if (options_.wearNewSkins) {
      line["skinsWorn"] = worn_;
      line["newSkins"] = NewSkins();
    }
    line["simulatedSeconds"] = std::round(simulatedSeconds * 100) / 100;
    line["wallSeconds"] = std::round(wallSeconds * 1000) / 1000;
    line["speed"] = std::round(ratio * 10) / 10;
    auto figures = [](const MatchFigures::Stage& s) {
      nlohmann::ordered_json f;
      if (s.stage >= 0) f["stage"] = s.stage;
      f["matches"] = s.matches;
      f["playerWins"] = s.playerWins;
      f["winShare"] = std::round(s.WinShare() * 1000) / 1000;
      f["killsPerMatch"] = std::round(s.KillsPerMatch() * 100) / 100;
      f["eliminations"] = s.eliminations;
      f["withoutHit"] = s.withoutHit;
      f["withoutHitShare"] = std::round(s.WithoutHitShare() * 1000) / 1000;
      f["fallSeconds"] = {{"count", s.fallSeconds.count},
                          {"p10", std::round(s.fallSeconds.p10 * 100) / 100},
                          {"median", std::round(s.fallSeconds.median * 100) / 100},
                          {"p90", std::round(s.fallSeconds.p90 * 100) / 100}};
      return f;
    };
    line["all"] = figures(figures_.Whole());
    auto& stages = line["stages"] = nlohmann::ordered_json::array();
    for (const MatchFigures::Stage& s : figures_.Stages()) stages.push_back(figures(s));
    if (options_.spins > 0) {
      auto& roulette = line["roulette"] = {{"spins", SpinsPaid()}};
      auto& rows = roulette["rows"] = nlohmann::ordered_json::array();
      for (const Reward& r : rewards_) {
        rows.push_back({{"reward", r.name},
                        {"probability", std::round(static_cast<double>(r.probability) * 10000) / 10000},
                        {"drawn", r.drawn},
                        {"share", std::round(Share(r) * 10000) / 10000}});
      }
    }
    std::printf("%s\n", line.dump().c_str());
  } else {
    std::printf("summary  matches %d  timeouts %d  failed saves %d  exp %d  rank %d  first places %d  simulated %.2f s  "
                "wall %.3f s  speed %.1fx\n",
                matchesStarted_, timeouts_, failedSaves, score->Exp(), score->Rank(), score->TopCount(), simulatedSeconds, wallSeconds,
                ratio);
    std::string keys;
    for (const std::string& key : AllAchieved()) keys += (keys.empty() ? "" : " ") + key;
    std::printf("achievements  %s\n", keys.empty() ? "none" : keys.c_str());
    if (options_.wearNewSkins) {
      auto list = [](const std::vector<std::string>& names) {
        std::string out;
        for (const std::string& name : names) out += (out.empty() ? "" : " ") + name;
        return out.empty() ? std::string("none") : out;
      };
      std::printf("skins worn  %s\nnew skins  %s\n", list(worn_).c_str(), list(NewSkins()).c_str());
    }
    // Fall time: seconds from a fighter's last hit to its elimination, over the eliminations
    // that had a hit.
    auto print = [](const char* label, const MatchFigures::Stage& s) {
      std::printf("%-8s matches %d  player won %d (%.1f%%)  kills per match %.2f  eliminations %d  "
                  "without a hit %d (%.1f%%)  fall after hit p10 %.2f s  median %.2f s  p90 %.2f s\n",
                  label, s.matches, s.playerWins, 100 * s.WinShare(), s.KillsPerMatch(), s.eliminations, s.withoutHit, 100 * s.WithoutHitShare(),
                  s.fallSeconds.p10, s.fallSeconds.median, s.fallSeconds.p90);
    };
    for (const MatchFigures::Stage& s : figures_.Stages()) {
      const std::string label = "stage " + std::to_string(s.stage);
      print(label.c_str(), s);
    }
    print("all", figures_.Whole());
    if (options_.spins > 0) {
      // Each row's share of the spins against its probability, and how many standard errors
      // of a binomial draw apart the two are.
      std::printf("roulette  spins paid %d of %d asked\n", SpinsPaid(), options_.spins * matchesStarted_);
      for (const Reward& r : rewards_) {
        const double n = SpinsPaid(), p = r.probability;
        const double sd = n > 0 ? std::sqrt(n * p * (1 - p)) : 0;
        std::printf("  %-16s table %5.1f%%  drawn %6d  %5.1f%%  %+.1f sd\n", r.name.c_str(), 100 * p, r.drawn,
                    100 * Share(r), sd > 0 ? (r.drawn - n * p) / sd : 0.0);
      }
    }
  }
}

int MatchRecorder::SpinsPaid() const {
  int n = 0;
  for (const Reward& r : rewards_) n += r.drawn;
  return n;
}

double MatchRecorder::Share(const Reward& r) const {
  const int n = SpinsPaid();
  return n > 0 ? static_cast<double>(r.drawn) / n : 0.0;
}

}  // namespace sim
