#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {
std::vector<const CanvasGroup*>& EnabledGroups() {
  static std::vector<const CanvasGroup*> groups;
  return groups;
}
}  // namespace

bool CanvasGroup::AnyEnabledOn(const GameObject& holder) {
  for (const CanvasGroup* group : EnabledGroups()) {
    if (&group->gameObject() == &holder) return true;
  }
  return false;
}

void CanvasGroup::OnEnable() {
  EnabledGroups().push_back(this);
  UiSystem::StructureChanged(*this);
}
void CanvasGroup::OnDisable() {
  auto& groups = EnabledGroups();
  groups.erase(std::remove(groups.begin(), groups.end(), this), groups.end());
  UiSystem::StructureChanged(*this);
}
void RectMask2D::OnEnable() { UiSystem::StructureChanged(*this); }
void RectMask2D::OnDisable() { UiSystem::StructureChanged(*this); }

}  // namespace engine
