#include "engine/ui/TextEngine.h"

#include "engine/core/RunState.h"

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

// The text size is the player's for the run: a reset (a test's next case) goes back to 1.
struct Sizing {
  float scale = 1;
  bool registered = false;
};
Sizing& SizeState() {
  static Sizing sizing;
  if (!sizing.registered) {
    sizing.registered = true;
    RunState::OnReset([] {
      if (sizing.scale != 1) ++Revision();
      sizing = Sizing{};
    });
  }
  return sizing;
}
}  // namespace

TextEngine* TextEngine::current() { return Installed().get(); }

void TextEngine::Install(std::unique_ptr<TextEngine> engine) {
  Installed() = std::move(engine);
  ++Revision();
}

std::uint64_t TextEngine::revision() { return Revision(); }

float TextEngine::sizeScale() { return SizeState().scale; }

void TextEngine::SetSizeScale(float scale) {
  Sizing& sizing = SizeState();
  if (!(scale > 0) || scale == sizing.scale) return;
  sizing.scale = scale;
  ++Revision();
}

void TextEngine::SetLanguage(std::string_view code) {
  if (code != language_) {
    language_ = std::string(code);
    ++Revision();
  }
  ApplyLanguage(code);
}

}  // namespace engine
