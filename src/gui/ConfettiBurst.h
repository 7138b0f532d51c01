#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

// Confetti raining over the screen: pieces dropped from above the top edge over a short
// while, fluttering down and turning until they leave at the bottom. The pieces are made once
// (the scene gives them) and reused by every burst.
class ConfettiBurst : public engine::Component {
 public:
  // Scene content: the pieces, children of the element this sits on.
  std::vector<engine::Ref<engine::Image>> pieces;
  std::vector<engine::Color> colors;
  float dropSeconds = 1.6f;   // over how long the pieces start falling
  float fallSpeed = 520;      // canvas units per second, on average
  float sway = 90;            // sideways flutter, canvas units

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }

 protected:
  void Update() override;

 private:
  struct Piece {
    float delay = 0, x = 0, y = 0, speed = 0, spin = 0, angle = 0, phase = 0, flutter = 0;
  };
  std::vector<Piece> state_;
  float elapsed_ = 0;
  bool playing_ = false;
};
