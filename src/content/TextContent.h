#pragma once

namespace content {

// Installs the text engine on the installed fonts, unless a text engine is installed already
// (kept across scene builds, so its glyph atlas is too), and keeps it in the language the texts
// are shown in: the one the localization manager will choose until it chooses, then its choice.
void InstallText();

}  // namespace content
