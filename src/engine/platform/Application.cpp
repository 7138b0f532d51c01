#include "engine/platform/Application.h"

#include "engine/core/RunState.h"

namespace engine {
namespace {
bool editor = false;
bool resetRegistered = false;
}  // namespace

bool Application::isEditor() { return editor; }

void Application::SetEditor(bool value) {
  if (!resetRegistered) {
    resetRegistered = true;
    RunState::OnReset([] {
      editor = false;
      resetRegistered = false;
    });
  }
  editor = value;
}

}  // namespace engine
