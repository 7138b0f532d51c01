#pragma once

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The screen the game draws on, in pixels; y grows upwards from the bottom edge. The front
// (window or device) keeps it current; headless runs use a portrait phone size.
class Screen {
 public:
  static int width();
  static int height();
  static Rect safeArea();  // the whole screen unless the front says otherwise
  static void SetSize(int width, int height);
  // Kept for the rest of the run; every reset of the run returns to the whole screen.
  static void SetSafeArea(Rect area);

  // The upright orientations the screen follows when the device turns. The game is laid out
  // for a portrait phone, so a run starts with portrait alone allowed.
  struct AutoRotation {
    bool portrait = true;
    bool portraitUpsideDown = false;
    bool landscapeLeft = false;
    bool landscapeRight = false;
  };
  static AutoRotation autoRotation();
  static void SetAutoRotation(AutoRotation allowed);
};

}  // namespace engine
