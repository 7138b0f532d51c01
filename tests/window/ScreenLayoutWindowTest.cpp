#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "combat/fighter/HoldBigBallActor.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AdsSdk.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEngine.h"
#include "engine/ui/UiBatcher.h"
#include "gui/FlowClickFixture.h"
#include "gui/GUIRivalMatch.h"
#include "gui/GUISpiner.h"
#include "gui/InGameGUI.h"
#include "gui/ScreenNavigator.h"
#include "gui/UIPopupAchieve.h"
#include "ucenter/GameAchieveMan.h"
#include "combat/player/NewbieDirHelper.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "match/HoltPlayManager.h"
#include "match/InitConfigManager.h"
#include "window/OffscreenScreen.h"

namespace {

using engine::Rect;
using engine::Vector3;

// Every screen of the game in portrait and landscape, in every language, on a phone whose
// cut-outs take the top and bottom edges (portrait) or the sides (landscape): each text and
// button lies inside the screen and its safe area, each text inside its own box, and no two
// texts of a screen cover each other. With RIMEHOLT_SCREENSHOTS=DIR each screen is kept as
// DIR/<screen>-<language>-<orientation>.png. All of it at the normal text size and at the
// largest the settings offer (those pictures end in "-larger").
class ScreenLayoutWindowTest : public testing_support::DrawnSceneTest<testing_support::FlowClickFixture> {
 protected:
  struct Orientation {
    const char* name;
    int width, height;
    int top, bottom, left, right;  // the cut-outs, pixels
  };

