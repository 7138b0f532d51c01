#if RIMEHOLT_DESKTOP

#include "app/WindowFront.h"

#include "app/AudioDevice.h"
#include "app/BackgroundPause.h"
#include "app/ControllerRumble.h"
#include "app/WindowSettings.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/FrameStats.h"
#include "app/ReplayWatch.h"
#include "app/SkinPictures.h"
#include "content/InitBeforeRun.h"
#include "content/GameScene.h"
#include "content/UiPreviews.h"
#include "debug/Autoplay.h"
#include "debug/ReplayPlayback.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/DataPath.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/UiBatcher.h"
#include "gfx/DrawList.h"
#include "gfx/Png.h"
#include "gfx/Renderer.h"
#include "gfx/UiRenderer.h"

namespace app {
namespace {

using engine::Input;
using engine::InputEvent;
using engine::KeyCode;

// The game is laid out for a portrait phone; a window narrower than that shows the whole 9:16
// picture between black bars instead of cutting the field's sides off.
constexpr float kNarrowestAspect = 9.0f / 16.0f;

struct Window {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  ~Window() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

struct Layout {
  int drawableWidth = 1, drawableHeight = 1;
  int windowWidth = 1, windowHeight = 1;
  gfx::Viewport viewport;
};

Layout Measure(SDL_Window* window) {
  Layout l;
  SDL_GL_GetDrawableSize(window, &l.drawableWidth, &l.drawableHeight);
  SDL_GetWindowSize(window, &l.windowWidth, &l.windowHeight);
  l.drawableWidth = std::max(1, l.drawableWidth);
  l.drawableHeight = std::max(1, l.drawableHeight);
  l.windowWidth = std::max(1, l.windowWidth);
  l.windowHeight = std::max(1, l.windowHeight);
  l.viewport = {0, 0, l.drawableWidth, l.drawableHeight};
  if (static_cast<float>(l.drawableWidth) < kNarrowestAspect * static_cast<float>(l.drawableHeight)) {
    l.viewport.height = std::max(1, static_cast<int>(static_cast<float>(l.drawableWidth) / kNarrowestAspect + 0.5f));
    l.viewport.y = (l.drawableHeight - l.viewport.height) / 2;
  }
  return l;
}

// Window points (y down) to screen pixels of the viewport (y up from its bottom edge).
engine::Vector2 FromWindow(const Layout& l, float x, float y) {
  float sx = static_cast<float>(l.drawableWidth) / static_cast<float>(l.windowWidth);
  float sy = static_cast<float>(l.drawableHeight) / static_cast<float>(l.windowHeight);
  return {x * sx - static_cast<float>(l.viewport.x),
          (static_cast<float>(l.windowHeight) - y) * sy - static_cast<float>(l.viewport.y)};
}

engine::Vector2 FromTouch(const Layout& l, float x, float y) {  // x, y in [0, 1], y down
  return {x * static_cast<float>(l.drawableWidth) - static_cast<float>(l.viewport.x),
          (1 - y) * static_cast<float>(l.drawableHeight) - static_cast<float>(l.viewport.y)};
}

KeyCode MapKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_w: return KeyCode::W;
    case SDLK_a: return KeyCode::A;
    case SDLK_s: return KeyCode::S;
    case SDLK_d: return KeyCode::D;
    case SDLK_p: return KeyCode::P;
    default: return KeyCode::None;
  }
}

int MouseButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

int FingerId(SDL_FingerID id) { return static_cast<int>(id & 0x7fffffff); }

KeyCode MapControllerButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return KeyCode::GamepadA;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      return KeyCode::Escape;
    case SDL_CONTROLLER_BUTTON_START: return KeyCode::GamepadStart;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::UpArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::DownArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::LeftArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::RightArrow;
    default: return KeyCode::None;
  }
}

// The left stick as the game's steering: y up, the dead zone taken off and the rest rescaled,
// so that a stick at rest steers nowhere and one pushed to its edge steers at full length.
void ReportStick(SDL_GameController* controller) {
  if (!controller) return;
  constexpr float kDeadZone = 0.22f;
  const float x = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f;
  const float y = -SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f;
  const float length = std::sqrt(x * x + y * y);
  if (length < kDeadZone) {
    Input::SetStick({});
    return;
  }
  const float scaled = std::min(1.0f, (length - kDeadZone) / (1 - kDeadZone));
  Input::SetStick({x / length * scaled, y / length * scaled});
}

// The window's own state between frames: fullscreen or not, and what the player set of it to
// keep for the next run.
struct WindowState {
  SDL_Window* window = nullptr;
  WindowSettings remembered;  // as loaded, then as the player changes it
  WindowSize windowed;        // the size the window has when not filling the screen

