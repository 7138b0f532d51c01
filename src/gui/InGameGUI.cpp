#include "gui/InGameGUI.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "combat/fighter/HoldBigBallActor.h"
#include "combat/player/NewbieDirHelper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/rx/Delay.h"
#include "engine/ui/Text.h"
#include "gui/CosmeticRandom.h"
#include "gui/LangManager.h"
#include "gui/NameGlyphs.h"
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
    if (preparingNames_) StopCoroutine(preparingNames_);
    preparingNames_ = StartCoroutine(PrepareNames());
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
  if (!enemyNameList.empty() && enemyNameList[0]->text) gui::NameGlyphs::Add("fighter label", *enemyNameList[0]->text);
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

engine::Routine InGameGUI::PrepareNames() {
  // Some 500 layouts at the first match (4 kinds of label, 127 names), most of their cost in
  // rasterising glyphs: spread over the countdown's first frames (about 1 M instructions each)
  // rather than all in one.
  constexpr int kLayoutsPerFrame = 8;
  std::vector<std::string> names = HoltPlayManager::nameList;
  if (player) names.push_back(player->PlayerName);
  while (!gui::NameGlyphs::Prepare(names, kLayoutsPerFrame)) co_await engine::Wait::NextFrame();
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
  Declutter(engine::Time::fixedDeltaTime());
}

namespace {

// The labels share one parent: its size is asked for once per pass, not once per label.
struct ParentSizes {
  const engine::RectTransform* parent = nullptr;
  engine::Vector2 size;
  const engine::Vector2* Of(const engine::RectTransform& rt) {
    const engine::RectTransform* p = rt.parentRect();
    if (!p) return nullptr;
    if (p != parent) {
      parent = p;
      size = p->size();
    }
    return &size;
  }
};

engine::Rect ScreenRect(const engine::RectTransform& rt, ParentSizes& sizes) {
  engine::Vector3 c[4];
  rt.GetWorldCornersWithin(sizes.Of(rt), c);
  const float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
  const float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlaps(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The rectangles taken so far. Beyond a few they are also filed by the cells of a coarse grid
// over the screen, so that a test meets only those near it; the answer is the one a test of
// every rectangle gives. Overlapping rectangles share a point, and a cell is a clamped floor of
// the coordinate, so they share a cell (one past the screen's edge is filed in the edge cells,
// where a test past that edge looks too); a rectangle with a NaN bound overlaps nothing.
class TakenRects {
 public:
  explicit TakenRects(const engine::Rect& screen) : screen_(screen) {}

  void Add(const engine::Rect& r) {
    rects_.push_back(r);
    if (filed_) File(rects_.size() - 1);
    else if (rects_.size() > kFiledFrom) FileAll();
  }

  bool AnyOverlaps(const engine::Rect& r) const {
    if (!filed_) return std::any_of(rects_.begin(), rects_.end(), [&](const engine::Rect& t) { return Overlaps(t, r); });
    Span span;
    if (!SpanOf(r, span)) return false;
    for (int cy = span.y0; cy <= span.y1; ++cy) {
      for (int cx = span.x0; cx <= span.x1; ++cx) {
        for (int n = heads_[static_cast<std::size_t>(cy * kCells + cx)]; n >= 0; n = nodes_[static_cast<std::size_t>(n)].next) {
          if (Overlaps(rects_[nodes_[static_cast<std::size_t>(n)].rect], r)) return true;
        }
      }
    }
    return false;
  }

 private:
  static constexpr std::size_t kFiledFrom = 24;
  static constexpr int kCells = 16;  // per axis
  struct Span {
    int x0, x1, y0, y1;
  };
  struct Node {
    std::size_t rect;
    int next;
  };

  static int Cell(float v, float origin, float extent) {
    const float f = (v - origin) / extent * static_cast<float>(kCells);
    if (!(f > 0)) return 0;
    if (f >= static_cast<float>(kCells - 1)) return kCells - 1;
    return static_cast<int>(f);
  }
  bool SpanOf(const engine::Rect& r, Span& span) const {
    const float x0 = r.x, x1 = r.x + r.width, y0 = r.y, y1 = r.y + r.height;
    if (std::isnan(x0) || std::isnan(x1) || std::isnan(y0) || std::isnan(y1)) return false;
    const float w = screen_.width > 0 ? screen_.width : 1, h = screen_.height > 0 ? screen_.height : 1;
    span = {Cell(std::min(x0, x1), screen_.x, w), Cell(std::max(x0, x1), screen_.x, w),
            Cell(std::min(y0, y1), screen_.y, h), Cell(std::max(y0, y1), screen_.y, h)};
    return true;
  }
  void File(std::size_t index) {
    Span span;
    if (!SpanOf(rects_[index], span)) return;
    for (int cy = span.y0; cy <= span.y1; ++cy) {
      for (int cx = span.x0; cx <= span.x1; ++cx) {
        int& head = heads_[static_cast<std::size_t>(cy * kCells + cx)];
        nodes_.push_back({index, head});
        head = static_cast<int>(nodes_.size() - 1);
      }
    }
  }
  void FileAll() {
    filed_ = true;
    heads_.assign(static_cast<std::size_t>(kCells * kCells), -1);
    for (std::size_t i = 0; i < rects_.size(); ++i) File(i);
  }

  engine::Rect screen_;
  std::vector<engine::Rect> rects_;
  bool filed_ = false;
  std::vector<int> heads_;  // per cell, the latest node filed there, or -1
  std::vector<Node> nodes_;
};

}  // namespace

// The player's label first, then the rivals' from the nearest: each takes its place over its
// fighter, or a step above or below it, where it covers nothing taken before it; a rival's label
// with no such place fades out until it has one. The farther rivals' labels are smaller.
void InGameGUI::Declutter(float seconds) {
  struct Entry {
    PlayNameAnchorLabel* label;
    engine::RectTransform* rect;
    float distance;  // from the camera; the player's comes first whatever it is
    std::size_t index;
  };
  labelSteps_.resize(enemyNameList.size(), 0.0f);
  std::vector<Entry> entries;
  float playerDistance = 0;
  for (std::size_t i = 0; i < enemyNameList.size(); ++i) {
    PlayNameAnchorLabel* label = enemyNameList[i].get();
    auto* rt = label ? label->GetComponent<engine::RectTransform>() : nullptr;
    // A label without a fighter on the screen waits far off it.
    if (!rt || !label->Target || label->transform().position().x < PlayNameAnchorLabel::kGonePosition.x / 2) continue;
    const float d = Camera ? engine::Vector3::Distance(Camera->transform().position(), label->Target->position()) : 0;
    if (i == 0) playerDistance = d;
    entries.push_back({label, rt, i == 0 ? -1.0f : d, i});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.distance < b.distance; });

  // Nothing here changes a rectangle's size, only the labels' places and scales.
  ParentSizes sizes;
  TakenRects taken({0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())});
  for (const auto& keep : keepClear)
    if (keep && keep->gameObject().activeInHierarchy()) taken.Add(ScreenRect(*keep, sizes));
  const engine::Rect area = engine::Screen::safeArea();
  for (const Entry& e : entries) {
    const bool own = e.distance < 0;
    const float scale = own || e.distance <= playerDistance || playerDistance <= 0
                            ? 1.0f
                            : std::max(kFarLabelScale, playerDistance / e.distance);
    e.label->transform().setLocalScale(scale);
    const engine::Rect at = ScreenRect(*e.rect, sizes);
    const float step = at.height * 0.9f;
    bool placed = false;
    float& last = labelSteps_[e.index];
    for (float steps : {last, 0.0f, 1.0f, -1.0f, 2.0f}) {
      const float offset = steps * step;
      const engine::Rect moved{at.x, at.y + offset, at.width, at.height};
      if (offset != 0 && (moved.y < area.y || moved.y + moved.height > area.y + area.height)) continue;
      if (taken.AnyOverlaps(moved)) continue;
      if (offset != 0) {
        engine::Vector3 p = e.label->transform().position();
        e.label->transform().setPosition({p.x, p.y + offset, p.z});
      }
      taken.Add(moved);
      placed = true;
      last = steps;
      break;
    }
    // The player's own label stays over its fighter whatever it meets; a rival's fades where it
    // stood last rather than jumping back.
    if (!placed && own) taken.Add(at);
    if (!placed && !own && last != 0) {
      const engine::Vector3 p = e.label->transform().position();
      e.label->transform().setPosition({p.x, p.y + last * step, p.z});
    }
    if (auto* group = e.label->GetComponent<engine::CanvasGroup>()) {
      const float target = placed || own ? 1.0f : 0.0f;
      const float step = kLabelFadePerSecond * seconds;
      group->alpha = group->alpha < target ? std::min(target, group->alpha + step) : std::max(target, group->alpha - step);
    }
  }
}

