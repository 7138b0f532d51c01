// The line that tells the player some saved data could not be read in this run.
#include <cstddef>

#include "content/screens/ScreenParts.h"
#include "content/screens/Screens.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/ReadFailures.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::screens {

using engine::Color;
using engine::Image;
using engine::RectTransform;
namespace pal = palette;

namespace {

// A file that could not be read is left as it is and the run goes on from defaults; without a
// word the player would take the empty career for a lost one. Each new failure shows the line
// again for a while; it takes no input, so it never stands in the way of play.
class ReadFailureNoticeView : public engine::Component {
 public:
  static constexpr float kShownSeconds = 12;
  engine::Ref<engine::GameObject> strip;
  engine::Ref<engine::Text> line;

 protected:
  void Update() override {
    const std::size_t failures = engine::ReadFailures::Count();
    if (failures != seen_) {
      seen_ = failures;
      left_ = kShownSeconds;
      if (line) line->text = Tr("READFAILED");  // in the language of the moment
    } else if (left_ > 0) {
      left_ -= engine::Time::unscaledDeltaTime();
    }
    const bool shown = left_ > 0;
    if (strip && strip->activeSelf() != shown) strip->SetActive(shown);
  }

 private:
  std::size_t seen_ = 0;
  float left_ = 0;
};

}  // namespace

void BuildReadFailureNotice() {
  RectTransform& canvas = ScreenCanvas("Read Failure Canvas", 1100);
  auto& view = canvas.gameObject().AddComponent<ReadFailureNoticeView>();
  RectTransform& safe = SafeArea("Read Failure Safe Area", canvas.transform());
  // Along the bottom edge, below the title's start button, where it covers no control; one line
  // high, so that a long language shrinks the text rather than wrapping it.
  RectTransform& strip = Anchored("Read Failure Notice", safe.transform(), {0.5f, 0}, {0, 64}, {1040, 76});
  Picture(strip, "panel", Color(0.45f, 0.08f, 0.10f, 0.88f), Image::Type::Sliced);
  view.line = &Label(Element("Text", strip.transform(), {24, 8, 992, 60}), "", 40, pal::kSnow);
  view.strip = &strip.gameObject();
  strip.gameObject().SetActive(false);
}

}  // namespace content::screens
