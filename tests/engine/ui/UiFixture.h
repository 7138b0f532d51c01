#pragma once

// A scene with one full-screen canvas at the reference resolution, and helpers to hang elements
// under it.

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextEngine.h"
#include "engine/ui/UiBatcher.h"
#include "support/SceneFixture.h"
#include "engine/ui/FakeTextEngine.h"

namespace ui_test {

class UiFixture : public testing_support::SceneFixture {
 protected:
  UiFixture() {
    engine::Screen::SetSize(1080, 1920);
    auto fake = std::make_unique<FakeTextEngine>();
    text_ = fake.get();
    engine::TextEngine::Install(std::move(fake));
    engine::GameObject& root = engine::GameObject::Create("Canvas");
    canvas_ = &root.AddComponent<engine::Canvas>();
    scaler_ = &root.AddComponent<engine::CanvasScaler>();
    Layout();
  }
  ~UiFixture() override { engine::TextEngine::Install(nullptr); }

  // An element under `parent` (the canvas by default) at the anchored position, this size.
  engine::RectTransform& Element(const std::string& name, engine::Vector2 position, engine::Vector2 size,
                                 engine::Transform* parent = nullptr) {
    engine::GameObject& go = engine::GameObject::Create(name, parent ? parent : &canvas_->transform());
    auto& rt = go.AddComponent<engine::RectTransform>();
    rt.sizeDelta = size;
    rt.setAnchoredPosition(position);
    return rt;
  }

  void Layout() { engine::UpdateUiLayout(scene()); }
  engine::UiMesh& Collect() {
    engine::CollectUi(scene(), mesh_);
    return mesh_;
  }

  engine::Canvas& canvas() { return *canvas_; }
  engine::CanvasScaler& scaler() { return *scaler_; }
  FakeTextEngine& text() { return *text_; }

 private:
  engine::Canvas* canvas_ = nullptr;
  engine::CanvasScaler* scaler_ = nullptr;
  FakeTextEngine* text_ = nullptr;
  engine::UiMesh mesh_;
};

}  // namespace ui_test
