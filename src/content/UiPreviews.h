#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Scene;
}

namespace content {

// Interface sheets a developer looks at instead of the game (`rimeholt --ui-preview NAME`):
// real components laid out on a canvas of their own, in the device language.
//   "widgets"   — every widget in its states, and one sample line in each of the ten languages
//   "languages" — each language's sample lines, larger
const std::vector<std::string>& UiPreviewNames();

// Builds the named sheet into `scene` (its camera, canvas and elements); false, with nothing
// built, for a name UiPreviewNames does not list.
bool BuildUiPreview(engine::Scene& scene, std::string_view name);

}  // namespace content
