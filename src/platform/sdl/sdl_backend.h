#pragma once
// The backend the game plays with: an SDL window that shows the 240 x 320 display scaled up,
// keyboard, mouse, touch and game controllers as the handheld's keys and stylus, sounds through
// the audio device, and one running instance per user.

#include "platform/backend.h"
#include "platform/sdl/sdl_settings.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

// How frames reach the window. Surface: our own whole-number scaler writes into the window's
// surface, with no GL at all (the fast way where GL would run on the processor). Gpu: a streaming
// texture through SDL's renderer. Auto starts on the surface and moves to the renderer only when
// presenting through the surface proves slow (a very large window).
enum class Presentation { Auto, Surface, Gpu };

struct SdlOptions {
    int scale = 2;           // initial window size in display pixels per screen pixel
    bool fullscreen = false; // start full screen (F11 or Alt+Enter toggles)
    bool mute = false;       // never open the audio device
    Presentation presentation = Presentation::Auto;
    MessageTap* tap = nullptr;                       // recording: see MessageTap
    sdl::Bindings bindings = sdl::defaultBindings(); // keys and buttons for the handheld's keys
    std::string screenshotFolder = {};               // where F12 writes; empty: the current folder
    // Told where each F12 picture went, with the window that shows the game.
    std::function<void(WindowHandle window, const std::string& path)> screenshotSaved = {};
};

std::unique_ptr<Backend> makeSdlBackend(const SdlOptions& options);

} // namespace platform
