#pragma once

namespace content {

// The main camera (tagged "MainCamera"); the play camera moves it through its poses. Call
// inside the scene's build.
void BuildMainCamera();

}  // namespace content
