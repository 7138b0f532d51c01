/*
 * Checks that a cached canvas tree can tell when its own indices contradict each other. The
 * fixture builds a small scene and lets Update fill the tree from it. One test then damages copies
 * of that tree and compares the message from Fault, and the other damages the tree itself and
 * expects the next Update to end the process.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Validate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasTree.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiSystem.h"

namespace {

using engine::detail::CanvasTree;

// The canvas (node 0), a panel (1) holding a picture (2), and a canvas sorting itself (3)
// holding a picture (4): two draw groups.
class CanvasTreeFaultTest : public ui_test::UiFixture {
 protected:
  CanvasTreeFaultTest() : tree(canvas()) {
    engine::RectTransform& panel = Element("Panel", {}, {400, 400});
    panel.gameObject().AddComponent<engine::Image>();
    Element("Picture", {}, {100, 100}, &panel.transform()).gameObject().AddComponent<engine::Image>();
    engine::RectTransform& layer = Element("Layer", {}, {400, 400});
    layer.gameObject().AddComponent<engine::Canvas>().overrideSorting = true;
    Element("Top", {}, {50, 50}, &layer.transform()).gameObject().AddComponent<engine::Image>();
    tree.Update(scene().System<engine::UiSystem>());
  }

  engine::Canvas& canvas() { return *scene().FindObjectOfType<engine::Canvas>(); }

  CanvasTree tree;
};

TEST_F(CanvasTreeFaultTest, NamesTheFirstCachedIndexThatNoLongerFits) {
  ASSERT_EQ(tree.nodes.size(), 5u);
  ASSERT_EQ(tree.groups.size(), 2u);
  EXPECT_EQ(tree.Fault(), std::nullopt);

  struct Case {
    const char* fault;
    std::function<void(CanvasTree&)> breakIt;
  };
  // A subtree is the half-open range from a node to its subtreeEnd: the panel covers nodes 1 and
  // 2, so its end is 3. An end of 2 leaves node 2 outside its parent, and 9 runs past the five
  // nodes. Draw groups count from 0, so group 2 of 2 is one too far. Node 4 exists but draws in
  // group 1, while node 9 does not exist at all.
  const std::vector<Case> cases = {
      {"node 2 has parent 3, not a node before it", [](CanvasTree& t) { t.nodes[2].parent = 3; }},
      {"node 2 lies past the end of its parent's subtree", [](CanvasTree& t) { t.nodes[1].subtreeEnd = 2; }},
      {"node 1 ends its subtree at 9", [](CanvasTree& t) { t.nodes[1].subtreeEnd = 9; }},
      {"node 4 is in draw group 2 of 2", [](CanvasTree& t) { t.nodes[4].drawGroup = 2; }},
      {"node 0 lists child 2, which is not its own", [](CanvasTree& t) { t.children[t.nodes[0].childBegin] = 2; }},
      {"draw group 0 lists node 4, which does not draw in it", [](CanvasTree& t) { t.groups[0].entries.push_back(4); }},
      {"draw group 1 lists node 9, which does not draw in it", [](CanvasTree& t) { t.groups[1].entries.push_back(9); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // Each case damages a fresh copy, so one fault cannot hide the next.
    CanvasTree broken = tree;
    c.breakIt(broken);
    EXPECT_EQ(broken.Fault(), std::string("the canvas tree of 'Canvas': ") + c.fault);
  }
}

// A layout that finds the tree broken stops the validating build there.
TEST_F(CanvasTreeFaultTest, ALayoutOverABrokenTreeStopsAValidatingBuild) {
  if (!engine::validate::kOn) GTEST_SKIP() << "built without RIMEHOLT_VALIDATE";
  // The constructor's Update has already filled the tree, so this end contradicts a finished
  // layout of five nodes.
  tree.nodes[1].subtreeEnd = 9;
  // Where death tests cannot run (no fork: the browser build), the check is left out.
  EXPECT_DEATH_IF_SUPPORTED(tree.Update(scene().System<engine::UiSystem>()),
                            "validate: the canvas tree of 'Canvas': node 1 ends its subtree at 9");
}

}  // namespace
