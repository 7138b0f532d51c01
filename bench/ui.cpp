// Costs of gathering the interface each frame: a screen of 300 elements with 60 labels, when
// nothing changed and when one label's text changed, and how many draws it comes to.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/text/FontTextEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FakeTextEngine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"
#include "engine/ui/UiBatcher.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

struct Screen300 {
  engine::Scene scene;
  std::shared_ptr<engine::Texture2D> atlas =
      std::make_shared<engine::Texture2D>("atlas", 256, 256, engine::Texture2D::Format::RGBA8);
  std::shared_ptr<engine::Sprite> panel, icon, white;
  std::vector<engine::Text*> labels;
  int elements = 0;

  RectTransform& Element(const char* name, engine::Transform& parent, Vector2 position, Vector2 size) {
    GameObject& go = GameObject::Create(name, &parent);
    auto& rt = go.AddComponent<RectTransform>();
    rt.sizeDelta = size;
    rt.setAnchoredPosition(position);
    ++elements;
    return rt;
  }
  engine::Image& Picture(const char* name, engine::Transform& parent, Vector2 position, Vector2 size,
                         std::shared_ptr<engine::Sprite> sprite) {
    auto& image = Element(name, parent, position, size).gameObject().AddComponent<engine::Image>();
    image.sprite = std::move(sprite);
    return image;
  }

  // With the game's font engine (shaping and rasterising real glyphs) or the simple stand-in
  // of the interface tests.
  explicit Screen300(bool realFonts) {
    engine::Screen::SetSize(1080, 1920);
    if (realFonts) engine::TextEngine::Install(engine::text::CreateFontTextEngine());
    else engine::TextEngine::Install(std::make_unique<ui_test::FakeTextEngine>());
    auto sprite = [&](engine::Rect r, engine::Sprite::Border b = {}) {
      auto s = std::make_shared<engine::Sprite>();
      s->texture = atlas;
      s->rect = r;
      s->border = b;
      return s;
    };
    panel = sprite({0, 0, 64, 64}, {16, 16, 16, 16});
    icon = sprite({64, 0, 64, 64});
    white = sprite({128, 0, 4, 4});
    engine::Graphic::SetDefaultWhite(white);

    GameObject& root = GameObject::Create("Canvas");
    root.AddComponent<engine::Canvas>();
    root.AddComponent<engine::CanvasScaler>();
    ++elements;
    auto& background = root.AddComponent<engine::Image>();
    background.color = {0.1f, 0.2f, 0.3f, 1};
    // A header, then a grid of 3 x 20 rows: each a container, a sliced panel, an icon, a badge
    // and a label of about twenty characters.
    RectTransform& header = Element("Header", root.transform(), {0, 900}, {1080, 120});
    header.gameObject().AddComponent<engine::Image>().color = {0.2f, 0.2f, 0.2f, 1};
    RectTransform& list = Element("List", root.transform(), {0, -60}, {1080, 1800});
    for (int i = 0; i < 60; ++i) {
      const float x = -360.0f + 360.0f * static_cast<float>(i % 3);
      const float y = 855.0f - 90.0f * static_cast<float>(i / 3);
      RectTransform& row = Element("Row", list.transform(), {x, y}, {340, 80});
      auto& body = Picture("Panel", row.transform(), {}, {340, 80}, panel);
      body.type = engine::Image::Type::Sliced;
      Picture("Icon", row.transform(), {-130, 0}, {60, 60}, icon);
      Picture("Badge", row.transform(), {150, 25}, {24, 24}, icon);
      auto& label = Element("Label", row.transform(), {30, 0}, {220, 60}).gameObject().AddComponent<engine::Text>();
      label.text = "Player " + std::to_string(1000 + i) + " · 12 wins";
      label.fontSize = 22;
      labels.push_back(&label);
    }
    // Decoration to make up the count.
    while (elements < 300) Picture("Spark", header.transform(), {-500.0f + 4.0f * static_cast<float>(elements), 0}, {8, 8}, white);
    scene.RunFrame(1.0f / 60);
  }
  ~Screen300() {
    engine::Graphic::SetDefaultWhite(nullptr);
    engine::TextEngine::Install(nullptr);
  }
};

void BM_CollectUiUnchanged(benchmark::State& state) {
  Screen300 screen(state.range(0) != 0);
  engine::UiMesh mesh;
  engine::CollectUi(screen.scene, mesh);
  for (auto _ : state) {
    engine::CollectUi(screen.scene, mesh);
    benchmark::DoNotOptimize(mesh.version);
  }
  state.counters["elements"] = screen.elements;
  state.counters["draws"] = static_cast<double>(mesh.commands.size());
  state.counters["vertices"] = static_cast<double>(mesh.vertices.size());
}
// Argument: 1 for the game's fonts, 0 for the stand-in engine.
BENCHMARK(BM_CollectUiUnchanged)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_CollectUiOneLabelChanged(benchmark::State& state) {
  Screen300 screen(state.range(0) != 0);
  engine::UiMesh mesh;
  engine::CollectUi(screen.scene, mesh);
  int n = 0;
  for (auto _ : state) {
    screen.labels[17]->text = "Player 1017 · " + std::to_string(n++ % 100) + " wins";
    engine::CollectUi(screen.scene, mesh);
    benchmark::DoNotOptimize(mesh.version);
  }
  state.counters["draws"] = static_cast<double>(mesh.commands.size());
  state.counters["vertices"] = static_cast<double>(mesh.vertices.size());
}
BENCHMARK(BM_CollectUiOneLabelChanged)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
