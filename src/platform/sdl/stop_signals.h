#pragma once
// SIGTERM and SIGINT (the session ending, Ctrl+C in the terminal) end the game through its own
// close, as closing the window does: the message loop takes the request the next time it looks.
// A game that does not end by itself, stuck in a call to a display that does not answer, is ended
// a few seconds after the signal, or at once by another one after the loop took the first. Saves
// are written whole through a temporary file and a rename, so an end in the middle of one leaves
// the old save or the new one.

namespace platform::sdl {

// How long the game has to end by itself after the first signal.
constexpr unsigned kStopGraceSeconds = 3;

// Installs the handlers in place of SDL's, which only raise a flag for a loop that may never come
// back to it. Once per process; a signal the process was started to ignore stays ignored.
void catchStopSignals();

// True once, when a stop signal came that the loop has not taken yet; signals that come before
// the loop takes it are one request.
bool takeStopRequest();

// The display is closed, nothing is left to hang on it: the watchdog stands down, and a signal
// after this starts afresh.
void forgetStopRequest();

} // namespace platform::sdl