  static bool Overlap(const Rect& a, const Rect& b, float slack) {
    return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
           b.y + slack < a.y + a.height;
  }
  static bool Inside(const Rect& inner, const Rect& outer, float slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
  }
  static std::string Describe(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) + " " +
           std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height)) + ")";
  }
  static std::string Path(const engine::GameObject& go) {
    std::string path = go.name();
    for (const engine::Transform* t = go.transform().parent(); t && t->parent(); t = t->parent())
      path = t->gameObject().name() + "/" + path;
    return path;
  }

  // Screen pixels (y up) covered by the corners of a local rectangle of an element.
  static Rect ScreenBox(const engine::Transform& t, const Rect& local) {
    const Vector3 corners[4] = {t.TransformPoint({local.x, local.y, 0}), t.TransformPoint({local.x + local.width, local.y, 0}),
                                t.TransformPoint({local.x, local.y + local.height, 0}),
                                t.TransformPoint({local.x + local.width, local.y + local.height, 0})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vector3& c : corners) {
      x0 = std::min(x0, c.x);
      x1 = std::max(x1, c.x);
      y0 = std::min(y0, c.y);
      y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  static Rect Box(const engine::RectTransform& rt) { return ScreenBox(rt.transform(), rt.rect()); }
  // Where the text's glyphs are drawn; empty without glyphs.
  static Rect Ink(engine::Text& label) {
    const engine::TextLayout& layout = label.layout();
    if (layout.glyphs.empty()) return {};
    const Rect r = label.rectTransform()->rect();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const engine::GlyphQuad& g : layout.glyphs) {
      if (g.position.width <= 0 || g.position.height <= 0) continue;
      x0 = std::min(x0, g.position.x);
      y0 = std::min(y0, g.position.y);
      x1 = std::max(x1, g.position.x + g.position.width);
      y1 = std::max(y1, g.position.y + g.position.height);
    }
    if (x1 < x0) return {};
    return ScreenBox(label.transform(), {r.x + x0, r.y + y0, x1 - x0, y1 - y0});
  }
  static float Alpha(const engine::GameObject& go) {
    float alpha = 1;
    for (const engine::Transform* t = &go.transform(); t; t = t->parent()) {
      if (auto* group = t->gameObject().GetComponent<engine::CanvasGroup>(); group && group->isActiveAndEnabled())
        alpha *= group->alpha;
    }
    return alpha;
  }

  static bool IsAd(const engine::Text& label) {
    for (const engine::Transform* t = &label.transform(); t; t = t->parent())
      if (t->gameObject().name() == "Ads Canvas") return true;
    return false;
  }

  // Every graphic of these canvases in the order they are drawn: canvases by sort order, each
  // in hierarchy order.
  static std::vector<engine::Graphic*> DrawOrder(const std::vector<std::string>& canvases) {
    std::vector<std::pair<int, engine::GameObject*>> roots;
    for (const std::string& name : canvases) {
      engine::GameObject* root = engine::GameObject::Find(name);
      if (!root || !root->activeInHierarchy()) continue;
      auto* canvas = root->GetComponent<engine::Canvas>();
      roots.emplace_back(canvas ? canvas->sortOrder : 0, root);
    }
    std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<engine::Graphic*> out;
    for (const auto& [order, root] : roots)
      for (engine::Graphic* g : root->GetComponentsInChildren<engine::Graphic>()) out.push_back(g);
    return out;
  }
  static bool OpaqueCard(engine::Graphic* g) {
    auto* card = dynamic_cast<engine::Image*>(g);
    return card && card->isActiveAndEnabled() && card->color.a >= 0.95f && Alpha(card->gameObject()) >= 0.95f;
  }

  // Whether an opaque card drawn between the two texts holds all of the later one's ink: where
  // the two meet, the card hides the earlier one.
  static bool CardBetween(engine::Text& a, engine::Text& b, const std::vector<engine::Graphic*>& order) {
    auto from = std::find(order.begin(), order.end(), &a), to = std::find(order.begin(), order.end(), &b);
    if (from == order.end() || to == order.end()) return false;
    if (from > to) std::swap(from, to);
    const Rect ink = Ink(*static_cast<engine::Text*>(*to));
    for (auto g = from + 1; g < to; ++g)
      if (OpaqueCard(*g) && Inside(ink, Box(*(*g)->rectTransform()), 0)) return true;
    return false;
  }

  // Whether an opaque card drawn after the text holds all of its ink.
  static bool UnderOpaqueCard(engine::Text& label, const std::vector<engine::Graphic*>& order) {
    const Rect ink = Ink(label);
    auto at = std::find(order.begin(), order.end(), &label);
    if (at == order.end()) return false;
    for (auto g = at + 1; g != order.end(); ++g)
      if (OpaqueCard(*g) && Inside(ink, Box(*(*g)->rectTransform()), 0)) return true;
    return false;
  }

  // The box of the mask above the label that clips it, if any.
  static std::optional<Rect> MaskBox(const engine::Text& label) {
    for (const engine::Transform* t = label.transform().parent(); t; t = t->parent()) {
      if (auto* mask = t->gameObject().GetComponent<engine::RectMask2D>(); mask && mask->isActiveAndEnabled())
        return Box(*t->gameObject().GetComponent<engine::RectTransform>());
    }
    return std::nullopt;
  }

  // Whether two inks overlap, seen in the first label's own frame: exact for labels turned
  // alike (the names on a wheel's spoke).
  static bool InksOverlap(engine::Text& a, engine::Text& b) {
    const Rect ra = a.rectTransform()->rect();
    const engine::TextLayout& la = a.layout();
    const engine::TextLayout& lb = b.layout();
    auto local = [](const engine::TextLayout& layout, Rect r) {
      float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
      for (const engine::GlyphQuad& g : layout.glyphs) {
        if (g.position.width <= 0 || g.position.height <= 0) continue;
        x0 = std::min(x0, r.x + g.position.x);
        y0 = std::min(y0, r.y + g.position.y);
        x1 = std::max(x1, r.x + g.position.x + g.position.width);
        y1 = std::max(y1, r.y + g.position.y + g.position.height);
      }
      return Rect{x0, y0, x1 - x0, y1 - y0};
    };
    const Rect inkA = local(la, ra), inkB = local(lb, b.rectTransform()->rect());
    if (inkA.width <= 0 || inkB.width <= 0) return false;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vector3 c : {Vector3{inkB.x, inkB.y, 0}, Vector3{inkB.x + inkB.width, inkB.y, 0}, Vector3{inkB.x, inkB.y + inkB.height, 0},
                      Vector3{inkB.x + inkB.width, inkB.y + inkB.height, 0}}) {
      const Vector3 p = a.transform().InverseTransformPoint(b.transform().TransformPoint(c));
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
    // A pixel's slack, in the first label's units.
    const float slack = 1 / std::max(1e-3f, a.transform().lossyScale().x);
    return Overlap(inkA, {x0, y0, x1 - x0, y1 - y0}, slack);
  }

  // The shown texts of these canvases: not empty, not faded out, not a shadow under a text.
  static std::vector<engine::Text*> Texts(const std::vector<std::string>& canvases) {
    std::vector<engine::Text*> out;
    for (const std::string& name : canvases) {
      engine::GameObject* root = engine::GameObject::Find(name);
      if (!root || !root->activeInHierarchy()) continue;
      for (engine::Text* t : root->GetComponentsInChildren<engine::Text>()) {
        if (!t->isActiveAndEnabled() || t->text.empty() || t->gameObject().name() == "Shadow") continue;
        if (t->color.a < 0.1f || Alpha(t->gameObject()) < 0.1f) continue;
        // Scrolled out of its view, or parked off the screen.
        const Rect ink = Ink(*t);
        if (const std::optional<Rect> mask = MaskBox(*t); mask && !Overlap(ink, *mask, 0)) continue;
        if (!Overlap(ink, {0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())}, 0))
          continue;
        out.push_back(t);
      }
    }
    return out;
  }

  void Check(const std::string& screen, const std::vector<std::string>& canvases) {
    SCOPED_TRACE(screen);
    const Orientation& o = *orientation_;
    Render();
    gfx::Image shown = Render();
    testing_support::OffscreenScreen::Keep(shown, "RIMEHOLT_SCREENSHOTS",
                                           screen + "-" + language_ + "-" + o.name + textSize_);
    const Rect whole{0, 0, static_cast<float>(o.width), static_cast<float>(o.height)};
    const Rect safe = engine::Screen::safeArea();
    // A shown text whose every line fell out of its box (a size too large for it) is gone.
    for (const std::string& name : canvases) {
      engine::GameObject* root = engine::GameObject::Find(name);
      if (!root || !root->activeInHierarchy()) continue;
      for (engine::Text* t : root->GetComponentsInChildren<engine::Text>()) {
        if (!t->isActiveAndEnabled() || t->text.empty() || t->color.a < 0.1f || Alpha(t->gameObject()) < 0.1f) continue;
        const engine::TextLayout& layout = t->layout();
        EXPECT_FALSE(layout.truncated && layout.glyphs.empty())
            << Path(t->gameObject()) << " \"" << t->text << "\" has no room in its box";
      }
    }
    std::vector<engine::Text*> texts = Texts(canvases);
    EXPECT_FALSE(texts.empty());
    // Texts under an opaque card drawn after them (the roulette's reward over its wheel) are
    // hidden, not covered by what is written on the card.
    const std::vector<engine::Graphic*> order = DrawOrder(canvases);
    std::erase_if(texts, [&](engine::Text* t) { return UnderOpaqueCard(*t, order); });
    std::vector<Rect> inks;
    for (engine::Text* t : texts) {
      const Rect ink = Ink(*t);
      inks.push_back(ink);
      if (ink.width <= 0) continue;
      const std::string what = Path(t->gameObject()) + " \"" + t->text + "\" at " + Describe(ink);
      EXPECT_TRUE(Inside(ink, whole, 1)) << what << " leaves the screen";
      // The ad network draws its banner along the screen's edge, cut-outs or not.
      if (!IsAd(*t)) {
        EXPECT_TRUE(Inside(ink, safe, 1)) << what << " lies in a cut-out " << Describe(safe);
      }
      EXPECT_TRUE(Inside(ink, Box(*t->rectTransform()), 2)) << what << " leaves its box " << Describe(Box(*t->rectTransform()));
      // A box one line high at the text's size holds one line: a caption does not break.
      const float boxHeight = t->rectTransform()->rect().height;
      if (t->text.find('\n') == std::string::npos && boxHeight < 2 * 1.1f * t->fontSize) {
        EXPECT_EQ(t->layout().lineCount, 1) << what << " breaks in its box";
      }
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
      for (std::size_t j = i + 1; j < texts.size(); ++j) {
        if (inks[i].width <= 0 || inks[j].width <= 0) continue;
        if (CardBetween(*texts[i], *texts[j], order)) continue;
        EXPECT_FALSE(InksOverlap(*texts[i], *texts[j])) << Path(texts[i]->gameObject()) << " \"" << texts[i]->text << "\" "
                                                   << Describe(inks[i]) << " covers " << Path(texts[j]->gameObject())
                                                   << " \"" << texts[j]->text << "\" " << Describe(inks[j]);
      }
    }
    for (const std::string& name : canvases) {
      engine::GameObject* root = engine::GameObject::Find(name);
      if (!root || !root->activeInHierarchy()) continue;
      for (engine::Selectable* s : root->GetComponentsInChildren<engine::Selectable>()) {
        if (!ScreenNavigator::IsPressable(*s)) continue;
        const Rect box = Box(*s->GetComponent<engine::RectTransform>());
        EXPECT_TRUE(Inside(box, safe, 1)) << Path(s->gameObject()) << " at " << Describe(box)
                                          << " is not inside the safe area " << Describe(safe);
      }
    }
  }

  // Wins an achievement and waits for its popup to slide in.
  void Achieve(const char* name) {
    GameAchieveMan::Unit* achievement = GameAchieveMan::Instance()->Find(name);
    ASSERT_NE(achievement, nullptr) << name;
    achievement->Achieve();
    Seconds(UIPopupAchieve::kSlideSeconds + 0.2);
    ASSERT_TRUE(UIPopupAchieve::Instance()->IsShowing()) << name;
  }

  // Every screen, as a player meets them: the title and what opens from it, a match won
  // (matching, countdown, play, the result and the roulette), then a match lost.
  void Walk() {
    auto with = [](std::vector<std::string> canvases) {
      canvases.push_back("Ads Canvas");
      return canvases;
    };
    Check("title", with({"Title Canvas", "Rank Gauge Canvas"}));
    Click("Settings Button");
    Check("settings", with({"Settings Canvas"}));
    Click("Back Button");
    Click("Skin Button");
    Seconds(1);
    Check("skins", with({"Skin Canvas"}));
    Click("Skin Back Button");
    Seconds(0.5);

    Click("Start Button");
    auto& matching = *scene().FindObjectOfType<GUIRivalMatch>();
    for (int i = 0; i < 800 && GSC::NowStateIs(GSC::Matching); ++i) {
      Frames(1);
      if (matching.matchingPlayerUIs.back()->gameObject().activeSelf()) break;
    }
    Seconds(0.4);
    ASSERT_TRUE(GSC::NowStateIs(GSC::Matching));
    Check("matching", with({"Matching Canvas"}));
    // An achievement won now shows its popup clear of the ribbon.
    Achieve("loginTommorow");
    Check("matching-achievement", with({"Matching Canvas", "Achieve Popup Canvas"}));
    ASSERT_TRUE(RunUntil(GSC::CountDown, 5));
    Seconds(0.8);
    Check("countdown", with({"CountDown Canvas", "HUD Canvas", "Achieve Popup Canvas"}));
    ASSERT_TRUE(RunUntil(GSC::Game, 5));
    Seconds(1);
    Check("match", with({"HUD Canvas"}));
    Achieve("Kill4In1Game");
    Check("match-achievement", with({"HUD Canvas", "Achieve Popup Canvas"}));
    {
      // A rival far off to a side: its pointer turns toward it at the edge, its name stays
      // upright and clear of the pointer's "▲".
      SCOPED_TRACE("pointer");
      HoldBigBallActor& far = *HoltPlayManager::Instance()->ActiveEnemies.front();
      far.input = nullptr;
      if (far.rigid) far.rigid->isKinematic = true;
      const Vector3 right = engine::Camera::main()->transform().right();
      far.transform().setPosition(HoltPlayManager::Instance()->player->transform().position() + right * 60);
      Frames(3);
      engine::Text* tip = nullptr;
      engine::Text* name = nullptr;
      for (NewbieDirHelper* pointer : scene().FindObjectsOfType<NewbieDirHelper>()) {
        if (pointer->target.get() != &far) continue;
        tip = pointer->nameText.get();
        if (engine::Transform* shown = pointer->transform().Find("Name")) name = shown->gameObject().GetComponent<engine::Text>();
      }
      ASSERT_TRUE(tip && name);
      EXPECT_GT(std::abs(tip->transform().eulerAngles().z), 30.0f) << "the pointer turns toward its rival";
      EXPECT_NEAR(name->transform().rotation().z, 0, 1e-4f);
      EXPECT_EQ(name->text, far.PlayerName);
      EXPECT_FALSE(InksOverlap(*tip, *name));
      EXPECT_TRUE(Inside(Ink(*name), engine::Screen::safeArea(), 1));

      // The same rival beyond the top edge, a little right of the middle: its pointer stands by
      // the kill counter, its name beside it and off the counter's box.
      engine::Camera& camera = *engine::Camera::main();
      const float depth = camera.WorldToScreenPoint(HoltPlayManager::Instance()->player->transform().position()).z;
      const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
      far.transform().setPosition(camera.ScreenToWorldPoint({w * 0.55f, h + 400, depth}));
      Seconds(0.5);  // a label in the name's new place has faded out of it
      const Rect counter = Box(*InGameGUI::Instance()->killCountText->transform().parent()->gameObject().GetComponent<engine::RectTransform>());
      EXPECT_FALSE(Overlap(Box(*name->rectTransform()), counter, 0))
          << "\"" << name->text << "\" at " << Describe(Box(*name->rectTransform())) << " on the counter " << Describe(counter);
      Check("match-pointer-top", with({"HUD Canvas"}));
    }

    HoltPlayManager& match = *HoltPlayManager::Instance();
    std::vector<HoldBigBallActor*> rivals;
    for (const auto& r : match.ActiveEnemies) rivals.push_back(r.get());
    for (HoldBigBallActor* r : rivals) match.LosePlayer(*r);
    ASSERT_TRUE(RunUntil(GSC::Result, 5));
    for (int i = 0; i < 300 && !Pressable("Roulette Button"); ++i) {
      debug::FlowDriver::PressButtonNamed("Ad Close Button");
      Frames(3);
    }
    Seconds(1);
    Check("result-won", with({"Result Canvas", "Rank Gauge Canvas"}));
    Click("Roulette Button");
    Seconds(GUISpiner::kStartButtonDelay + GUISpiner::kStartButtonRiseSeconds + 0.2);
    Check("roulette", with({"Roulette Canvas", "Rank Gauge Canvas"}));
    // A spin paid with a video: the reward, and the buttons to spin again or leave.
    Click("Spin Button");
    Seconds(engine::AdsSdk::RewardedSeconds + 0.2);
    Click("Ad Close Button");
    Seconds(GUISpiner::kSpeedUpSeconds + GUISpiner::kSlowDownSeconds + GUISpiner::kReSpinDelay + GUISpiner::kEndDelay +
            GUISpiner::kButtonPopSeconds + 0.5);
    EXPECT_TRUE(Pressable("Spin Again Button"));
    Check("roulette-spun", with({"Roulette Canvas", "Rank Gauge Canvas"}));
    engine::Input::Queue(engine::InputEvent::KeyDown(engine::KeyCode::Escape));
    Frames(1);
    engine::Input::Queue(engine::InputEvent::KeyUp(engine::KeyCode::Escape));
    ASSERT_TRUE(RunUntil(GSC::Title, 2));
    for (int i = 0; i < 100 && !Pressable("Start Button"); ++i) {
      for (const char* close : {"Rank Up Close Button", "Rate Later Button", "Ad Close Button"})
        debug::FlowDriver::PressButtonNamed(close);
      Frames(3);
    }

    Click("Start Button");
    ASSERT_TRUE(RunUntil(GSC::Game, 30));
    Seconds(0.5);
    match.player->LifeCount = 0;
    match.LosePlayer(*match.player);
    ASSERT_TRUE(RunUntil(GSC::Result, 20));
    for (int i = 0; i < 300 && !Pressable("Continue Button"); ++i) {
      debug::FlowDriver::PressButtonNamed("Ad Close Button");
      Frames(3);
    }
    Seconds(1);
    Check("result-lost", with({"Result Canvas", "Rank Gauge Canvas"}));
  }

  const Orientation* orientation_ = nullptr;
  std::string language_;
  std::string textSize_;  // empty at the normal size, else "-" and the size's name
};

