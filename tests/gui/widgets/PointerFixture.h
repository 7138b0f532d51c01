#pragma once

// The screen fixture with an event system that reads engine::Input, and a mouse to press with.

#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiFixture.h"

namespace gui_test {

class PointerFixture : public ui_test::UiFixture {
 protected:
  PointerFixture() {
    engine::GameObject& holder = engine::GameObject::Create("EventSystem");
    auto& system = holder.AddComponent<engine::EventSystem>();
    holder.AddComponent<engine::StandaloneInputModule>();
    engine::EventSystem::setCurrent(&system);
  }
  ~PointerFixture() override { engine::EventSystem::setCurrent(nullptr); }

  // Each takes effect in the next frame, which runs.
  void Press(engine::Vector2 at) { Send(engine::InputEvent::MouseDown(at)); }
  void MoveTo(engine::Vector2 at) { Send(engine::InputEvent::MouseMove(at)); }
  void Release(engine::Vector2 at) { Send(engine::InputEvent::MouseUp(at)); }

 private:
  void Send(const engine::InputEvent& e) {
    engine::Input::Queue(e);
    Frames(1);
  }
};

}  // namespace gui_test
