#include "progress/PhysiqueAchieve.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void PhysiqueAchieve::UpdateStatus(const std::string& description, float ratio, const std::string& ratioLine) {
  if (descriptionText) descriptionText->text = description;
  if (ratioText) ratioText->text = ratioLine;
  // NaN falls to 0 rather than through the clamp.
  if (gauge) gauge->fillAmount = ratio > 0 ? std::min(ratio, 1.0f) : 0.0f;
}
