#include "content/screens/ScreenParts.h"
#include "content/screens/Screens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "gui/ScreenNavigator.h"
#include "gui/widgets/GUIBtnEffect.h"
#include "engine/ui/Text.h"
#include "gui/GUIBtnEffectToggle.h"
#include "gui/GUIBtnSettings.h"
#include "gui/TabButtonActor.h"

namespace content::screens {

using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::TextAnchor;
namespace pal = palette;

namespace {

void Colours(GUIBtnEffectToggle& toggle, const ButtonParts& parts, Color onCap, Color onBase) {
  (void)parts;
  toggle.OnColorCap = onCap;
  toggle.OnColorBase = onBase;
  toggle.OffColorCap = pal::kOff;
  toggle.OffColorBase = pal::kOffDeep;
  // The state shows in the cap's colour; the press tint stays on the base.
  toggle.targetGraphic = nullptr;
}

}  // namespace

void BuildSettingsScreen() {
  RectTransform& canvas = ScreenCanvas("Settings Canvas", 20);
  auto& settings = canvas.gameObject().AddComponent<GUIBtnSettings>();
  RectTransform& panel = Stretch("Settings Panel", canvas.transform(), -4);
  settings.panel = &panel.gameObject();
  // The dim keeps presses from the title behind it.
  Picture(panel, "white", pal::kDim).raycastTarget = true;

  RectTransform& dialog = Anchored("Dialog", panel.transform(), {0.5f, 0.5f}, {0, 40}, {920, 1000});
  Picture(dialog, "dialog_frame", Color::white(), Image::Type::Sliced).raycastTarget = true;
  RectTransform& ribbon = Element("Ribbon", dialog.transform(), {110, -60, 700, 170});
  Picture(ribbon, "ribbon", pal::kSky, Image::Type::Sliced);
  Label(Element("Title", ribbon.transform(), {40, 20, 620, 110}), Tr("SETTINGS"), 72, pal::kSnow);

  // Vibration: a label and the switch.
  Label(Element("Vibration Label", dialog.transform(), {80, 190, 460, 120}), Tr("VIBRATION"), 56, pal::kInk,
        TextAnchor::MiddleLeft);
  {
    GUIBtnEffectToggle* toggle = nullptr;
    ButtonParts parts = PressButton(toggle, "Vibration Button", dialog.transform(), {580, 180, 260, 140}, "button_pill",
                                    pal::kGo, pal::kGoDeep);
    RectTransform& on = Anchored("On", parts.face->transform(), {0.5f, 0.5f}, {0, 0}, {96, 96});
    Picture(on, "icon_vibration_on").preserveAspect = true;
    RectTransform& off = Anchored("Off", parts.face->transform(), {0.5f, 0.5f}, {0, 0}, {96, 96});
    Picture(off, "icon_vibration_off").preserveAspect = true;
    toggle->ContentsOfOn = &on.gameObject();
    toggle->ContentsOfOff = &off.gameObject();
    Colours(*toggle, parts, pal::kGo, pal::kGoDeep);
    settings.VibrationButton = toggle;
  }

  // Quality: three tabs, low to high.
  Label(Element("Quality Label", dialog.transform(), {80, 370, 760, 90}), Tr("QUALITY"), 56, pal::kInk,
        TextAnchor::MiddleLeft);
  {
    auto& tabs = Element("Quality Tabs", dialog.transform(), {60, 470, 800, 150}).gameObject().AddComponent<TabButtonActor>();
    const char* keys[] = {"QUALITYLOW", "QUALITYMIDDLE", "QUALITYHIGH"};
    for (int k = 0; k < 3; ++k) {
      GUIBtnEffectToggle* tab = nullptr;
      ButtonParts parts = PressButton(tab, std::string("Quality ") + std::to_string(k), tabs.transform(),
                                      {static_cast<float>(k) * 270.0f, 0, 255, 140}, "button_pill", pal::kSky, pal::kSkyDeep);
      Label(Stretch("Label", parts.face->transform(), 8), Tr(keys[k]), 44, pal::kSnow);
      RectTransform& check = Element("Check", tab->transform(), {195, -14, 64, 64});
      Picture(check, "icon_check", pal::kGoDeep).preserveAspect = true;
      tab->ContentsOfOn = &check.gameObject();
      Colours(*tab, parts, pal::kSky, pal::kSkyDeep);
      tabs.buttons.emplace_back(tab);
    }
    settings.QualityTab = &tabs;
  }

  // Back to the title.
  {
    QelGUI::GUIBtnEffect* back = nullptr;
    ButtonParts parts = PressButton(back, "Back Button", dialog.transform(), {260, 740, 400, 160}, "button_pill",
                                    pal::kWarm, pal::kWarmDeep);
    RectTransform& icon = Element("Icon", parts.face->transform(), {40, 26, 80, 80});
    Picture(icon, "icon_back").preserveAspect = true;
    Label(Element("Label", parts.face->transform(), {120, 6, 230, 120}), Tr("BACK"), 56, pal::kSnow);
    settings.BackButton = back;
    back->gameObject().AddComponent<ScreenNavigator::DefaultButton>();
    back->gameObject().AddComponent<ScreenNavigator::BackButton>();
  }
}

}  // namespace content::screens
