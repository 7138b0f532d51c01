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
#include "match/InitConfigManager.h"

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

  // A row a setting: four switches and the text size, then the quality with its tabs under
  // its label, then the way back. The rows are kept low enough that the whole dialog stays
  // clear of a phone's cut-outs in portrait.
  constexpr float kFirstRow = 180, kRow = 130, kRows = 5;
  constexpr float kQualityTop = kFirstRow + kRows * kRow + 30;
  constexpr float kBackTop = kQualityTop + 340;
  RectTransform& dialog =
      Anchored("Dialog", panel.transform(), {0.5f, 0.5f}, {0, 20}, {920, kBackTop + 200});
  Picture(dialog, "dialog_frame", Color::white(), Image::Type::Sliced).raycastTarget = true;
  RectTransform& ribbon = Element("Ribbon", dialog.transform(), {110, -60, 700, 170});
  Picture(ribbon, "ribbon", pal::kSky, Image::Type::Sliced);
  Label(Element("Title", ribbon.transform(), {40, 20, 620, 110}), Tr("SETTINGS"), 72, pal::kSnow);

  // Vibration, sound, music and reduced motion: a label and a switch each.
  struct Switch {
    const char* name;
    const char* labelKey;
    const char* iconOn;
    const char* iconOff;
    engine::Ref<GUIBtnEffectToggle>& button;
  };
  const Switch switches[] = {
      {"Vibration", "VIBRATION", "icon_vibration_on", "icon_vibration_off", settings.VibrationButton},
      {"Sound", "SOUND", "icon_sound_on", "icon_sound_off", settings.SoundButton},
      {"Music", "MUSIC", "icon_music_on", "icon_music_off", settings.MusicButton},
      {"Reduce Motion", "REDUCEMOTION", "icon_motion_off", "icon_motion_on", settings.ReducedMotionButton},
  };
  float rowTop = kFirstRow;
  for (const Switch& s : switches) {
    Label(Element(std::string(s.name) + " Label", dialog.transform(), {80, rowTop + 5, 520, 110}), Tr(s.labelKey), 56,
          pal::kInk, TextAnchor::MiddleLeft);
    GUIBtnEffectToggle* toggle = nullptr;
    ButtonParts parts = PressButton(toggle, std::string(s.name) + " Button", dialog.transform(), {620, rowTop, 220, 120},
                                    "button_pill", pal::kGo, pal::kGoDeep);
    RectTransform& on = Anchored("On", parts.face->transform(), {0.5f, 0.5f}, {0, 0}, {84, 84});
    Picture(on, s.iconOn).preserveAspect = true;
    RectTransform& off = Anchored("Off", parts.face->transform(), {0.5f, 0.5f}, {0, 0}, {84, 84});
    Picture(off, s.iconOff).preserveAspect = true;
    toggle->ContentsOfOn = &on.gameObject();
    toggle->ContentsOfOff = &off.gameObject();
    Colours(*toggle, parts, pal::kGo, pal::kGoDeep);
    s.button = toggle;
    rowTop += kRow;
  }

  // Text size: three tabs, each an "A" as large as the step it stands for, so the choice reads
  // in any language.
  Label(Element("Text Size Label", dialog.transform(), {80, rowTop + 5, 400, 110}), Tr("TEXTSIZE"), 56, pal::kInk,
        TextAnchor::MiddleLeft);
  {
    auto& tabs = Element("Text Size Tabs", dialog.transform(), {480, rowTop, 360, 120}).gameObject().AddComponent<TabButtonActor>();
    for (int k = 0; k < InitConfigManager::TextSizeSteps; ++k) {
      GUIBtnEffectToggle* tab = nullptr;
      ButtonParts parts = PressButton(tab, std::string("Text Size ") + std::to_string(k), tabs.transform(),
                                      {static_cast<float>(k) * 124.0f, 0, 112, 120}, "button_pill", pal::kSky, pal::kSkyDeep);
      Label(Stretch("Label", parts.face->transform(), 2), "A", 44 * InitConfigManager::TextScales[k], pal::kSnow);
      RectTransform& check = Element("Check", tab->transform(), {70, -14, 52, 52});
      Picture(check, "icon_check", pal::kGoDeep).preserveAspect = true;
      tab->ContentsOfOn = &check.gameObject();
      Colours(*tab, parts, pal::kSky, pal::kSkyDeep);
      tabs.buttons.emplace_back(tab);
    }
    settings.TextSizeTab = &tabs;
  }

  // Quality: three tabs, low to high.
  Label(Element("Quality Label", dialog.transform(), {80, kQualityTop, 760, 90}), Tr("QUALITY"), 56, pal::kInk,
        TextAnchor::MiddleLeft);
  {
    auto& tabs = Element("Quality Tabs", dialog.transform(), {60, kQualityTop + 100, 800, 140}).gameObject().AddComponent<TabButtonActor>();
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
    ButtonParts parts = PressButton(back, "Back Button", dialog.transform(), {260, kBackTop, 400, 160}, "button_pill",
                                    pal::kWarm, pal::kWarmDeep);
    RectTransform& icon = Element("Icon", parts.face->transform(), {40, 26, 80, 80});
    Picture(icon, "icon_back").preserveAspect = true;
    // Clear of the icon, also when a larger text size fills the box.
    Label(Element("Label", parts.face->transform(), {134, 6, 220, 120}), Tr("BACK"), 56, pal::kSnow);
    settings.BackButton = back;
    back->gameObject().AddComponent<ScreenNavigator::DefaultButton>();
    back->gameObject().AddComponent<ScreenNavigator::BackButton>();
  }
}

}  // namespace content::screens
