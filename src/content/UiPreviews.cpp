#include "content/UiPreviews.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "content/Characters.h"
#include "content/LocalizationContent.h"
#include "content/TextContent.h"
#include "content/screens/ScreenParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModelView.h"
#include "gui/LangManager.h"
#include "gui/widgets/GUIBtnEffect.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Rect;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Transform;
using engine::Vector2;

// The sheets' palette: a dark slate page, lighter cards, pale ink.
constexpr Color kPage{0.09f, 0.11f, 0.16f, 1};
constexpr Color kCard{0.15f, 0.19f, 0.26f, 1};
constexpr Color kInk{0.94f, 0.96f, 0.99f, 1};
constexpr Color kMuted{0.60f, 0.67f, 0.78f, 1};
constexpr Color kAccent{0.27f, 0.62f, 0.98f, 1};
constexpr Color kTrack{1, 1, 1, 0.12f};

constexpr float kWidth = 1080, kHeight = 1920;  // the canvas's reference size
constexpr float kMargin = 36;

// The key whose text each language shows on the widget sheet, and those of the language sheet.
constexpr const char* kSampleKey = "SNOWBALL2X";
constexpr const char* kLanguageSheetKeys[] = {"MATCHING", "SNOWBALL2X", "RATETITLE"};

// Sprites and placed elements as the game's screens make them.
using screens::Element;
using screens::Picture;
using screens::SpriteNamed;

// An element filling its parent, `insetX` in from the sides and `insetY` from top and bottom.
RectTransform& Stretch(const std::string& name, Transform& parent, float insetX = 0, float insetY = -1) {
  if (insetY < 0) insetY = insetX;
  auto& go = GameObject::Create(name, &parent);
  auto& rt = go.AddComponent<RectTransform>();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  rt.setOffsetMin({insetX, insetY});
  rt.setOffsetMax({-insetX, -insetY});
  return rt;
}

engine::Text& Label(RectTransform& rt, std::string text, float size, Color color,
                    TextAnchor alignment = TextAnchor::MiddleLeft) {
  auto& label = rt.gameObject().AddComponent<engine::Text>();
  label.text = std::move(text);
  label.fontSize = size;
  label.color = color;
  label.alignment = alignment;
  label.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  label.raycastTarget = false;
  return label;
}

// A rounded card with a small heading; returns the card.
RectTransform& Card(Transform& parent, const std::string& title, Rect r) {
  RectTransform& card = Element("Card " + title, parent, r);
  Picture(card, "panel", kCard, Image::Type::Sliced);
  Label(Element("Heading", card.transform(), {24, 10, r.width - 48, 40}), title, 28, kMuted);
  return card;
}

// The sheet's root: a canvas scaled from the portrait reference size, over a plain page.
RectTransform& Sheet(const std::string& name) {
  auto& root = GameObject::Create(name);
  root.AddComponent<RectTransform>();
  root.AddComponent<engine::Canvas>();
  auto& scaler = root.AddComponent<engine::CanvasScaler>();
  scaler.referenceResolution = {kWidth, kHeight};
  scaler.matchWidthOrHeight = 0.5f;  // a window of any shape shows the whole sheet
  RectTransform& page = Stretch("Page", root.transform());
  auto& background = page.gameObject().AddComponent<Image>();
  background.color = kPage;
  background.raycastTarget = false;
  return page;
}

// Every language's cell of one table row, in the table's column order, and the languages'
// own names from the heading row.
struct TableRows {
  std::vector<std::string> languageNames;
  std::map<std::string, std::vector<std::string>, std::less<>> rows;
};

TableRows ReadTable() {
  TableRows t;
  std::optional<std::string> text = engine::Resources::LoadText("Localization");
  if (!text) {
    engine::Log::Warning("UiPreview: the table \"Localization\" is missing; the sample lines stay empty");
    return t;
  }
  bool heading = true;
  for (const std::string& row : LangManager::SplitCsvRows(*text)) {
    std::vector<std::string> cells = LangManager::SplitCsvLine(row);
    if (cells.empty()) continue;
    std::string key = cells[0];
    cells.erase(cells.begin());
    cells.resize(LangManager::LanguageCount);
    if (heading) {
      t.languageNames = std::move(cells);
      heading = false;
    } else {
      t.rows.emplace(std::move(key), std::move(cells));
    }
  }
  return t;
}

