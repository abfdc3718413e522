#pragma once
// Headless scripts: one command a line, '#' starts a comment.
//   tick [N]         N timer ticks: the clock moves 66 ms, then one WM_TIMER is delivered
//   wait MS          the clock moves MS milliseconds
//   keydown KEY | keyup KEY | key KEY
//   stylusdown X Y | stylusmove X Y | stylusup X Y | tap X Y
//   screenshot FILE  PNG of what the display shows
//   state FILE       JSON of the game state
//   close            WM_CLOSE to the window
// KEY is a virtual-key code or a name: up down left right start a b c esc m i q t tab 0-9 kp0-kp9.

#include "platform/headless/headless_backend.h"

#include <cstdint>
#include <string>
#include <vector>

struct GameApp;

struct ScriptCommand {
    enum class Op { Tick, Wait, KeyDown, KeyUp, Key, StylusDown, StylusMove, StylusUp, Tap, Screenshot, State, Close };
    Op op = Op::Tick;
    std::int32_t a = 0, b = 0;
    std::string path;
    int line = 0;
};

// Parses a whole script; false with "script:LINE: message" in error at the first bad line.
bool parseScript(const std::string& text, const std::string& name, std::vector<ScriptCommand>& out,
                 std::string* error);
// The key name or number as a virtual-key code, -1 when it is neither.
int scriptKeyCode(const std::string& word, const platform::GXKeyList& keys);

// Sends one input or clock command to the window as a script does: Tick is one tick (the clock
// moves 66 ms, then the timers fire), Wait moves the clock, the key, stylus and close commands
// queue their messages. False, with nothing sent, for the commands that only look (screenshot,
// state). Shared by the script runner and other feeders (the playthrough driver).
bool sendInput(platform::HeadlessBackend& backend, platform::WindowHandle window, const ScriptCommand& command);

// Feeds a parsed script into the headless backend as the game runs: each call runs commands until
// one of them has queued a message (or the script ends: then false).
class ScriptRunner {
  public:
    ScriptRunner(std::vector<ScriptCommand> commands, std::string scriptName, platform::HeadlessBackend& backend,
                 GameApp& app);
    bool step();
    // The first failure of a screenshot or state command (they do not stop the run), or empty.
    const std::string& error() const { return error_; }

  private:
    std::vector<ScriptCommand> commands_;
    std::string scriptName_;
    std::size_t next_ = 0;
    std::int32_t ticksLeft_ = 0;
    platform::HeadlessBackend& backend_;
    GameApp& app_;
    std::string error_;
};

// Writes what the display shows as a PNG.
bool writeScreenshot(const platform::HeadlessBackend& backend, const std::string& path, std::string* error);
// The game state as one JSON object (see docs/cli.md), with the sounds started since it was last
// asked for and the frames presented so far, as the backend in use tells them.
std::string gameStateText(GameApp& app, const std::vector<int>& sounds, int framesPresented);
// Writes the game state as one JSON object (see docs/cli.md).
bool writeGameState(GameApp& app, platform::HeadlessBackend& backend, const std::string& path, std::string* error);
