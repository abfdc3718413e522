#pragma once
// `--record FILE`: the windowed game written down as a headless script that repeats it tick for
// tick. The recording opens with the clock start-up saw (the seed of the game's random numbers)
// and the save files the game started from; then every message the player's devices and the timer
// gave the game, in order; a `check` of the game state after each save and at the end.
//
// The game's clock moves only with the timer while it records, by at least one tick's 66 ms, so
// that the headless clock, which moves 66 ms a `tick`, can follow it exactly.

#include "platform/backend.h"
#include "shell/headless_script.h"

#include <string>

class Recorder : public platform::MessageTap {
  public:
    // Opens the recording and reads the save files in saveDir as they are before the game starts;
    // false with a one-line message when the file cannot be written or a save cannot be read.
    bool open(const std::string& path, const std::string& saveDir, std::string* error);
    std::uint32_t startClock(std::uint32_t now) override;
    std::uint32_t message(const platform::Message& m, std::uint32_t due, bool ownPost) override;
    // Writes what is pending; false with a message when the recording is not whole.
    bool close(std::string* error);

  private:
    void checkpoint(const platform::Message& m);

    ScriptWriter out_;
    std::vector<ScriptCommand> opening_; // the save files, written after the clock
    std::uint32_t clock_ = 0;
    std::uint32_t savesSeen_ = 0;
};
