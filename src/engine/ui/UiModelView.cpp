#include "engine/ui/UiModelView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void UiModelView::SetTarget(GameObject* model) {
  target = model;
  if (model) MoveToUiLayer(*model);
}

void UiModelView::MoveToUiLayer(GameObject& root) {
  root.setLayer(kUiLayer);
  for (Transform* child : root.transform().children()) MoveToUiLayer(child->gameObject());
}

void UiModelView::OnEnable() { UiSystem::StructureChanged(*this); }
void UiModelView::OnDisable() { UiSystem::StructureChanged(*this); }

}  // namespace engine
