#pragma once
// Sound effects through the audio device: each WAVE resource is converted once to the device's
// format and kept; playing one drops whatever still plays and queues the new one, so the game
// never waits for a sound.

#include <SDL.h>

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::sdl {

class SoundPlayer {
  public:
    SoundPlayer() = default;
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Opens the default output device (once). False when there is none; that is said once on
    // stderr and later calls do nothing.
    bool open();
    bool isOpen() const { return device_ != 0; }
    // After a device that would not open: shuts the audio subsystem down (it waits for SDL's
    // device watch to wake). Nothing otherwise.
    void finishClosing();
    const SDL_AudioSpec& deviceSpec() const { return spec_; }

    // Converts a WAVE file to the device's format and keeps it under number. False, with the
    // reason on stderr once, when the file is not a WAVE SDL can read.
    bool prepare(int number, std::span<const std::uint8_t> wave);
    bool prepared(int number) const;
    // The converted samples of a prepared sound, empty otherwise.
    std::span<const std::uint8_t> samples(int number) const;
    // Stops the sound that plays and starts sound number (prepared before). False when absent.
    bool play(int number);

  private:
    struct Sound {
        bool ok = false;
        std::vector<std::uint8_t> samples;
    };
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    bool tried_ = false;
    bool initialised_ = false;
    bool closePending_ = false; // the device would not open; the subsystem is still up
    std::unordered_map<int, Sound> sounds_;
};

} // namespace platform::sdl