std::string Cell(const TableRows& t, std::string_view key, int column) {
  auto it = t.rows.find(key);
  if (it == t.rows.end()) return std::string(LangManager::NotFound);
  return ReplaceAll(it->second[static_cast<std::size_t>(column)], "XXX", "12");
}

std::string CurrentLanguageLine() {
  int column = LangManager::LanguageForSystemLanguage(engine::DeviceLanguage::Current());
  return "device language: " + std::string(LangManager::LanguageCode(column));
}

// The first character with a snowball beside it, built where the 3D pass never looks (the
// UI layer). The root sits at the figure's middle, which the model view centres.
GameObject& PreviewFigure() {
  auto& root = GameObject::Create("Preview figure");
  root.transform().setPosition({0, -500, 0});
  const std::vector<CharacterInfo>& characters = CharacterList();
  if (!characters.empty()) {
    GameObject& character = CharacterTemplate(characters.front().name).Instantiate(&root.transform());
    character.transform().setLocalPosition({-0.4f, -0.55f, 0});
    character.transform().setLocalEulerAngles({0, 200, 0});  // facing the viewer, a little turned
  }
  auto& ball = GameObject::Create("Snowball", &root.transform());
  ball.transform().setLocalPosition({0.45f, -0.25f, -0.2f});
  auto& r = ball.AddComponent<engine::MeshRenderer>();
  r.mesh = engine::Mesh::Make(engine::Mesh::Shape::Sphere, {0.6f, 0.6f, 0.6f});
  r.materials = {std::make_shared<engine::Material>("Snowball", Color(0.92f, 0.96f, 1))};
  engine::UiModelView::MoveToUiLayer(root);
  return root;
}

// Puts a button in `state` as the pointer and the event system would.
void ShowState(engine::Button& button, engine::Selectable::SelectionState state) {
  using State = engine::Selectable::SelectionState;
  const engine::PointerEventData pointer;
  switch (state) {
    case State::Highlighted:
      button.OnPointerEnter(pointer);
      break;
    case State::Pressed:
      button.OnPointerEnter(pointer);
      button.OnPointerDown(pointer);
      break;
    case State::Selected:
      button.Select();
      break;
    case State::Disabled:
      button.setInteractable(false);
      break;
    case State::Normal:
      break;
  }
}

// Steps that need the sheet's objects awake (states, scroll positions, focus), run once it is
// built.
using AfterBuild = std::vector<std::function<void()>>;

