#include "engine/ui/TextEngine.h"

namespace engine {
namespace {
std::unique_ptr<TextEngine>& Installed() {
  static std::unique_ptr<TextEngine> engine;
  return engine;
}
}  // namespace

TextEngine* TextEngine::current() { return Installed().get(); }

void TextEngine::Install(std::unique_ptr<TextEngine> engine) { Installed() = std::move(engine); }

}  // namespace engine
