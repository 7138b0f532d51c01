#include "gui/NameGlyphs.h"

#include <map>
#include <memory>
#include <unordered_set>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/RunState.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEngine.h"

namespace gui {
namespace {

struct Kind {
  engine::Ref<engine::Text> label;
  NameGlyphs::Format format;
  // What the names in `done` were laid out with, their text aside.
  const engine::TextEngine* engine = nullptr;
  std::uint64_t revision = 0;
  engine::TextSettings settings;
  std::unordered_set<std::string> done;
};

struct State {
  std::map<std::string, Kind, std::less<>> kinds;
  int layouts = 0;
};

State& Current() {
  static std::unique_ptr<State> state;
  if (!state) {
    state = std::make_unique<State>();
    engine::RunState::OnReset([] { state.reset(); });
  }
  return *state;
}

// Whether two layouts of the same text take the same glyphs at the same sizes (the colour
// aside, which the atlas does not hold).
bool SameGlyphs(const engine::TextSettings& a, const engine::TextSettings& b) {
  return a.fontSize == b.fontSize && a.fontStyle == b.fontStyle && a.lineSpacing == b.lineSpacing &&
         a.alignment == b.alignment && a.horizontalOverflow == b.horizontalOverflow &&
         a.verticalOverflow == b.verticalOverflow && a.richText == b.richText && a.bestFit == b.bestFit &&
         a.minSize == b.minSize && a.maxSize == b.maxSize && a.extents == b.extents && a.pixelScale == b.pixelScale;
}

}  // namespace

void NameGlyphs::Add(std::string_view kind, engine::Text& label, Format format) {
  State& state = Current();
  auto it = state.kinds.find(kind);
  if (it == state.kinds.end()) it = state.kinds.emplace(std::string(kind), Kind{}).first;
  it->second.label = &label;
  it->second.format = std::move(format);
}

bool NameGlyphs::Prepare(const std::vector<std::string>& names, int budget) {
  engine::TextEngine* engine = engine::TextEngine::current();
  if (!engine) return true;
  State& state = Current();
  for (auto& [key, kind] : state.kinds) {
    engine::Text* label = kind.label.get();
    if (!label) continue;
    engine::TextSettings settings = label->SettingsFor({});
    if (kind.engine != engine || kind.revision != engine::TextEngine::revision() ||
        !SameGlyphs(kind.settings, settings)) {
      kind.done.clear();
      kind.engine = engine;
      kind.revision = engine::TextEngine::revision();
      kind.settings = settings;
    }
    for (const std::string& name : names) {
      if (name.empty() || kind.done.count(name)) continue;
      if (budget <= 0) return false;
      kind.done.insert(name);
      settings.text = kind.format ? kind.format(name) : name;
      engine->Layout(settings);
      ++state.layouts;
      --budget;
    }
  }
  return true;
}

int NameGlyphs::layoutCount() { return Current().layouts; }

}  // namespace gui
