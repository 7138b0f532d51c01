#include "engine/ui/TextEngine.h"

namespace engine {
namespace {
std::unique_ptr<TextEngine>& Installed() {
  static std::unique_ptr<TextEngine> engine;
  return engine;
}

std::uint64_t& Revision() {
  static std::uint64_t revision = 0;
  return revision;
}
}  // namespace

TextEngine* TextEngine::current() { return Installed().get(); }

void TextEngine::Install(std::unique_ptr<TextEngine> engine) {
  Installed() = std::move(engine);
  ++Revision();
}

std::uint64_t TextEngine::revision() { return Revision(); }

void TextEngine::SetLanguage(std::string_view code) {
  if (code != language_) {
    language_ = std::string(code);
    ++Revision();
  }
  ApplyLanguage(code);
}

}  // namespace engine