void BuildWidgets(AfterBuild& after) {
  RectTransform& page = Sheet("Widgets preview");
  Transform& p = page.transform();
  const float inner = kWidth - 2 * kMargin;
  Label(Element("Title", p, {kMargin, 24, inner, 60}), "<b>Interface widgets</b>", 46, kInk);
  Label(Element("Language", p, {kMargin, 24, inner, 60}), CurrentLanguageLine(), 28, kMuted, TextAnchor::MiddleRight);

  // Buttons in each state, put there once the sheet is built (see the returned steps).
  {
    RectTransform& card = Card(p, "Buttons", {kMargin, 100, inner, 200});
    using State = engine::Selectable::SelectionState;
    const std::pair<const char*, State> states[] = {{"normal", State::Normal},
                                                    {"highlighted", State::Highlighted},
                                                    {"pressed", State::Pressed},
                                                    {"selected", State::Selected},
                                                    {"disabled", State::Disabled}};
    float x = 24;
    for (const auto& [name, state] : states) {
      RectTransform& rt = Element(std::string("Button ") + name, card.transform(), {x, 56, 180, 96});
      Image& picture = Picture(rt, "button_pill", kAccent, Image::Type::Sliced);
      picture.raycastTarget = true;
      auto& button = rt.gameObject().AddComponent<engine::Button>();
      button.targetGraphic = &picture;
      button.colors.fadeDuration = 0;
      Label(Stretch("Label", rt.transform()), LangManager::GetInstance()->GetString("START"), 32, kInk,
            TextAnchor::MiddleCenter);
      Label(Element("State", card.transform(), {x, 152, 180, 36}), name, 24, kMuted, TextAnchor::MiddleCenter);
      after.push_back([&button, state = state] { ShowState(button, state); });
      x += 196;
    }
  }

  // Fills: each method at three amounts over a faint track of the whole picture.
  {
    RectTransform& card = Card(p, "Fills", {kMargin, 320, inner, 330});
    struct Method {
      const char* name;
      Image::FillMethod method;
      const char* sprite;
    };
    const Method methods[] = {{"horizontal", Image::FillMethod::Horizontal, "gauge_fill"},
                              {"vertical", Image::FillMethod::Vertical, "circle"},
                              {"radial 90", Image::FillMethod::Radial90, "circle"},
                              {"radial 180", Image::FillMethod::Radial180, "circle"},
                              {"radial 360", Image::FillMethod::Radial360, "circle"}};
    const float amounts[] = {0.25f, 0.6f, 0.9f};
    for (int m = 0; m < 5; ++m) {
      const float x = 28 + static_cast<float>(m) * 198;
      Label(Element("Method", card.transform(), {x, 52, 180, 30}), methods[m].name, 24, kMuted,
            TextAnchor::MiddleCenter);
      for (int a = 0; a < 3; ++a) {
        const bool bar = methods[m].method == Image::FillMethod::Horizontal;
        Rect r = bar ? Rect{x + 10, 98 + static_cast<float>(a) * 76 + 14, 160, 44}
                     : Rect{x + 56, 98 + static_cast<float>(a) * 76, 68, 68};
        RectTransform& track = Element("Track", card.transform(), r);
        Picture(track, methods[m].sprite, kTrack, bar ? Image::Type::Sliced : Image::Type::Simple);
        Image& fill = Picture(Stretch("Fill", track.transform()), methods[m].sprite, kAccent, Image::Type::Filled);
        fill.fillMethod = methods[m].method;
        fill.fillAmount = amounts[a];
      }
    }
  }

  // A sliced panel, a masked scroll view and a grid side by side.
  {
    const float w = (inner - 40) / 3;
    RectTransform& panelCard = Card(p, "Sliced panel", {kMargin, 670, w, 330});
    RectTransform& panel = Element("Panel", panelCard.transform(), {24, 60, w - 48, 246});
    Picture(panel, "dialog_frame", Color::white(), Image::Type::Sliced);
    Label(Stretch("Label", panel.transform()), LangManager::GetInstance()->GetString("SETTINGS"), 32,
          Color(0.2f, 0.25f, 0.35f), TextAnchor::MiddleCenter);

    RectTransform& scrollCard = Card(p, "Scroll view (masked)", {kMargin + w + 20, 670, w, 330});
    RectTransform& viewport = Element("Viewport", scrollCard.transform(), {24, 60, w - 48, 246});
    Picture(viewport, "white", Color(0, 0, 0, 0.25f)).raycastTarget = true;
    viewport.gameObject().AddComponent<engine::RectMask2D>();
    RectTransform& content = Element("Content", viewport.transform(), {0, 0, w - 48, 8 * 64.0f + 8});
    auto& column = content.gameObject().AddComponent<engine::VerticalLayoutGroup>();
    column.spacing = 8;
    column.padding = {8, 8, 8, 0};
    column.childControlWidth = column.childControlHeight = true;
    column.childForceExpandHeight = false;
    for (int i = 0; i < 8; ++i) {
      RectTransform& row = Element("Row " + std::to_string(i + 1), content.transform(), {0, 0, 100, 56});
      row.gameObject().AddComponent<engine::LayoutElement>().preferredHeight = 56;
      Picture(row, "row", i % 2 ? Color(0.3f, 0.36f, 0.48f) : Color(0.36f, 0.43f, 0.57f), Image::Type::Sliced);
      Label(Stretch("Label", row.transform(), 20, 0), "Row " + std::to_string(i + 1), 28, kInk);
    }
    auto& scroll = viewport.gameObject().AddComponent<engine::ScrollRect>();
    scroll.content = &content;
    scroll.horizontal = false;
    // Scrolled part way, so that rows are cut at both edges of the viewport.
    after.push_back([&scroll] { scroll.setVerticalNormalizedPosition(0.83f); });

    RectTransform& gridCard = Card(p, "Grid", {kMargin + 2 * (w + 20), 670, w, 330});
    RectTransform& cells = Element("Cells", gridCard.transform(), {24, 60, w - 48, 246});
    auto& grid = cells.gameObject().AddComponent<engine::GridLayoutGroup>();
    grid.cellSize = {84, 84};
    grid.spacing = {14, 14};
    grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 3;
    grid.childAlignment = TextAnchor::MiddleCenter;
    for (const char* icon : {"icon_play", "icon_skin", "icon_settings", "icon_home", "icon_video", "icon_lock"}) {
      RectTransform& cell = Element(icon, cells.transform(), {0, 0, 84, 84});
      Picture(cell, "card", Color(0.3f, 0.36f, 0.48f), Image::Type::Sliced);
      Picture(Stretch("Icon", cell.transform(), 16), icon, kInk);
    }
  }

  // Input fields and toggles; two-layer buttons; a model under an element.
  {
    const float w = (inner - 40) / 3;
    RectTransform& inputCard = Card(p, "Input fields, toggles", {kMargin, 1020, w, 250});
    // One field holding the focus, its caret after the text; one empty, showing its placeholder.
    float fieldY = 54;
    for (bool focused : {true, false}) {
      RectTransform& field = Element(focused ? "Input focused" : "Input empty", inputCard.transform(),
                                     {24, fieldY, w - 48, 60});
      Image& box = Picture(field, "row", Color(0.95f, 0.97f, 1), Image::Type::Sliced);
      box.raycastTarget = true;
      engine::Text& typed = Label(Stretch("Text", field.transform(), 18, 0), "", 30, Color(0.15f, 0.18f, 0.25f));
      engine::Text& hint = Label(Stretch("Placeholder", field.transform(), 18, 0),
                                 LangManager::GetInstance()->GetString("PLAYERNAME"), 30, Color(0.55f, 0.6f, 0.68f));
      auto& input = field.gameObject().AddComponent<engine::InputField>();
      input.targetGraphic = &box;
      input.textComponent = &typed;
      input.placeholder = &hint;
      input.characterLimit = 12;
      input.caretBlinkRate = 0;  // the picture always shows the caret
      input.caretWidth = 3;
      if (focused) {
        input.SetTextWithoutNotify("Snowman");
        after.push_back([&input] { input.ActivateInputField(); });
      }
      fieldY += 68;
    }
    float x = 24;
    for (bool on : {true, false}) {
      RectTransform& box = Element(on ? "Toggle on" : "Toggle off", inputCard.transform(), {x, 196, 44, 44});
      Picture(box, "card", on ? kAccent : Color(0.3f, 0.36f, 0.48f), Image::Type::Sliced);
      if (on) Picture(Stretch("Check", box.transform(), 6), "icon_check", kInk);
      Label(Element("Label", inputCard.transform(), {x + 52, 196, 90, 44}), on ? "on" : "off", 26, kInk);
      x += (w - 48) / 2;
    }

    // The two-layer button at rest and held: the cap sinks onto its body.
    RectTransform& layersCard = Card(p, "Two-layer button", {kMargin + w + 20, 1020, w, 250});
    x = 24;
    for (bool held : {false, true}) {
      const float bw = (w - 64) / 2;
      // Centred on its place, so that the cap's local position is its height above the body.
      RectTransform& rt = Element(held ? "Layers held" : "Layers rest", layersCard.transform(),
                                  {x + (bw - 120) / 2, 58, 120, 132});
      rt.pivot = {0.5f, 0.5f};
      rt.setAnchoredPosition({x + bw / 2, -58 - 66});
      Image& base = Picture(Stretch("Base", rt.transform()), "button_round_base", Color::white(), Image::Type::Sliced);
      base.raycastTarget = true;
      RectTransform& capRect = Stretch("Cap", rt.transform());
      Image& cap = Picture(capRect, "button_round_cap", Color::white(), Image::Type::Sliced);
      RectTransform& face = Stretch("Face", capRect.transform());
      face.setOffsetMin({24, 36});
      face.setOffsetMax({-24, -16});
      Picture(face, "icon_play", kInk);
      auto& button = rt.gameObject().AddComponent<QelGUI::GUIBtnEffect>();
      button.targetGraphic = &base;
      button.Base = &base;
      button.Cap = &cap;
      button.Depth = 8;
      button.colors.fadeDuration = 0;
      button.SetColor(Color(0.98f, 0.62f, 0.2f));
      cap.transform().setLocalPosition({0, button.Depth, 0});
      Label(Element("State", layersCard.transform(), {x, 196, bw, 36}), held ? "held" : "rest", 24, kMuted,
            TextAnchor::MiddleCenter);
      if (held) after.push_back([&button] { ShowState(button, engine::Selectable::SelectionState::Pressed); });
      x += bw + 16;
    }

    RectTransform& modelCard = Card(p, "3D model", {kMargin + 2 * (w + 20), 1020, w, 250});
    RectTransform& stage = Element("Model", modelCard.transform(), {24, 56, w - 48, 178});
    Picture(stage, "row", Color(0.22f, 0.28f, 0.38f), Image::Type::Sliced);
    auto& view = stage.gameObject().AddComponent<engine::UiModelView>();
    view.SetTarget(&PreviewFigure());
    view.pixelsPerUnit = 120;
    view.rotation = engine::Quaternion::Euler(12, -28, 0);
  }

  // The rank icons, level 0 to 21.
  {
    RectTransform& card = Card(p, "Rank icons", {kMargin, 1290, inner, 210});
    RectTransform& icons = Element("Icons", card.transform(), {24, 56, inner - 48, 140});
    auto& grid = icons.gameObject().AddComponent<engine::GridLayoutGroup>();
    grid.cellSize = {64, 64};
    grid.spacing = {20, 10};
    grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 11;
    grid.childAlignment = TextAnchor::MiddleCenter;
    for (int level = 0; level < 22; ++level) {
      char name[16];
      std::snprintf(name, sizeof name, "rank_%02d", level);
      Picture(Element(name, icons.transform(), {0, 0, 64, 64}), name);
    }
  }

  // One sample line in every language.
  {
    TableRows table = ReadTable();
    RectTransform& card = Card(p, "Languages", {kMargin, 1520, inner, 380});
    for (int column = 0; column < LangManager::LanguageCount; ++column) {
      const float y = 50 + static_cast<float>(column) * 32;
      const std::string code(LangManager::LanguageCode(column));
      Label(Element("Code " + code, card.transform(), {24, y, 60, 32}), code, 22, kMuted);
      Label(Element("Sample " + code, card.transform(), {84, y, inner - 110, 32}), Cell(table, kSampleKey, column),
            26, kInk);
    }
  }
}

