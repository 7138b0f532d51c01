/*
 * Puts together three pieces of interface around skins: the full screen for paging through
 * characters and colours, the popup for a new achievement, and the template of the chooser canvas.
 * Each builder makes a tree of rectangles and pictures, adds the component that is to run it, and
 * hands that component pointers to the parts it works with. Repeated parts (pages, colour buttons,
 * tabs, items) are left as prefabs, whose functions build one copy at a time. Presses travel the
 * other way, from a button's event to a method of the owning component.
 */
#include "content/screens/ScreenParts.h"
#include "content/screens/Screens.h"
#include "debug/SkinChooserKey.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModelView.h"
#include "gui/GUISkin.h"
#include "gui/GUISnapScroll.h"
#include "gui/ScreenNavigator.h"
#include "gui/UIPopupAchieve.h"
#include "gui/widgets/GUIBtnEffect.h"
#include "gui/widgets/GUIBtnKeepTap.h"
#include "progress/PhysiqueAchieve.h"
#include "match/GameStateController.h"
#include "ucenter/AminalSkinManager.h"
#include "ucenter/Physique.h"
#include "ucenter/SkinManager.h"
#include "ucenter/SnowSkinChanger.h"
#include "ucenter/SnowSkinData.h"

namespace content::screens {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::TextAnchor;
namespace pal = palette;
namespace uc = QelBase::UCenter;

namespace {

// All in the canvas's layout units, measured down from the top of the whole screen. The colour
// row's top is turned into the lower half's own coordinates where it is used.
constexpr float kPagesTop = 250, kPageHeight = 930;
constexpr float kColorSize = 84, kColorGap = 12, kColorRowTop = 1440;

// Character skins that will get a page: those whose asset names a registered model.
int CountPages() {
  // A missing manager or group gives 0, which the caller must cope with. Skins whose object is not
  // a SnowSkinData, or whose model is null or empty, are passed over, so the result can be smaller
  // than the group.
  uc::SkinManager* skins = uc::SkinManager::Instance();
  uc::SkinGroup* group = skins ? skins->GetSkinGroup(AminalSkinManager::CharacterPart) : nullptr;
  int pages = 0;
  if (!group) return 0;
  for (const auto& skin : group->Skins) {
    auto* data = dynamic_cast<SnowSkinData*>(skin->Obj.get());
    const engine::Prefab* model = data ? data->ModelTemplate() : nullptr;
    if (model && *model) ++pages;
  }
  return pages;
}

// A rectangle placed from the parent's top-left corner, for a template's root.
RectTransform& RootRect(GameObject& root, engine::Rect r) {
  // Anchor and pivot both sit in the top-left corner, and y grows upwards in anchored positions
  // while the rectangles here count downwards, hence the minus: a rectangle at y 30 gets the
  // position -30.
  auto& rt = root.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = {0, 1};
  rt.pivot = {0, 1};
  rt.sizeDelta = {r.width, r.height};
  rt.setAnchoredPosition({r.x, -r.y});
  return rt;
}

// A round icon button on a screen.
QelGUI::GUIBtnEffect& IconButton(const std::string& name, engine::Transform& parent, engine::Rect r,
                                 std::string_view icon, Color cap, Color base, float iconSize) {
  // PressButton sets this pointer through its reference parameter, and the return below
  // dereferences it, so it has to be filled by then.
  QelGUI::GUIBtnEffect* button = nullptr;
  ButtonParts parts = PressButton(button, name, parent, r, "button_round", cap, base);
  RectTransform& rt = Anchored("Icon", parts.face->transform(), {0.5f, 0.5f}, {0, 0}, {iconSize, iconSize});
  Picture(rt, icon).preserveAspect = true;
  return *button;
}

// The prefab's function keeps a bare pointer to the content, so the content must live as long as
// pages are still made from the template.
void BuildPageTemplate(GUISkin& skin, engine::Transform& content) {
  engine::Transform* parent = &content;
  skin.pageTemplate = engine::Prefab("Skin Page", [parent](GameObject& root) {
    // Counts on the new root already hanging under the content when the function runs. The third
    // page then sees three children, gets index 2 and starts at 2 * kWidth. Other children added
    // to the content would shift the pages after them.
    const int index = parent->childCount() - 1;
    RectTransform& rt = RootRect(root, {static_cast<float>(index) * kWidth, 0, kWidth, kPageHeight});
    // Takes the pointer, so that a drag anywhere on the page pages.
    Picture(rt, "white", Color(1, 1, 1, 0)).raycastTarget = true;
    // The first child: the new marker, by the model's shoulder.
    RectTransform& mark = Element("New", root.transform(), {700, 150, 150, 70});
    // The marker is made before the floor and the stage so that it stays child 0; a new part for
    // the page belongs after it.
    Picture(mark, "ribbon", pal::kWarm, Image::Type::Sliced);
    Label(Stretch("Text", mark.transform(), 6), Tr("NEW"), 38, pal::kSnow);
    RectTransform& floor = Element("Floor", root.transform(), {290, 760, 500, 120});
    Picture(floor, "circle", Color(0.05f, 0.10f, 0.22f, 0.35f));
    // The model stands on the floor: its root (the feet) at the rectangle's middle.
    RectTransform& stage = Element("Model", root.transform(), {140, 0, 800, 1640});
    // The stage runs from 0 to 1640, so its middle lies at 820, and the floor's does too (760 +
    // 60). Both are centred on x 540 as well (140 + 400 and 290 + 250). Move or resize one without
    // the other and the feet leave the ellipse.
    stage.gameObject().AddComponent<engine::UiModelView>();
  });
}

// Works like the page template: the place in the row follows from the number of children, so the
// row should hold nothing but colour buttons, and it must outlive the template.
void BuildColorTemplate(GUISkin& skin, engine::Transform& row) {
  engine::Transform* parent = &row;
  skin.colorButtonTemplate = engine::Prefab("Color Button", [parent](GameObject& root) {
    const int index = parent->childCount() - 1;
    // One step is 84 + 12 = 96 units, so the third button (index 2) starts at 192.
    const float x = static_cast<float>(index) * (kColorSize + kColorGap);
    RectTransform& rt = RootRect(root, {x, 0, kColorSize, kColorSize + 10});
    // With the pivot in the middle the button scales about its own centre. The change of pivot
    // alone would shift the rectangle, so the position is set again to the centre: for index 2
    // that is 192 + 42 = 234 across and -47 down.
    rt.pivot = {0.5f, 0.5f};
    rt.setAnchoredPosition({x + kColorSize / 2, -(kColorSize + 10) / 2});
    ButtonParts parts = MakeButtonLook(root, rt, "button_round", pal::kSnow, pal::kOff);
    // The root already exists here, so the button's effect is added and wired by hand instead of
    // through PressButton.
    auto& button = root.AddComponent<QelGUI::GUIBtnEffect>();
    button.targetGraphic = parts.base;
    button.Base = parts.base;
    button.Cap = parts.cap;
    button.Depth = kCapDepth;
    button.CapDefaultPos = {0, kCapDepth, 0};
    // The cap starts at the same raised place that the button is told is its rest position; with
    // the two apart it would jump at the first return to rest.
    parts.cap->transform().setLocalPosition({0, kCapDepth, 0});
    // The name comes from GUISkin's own constant, so that both sides agree on what the mark is
    // called. At 106 units the ring reaches 11 beyond the 84 wide button on each side.
    RectTransform& picked = Anchored(GUISkin::kColorMarkName, root.transform(), {0.5f, 0.5f}, {0, 4},
                                     {kColorSize + 22, kColorSize + 22});
    Picture(picked, "ring", pal::kSnow);  // white: the screen's backdrop is as dark as ink
  });
}

void BuildAchievementGauge(GUISkin& skin, engine::Transform& parent) {
  // 1210 is a height on the whole screen; the cut is taken off because the parent is the lower
  // half, whose own top lies at the cut.
  RectTransform& panel = Element("Unlock Gauge", parent, {110, 1210 - kSkinCut, 860, 210});
  Picture(panel, "panel", Color(1, 1, 1, 0.95f), Image::Type::Sliced);
  auto& gauge = panel.gameObject().AddComponent<PhysiqueAchieve>();
  RectTransform& lock = Element("Lock", panel.transform(), {30, 30, 70, 70});
  Picture(lock, "icon_lock", pal::kSkyDeep).preserveAspect = true;
  Label(Element("Heading", panel.transform(), {120, 24, 700, 40}), Tr("HOWTOUNLOCK"), 30, pal::kSkyDeep,
        TextAnchor::MiddleLeft);
  // The description and the ratio start empty, as PhysiqueAchieve is given both labels to write
  // to.
  gauge.descriptionText = &Label(Element("Description", panel.transform(), {120, 62, 700, 56}), "", 40, pal::kInk,
                                 TextAnchor::MiddleLeft);
  RectTransform& bar = Element("Bar", panel.transform(), {40, 136, 600, 46});
  Picture(bar, "gauge_bg", Color::white(), Image::Type::Sliced);
  RectTransform& fillRect = Stretch("Fill", bar.transform(), 5);
  // A filled image shows a share of itself, here from the left edge onwards, so progress needs no
  // change of the rectangle. The inset of 5 keeps the trough's rim visible around it.
  Image& fill = Picture(fillRect, "gauge_fill", pal::kWarm, Image::Type::Filled);
  fill.fillMethod = Image::FillMethod::Horizontal;
  fill.fillOrigin = 0;
  gauge.gauge = &fill;
  gauge.ratioText = &Label(Element("Ratio", panel.transform(), {650, 128, 190, 60}), "", 38, pal::kInk);
  skin.achievementGauge = &gauge;
}

}  // namespace

// GUISkin is added first because the builders below store their parts in it and their buttons call
// into it.
void BuildSkinScreen() {
  RectTransform& canvas = ScreenCanvas("Skin Canvas", 18);
  auto& skin = canvas.gameObject().AddComponent<GUISkin>();
  canvas.gameObject().AddComponent<debug::SkinChooserKey>();

  RectTransform& screen = Stretch("Skin Screen", canvas.transform());
  // The component sits on the canvas, one level above the object it is given as its screen, so
  // switching that object off does not switch off GUISkin itself.
  skin.screen = &screen.gameObject();
  // Opaque: the title under it (its logo, name field and start) must not show through.
  Picture(Stretch("Dim", screen.transform(), -4), "white", Color(0.07f, 0.14f, 0.30f, 1)).raycastTarget = true;
  RectTransform& wrap = Stretch("Skin Wrap", screen.transform());
  // Scaling or turning the wrap then goes about the middle of the screen, not about a corner.
  wrap.pivot = {0.5f, 0.5f};
  skin.wrap = &wrap.transform();

  // Above the cut the character's pages and the way back; below it how to unlock it, its
  // colours and the button that wears it.
  ScreenFold& fold = Fold(Stretch("Skin Fold", wrap.transform()), kSkinCut);
  engine::Transform& upper = fold.upper->transform();
  engine::Transform& lower = fold.lower->transform();
  // Lets the parts of the lower half be written with whole-screen heights: the cut is taken from y
  // and the rest is kept. Parts of the upper half need no such step.
  auto below = [](engine::Rect r) { return engine::Rect{r.x, r.y - kSkinCut, r.width, r.height}; };

  RectTransform& ribbon = Element("Ribbon", upper, {190, 70, 700, 150});
  Picture(ribbon, "ribbon", pal::kSky, Image::Type::Sliced);
  Label(Element("Title", ribbon.transform(), {50, 14, 600, 100}), Tr("SKIN"), 64, pal::kSnow);

  // The pages: a clipped view one page wide, its content one page per character.
  RectTransform& view = Element("Skin Pages", upper, {0, kPagesTop, kWidth, kPageHeight});
  Picture(view, "white", Color(1, 1, 1, 0)).raycastTarget = true;
  // Neighbouring pages lie side by side in the content; the mask hides those outside the view.
  view.gameObject().AddComponent<engine::RectMask2D>();
  // Counted before the pages are made, because the content's width depends on it: three pages give
  // 3 * kWidth. With none the width stays at one page, so that the scroll view does not get an
  // empty content.
  const int pages = CountPages();
  RectTransform& content = Element("Skin Pages Content", view.transform(),
                                   {0, 0, static_cast<float>(std::max(pages, 1)) * kWidth, kPageHeight});
  auto& snap = view.gameObject().AddComponent<GUISnapScroll>();
  snap.content = &content;
  snap.horizontal = true;
  snap.vertical = false;
  // Without inertia the content does not glide on after a drag, which would work against the
  // snapping to a page. The elastic movement set next lets a drag go past the first or last page
  // and brings it back.
  snap.inertia = false;
  snap.movementType = engine::ScrollRect::MovementType::Elastic;
  skin.scrollSnap = &snap;
  skin.SkinSelectorBase = &content.transform();
  BuildPageTemplate(skin, content.transform());

  // Arrows either side of the page.
  const float arrowsY = kPagesTop + kPageHeight / 2 - 70;
  // The arrows' top works out at 250 + 465 - 70 = 645. They are children of the upper half and not
  // of the view, so they are neither clipped nor moved along with the pages. Their handlers hold a
  // reference to skin, which lives on the canvas above them.
  IconButton("Previous Skin Button", upper, {24, arrowsY, 120, 120}, "icon_arrow_left", pal::kSky,
             pal::kSkyDeep, 64)
      .onClick.Subscribe(skin, [&skin] { skin.PageBy(-1); });
  IconButton("Next Skin Button", upper, {kWidth - 144, arrowsY, 120, 120}, "icon_arrow_right", pal::kSky,
             pal::kSkyDeep, 64)
      .onClick.Subscribe(skin, [&skin] { skin.PageBy(1); });

  BuildAchievementGauge(skin, lower);

  // The colour row, centred.
  AminalSkinManager* dresser = AminalSkinManager::Instance();
  // Without a manager the row is built with no width and the template is still set, so GUISkin has
  // valid pointers either way.
  const int colors = dresser ? static_cast<int>(dresser->Colors.size()) : 0;
  // There is one gap fewer than there are buttons: five colours take 5 * 84 + 4 * 12 = 468 units.
  // The max keeps an empty row at 0 instead of -12.
  const float rowWidth = static_cast<float>(colors) * kColorSize + static_cast<float>(std::max(colors - 1, 0)) * kColorGap;
  RectTransform& row = Element("Colors", lower, below({(kWidth - rowWidth) / 2, kColorRowTop, rowWidth, kColorSize + 10}));
  skin.ColorSelectorBase = &row.transform();
  BuildColorTemplate(skin, row.transform());

  {
    QelGUI::GUIBtnEffect* select = nullptr;
    ButtonParts parts = PressButton(select, "Select Skin Button", lower, below({270, 1590, 540, 170}), "button_pill",
                                    pal::kGo, pal::kGoDeep);
    RectTransform& icon = Element("Check", parts.face->transform(), {50, 30, 90, 90});
    Picture(icon, "icon_check").preserveAspect = true;
    Label(Element("Label", parts.face->transform(), {150, 10, 330, 120}), Tr("SKINSELECT"), 72, pal::kSnow);
    select->onClick.Subscribe(skin, [&skin] { skin.OnClickSelectSekinButton(); });
    // Marks this as the screen's default button for the navigator, as the back button below is
    // marked for going back.
    select->gameObject().AddComponent<ScreenNavigator::DefaultButton>();
    skin.SelectSkinButton = select;
  }
  {
    QelGUI::GUIBtnEffect& back = IconButton("Skin Back Button", upper, {48, 80, 130, 130}, "icon_back",
                                            pal::kWarm, pal::kWarmDeep, 70);
    back.onClick.Subscribe(skin, [&skin] { skin.OnClickCancelButton(); });
    back.gameObject().AddComponent<ScreenNavigator::BackButton>();
  }
}

namespace {

// Where the achievement popup rests: low on the screen, above the banner, clear of the kill
// counter and the matching screen's ribbon at the top; in the countdown high, under the
// counter; from the victory on (a win's achievement shows as the result comes, whose buttons are
// low) in the middle, under the victory's sign and the winner's own row.
class AchievePopupPlace : public engine::Component {
 public:
  static constexpr float kAboveBottom = 340;  // the popup's middle over the safe area's bottom
  static constexpr float kBelowTop = 460;     // in the countdown, the middle under the safe top

