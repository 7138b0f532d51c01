#pragma once

#include "engine/platform/Screen.h"

namespace QelBase {

// Screen queries for fitting the interface: the screen's shape, its full and safe areas, and
// the phones whose cut-outs the editor can imitate. Sizes are pixels, y up from the bottom.
class ScreenResoHelper {
 public:
  enum class ScreenFormat { Portrait = 0, Square = 1, Landscape = 2 };

  // The three phone screens with a cut-out, portrait width and height.
  static constexpr int IPhoneXRWidth = 828;
  static constexpr int IPhoneXRHeight = 1792;
  static constexpr int IPhoneXWidth = 1125;
  static constexpr int IPhoneXHeight = 2436;
  static constexpr int IPhoneXSMaxWidth = 1242;
  static constexpr int IPhoneXSMaxHeight = 2688;

  // The screen is that phone's size, held either way.
  static bool IsIPhoneXRResolution();
  static bool IsIPhoneXResolution();
  static bool IsIPhoneXSMaxResolution();
  static bool IsHigherIPhoneXResolution();

  static ScreenFormat GetScreenFormat();
  // (0, 0, width, height).
  static engine::Rect GetScreenArea();
  // The platform's safe area. In the editor, with `simulates` on one of the three phone sizes,
  // the area that phone leaves clear instead (its notch and home bar), so a layout can be
  // checked without the phone.
  static engine::Rect GetSafeArea(bool simulates = true);
  // The largest rectangle centred on the screen's centre that lies inside GetSafeArea:
  // symmetric margins, for content that must stay centred.
  static engine::Rect GetSafestArea(bool simulates = true);
};

}  // namespace QelBase
