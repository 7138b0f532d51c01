#include "ucenter/SkinThumbnails.h"

#include <chrono>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/core/Scene.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiModelView.h"
#include "ucenter/SkinManager.h"
#include "ucenter/SnowSkinData.h"

namespace QelBase::UCenter {

namespace {

struct Cache {
  SkinThumbnails::Painter painter;
  std::map<std::string, std::shared_ptr<const engine::Sprite>> pictures;  // by full name
  bool resetRegistered = false;
};

Cache& State() {
  static Cache cache;
  if (!cache.resetRegistered) {
    cache.resetRegistered = true;
    // Pictures belong to the run's models; the painter belongs to the front and stays.
    engine::RunState::OnReset([] {
      State().pictures.clear();
      State().resetRegistered = false;
    });
  }
  return cache;
}

// Where posed copies stand while they are painted: far below the field, on the UI layer.
constexpr engine::Vector3 kPosePlace{0, -900, 0};

std::shared_ptr<const engine::Sprite> Paint(const Skin& skin) {
  Cache& cache = State();
  auto* data = dynamic_cast<SnowSkinData*>(skin.Obj.get());
  const engine::Prefab* prefab = data ? data->ModelTemplate() : nullptr;
  if (!prefab || !*prefab || !cache.painter || !engine::Scene::Active()) return nullptr;
  engine::GameObject& copy = prefab->Instantiate();
  // The model's feet are at its root; the shot centres on its middle.
  copy.transform().setPosition(kPosePlace + engine::Vector3{0, -0.55f, 0});
  copy.transform().setEulerAngles({0, 200, 0});
  engine::GameObject& pivot = engine::GameObject::Create("Thumbnail pose");
  pivot.transform().setPosition(kPosePlace);
  copy.transform().SetParent(&pivot.transform(), true);
  engine::UiModelView::MoveToUiLayer(pivot);
  std::shared_ptr<const engine::Sprite> picture = cache.painter(pivot, SkinThumbnails::DefaultShot());
  // Out of sight at once, gone at the end of the frame.
  pivot.SetActive(false);
  engine::Destroy(pivot);
  return picture;
}

}  // namespace

void SkinThumbnails::SetPainter(Painter painter) { State().painter = std::move(painter); }
bool SkinThumbnails::HasPainter() { return static_cast<bool>(State().painter); }

const SkinThumbnails::Shot& SkinThumbnails::DefaultShot() {
  static const Shot shot{192, 120, engine::Quaternion::Euler(10, -20, 0)};
  return shot;
}

std::shared_ptr<const engine::Sprite> SkinThumbnails::Get(const Skin& skin) {
  Cache& cache = State();
  if (auto it = cache.pictures.find(skin.FullName); it != cache.pictures.end()) return it->second;
  auto picture = Paint(skin);
  cache.pictures.emplace(skin.FullName, picture);
  return picture;
}

int SkinThumbnails::BuildAll() {
  SkinManager* skins = SkinManager::Instance();
  if (!skins) return 0;
  int visited = 0, painted = 0;
  const auto start = std::chrono::steady_clock::now();
  for (const auto& group : skins->skinGroups) {
    if (!group) continue;
    for (const auto& skin : group->Skins) {
      if (!skin || State().pictures.count(skin->FullName)) continue;
      painted += Get(*skin) ? 1 : 0;
      ++visited;
    }
  }
  if (painted > 0) {
    // What the pictures cost at start, for whoever tunes their size.
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    std::string line = "Skin pictures: ";
    line += std::to_string(painted);
    line += " drawn in ";
    line += std::to_string(micros / 1000);
    line += '.';
    line += std::to_string(micros / 100 % 10);
    line += " ms";
    engine::Log::Info(line);
  }
  return visited;
}

int SkinThumbnails::VisitedCount() { return static_cast<int>(State().pictures.size()); }

int SkinThumbnails::PaintedCount() {
  int painted = 0;
  for (const auto& [name, picture] : State().pictures) painted += picture ? 1 : 0;
  return painted;
}

}  // namespace QelBase::UCenter
