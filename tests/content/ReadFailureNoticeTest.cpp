#include <gtest/gtest.h>

#include "content/GameScene.h"
#include "engine/core/GameObject.h"
#include "engine/platform/ReadFailures.h"
#include "engine/ui/Text.h"
#include "gui/LangManager.h"
#include "support/SceneFixture.h"

namespace {

// A file the game could not read is said on screen, in the player's language, for a while; a
// second one says it again.
class ReadFailureNoticeTest : public testing_support::SceneFixture {
 protected:
  ReadFailureNoticeTest() { content::BuildGameScene(scene(), {}); }
  // The notice's line, found through its canvas, which stays active while the line is hidden.
  engine::Text* Line() {
    engine::GameObject* canvas = engine::GameObject::Find("Read Failure Canvas");
    return canvas ? canvas->GetComponentInChildren<engine::Text>(true) : nullptr;
  }
  bool Shown() {
    engine::Text* line = Line();
    EXPECT_NE(line, nullptr);
    return line && line->gameObject().activeInHierarchy();
  }
};

TEST_F(ReadFailureNoticeTest, ShowsALineForEachNewFileThatCouldNotBeRead) {
  Frames(2);
  EXPECT_FALSE(Shown()) << "nothing failed";
  engine::ReadFailures::Report("ObjDataStore/QelInitKVS", "cannot read: Input/output error");
  Frames(1);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Line()->text, LangManager::GetInstance()->GetString("READFAILED"));
  EXPECT_NE(Line()->text, "READFAILED");
  Seconds(13);
  EXPECT_FALSE(Shown()) << "it goes after a while";
  engine::ReadFailures::Report("ObjDataStore/QelInitKVS", "again");
  Frames(1);
  EXPECT_FALSE(Shown()) << "the same file is not news";
  engine::ReadFailures::Report("prefs.json", "cannot open: Permission denied");
  Frames(1);
  EXPECT_TRUE(Shown());
}

}  // namespace
