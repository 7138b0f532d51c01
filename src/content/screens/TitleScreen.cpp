#include "content/screens/ScreenParts.h"
#include "combat/fighter/HoldBigBallActor.h"
#include "content/screens/Screens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "gui/ScreenNavigator.h"
#include "gui/widgets/GUIBtnEffect.h"
#include "engine/ui/Text.h"
#include "gui/GUIHomeTitle.h"
#include "gui/IconNotificationAnimation.h"
#include "engine/ui/InputField.h"

namespace content::screens {

using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::TextAnchor;
namespace pal = palette;

namespace {

// An icon centred on a button's face.
Image& FaceIcon(const ButtonParts& parts, std::string_view icon, float size, Color color = pal::kSnow) {
  RectTransform& rt = Anchored(std::string("Icon ") + std::string(icon), parts.face->transform(), {0.5f, 0.5f},
                               {0, 0}, {size, size});
  Image& image = Picture(rt, icon, color);
  image.preserveAspect = true;
  return image;
}

// A caption under a round button, on the button's own object: it goes when the button goes.
void Caption(engine::Transform& button, engine::Rect r, std::string_view key) {
  RectTransform& rt = Element("Caption", button, {-40, r.height + 4, r.width + 80, 56});
  Label(rt, Tr(key), 34, pal::kInk);
}

}  // namespace

void BuildTitleScreen(HoldBigBallActor* player) {
  RectTransform& canvas = ScreenCanvas("Title Canvas", 10);
  auto& title = canvas.gameObject().AddComponent<GUIHomeTitle>();
  title.Player = player;

  // Behind everything on the title: light rays, a few flakes.
  RectTransform& scenery = Stretch("Title Scenery", canvas.transform());
  {
    // Behind the logo rather than the pedestal: the interface draws over the world, and rays
    // across the character would streak it.
    RectTransform& rays = Element("Rays", scenery.transform(), {90, -125, 900, 900});
    Picture(rays, "rays", Color(1, 1, 1, 0.22f)).preserveAspect = true;
    const engine::Vector3 flakes[] = {{120, 600, 80}, {920, 580, 70}, {90, 1080, 60}, {930, 1100, 70}, {110, 1440, 60}, {900, 1450, 80}};
    for (const auto& f : flakes) {
      RectTransform& rt = Element("Flake", scenery.transform(), {f.x, f.y, f.z, f.z});
      Picture(rt, "icon_snowflake", Color(1, 1, 1, 0.7f));
    }
  }
  title.TitleScene = &scenery.gameObject();

  RectTransform& panel = Stretch("Title Panel", canvas.transform());
  title.TitlePanel = &panel.gameObject();
  // Controls and texts keep clear of a phone's cut-outs: the top group follows the safe area's
  // top edge, the side buttons its middle (beside the pedestal), the start its bottom edge.
  RectTransform& safe = SafeArea("Title Safe Area", panel.transform());
  constexpr engine::Vector2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kLeft{0, 0.5f}, kRight{1, 0.5f}, kBottom{0.5f, 0};

  // The logo.
  RectTransform& logo = Element("Logo", safe.transform(), {110, 225, 860, 200});  // clear of the rate caption
  Image& logoImage = Picture(logo, "logo");
  logoImage.preserveAspect = true;
  AnchorTo(logo, kTop);
  title.LogoDisplay = &logoImage;
  title.LogoChinese = SpriteNamed("logo_zh");

  // The editable name.
  {
    RectTransform& field = Element("Name Field", safe.transform(), {240, 430, 600, 110});
    Picture(field, "row", Color(1, 1, 1, 0.92f), Image::Type::Sliced).raycastTarget = true;
    auto& input = field.gameObject().AddComponent<engine::InputField>();
    input.targetGraphic = field.gameObject().GetComponent<engine::Image>();
    input.characterLimit = 16;
    input.caretColor = pal::kSkyDeep;
    input.caretWidth = 4;
    RectTransform& textRect = Element("Text", field.transform(), {40, 10, 460, 90});
    engine::Text& text = Label(textRect, "", 50, pal::kInk);
    text.resizeTextForBestFit = false;
    text.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    input.textComponent = &text;
    RectTransform& hint = Element("Placeholder", field.transform(), {40, 10, 460, 90});
    input.placeholder = &Label(hint, Tr("PLAYERNAME"), 46, Color(0.10f, 0.16f, 0.30f, 0.45f));
    RectTransform& pencil = Element("Pencil", field.transform(), {512, 27, 56, 56});
    Picture(pencil, "icon_edit", pal::kSkyDeep).preserveAspect = true;
    AnchorTo(field, kTop);
    title.PlayerNameField = &input;
  }

  // Settings (upper left) and rate (upper right).
  {
    QelGUI::GUIBtnEffect* settings = nullptr;
    const engine::Rect r{48, 40, 130, 130};
    ButtonParts parts = PressButton(settings, "Settings Button", safe.transform(), r, "button_round", pal::kSky, pal::kSkyDeep);
    FaceIcon(parts, "icon_settings", 70);
    AnchorTo(*parts.rect, kTopLeft);
    title.OpenSettingButton = settings;
  }
  {
    // A coloured star: the screen fades the whole picture once the game has been rated.
    const engine::Rect r{902, 40, 130, 130};
    RectTransform& rt = Element(GUIHomeTitle::RateButtonName, safe.transform(), r);
    AnchorTo(rt, kTopRight);
    Image& star = Picture(rt, "star");
    star.preserveAspect = true;
    star.raycastTarget = true;
    auto& rate = rt.gameObject().AddComponent<engine::Button>();
    rate.targetGraphic = &star;
    rate.onClick.Subscribe(title, [&title] { title.ButtonRateUs(); });
    Caption(rt.transform(), r, "RATEUS");
  }

  // Skins (left) with its marker, and the spare-life offer (right).
  {
    QelGUI::GUIBtnEffect* skins = nullptr;
    const engine::Rect r{60, 800, 150, 150};
    ButtonParts parts = PressButton(skins, "Skin Button", safe.transform(), r, "button_round", pal::kSky, pal::kSkyDeep);
    FaceIcon(parts, "icon_skin", 84);
    RectTransform& dot = Element("New Skin", skins->transform(), {108, -8, 52, 52});
    Picture(dot, "badge_dot");
    dot.pivot = {0.5f, 0.5f};
    dot.setAnchoredPosition({108 + 26, -(-8 + 26)});
    dot.gameObject().AddComponent<IconNotificationAnimation>();
    title.hasNewSkinIcon = &dot.gameObject();
    skins->onClick.Subscribe(title, [&title] { title.OnClickSkinButton(); });
    AnchorTo(*parts.rect, kLeft);
    Caption(skins->transform(), r, "SKIN");
  }
  {
    QelGUI::GUIBtnEffect* life = nullptr;
    const engine::Rect r{870, 800, 150, 150};
    ButtonParts parts = PressButton(life, "Spare Life Button", safe.transform(), r, "button_round", pal::kWarm, pal::kWarmDeep);
    FaceIcon(parts, "heart", 78, Color::white());
    RectTransform& video = Element("Video", life->transform(), {96, -10, 64, 64});
    Picture(video, "icon_video", pal::kSnow).preserveAspect = true;
    title.PreviousRewardButton = life;
    AnchorTo(*parts.rect, kRight);
    Caption(life->transform(), r, "EXTRALIFE");
  }
  // After a press that found no video, as the roulette tells it: one line in the gap between
  // the rank gauge and the start button.
  {
    RectTransform& notice = Element("No Video Notice", safe.transform(), {60, 1418, 960, 76});
    Picture(notice, "panel", Color(0.05f, 0.10f, 0.22f, 0.72f), Image::Type::Sliced);
    Label(Element("Text", notice.transform(), {30, 4, 900, 68}), Tr("SPINNOVIDEO"), 42, pal::kSnow);
    AnchorTo(notice, kBottom);
    notice.gameObject().SetActive(false);
    title.NoVideoNotice = &notice.gameObject();
  }
  // Held spare life: a heart beside the name.
  {
    RectTransform& held = Element("Spare Life", safe.transform(), {850, 440, 90, 90});
    Picture(held, "heart").preserveAspect = true;
    RectTransform& count = Element("Count", held.transform(), {56, 50, 70, 50});
    Label(count, "x1", 38, pal::kInk, TextAnchor::MiddleLeft);
    AnchorTo(held, kTop);
    title.ExtendLifeViewer = &held.gameObject();
    title.dropHeight = 160;
    held.gameObject().SetActive(false);
  }

  // Start.
  {
    QelGUI::GUIBtnEffect* start = nullptr;
    const engine::Rect r{240, 1545, 600, 190};
    ButtonParts parts = PressButton(start, "Start Button", safe.transform(), r, "button_pill", pal::kGo, pal::kGoDeep);
    RectTransform& icon = Element("Play", parts.face->transform(), {60, 36, 100, 100});
    Picture(icon, "icon_play").preserveAspect = true;
    RectTransform& text = Element("Label", parts.face->transform(), {170, 10, 370, 140});
    Label(text, Tr("START"), 84, pal::kSnow);
    AnchorTo(*parts.rect, kBottom);
    start->onClick.Subscribe(title, [&title] { title.OnClickStartButton(); });
    start->gameObject().AddComponent<ScreenNavigator::DefaultButton>();
  }

  // Covers the first frames until the title starts.
  RectTransform& blind = Stretch("Blind", canvas.transform(), -4);
  Image& blindImage = Picture(blind, "white", pal::kSkyDeep);
  blindImage.raycastTarget = true;
  title.Blind = &blind.gameObject();
}

}  // namespace content::screens
