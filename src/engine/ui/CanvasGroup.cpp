#include "engine/ui/CanvasGroup.h"

#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void CanvasGroup::OnEnable() { UiSystem::StructureChanged(*this); }
void CanvasGroup::OnDisable() { UiSystem::StructureChanged(*this); }
void RectMask2D::OnEnable() { UiSystem::StructureChanged(*this); }
void RectMask2D::OnDisable() { UiSystem::StructureChanged(*this); }

}  // namespace engine
