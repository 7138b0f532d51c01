// The pause menu over a match and the quit question over the title: one canvas above the
// match's screens (below the advertisements), two dialogs on it, each over a dim that keeps
// presses from what is behind.
#include <string>

#include "content/screens/PauseScreen.h"
#include "content/screens/ScreenParts.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "gui/GUIPauseMenu.h"
#include "gui/GameMusic.h"
#include "gui/ScreenNavigator.h"
#include "gui/widgets/GUIBtnEffect.h"

namespace content::screens {

using engine::Color;
using engine::Image;
using engine::RectTransform;
namespace pal = palette;

namespace {

// A dialog of the given height in the middle of a dimmed panel, with its ribbon title.
RectTransform& Dialog(RectTransform& canvas, const std::string& name, const char* titleKey, float height) {
  RectTransform& panel = Stretch(name, canvas.transform(), -4);
  Picture(panel, "white", pal::kDim).raycastTarget = true;
  RectTransform& dialog = Anchored("Dialog", panel.transform(), {0.5f, 0.5f}, {0, 0}, {860, height});
  Picture(dialog, "dialog_frame", Color::white(), Image::Type::Sliced).raycastTarget = true;
  RectTransform& ribbon = Element("Ribbon", dialog.transform(), {80, -60, 700, 170});
  Picture(ribbon, "ribbon", pal::kSky, Image::Type::Sliced);
  // Clear of the ribbon's folded ends, where a long question would otherwise run over them.
  Label(Element("Title", ribbon.transform(), {70, 20, 560, 110}), Tr(titleKey), 68, pal::kSnow);
  return dialog;
}

QelGUI::GUIBtnEffect* DialogButton(RectTransform& dialog, const std::string& name, engine::Rect r, const char* icon,
                                   const char* key, Color cap, Color base) {
  QelGUI::GUIBtnEffect* button = nullptr;
  ButtonParts parts = PressButton(button, name, dialog.transform(), r, "button_pill", cap, base);
  const float iconSize = r.height - 70;
  RectTransform& picture = Element("Icon", parts.face->transform(), {40, (r.height - iconSize) / 2 - 4, iconSize, iconSize});
  Picture(picture, icon).preserveAspect = true;
  Label(Element("Label", parts.face->transform(), {50 + iconSize, 6, r.width - 80 - iconSize, r.height - 40}), Tr(key),
        52, pal::kSnow);
  return button;
}

}  // namespace

void BuildPauseScreen() {
  RectTransform& canvas = ScreenCanvas("Pause Canvas", 900);
  auto& menu = canvas.gameObject().AddComponent<GUIPauseMenu>();
  // The music follows the states from here, beside the menu that pauses it.
  canvas.gameObject().AddComponent<GameMusic>();

  RectTransform& pause = Dialog(canvas, "Pause Panel", "PAUSED", 640);
  menu.pausePanel = &pause.transform().parent()->gameObject();
  QelGUI::GUIBtnEffect* resume =
      DialogButton(pause, "Resume Button", {150, 170, 560, 170}, "icon_play", "RESUME", pal::kGo, pal::kGoDeep);
  resume->gameObject().AddComponent<ScreenNavigator::DefaultButton>();
  menu.ResumeButton = resume;
  menu.TitleButton =
      DialogButton(pause, "Title Button", {150, 390, 560, 170}, "icon_home", "TOTITLE", pal::kSky, pal::kSkyDeep);

  // The same two rows as the pause menu: room for either answer in every language, and the
  // one that stays on top, where the selection starts.
  RectTransform& quit = Dialog(canvas, "Quit Panel", "QUITASK", 640);
  menu.quitPanel = &quit.transform().parent()->gameObject();
  QelGUI::GUIBtnEffect* cancel =
      DialogButton(quit, "Cancel Button", {150, 170, 560, 170}, "icon_back", "CANCEL", pal::kGo, pal::kGoDeep);
  cancel->gameObject().AddComponent<ScreenNavigator::DefaultButton>();
  menu.CancelButton = cancel;
  menu.QuitButton =
      DialogButton(quit, "Quit Button", {150, 390, 560, 170}, "icon_close", "QUIT", pal::kWarm, pal::kWarmDeep);

  menu.pausePanel->SetActive(false);
  menu.quitPanel->SetActive(false);
}

}  // namespace content::screens
