#include "content/TextContent.h"

#include "engine/platform/DeviceLanguage.h"
#include "engine/text/FontTextEngine.h"
#include "engine/ui/TextEngine.h"
#include "gui/LangManager.h"

namespace content {

void InstallText() {
  if (!engine::TextEngine::current()) engine::TextEngine::Install(engine::text::CreateFontTextEngine());
  // The table is loaded on first use, which may come after the first label is laid out.
  int column = LangManager::LanguageForSystemLanguage(engine::DeviceLanguage::Current());
  engine::TextEngine::current()->SetLanguage(LangManager::LanguageCode(column));
  LangManager::LanguageChosen = [](std::string_view code) {
    if (engine::TextEngine* text = engine::TextEngine::current()) text->SetLanguage(code);
  };
}

}  // namespace content