PlayNameAnchorLabel* InGameGUI::LabelOf(const HoldBigBallActor* fighter) {
  // A few labels are searched in turn; a field of many keeps a table for the frame.
  constexpr std::size_t kSearchedInTurn = 16;
  if (enemyNameList.size() <= kSearchedInTurn) {
    for (const auto& label : enemyNameList) {
      if (label && label->Player.get() == fighter) return label.get();
    }
    return nullptr;
  }
  const int frame = engine::Time::frameCount();
  if (frame != labelsFrame_ || PlayNameAnchorLabel::bindings() != labelsBindings_) {
    labelsFrame_ = frame;
    labelsBindings_ = PlayNameAnchorLabel::bindings();
    labelsByFighter_.clear();
    for (std::size_t i = 0; i < enemyNameList.size(); ++i) {
      const auto& label = enemyNameList[i];
      if (label && label->Player) labelsByFighter_.push_back({label->Player.get(), i, label.get()});
    }
    // Of two labels on one fighter the earlier in the list comes first.
    std::sort(labelsByFighter_.begin(), labelsByFighter_.end(), [](const LabelEntry& a, const LabelEntry& b) {
      return a.fighter != b.fighter ? std::less<>()(a.fighter, b.fighter) : a.index < b.index;
    });
  }
  auto it = std::lower_bound(labelsByFighter_.begin(), labelsByFighter_.end(), fighter,
                             [](const LabelEntry& entry, const HoldBigBallActor* f) { return std::less<>()(entry.fighter, f); });
  return it != labelsByFighter_.end() && it->fighter == fighter ? it->label : nullptr;
}

void InGameGUI::UpdateMarkers() {
  for (const auto& marker : dirGuideList)
    if (marker) marker->UpdatePosition();
  OnMarkersPlaced.Invoke();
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