TEST_F(ScreenLayoutWindowTest, EveryScreenFitsPortraitAndLandscapeInEveryLanguage) {
  const Orientation orientations[] = {{"portrait", 540, 960, 90, 60, 0, 0}, {"landscape", 960, 540, 0, 30, 90, 60}};
  const char* languages[] = {"en", "zh", "ja", "ko", "es", "fr", "ru", "de", "it", "pt"};
  struct TextSize {
    const char* name;
    std::int32_t step;
  };
  const TextSize sizes[] = {{"", 0}, {"-larger", InitConfigManager::TextSizeSteps - 1}};
  for (const Orientation& o : orientations) {
    screen_.Close();
    screen_.Open(o.width, o.height);
    for (const TextSize& size : sizes)
    for (const char* language : languages) {
      SCOPED_TRACE(std::string(language) + " " + o.name + size.name);
      orientation_ = &o;
      language_ = language;
      textSize_ = size.name;
      Restart();
      StartGame(language, 5);
      // Chosen on the settings panel, as a player would; the choice stays with the data for
      // the next run.
      if (engine::TextEngine::sizeScale() != InitConfigManager::TextScales[size.step]) {
        Click("Settings Button");
        Click("Text Size " + std::to_string(size.step));
        Click("Back Button");
      }
      ASSERT_EQ(engine::TextEngine::sizeScale(), InitConfigManager::TextScales[size.step]);
      engine::Screen::SetSize(o.width, o.height);
      engine::Screen::SetSafeArea({static_cast<float>(o.left), static_cast<float>(o.bottom),
                                   static_cast<float>(o.width - o.left - o.right),
                                   static_cast<float>(o.height - o.top - o.bottom)});
      Seconds(1.5);
      Walk();
    }
  }
}

}  // namespace
