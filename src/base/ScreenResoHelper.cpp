#include "base/ScreenResoHelper.h"

#include <algorithm>

#include "engine/platform/Application.h"

namespace QelBase {
namespace {

using engine::Screen;

bool IsSize(int width, int height) {
  const int w = Screen::width(), h = Screen::height();
  return (w == width && h == height) || (w == height && h == width);
}

}  // namespace

bool ScreenResoHelper::IsIPhoneXRResolution() { return IsSize(IPhoneXRWidth, IPhoneXRHeight); }
bool ScreenResoHelper::IsIPhoneXResolution() { return IsSize(IPhoneXWidth, IPhoneXHeight); }
bool ScreenResoHelper::IsIPhoneXSMaxResolution() { return IsSize(IPhoneXSMaxWidth, IPhoneXSMaxHeight); }

bool ScreenResoHelper::IsHigherIPhoneXResolution() {
  return IsIPhoneXRResolution() || IsIPhoneXResolution() || IsIPhoneXSMaxResolution();
}

ScreenResoHelper::ScreenFormat ScreenResoHelper::GetScreenFormat() {
  const int w = Screen::width(), h = Screen::height();
  if (w < h) return ScreenFormat::Portrait;
  if (w > h) return ScreenFormat::Landscape;
  return ScreenFormat::Square;
}

engine::Rect ScreenResoHelper::GetScreenArea() {
  return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

engine::Rect ScreenResoHelper::GetSafeArea(bool simulates) {
  if (!simulates || !engine::Application::isEditor() || !IsHigherIPhoneXResolution()) return Screen::safeArea();
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // The fractions are those of the 1125 x 2436 phone: upright, 132 px of notch at the top and
  // 102 px of home bar at the bottom; turned, 132 px at each side and 63 px of home bar.
  if (GetScreenFormat() == ScreenFormat::Portrait) return {0, h * 102 / 2436, w, h * 2202 / 2436};
  return {w * 132 / 2436, h * 63 / 1125, w * 2172 / 2436, h * 1062 / 1125};
}

engine::Rect ScreenResoHelper::GetSafestArea(bool simulates) {
  const engine::Rect safe = GetSafeArea(simulates);
  const float cx = static_cast<float>(Screen::width()) / 2, cy = static_cast<float>(Screen::height()) / 2;
  // A safe area that leaves out the centre itself has no centred rectangle but the centre.
  const float halfWidth = std::max(0.0f, std::min(cx - safe.x, safe.x + safe.width - cx));
  const float halfHeight = std::max(0.0f, std::min(cy - safe.y, safe.y + safe.height - cy));
  return {cx - halfWidth, cy - halfHeight, 2 * halfWidth, 2 * halfHeight};
}

}  // namespace QelBase
