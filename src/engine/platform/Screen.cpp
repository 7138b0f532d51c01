#include "engine/platform/Screen.h"

#include <algorithm>
#include <optional>

#include "engine/core/RunState.h"

namespace engine {
namespace {
int screenWidth = 1080;
int screenHeight = 1920;
std::optional<Rect> screenSafeArea;
Screen::AutoRotation screenAutoRotation;
bool resetRegistered = false;

void RegisterReset() {
  if (resetRegistered) return;
  resetRegistered = true;
  RunState::OnReset([] {
    screenSafeArea.reset();
    screenAutoRotation = {};
    resetRegistered = false;
  });
}
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }

Rect Screen::safeArea() {
  return screenSafeArea.value_or(Rect{0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)});
}

void Screen::SetSize(int width, int height) {
  screenWidth = std::max(1, width);
  screenHeight = std::max(1, height);
}

void Screen::SetSafeArea(Rect area) {
  RegisterReset();
  screenSafeArea = area;
}

Screen::AutoRotation Screen::autoRotation() { return screenAutoRotation; }

void Screen::SetAutoRotation(AutoRotation allowed) {
  RegisterReset();
  screenAutoRotation = allowed;
}

}  // namespace engine
