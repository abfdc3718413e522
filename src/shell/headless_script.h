#pragma once
// Headless scripts: one command a line, '#' starts a comment.
//   tick [N]         N timer ticks: the clock moves 66 ms, then one WM_TIMER is delivered
//   wait MS          the clock moves MS milliseconds
//   keydown KEY | keyup KEY | key KEY
//   stylusdown X Y | stylusmove X Y | stylusup X Y | tap X Y
//   screenshot FILE  PNG of what the display shows
//   state FILE       JSON of the game state
//   hover X Y        the pointer moves with no button held
//   paint            WM_PAINT: the window asks to be drawn again
//   close            WM_CLOSE to the window
// What a recording of windowed play adds, to repeat it exactly:
//   clock MS         (first) the clock start-up sees, which seeds the game's random numbers
//   savefile NAME HEX | savefiles none   (before any input) the save files the game started from
//   check JSON       the game state must equal this one (see checkpointText), else the run stops
// KEY is a virtual-key code or a name: up down left right start a b c esc m i q t tab 0-9 kp0-kp9.

#include "platform/headless/headless_backend.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct GameApp;

struct ScriptCommand {
    enum class Op {
        Tick,
        Wait,
        KeyDown,
        KeyUp,
        Key,
        StylusDown,
        StylusMove,
        StylusUp,
        Tap,
        Hover,
        Paint,
        Screenshot,
        State,
        Close,
        Clock,
        SaveFile,
        NoSaveFiles,
        Check
    };
    Op op = Op::Tick;
    std::int32_t a = 0, b = 0; // Clock: the clock's bits in a
    std::string path;          // SaveFile: the file's name
    std::string data;          // SaveFile: its bytes; Check: the recorded state as JSON
    int line = 0;
};

// The names of the four hero classes' save files in the save folder.
std::string saveFileName(int heroClass);

// Parses a whole script; false with "script:LINE: message" in error at the first bad line.
bool parseScript(const std::string& text, const std::string& name, std::vector<ScriptCommand>& out,
                 std::string* error);
// The key name or number as a virtual-key code, -1 when it is neither.
int scriptKeyCode(const std::string& word, const platform::GXKeyList& keys);

// The command as one script line (no newline); keys by name where they have one.
std::string scriptLine(const ScriptCommand& command);

// Writes commands as a script as they come, ticks in a row as one `tick N`.
class ScriptWriter {
  public:
    ~ScriptWriter();
    bool open(const std::string& path, std::string* error);
    void comment(const std::string& text);
    void write(const ScriptCommand& command);
    // Writes what is pending and closes; false when anything could not be written.
    bool close(std::string* error);
    bool isOpen() const { return file_ != nullptr; }

  private:
    void flushTicks();
    std::FILE* file_ = nullptr;
    std::string path_;
    long pendingTicks_ = 0;
};

// Before start-up, what the script's first lines ask of the run: the clock, and the save folder
// holding exactly the save files the recording started from (written where missing; a different
// file already there is refused, never replaced). False with "script:LINE: message".
bool prepareStart(const std::vector<ScriptCommand>& commands, const std::string& name,
                  platform::HeadlessBackend& backend, const std::string& saveDir, std::string* error);

// Sends one input or clock command to the window as a script does: Tick is one tick (the clock
// moves 66 ms, then the timers fire), Wait moves the clock, the key, stylus and close commands
// queue their messages. False, with nothing sent, for the commands that only look (screenshot,
// state). Shared by the script runner and other feeders (the playthrough driver).
bool sendInput(platform::HeadlessBackend& backend, platform::WindowHandle window,
               const ScriptCommand& command);

// Feeds a parsed script into the headless backend as the game runs: each call runs commands until
// one of them has queued a message (or the script ends: then false).
class ScriptRunner {
  public:
    ScriptRunner(std::vector<ScriptCommand> commands, std::string scriptName,
                 platform::HeadlessBackend& backend, GameApp& app);
    bool step();
    // The first failure of a screenshot or state command (they do not stop the run), or the
    // check the game's state did not pass (it stops the run), or empty.
    const std::string& error() const { return error_; }
    bool diverged() const { return diverged_; }
    long ticks() const { return ticks_; }

  private:
    std::vector<ScriptCommand> commands_;
    std::string scriptName_;
    std::size_t next_ = 0;
    std::int32_t ticksLeft_ = 0;
    platform::HeadlessBackend& backend_;
    GameApp& app_;
    std::string error_;
    bool diverged_ = false;
    long ticks_ = 0;
};

// Writes what the display shows as a PNG.
bool writeScreenshot(const platform::HeadlessBackend& backend, const std::string& path, std::string* error);
// The game state as one JSON object (see docs/cli.md), with the sounds started since it was last
// asked for and the frames presented so far, as the backend in use tells them.
std::string gameStateText(GameApp& app, const std::vector<int>& sounds, int framesPresented);
// The game state a recording checks, as one JSON line: the state less what depends on the window
// system or the folder (sounds, frames, the save's path).
std::string checkpointText(GameApp& app);
// Empty when the game state equals the recorded checkpoint, else the first field that differs:
// "player[3] is 12, the recording has 15".
std::string compareCheckpoint(GameApp& app, const std::string& recorded);
// Writes the game state as one JSON object (see docs/cli.md).
bool writeGameState(GameApp& app, platform::HeadlessBackend& backend, const std::string& path,
                    std::string* error);
