#pragma once

#include <functional>

#include "engine/core/Scene.h"

// Calls `onFrameBegin` as each frame begins, once the frame's length is known and before any
// component runs: where a replay reads the state the frame before left and the new frame's
// length and time scale. At most one user per scene (the recorder, or a replay's playback).
class ReplayFrameHook : public engine::SceneSystem {
 public:
  std::function<void()> onFrameBegin;

  void OnFrameBegin() override {
    if (onFrameBegin) onFrameBegin();
  }
};