  bool fullscreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

  void ToggleFullscreen() {
    const bool on = !fullscreen();
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      engine::Log::Warning(std::string("Cannot switch fullscreen: ") + SDL_GetError());
      return;
    }
    remembered.fullscreen = on;
  }

  // A size change of the window itself (not the screen it fills) is the player's resize.
  void Resized() {
    if (fullscreen()) return;
    WindowSize now;
    SDL_GetWindowSize(window, &now.width, &now.height);
    if (now == windowed) return;
    windowed = now;
    remembered.size = now;
  }
};

void PumpEvent(const SDL_Event& e, const Layout& l, WindowState& state) {
  switch (e.type) {
      case SDL_QUIT:
        Input::Queue(InputEvent::Quit());
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) state.Resized();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // F11 and Alt+Enter belong to the window; the game never sees them.
        const bool altEnter = (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                              (e.key.keysym.mod & KMOD_ALT) != 0;
        if (e.key.keysym.sym == SDLK_F11 || altEnter) {
          if (e.type == SDL_KEYDOWN && !e.key.repeat) state.ToggleFullscreen();
          break;
        }
        KeyCode key = MapKey(e.key.keysym.sym);
        if (key == KeyCode::None || e.key.repeat) break;
        Input::Queue(e.type == SDL_KEYDOWN ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key));
        break;
      }
      case SDL_TEXTINPUT:
        Input::Queue(InputEvent::TextInput(e.text.text));
        break;
      case SDL_TEXTEDITING:
        Input::Queue(InputEvent::TextComposition(e.edit.text));
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        KeyCode key = MapControllerButton(e.cbutton.button);
        if (key != KeyCode::None)
          Input::Queue(e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key));
        break;
      }
      case SDL_CONTROLLERAXISMOTION:
        ReportStick(SDL_GameControllerFromInstanceID(e.caxis.which));
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        Input::SetStick({});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        int button = MouseButton(e.button.button);
        if (button < 0 || e.button.which == SDL_TOUCH_MOUSEID) break;
        auto p = FromWindow(l, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        Input::Queue(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown(p, button) : InputEvent::MouseUp(p, button));
        break;
      }
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::Queue(InputEvent::MouseMove(FromWindow(l, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
        break;
      case SDL_FINGERDOWN:
        Input::Queue(InputEvent::TouchDown(FingerId(e.tfinger.fingerId), FromTouch(l, e.tfinger.x, e.tfinger.y)));
        break;
      case SDL_FINGERMOTION:
        Input::Queue(InputEvent::TouchMove(FingerId(e.tfinger.fingerId), FromTouch(l, e.tfinger.x, e.tfinger.y)));
        break;
      case SDL_FINGERUP:
        Input::Queue(InputEvent::TouchUp(FingerId(e.tfinger.fingerId), FromTouch(l, e.tfinger.x, e.tfinger.y)));
        break;
      default:
        break;
  }
}

// While a replay is watched the game hears none of the player's input (the file steers): Space
// and P pause and go on, Escape ends the watching; the window's own keys and events pass.
bool WatchingInput(const SDL_Event& e, ReplayWatch& watch) {
  switch (e.type) {
    case SDL_KEYDOWN:
      if (e.key.repeat) return true;
      // The picture stands still while paused: that is the sign, and no text needs translating.
      if (e.key.keysym.sym == SDLK_SPACE || e.key.keysym.sym == SDLK_p) {
        watch.TogglePause();
      } else if (e.key.keysym.sym == SDLK_ESCAPE) {
        Input::Queue(InputEvent::Quit());
      }
      return e.key.keysym.sym != SDLK_F11 && e.key.keysym.sym != SDLK_RETURN && e.key.keysym.sym != SDLK_KP_ENTER;
    case SDL_KEYUP:
      return e.key.keysym.sym != SDLK_F11 && e.key.keysym.sym != SDLK_RETURN && e.key.keysym.sym != SDLK_KP_ENTER;
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return true;
    default:
      return false;
  }
}

void PumpEvents(const Layout& l, ControllerRumble& rumble, BackgroundPause& pause, WindowState& state,
                ReplayWatch* watch) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    rumble.Handle(e);
    pause.Handle(e);
    if (watch && WatchingInput(e, *watch)) continue;
    PumpEvent(e, l, state);
  }
}

