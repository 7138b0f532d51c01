#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"
#include "engine/ui/UiFixture.h"

namespace {

using engine::Image;
using engine::Text;
using engine::UiDrawCommand;
using engine::UiMesh;

class BatcherTest : public ui_test::UiFixture {
 protected:
  BatcherTest() : atlas_(std::make_shared<engine::Texture2D>("atlas", 64, 64, engine::Texture2D::Format::RGBA8)) {
    sprite_ = std::make_shared<engine::Sprite>();
    sprite_->texture = atlas_;
    sprite_->rect = {0, 0, 32, 32};
  }

  Image& Picture(const char* name, engine::Vector2 position, engine::Vector2 size, engine::Transform* parent = nullptr) {
    Image& image = Element(name, position, size, parent).gameObject().AddComponent<Image>();
    image.sprite = sprite_;
    return image;
  }
  Text& Label(const char* name, engine::Vector2 position, const char* text, engine::Transform* parent = nullptr) {
    Text& label = Element(name, position, {200, 40}, parent).gameObject().AddComponent<Text>();
    label.text = text;
    label.fontSize = 20;
    return label;
  }

  std::shared_ptr<engine::Texture2D> atlas_;
  std::shared_ptr<engine::Sprite> sprite_;
};

TEST_F(BatcherTest, ButtonsWithLabelsDrawInTwoRunsAndKeepEachLabelOverItsButton) {
  // Five buttons apart from each other, each with a label on it: the pictures can all go first
  // and the labels after them, as no label overlaps another button.
  for (int i = 0; i < 5; ++i) {
    Image& button = Picture("Button", {0, -600.0f + 300.0f * static_cast<float>(i)}, {240, 80});
    Label("Label", {}, "Play", &button.transform());
  }
  const UiMesh& mesh = Collect();
  ASSERT_EQ(mesh.commands.size(), 2u);
  EXPECT_EQ(mesh.commands[0].texture, atlas_.get());
  EXPECT_EQ(mesh.commands[1].texture, text().page());
  EXPECT_EQ(mesh.commands[0].indexCount, 5u * 6);
  EXPECT_EQ(mesh.commands[1].indexCount, 5u * 4 * 6);
}

TEST_F(BatcherTest, OverlapsKeepHierarchyOrderAcrossTextures) {
  // picture, label over it, picture over the label: three runs, in that order.
  Picture("Back", {}, {300, 300});
  Label("Caption", {}, "Hi").alignment = engine::TextAnchor::MiddleCenter;
  Picture("Front", {}, {100, 100});
  const UiMesh& mesh = Collect();
  ASSERT_EQ(mesh.commands.size(), 3u);
  EXPECT_EQ(mesh.commands[0].texture, atlas_.get());
  EXPECT_EQ(mesh.commands[1].texture, text().page());
  EXPECT_EQ(mesh.commands[2].texture, atlas_.get());
  EXPECT_LT(mesh.commands[0].firstIndex, mesh.commands[2].firstIndex);
}

TEST_F(BatcherTest, NothingIsRebuiltWhenNothingChanged) {
  Text& label = Label("Score", {}, "12345");
  Picture("Icon", {300, 0}, {64, 64});
  UiMesh& mesh = Collect();
  const auto version = mesh.version;
  EXPECT_EQ(label.layoutCount(), 1);
  EXPECT_EQ(text().layouts, 1);
  for (int i = 0; i < 5; ++i) {
    Frames();
    Collect();
  }
  EXPECT_EQ(mesh.version, version);
  EXPECT_EQ(text().layouts, 1);

  // A colour change rebuilds the geometry; moving the label does not lay its text out again.
  label.transform().setLocalPosition({10, 20, 0});
  Collect();
  EXPECT_GT(mesh.version, version);
  EXPECT_EQ(text().layouts, 1);
  label.text = "12346";
  Collect();
  EXPECT_EQ(text().layouts, 2);
  label.rectTransform()->sizeDelta = {300, 40};
  Collect();
  EXPECT_EQ(text().layouts, 3);
}

TEST_F(BatcherTest, AnElementThatOnlySlidDrawsWhereAFreshBuildWouldAndATurnOrAMaskBuildsIt) {
  // A name plate following a fighter: a picture and a label under one moving parent.
  engine::RectTransform& plate = Element("Plate", {}, {300, 80});
  Image& icon = Picture("Icon", {-110, 0}, {64, 64}, &plate.transform());
  Text& label = Label("Name", {40, 0}, "Rival", &plate.transform());
  auto positions = [this] {
    std::vector<engine::Vector2> out;
    for (const engine::UiVertex& v : Collect().vertices) out.push_back({v.x, v.y});
    return out;
  };
  const std::vector<engine::Vector2> start = positions();
  ASSERT_FALSE(start.empty());
  for (int step = 1; step <= 3; ++step) plate.setAnchoredPosition({37.5f * static_cast<float>(step), -21.25f * static_cast<float>(step)});
  const std::vector<engine::Vector2> slid = positions();
  ASSERT_EQ(slid.size(), start.size());
  for (std::size_t i = 0; i < slid.size(); ++i) {
    EXPECT_NEAR(slid[i].x, start[i].x + 112.5f, 1e-3f);
    EXPECT_NEAR(slid[i].y, start[i].y - 63.75f, 1e-3f);
  }
  EXPECT_EQ(text().layouts, 1);
  // Made again from scratch where it now stands, it draws the same.
  icon.color = {1, 1, 1, 0.99f};
  label.color = {1, 1, 1, 0.99f};
  const std::vector<engine::Vector2> rebuilt = positions();
  ASSERT_EQ(rebuilt.size(), slid.size());
  for (std::size_t i = 0; i < slid.size(); ++i) {
    EXPECT_NEAR(rebuilt[i].x, slid[i].x, 1e-3f);
    EXPECT_NEAR(rebuilt[i].y, slid[i].y, 1e-3f);
  }

  // A quarter turn is no slide: the plate stands upright.
  plate.transform().setLocalRotation(engine::Quaternion::Euler(0, 0, 90));
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (const engine::Vector2& p : positions()) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  EXPECT_GT(y1 - y0, x1 - x0);

  // Inside a mask a move past its edge culls what went out.
  engine::RectTransform& viewport = Element("Viewport", {0, 600}, {400, 400});
  viewport.gameObject().AddComponent<engine::RectMask2D>();
  Image& inside = Picture("Inside", {}, {100, 100}, &viewport.transform());
  const std::size_t all = Collect().indices.size();
  inside.rectTransform()->setAnchoredPosition({0, 700});
  EXPECT_EQ(Collect().indices.size(), all - 6);
}

TEST_F(BatcherTest, ALanguageChangeLaysTextOutAgainOnceAndTheSameLanguageDoesNot) {
  Text& label = Label("Title", {}, "Rimeholt");
  Collect();
  ASSERT_EQ(text().layouts, 1);
  struct Step {
    const char* language;
    int layouts;
  };
  for (const Step& step : {Step{"zh", 2}, Step{"zh", 2}, Step{"ja", 3}, Step{"en", 4}}) {
    SCOPED_TRACE(step.language);
    engine::TextEngine::current()->SetLanguage(step.language);
    Collect();
    Collect();
    EXPECT_EQ(text().language, step.language);
    EXPECT_EQ(text().layouts, step.layouts);
  }
  EXPECT_EQ(label.layoutCount(), 4);
}

TEST_F(BatcherTest, LayoutsBetweenTwoDrawsAddUpToWhatTheSecondDrawShows) {
  // A headless run lays the interface out for its hits and never draws it; a window draws
  // after several layouts when frames are skipped. Geometry is made at the draw, from every
  // change since the last one.
  Text& label = Label("Name", {}, "Rival");
  Image& icon = Picture("Icon", {-150, 0}, {64, 64});
  auto right = [](const UiMesh& m) {
    float x = -1e9f;
    for (const engine::UiVertex& v : m.vertices) x = std::max(x, v.x);
    return x;
  };
  UiMesh& mesh = Collect();
  const auto version = mesh.version;
  const float x0 = right(mesh);
  icon.color = {1, 1, 1, 0.5f};
  Layout();
  label.text = "Rival 2";
  Layout();
  label.transform().setLocalPosition({40, 0, 0});
  Layout();
  Collect();
  EXPECT_EQ(mesh.version, version + 1);
  ASSERT_EQ(mesh.commands.size(), 2u);
  EXPECT_EQ(mesh.indices.size(), 6u + 7u * 6);  // the icon and "Rival 2"
  const auto faded = std::count_if(mesh.vertices.begin(), mesh.vertices.end(),
                                   [](const engine::UiVertex& v) { return v.color.a == 0.5f; });
  EXPECT_EQ(faded, 4);
  EXPECT_FLOAT_EQ(right(mesh) - x0, 40 + 2 * 10);  // moved, and two glyphs longer
}

TEST_F(BatcherTest, ALabelMeasuredBeforeTheDrawStillDrawsItsNewText) {
  // A field places its caret from the layout of the text just typed, so the label is laid out
  // before the canvas looks at it: the geometry must still follow.
  Text& label = Label("Name", {}, "S");
  UiMesh& mesh = Collect();
  ASSERT_EQ(mesh.indices.size(), 6u);
  for (const char* typed : {"Sn", "Snow", "Sno"}) {
    SCOPED_TRACE(typed);
    label.text = typed;
    label.layout();
    Layout();
    Collect();
    EXPECT_EQ(mesh.indices.size(), 6u * std::string_view(typed).size());
  }
}

TEST_F(BatcherTest, AMeshTheCallerClearedIsFilledAgain) {
  Picture("Icon", {}, {64, 64});
  UiMesh& mesh = Collect();
  ASSERT_EQ(mesh.indices.size(), 6u);
  mesh.Clear();
  EXPECT_EQ(Collect().indices.size(), 6u);
}

TEST_F(BatcherTest, ElementsComeAndGoWithTheirObjects) {
  Image& a = Picture("A", {-200, 0}, {64, 64});
  Image& b = Picture("B", {200, 0}, {64, 64});
  EXPECT_EQ(Collect().indices.size(), 12u);
  a.gameObject().SetActive(false);
  EXPECT_EQ(Collect().indices.size(), 6u);
  a.gameObject().SetActive(true);
  b.setEnabled(false);
  EXPECT_EQ(Collect().indices.size(), 6u);
  engine::Destroy(a.gameObject());
  Frames();
  EXPECT_EQ(Collect().indices.size(), 0u);
  Picture("C", {}, {64, 64});
  EXPECT_EQ(Collect().indices.size(), 6u);
}

TEST_F(BatcherTest, AGroupFadesEverythingUnderItAndAtZeroDrawsNothing) {
  engine::RectTransform& panel = Element("Panel", {}, {500, 500});
  auto& group = panel.gameObject().AddComponent<engine::CanvasGroup>();
  Image& image = Picture("Icon", {}, {64, 64}, &panel.transform());
  image.color = {1, 1, 1, 0.8f};
  group.alpha = 0.5f;
  const UiMesh& mesh = Collect();
  ASSERT_FALSE(mesh.vertices.empty());
  EXPECT_NEAR(mesh.vertices[0].color.a, 0.4f, 1e-5f);
  group.alpha = 0;
  EXPECT_TRUE(Collect().indices.empty());
}

TEST_F(BatcherTest, AMaskClipsAcrossItsEdgeAndCullsWhatLiesOutside) {
  engine::RectTransform& viewport = Element("Viewport", {}, {400, 400});
  viewport.gameObject().AddComponent<engine::RectMask2D>();
  Picture("Inside", {0, 0}, {100, 100}, &viewport.transform());
  Picture("Across", {0, 200}, {100, 100}, &viewport.transform());
  Picture("Outside", {0, 600}, {100, 100}, &viewport.transform());
  Picture("Unmasked", {0, 600}, {100, 100});
  const UiMesh& mesh = Collect();
  ASSERT_EQ(mesh.commands.size(), 2u);
  const UiDrawCommand& clipped = mesh.commands[0];
  EXPECT_TRUE(clipped.clipped);
  EXPECT_EQ(clipped.clipRect, (engine::Rect{340, 760, 400, 400}));
  EXPECT_EQ(clipped.indexCount, 12u);  // the outside one is culled
  EXPECT_FALSE(mesh.commands[1].clipped);
}

TEST_F(BatcherTest, CanvasesDrawBySortOrderAndANestedOneCanSortItself) {
  Picture("Low", {}, {64, 64});
  engine::GameObject& top = engine::GameObject::Create("Top");
  auto& topCanvas = top.AddComponent<engine::Canvas>();
  topCanvas.sortOrder = 10;
  Label("Caption", {}, "Top", &top.transform());
  engine::GameObject& popup = engine::GameObject::Create("Popup", &canvas().transform());
  popup.AddComponent<engine::RectTransform>();
  auto& nested = popup.AddComponent<engine::Canvas>();
  nested.overrideSorting = true;
  nested.sortOrder = 20;
  Image& icon = Picture("PopupIcon", {300, 300}, {64, 64}, &popup.transform());
  icon.color = engine::Color::red();

  const UiMesh& mesh = Collect();
  ASSERT_EQ(mesh.commands.size(), 3u);
  EXPECT_EQ(mesh.commands[0].texture, atlas_.get());
  EXPECT_EQ(mesh.commands[1].texture, text().page());
  EXPECT_EQ(mesh.vertices[mesh.indices[mesh.commands[2].firstIndex]].color, engine::Color::red());

  topCanvas.sortOrder = -1;
  const UiMesh& reordered = Collect();
  EXPECT_EQ(reordered.commands[0].texture, text().page());
}

TEST_F(BatcherTest, ANestedCanvasDrawsInItsPlaceWithoutReorderingAcrossItsEdges) {
  // The label under the nested canvas overlaps nothing; still, the picture after the nested
  // canvas may not join the picture before it, and the label keeps its place between them.
  Picture("Before", {-300, 0}, {64, 64});
  engine::GameObject& inner = engine::GameObject::Create("Inner", &canvas().transform());
  inner.AddComponent<engine::RectTransform>();
  inner.AddComponent<engine::Canvas>();
  Label("Caption", {0, 500}, "Inner", &inner.transform());
  Picture("After", {300, 0}, {64, 64});
  const UiMesh& mesh = Collect();
  ASSERT_EQ(mesh.commands.size(), 3u);
  EXPECT_EQ(mesh.commands[0].texture, atlas_.get());
  EXPECT_EQ(mesh.commands[1].texture, text().page());
  EXPECT_EQ(mesh.commands[2].texture, atlas_.get());
}

TEST_F(BatcherTest, RootCanvasesOfOneSortOrderDrawInHierarchyOrder) {
  engine::GameObject& second = engine::GameObject::Create("Second");
  second.AddComponent<engine::Canvas>();
  Label("Caption", {}, "2", &second.transform());
  Picture("Icon", {}, {64, 64});  // under the first canvas, made later
  const UiMesh& mesh = Collect();
  ASSERT_EQ(mesh.commands.size(), 2u);
  EXPECT_EQ(mesh.commands[0].texture, atlas_.get());
  EXPECT_EQ(mesh.commands[1].texture, text().page());
}

}  // namespace
