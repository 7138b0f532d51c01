#include "base/SingletonDefine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <cstdlib>

#include "base/IniSetting.h"
#include "base/ResourceGlobalObject.h"
#include "engine/core/Log.h"
#include "support/SceneFixture.h"

namespace {

class ScoreBoard : public QelBase::SingletonDefine<ScoreBoard> {
 public:
  int setUps = 0;

 protected:
  void SetUpValidly() override { ++setUps; }
};

class TuningSettings : public QelBase::IniSetting<TuningSettings> {
 public:
  int inits = 0;
  float speed = 1.5f;
  void Init() override {
    if (IsInitialized()) return;
    SetIsInitialized(true);
    ++inits;
  }
  void ReadSettings(const nlohmann::ordered_json& json) { speed = json.value("speed", speed); }
};

class Translator : public QelBase::ResourceGlobalObject<Translator> {};

using SingletonDefineTest = testing_support::SceneFixture;

TEST_F(SingletonDefineTest, InstanceMakesAnObjectNamedAfterTheTypeWhenNoneExists) {
  engine::LogCapture log;
  ScoreBoard* board = ScoreBoard::Instance();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->gameObject().name(), "ScoreBoard");
  EXPECT_TRUE(log.Contains(" objCreate singleton: ScoreBoard"));
  EXPECT_EQ(ScoreBoard::Instance(), board);
  EXPECT_EQ(board->setUps, 1);
}

TEST_F(SingletonDefineTest, ASecondObjectLosesItsComponentAndTheFirstStays) {
  auto& first = engine::GameObject::Create("first").AddComponent<ScoreBoard>();
  auto& secondObject = engine::GameObject::Create("second");
  secondObject.AddComponent<ScoreBoard>();
  Frames(1);
  EXPECT_EQ(ScoreBoard::Instance(), &first);
  EXPECT_EQ(secondObject.GetComponent<ScoreBoard>(), nullptr);
  EXPECT_TRUE(secondObject.IsAlive());
  EXPECT_EQ(scene().FindObjectsOfType<ScoreBoard>().size(), 1u);
  EXPECT_EQ(first.setUps, 1);
}

TEST_F(SingletonDefineTest, ADestroyedSingletonIsFoundOrMadeAgain) {
  ScoreBoard* board = ScoreBoard::Instance();
  engine::Destroy(board->gameObject());
  Frames(1);
  EXPECT_FALSE(ScoreBoard::IsInstantiated());
  ScoreBoard* again = ScoreBoard::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->gameObject().name(), "ScoreBoard");
}

TEST(SingletonWithoutScene, ReportsAndReturnsAbsent) {
  ASSERT_EQ(engine::Scene::Active(), nullptr);
  engine::LogCapture log;
  EXPECT_EQ(ScoreBoard::Instance(), nullptr);
  ASSERT_EQ(log.Entries().size(), 2u);
  EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Warning);
  EXPECT_EQ(log.Entries()[0].text, "n't find singleton : ScoreBoard");
  EXPECT_EQ(log.Entries()[1].level, engine::LogLevel::Error);
  EXPECT_EQ(log.Entries()[1].text, "n't create singleton : ScoreBoard");
}

class IniSettingTest : public testing_support::SceneFixture {
 protected:
  IniSettingTest() {
    previous_ = engine::Resources::Directory();
    std::string pattern = (std::filesystem::temp_directory_path() / "rimeholt-ini-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    std::filesystem::create_directories(dir_ / "Settings");
    engine::Resources::SetDirectory(dir_);
  }
  ~IniSettingTest() override {
    engine::Resources::SetDirectory(previous_);
    std::filesystem::remove_all(dir_);
  }
  void Package(const std::string& text) { std::ofstream(dir_ / "Settings" / "TuningSettings.json") << text; }

  std::filesystem::path previous_, dir_;
};

TEST_F(IniSettingTest, WithoutAPackagedAssetAnEmptyObjectIsInitialisedOnce) {
  EXPECT_FALSE(TuningSettings::Exists());
  TuningSettings* settings = TuningSettings::Instance();
  EXPECT_TRUE(settings->IsInitialized());
  EXPECT_EQ(settings->name(), "TuningSettings");
  EXPECT_EQ(settings->speed, 1.5f);
  settings->Init();
  EXPECT_EQ(TuningSettings::Instance(), settings);
  EXPECT_EQ(settings->inits, 1);
}

TEST_F(IniSettingTest, APackagedAssetIsReadFromSettingsUnderTheTypeName) {
  EXPECT_EQ(TuningSettings::GetResourcesPath(), "Settings/TuningSettings");
  Package(R"({"speed": 4.25})");
  EXPECT_TRUE(TuningSettings::Exists());
  EXPECT_EQ(TuningSettings::Instance()->speed, 4.25f);
}

TEST_F(IniSettingTest, AnUnreadableAssetFallsBackToAnEmptyObject) {
  Package("[not a settings object");
  EXPECT_FALSE(TuningSettings::Exists());
  EXPECT_EQ(TuningSettings::Instance()->speed, 1.5f);
  EXPECT_TRUE(TuningSettings::Instance()->IsInitialized());
}

TEST_F(SingletonDefineTest, GlobalObjectIsCopiedOnceUnderGameManagers) {
  EXPECT_EQ(Translator::GetInstance(), nullptr);  // nothing packaged yet
  // A template without the manager is unsuitable: nothing is returned and nothing is left.
  engine::Resources::RegisterPrefab(engine::Prefab("Translator", [](engine::GameObject&) {}));
  EXPECT_EQ(Translator::GetInstance(), nullptr);
  engine::Resources::UnregisterPrefab("Translator");
  Frames(1);
  EXPECT_EQ(scene().Find("GameManagers"), nullptr);
  EXPECT_EQ(scene().Find("Translator"), nullptr);

  engine::Resources::RegisterPrefab(engine::Prefab("Translator", [](engine::GameObject& root) {
    root.AddComponent<Translator>();
  }));
  Translator* first = Translator::GetInstance();
  Translator* second = Translator::GetInstance();
  engine::Resources::UnregisterPrefab("Translator");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  engine::Transform* parent = first->transform().parent();
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->gameObject().name(), "GameManagers");
  int managers = 0;
  for (auto* root : scene().RootObjects()) managers += root->name() == "GameManagers";
  EXPECT_EQ(managers, 1);
}

}  // namespace