// No frame runs while the window is away; this waits for it to come back, or for the player to
// close it, without spinning.
void WaitWhileAway(ControllerRumble& rumble, BackgroundPause& pause, WindowState& state, ReplayWatch* watch) {
  while (!pause.FrameDue()) {
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, 250)) continue;
    rumble.Handle(e);
    pause.Handle(e);
    if (!watch || !WatchingInput(e, *watch)) PumpEvent(e, Measure(state.window), state);
    if (e.type == SDL_QUIT) return;
  }
}

// The desktop's picture of the game in its task bar and title bar.
void SetWindowIcon(SDL_Window* window) {
  const std::string path = (engine::Resources::Directory() / "icon.png").string();
  std::optional<gfx::Image> icon = gfx::ReadPng(path);
  if (!icon) {
    engine::Log::Warning("No window icon at " + path + "; the window keeps the desktop's default");
    return;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon->rgba.data(), icon->width, icon->height, 32,
                                                            icon->width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

// Waiting for the display's refresh: adaptive where the driver offers it (a late frame is shown
// at once rather than a whole refresh later), else on; --no-vsync turns it off. Returns what is
// in use.
const char* SetSwapInterval(bool vsync) {
  if (!vsync) {
    SDL_GL_SetSwapInterval(0);
    return "off";
  }
  if (SDL_GL_SetSwapInterval(-1) == 0) return "adaptive";
  if (SDL_GL_SetSwapInterval(1) == 0) return "on";
  SDL_GL_SetSwapInterval(0);
  return "unavailable";
}

// A window needs a display: without one, SDL would fail with a message that does not say so.
bool HasDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#endif
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// The screen as the game sees it: the viewport's size, the part of it clear of the cut-outs
// --safe-area imitates, and the window's shape read as the way a phone is held.
void ReportScreen(const Layout& l, const Options& options) {
  engine::Screen::SetSize(l.viewport.width, l.viewport.height);
  if (options.safeArea) engine::Screen::SetSafeArea(options.safeArea->Inside(l.viewport.width, l.viewport.height));
  engine::Device::SetOrientation(l.drawableHeight > l.drawableWidth ? engine::DeviceOrientation::Portrait
                                                                     : engine::DeviceOrientation::LandscapeLeft);
}

}  // namespace

int RunWindow(const Options& options) {
  // The context comes from EGL so that it is the one libGLESv2, which the renderer links,
  // draws with; the environment can still say otherwise.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  // Touches arrive as touches only, the mouse as the mouse only.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (!HasDisplay()) {
    std::fprintf(stderr, "rimeholt: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                         "use --headless to run without one\n");
    return 1;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "rimeholt: cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  Window w;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The window opens as the player left it, unless the command line says otherwise.
  const std::filesystem::path settingsPath = WindowSettings::PathIn(engine::DataPath::Persistent());
  const WindowSettings loaded = WindowSettings::Load(settingsPath);
  const WindowSettings opening = loaded.AppliedTo(options);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (opening.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w.window = SDL_CreateWindow("Rimeholt", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opening.size.width,
                              opening.size.height, flags);
  if (!w.window) {
    std::fprintf(stderr, "rimeholt: cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  WindowState state{w.window, loaded, opening.size};
  SetWindowIcon(w.window);
  w.context = SDL_GL_CreateContext(w.window);
  if (!w.context) {
    std::fprintf(stderr, "rimeholt: no OpenGL ES 3.0 context: %s\n", SDL_GetError());
    return 1;
  }
  const std::string vsync = SetSwapInterval(options.vsync);
  engine::Log::Info("Vsync: " + vsync);
  // With vsync the swap waits for the refresh, so the pacing below wakes half a refresh early
  // rather than sleeping past one and halving the rate.
  SDL_DisplayMode mode{};
  const bool waitsForRefresh = vsync == "adaptive" || vsync == "on";
  const double refreshSeconds =
      waitsForRefresh && SDL_GetWindowDisplayMode(w.window, &mode) == 0 && mode.refresh_rate > 0 ? 1.0 / mode.refresh_rate : 0;

  gfx::Renderer renderer;
  std::string error;
  if (!renderer.Init(error)) {
    std::fprintf(stderr, "rimeholt: the renderer cannot start: %s\n", error.c_str());
    return 1;
  }
  gfx::UiRenderer uiRenderer(renderer);
  if (!uiRenderer.Init(error)) {
    std::fprintf(stderr, "rimeholt: the renderer cannot start: %s\n", error.c_str());
    return 1;
  }
  // The skins' pictures are drawn from their models here, once, as the screens first ask.
  SkinPictures skinPictures(uiRenderer);

  QelBase::InitBeforeRun::InitializeBeforeSceneLoad();
  engine::Scene scene;
  std::unique_ptr<FrameStats> stats;
  if (options.stats) {
    stats = std::make_unique<FrameStats>(stdout);
    stats->Attach(scene);
  }
  Layout layout = Measure(w.window);
  ReportScreen(layout, options);
  // Input first among the scene's systems: everything the frame does sees this frame's input.
  engine::Input::Install(scene);
  // The store page and the feedback mail open in the desktop's browser and mail program. The
  // answer goes back, so that an address the desktop could not open is logged as such.
  engine::UrlOpener::SetHandler([](const std::string& address) {
    if (SDL_OpenURL(address.c_str()) == 0) return true;
    engine::Log::Warning(std::string("SDL_OpenURL: ") + SDL_GetError());
    return false;
  });
  AudioDevice audio;
  std::optional<ReplayWatch> watch;
  debug::ReplayPlayback* playback = nullptr;
  if (!options.replay.empty()) {
    // main has read and checked the file already.
    const QelBase::Replay::MatchReplay replay = debug::ReplayPlayback::Load(options.replay, {});
    content::BuildGameScene(scene, content::ReplaySceneOptions(replay));
    playback = &debug::ReplayPlayback::Attach(replay);
    watch.emplace(*playback, options.speed);
  } else if (options.uiPreview.empty()) {
    content::BuildGameScene(scene, {options.seed});
    if (options.autoplay) debug::StartAutoplay();
  } else {
    content::BuildUiPreview(scene, options.uiPreview);
  }

  ControllerRumble rumble;
  BackgroundPause pause;
  engine::UiMesh ui;  // kept across frames: an unchanged interface is not gathered again
  engine::RealClock clock;
  int exitCode = 0;
  for (long long frame = 0;; ++frame) {
    auto frameStart = std::chrono::steady_clock::now();
    if (stats) stats->BeginFrame();
    layout = Measure(w.window);
    PumpEvents(layout, rumble, pause, state, watch ? &*watch : nullptr);
    audio.SetAway(pause.away());
    if (!pause.FrameDue()) {
      WaitWhileAway(rumble, pause, state, watch ? &*watch : nullptr);
      audio.SetAway(pause.away());
      frameStart = std::chrono::steady_clock::now();
    }
    layout = Measure(w.window);
    ReportScreen(layout, options);
    const bool leaving = pause.away();
    const float frameSeconds = pause.FrameSeconds(clock.NextFrame());
    if (watch) watch->Advance(scene, frameSeconds);
    else scene.RunFrame(frameSeconds);
    // A phone may end an app in the background without a word; what was set so far is kept.
    if (leaving) engine::PlayerPrefs::Save();
    if (stats) stats->EndLogic();

    gfx::DrawList list = gfx::Collect(scene, layout.viewport.width, layout.viewport.height, engine::Time::time());
    renderer.Draw(list, layout.viewport, layout.drawableWidth, layout.drawableHeight, engine::Time::time());
    engine::CollectUi(scene, ui);
    uiRenderer.Draw(ui, layout.viewport, engine::Time::time());
    bool last = Input::quitRequested() || (watch && watch->Over()) || (options.frames && frame + 1 >= *options.frames) ||
                (options.seconds && engine::Time::time() + 1e-9 >= *options.seconds);
    if (last && !options.screenshot.empty()) {
      if (!gfx::WritePng(options.screenshot, renderer.ReadPixels(layout.viewport))) {
        std::fprintf(stderr, "rimeholt: cannot write the screenshot '%s'\n", options.screenshot.c_str());
        exitCode = 1;
      }
    }
    SDL_GL_SwapWindow(w.window);
    if (stats) stats->EndFrame(renderer.drawCalls(), uiRenderer.drawCalls());
    if (last) break;

    int target = engine::Time::targetFrameRate();
    if (target > 0) {
      const double period = std::max(0.0, 1.0 / target - refreshSeconds / 2);
      std::this_thread::sleep_until(frameStart + std::chrono::microseconds(static_cast<long long>(period * 1e6)));
    }
  }
  if (stats) stats->PrintSummary();
  if (playback && playback->difference()) {
    std::fprintf(stderr, "rimeholt: the replay played differently from its frame %d on: %s\n",
                 playback->difference()->frame, playback->difference()->what.c_str());
    if (exitCode == 0) exitCode = 1;
  }
  if (state.remembered != loaded) state.remembered.Save(settingsPath);
  return exitCode;
}

}  // namespace app

// The window front's entry, which the game looks up by this name once it has opened the module.
extern "C" int rimeholt_run_window(const app::Options& options) { return app::RunWindow(options); }

#endif  // RIMEHOLT_DESKTOP