void BuildLanguages() {
  RectTransform& page = Sheet("Languages preview");
  Transform& p = page.transform();
  const float inner = kWidth - 2 * kMargin;
  Label(Element("Title", p, {kMargin, 24, inner, 60}), "<b>Languages</b>", 46, kInk);
  Label(Element("Language", p, {kMargin, 24, inner, 60}), CurrentLanguageLine(), 28, kMuted, TextAnchor::MiddleRight);
  TableRows table = ReadTable();
  // Two columns of five languages; the long lines wrap inside their card.
  const float cardWidth = (inner - 20) / 2, cardHeight = 338;
  for (int column = 0; column < LangManager::LanguageCount; ++column) {
    const float x = kMargin + static_cast<float>(column / 5) * (cardWidth + 20);
    const float y = 104 + static_cast<float>(column % 5) * (cardHeight + 18);
    const std::string code(LangManager::LanguageCode(column));
    RectTransform& card = Element("Card " + code, p, {x, y, cardWidth, cardHeight});
    Picture(card, "panel", kCard, Image::Type::Sliced);
    const std::string name = static_cast<std::size_t>(column) < table.languageNames.size()
                                 ? table.languageNames[static_cast<std::size_t>(column)]
                                 : std::string();
    Label(Element("Heading", card.transform(), {24, 12, cardWidth - 48, 40}), code + "  " + name, 28, kMuted);
    float line = 60;
    for (const char* key : kLanguageSheetKeys) {
      engine::Text& text = Label(Element(std::string("Sample ") + code + " " + key, card.transform(),
                                         {24, line, cardWidth - 48, 88}),
                                 Cell(table, key, column), 36, kInk, TextAnchor::UpperLeft);
      text.horizontalOverflow = engine::HorizontalWrapMode::Wrap;
      line += 90;
    }
  }
}

}  // namespace

const std::vector<std::string>& UiPreviewNames() {
  static const std::vector<std::string> names = {"widgets", "languages"};
  return names;
}

bool BuildUiPreview(engine::Scene& scene, std::string_view name) {
  const auto& names = UiPreviewNames();
  if (std::find(names.begin(), names.end(), name) == names.end()) return false;
  scene.BeginBuild();
  RegisterLocalization();
  InstallText();
  // The pointer works on the sheets: buttons light up, the scroll view drags, fields take text.
  auto& events = GameObject::Create("EventSystem");
  events.AddComponent<engine::EventSystem>();
  events.AddComponent<engine::StandaloneInputModule>();
  AfterBuild after;
  if (name == "widgets") BuildWidgets(after);
  if (name == "languages") BuildLanguages();
  scene.EndBuild();
  for (auto& step : after) step();
  return true;
}

}  // namespace content