 protected:
  // Reads the match state every frame instead of listening for changes, so the popup lands in the
  // right place whichever state it first appears in, and moves along if the state changes while it
  // shows.
  void Update() override {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    using GSC = GameStateController;
    const bool middle = GSC::NowStateIs(GSC::Success) || GSC::NowStateIs(GSC::Result) || GSC::NowStateIs(GSC::GUISpiner);
    // The first countdown shows how to play low on the screen, and the player's fighter stands
    // in the middle: the popup takes the sign's place under the counter for a moment.
    const bool countdown = GSC::NowStateIs(GSC::CountDown);
    // Every state not picked out below keeps this place near the bottom edge.
    engine::Vector2 anchor{0.5f, 0}, at{0, kAboveBottom};
    if (middle) {
      anchor = {0.5f, 0.5f};
      at = {0, 0};
    } else if (countdown) {
      anchor = {0.5f, 1};
      at = {0, -kBelowTop};
    }
    // Both anchors are set together, so comparing one of them is enough. The values are copied
    // constants, which makes the exact comparison sound and leaves the rectangle untouched while
    // nothing changes. The anchor goes first because the position is measured from it.
    if (!(rt->anchorMin == anchor)) rt->anchorMin = rt->anchorMax = anchor;
    if (!(rt->anchoredPosition() == at)) rt->setAnchoredPosition(at);
  }
};

}  // namespace

void BuildAchievePopup() {
  // The order of 900 puts the popup above the skin screen (18) and the chooser (800), so it can
  // show over either.
  RectTransform& canvas = ScreenCanvas("Achieve Popup Canvas", 900);
  auto& popup = canvas.gameObject().AddComponent<UIPopupAchieve>();
  RectTransform& safe = SafeArea("Achieve Popup Safe Area", canvas.transform());
  // A point without size, with the panel centred on it. AchievePopupPlace moves this point and
  // leaves the panel's own transform alone. The start values equal its default place, so the popup
  // does not jump at the first update.
  RectTransform& place = Anchored("Achieve Popup Place", safe.transform(), {0.5f, 0}, {0, AchievePopupPlace::kAboveBottom}, {0, 0});
  place.gameObject().AddComponent<AchievePopupPlace>();
  RectTransform& panel = Anchored("Achieve Popup", place.transform(), {0.5f, 0.5f}, {0, 0}, {920, 300});
  Picture(panel, "panel", Color::white(), Image::Type::Sliced);
  popup.popup = &panel.gameObject();
  RectTransform& anchor = Element("Skin Anchor", panel.transform(), {30, 20, 260, 260});
  Picture(anchor, "circle", Color(0.36f, 0.66f, 0.96f, 0.35f));
  popup.skinAnchor = &anchor.transform();
  // The negative inset makes the picture 10 units larger than the circle on each side, 280 against
  // 260.
  Image& picture = Picture(Stretch("Skin Picture", anchor.transform(), -10), "white");
  picture.preserveAspect = true;
  popup.skinPicture = &picture;
  RectTransform& heading = Element("Heading", panel.transform(), {310, 40, 580, 90});
  Picture(heading, "ribbon", pal::kWarm, Image::Type::Sliced);
  // Inside the ribbon's face, clear of its tails.
  RectTransform& headingText = Stretch("Text", heading.transform(), 8);
  // Replaces the even inset of 8 at the sides: 64 units off each end leave 452 of the ribbon's 580
  // for the text.
  headingText.setOffsetMin({64, 8});
  headingText.setOffsetMax({-64, -8});
  Label(headingText, Tr("NEWSKIN"), 50, pal::kSnow);
  popup.descriptionText =
      &Label(Element("Description", panel.transform(), {310, 150, 580, 110}), "", 40, pal::kInk);
}

namespace {

// A tab of the chooser: a pill with the part's name.
engine::Prefab ChooserTabTemplate() {
  return engine::Prefab("Skin Tab", [](GameObject& root) {
    // The position is left at zero because the tabs go into a horizontal layout group, which sets
    // their places.
    RectTransform& rt = RootRect(root, {0, 0, 260, 100});
    Image& face = Picture(rt, "button_pill", Color::white(), Image::Type::Sliced);
    face.raycastTarget = true;
    auto& button = root.AddComponent<engine::Button>();
    button.targetGraphic = &face;
    // The tab component gets its button and label here; the text stays empty until a part's name
    // is written into it.
    auto& tab = root.AddComponent<uc::SnowSkinItemGroup>();
    tab.button = &button;
    tab.label = &Label(Stretch("Label", rt.transform(), 12), "", 40, pal::kInk);
  });
}

// A skin of the chooser: its picture on a card, the selected check and the new dot.
engine::Prefab ChooserItemTemplate() {
  return engine::Prefab("Skin Item", [](GameObject& root) {
    RectTransform& rt = RootRect(root, {0, 0, 200, 250});
    Picture(rt, "card", Color(1, 1, 1, 0.9f), Image::Type::Sliced);
    RectTransform& pictureRect = Element("Thumbnail", root.transform(), {10, 10, 180, 180});
    Image& picture = Picture(pictureRect, "white");
    picture.preserveAspect = true;
    picture.raycastTarget = true;
    // The button sits on the picture, not on the card's root, so the picture is the area that
    // takes presses.
    auto& button = pictureRect.gameObject().AddComponent<uc::SnowSkinButton>();
    button.targetGraphic = &picture;
    // Shares the object with the button, so that a tap and a long press are told apart on the same
    // picture.
    auto& keep = pictureRect.gameObject().AddComponent<QelGUI::GUIBtnKeepTap>();
    auto& item = root.AddComponent<uc::SnowSkinItem>();
    item.thumbnail = &button;
    RectTransform& check = Element("Selected", root.transform(), {70, 196, 60, 50});
    Picture(check, "icon_check", pal::kGoDeep).preserveAspect = true;
    item.selectedMark = &check.gameObject();
    // Hangs over the card's corner: it ends at 150 + 56 = 206 on a card 200 wide and starts 8
    // above its top.
    RectTransform& dot = Element("New", root.transform(), {150, -8, 56, 56});
    Picture(dot, "badge_dot");
    item.newMark = &dot.gameObject();
    // The handler keeps a Ref and tests it before the call, so a long press that arrives after the
    // item has gone does nothing.
    engine::Ref<uc::SnowSkinItem> owner = &item;
    keep.onLongPress.Subscribe(item, [owner] {
      if (owner) owner->OnLongPressButton();
    });
  });
}

}  // namespace

// Builds nothing on screen; it leaves a template with the SkinManager. The manager therefore has
// to exist before this runs, or the function returns without setting one.
void BuildSkinChooser() {
  uc::SkinManager* skins = uc::SkinManager::Instance();
  if (!skins) return;
  skins->selectorTemplate = engine::Prefab("Skin Chooser Canvas", [](GameObject& root) {
    auto& canvasRect = root.AddComponent<RectTransform>();
    // The canvas is set up by hand because the prefab supplies its root. The order of 800 lies
    // above the skin screen's 18 and below the achievement popup's 900.
    root.AddComponent<engine::Canvas>().sortOrder = 800;
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.referenceResolution = {kWidth, kHeight};
    root.AddComponent<ScreenFit>();
    auto& changer = root.AddComponent<uc::SnowSkinChanger>();

    Picture(Stretch("Dim", canvasRect.transform(), -4), "white", pal::kDim).raycastTarget = true;
    RectTransform& frame = Element("Frame", canvasRect.transform(), {60, 280, 960, 1360});
    Picture(frame, "dialog_frame", Color::white(), Image::Type::Sliced);
    Label(Element("Title", frame.transform(), {100, 40, 760, 100}), Tr("SKIN"), 64, pal::kInk);

    RectTransform& tabs = Element("Tabs", frame.transform(), {60, 160, 840, 100});
    auto& tabRow = tabs.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    tabRow.spacing = 16;
    // Keeps the tabs from being stretched over the free width. Three tabs of 260 with two gaps of
    // 16 take 812 of the 840 units.
    tabRow.childForceExpandWidth = tabRow.childForceExpandHeight = false;
    changer.skinGroupsContent = &tabs.transform();
    changer.skinGroupTemplate = ChooserTabTemplate();
    changer.selectedColor = pal::kGo;
    changer.unselectedColor = pal::kOff;

    RectTransform& list = Element("Skin List", frame.transform(), {60, 290, 840, 270});
    Picture(list, "row", Color(0.22f, 0.28f, 0.38f, 0.25f), Image::Type::Sliced).raycastTarget = true;
    list.gameObject().AddComponent<engine::RectMask2D>();
    RectTransform& items = Element("Skin List Content", list.transform(), {0, 10, 840, 250});
    auto& itemRow = items.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    itemRow.spacing = 16;
    itemRow.padding.left = itemRow.padding.right = 10;
    itemRow.childForceExpandWidth = itemRow.childForceExpandHeight = false;
    // Makes the content as wide as its items, which is what gives the scroll view its range. Four
    // items of 200 with three gaps and the padding already need 868 units, more than the 840 of
    // the list.
    items.gameObject().AddComponent<engine::ContentSizeFitter>().horizontalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    auto& scroll = list.gameObject().AddComponent<engine::ScrollRect>();
    scroll.content = &items;
    scroll.vertical = false;
    changer.scroll = &scroll;
    changer.skinsContent = &items.transform();
    changer.skinTemplate = ChooserItemTemplate();
    // White leaves a picture's colours as they are; the dark tint below turns it into little more
    // than a silhouette.
    changer.availableColor = Color::white();
    changer.unavailableColor = Color(0.08f, 0.1f, 0.18f, 1);

    // How many of the part are available.
    RectTransform& gaugeRect = Element("Available", frame.transform(), {100, 590, 760, 60});
    Picture(gaugeRect, "gauge_bg", Color::white(), Image::Type::Sliced);
    RectTransform& bar = Element("Bar", gaugeRect.transform(), {0, 0, 760, 60});
    Picture(bar, "gauge_fill", pal::kGo, Image::Type::Sliced);
    // Physique is given the bar's rectangle, unlike the unlock gauge of the skin screen, which
    // gets a filled image.
    auto& available = gaugeRect.gameObject().AddComponent<uc::Physique>();
    available.bar = &bar;
    available.label = &Label(Stretch("Label", gaugeRect.transform()), "", 36, pal::kInk);
    changer.skinsGauge = &available;
    changer.achievementText = &Label(Element("Achievement", frame.transform(), {80, 670, 800, 90}), "", 38, pal::kInk);

    // How to get a locked skin.
    RectTransform& dialogRect = Element("Skin Choose Popup", frame.transform(), {130, 790, 700, 400});
    Picture(dialogRect, "panel", Color::white(), Image::Type::Sliced);
    auto& dialog = dialogRect.gameObject().AddComponent<uc::SnowSkinChoosePopup>();
    Image& dialogPicture = Picture(Element("Thumbnail", dialogRect.transform(), {30, 40, 200, 200}), "white");
    dialogPicture.preserveAspect = true;
    dialog.thumbnail = &dialogPicture;
    Label(Element("Heading", dialogRect.transform(), {250, 40, 420, 50}), Tr("HOWTOUNLOCK"), 32, pal::kSkyDeep,
          TextAnchor::MiddleLeft);
    dialog.label = &Label(Element("Label", dialogRect.transform(), {250, 100, 420, 130}), "", 38, pal::kInk,
                          TextAnchor::MiddleLeft);
    RectTransform& dialogGauge = Element("Gauge", dialogRect.transform(), {40, 290, 620, 60});
    Picture(dialogGauge, "gauge_bg", Color::white(), Image::Type::Sliced);
    RectTransform& dialogBar = Element("Bar", dialogGauge.transform(), {0, 0, 620, 60});
    Picture(dialogBar, "gauge_fill", pal::kWarm, Image::Type::Sliced);
    // A second Physique with its own bar and label, so the gauge of one locked skin and the count
    // for the whole part do not overwrite each other.
    auto& dialogPhysique = dialogGauge.gameObject().AddComponent<uc::Physique>();
    dialogPhysique.bar = &dialogBar;
    dialogPhysique.label = &Label(Stretch("Label", dialogGauge.transform()), "", 34, pal::kInk);
    dialog.gauge = &dialogPhysique;
    changer.dialog = &dialog;

    QelGUI::GUIBtnEffect& close = IconButton("Skin Chooser Close Button", frame.transform(), {830, -30, 130, 130},
                                             "icon_close", pal::kWarm, pal::kWarmDeep, 64);
    // As with the items, the handler goes through a Ref, and a press after the chooser has gone is
    // ignored.
    engine::Ref<uc::SnowSkinChanger> owner = &changer;
    close.onClick.Subscribe(changer, [owner] {
      if (owner) owner->OnClickReturnButton();
    });
    close.gameObject().AddComponent<ScreenNavigator::BackButton>();
  });
}

}  // namespace content::screens
