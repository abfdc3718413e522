#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/sdl_backend_impl.h"

#include <cstdio>
#include <cstring>
#include <limits>

namespace platform::sdl {

SoundPlayer::~SoundPlayer() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundPlayer::open() {
    if (tried_) return device_ != 0;
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "quillmoor: no audio device (%s); playing without sound\n", SDL_GetError());
        return false;
    }
    initialised_ = true;
    // The game's sounds are 22,050 Hz mono; ask for that and take whatever the device offers.
    SDL_AudioSpec want{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (device_ == 0) {
        std::fprintf(stderr, "quillmoor: no audio device (%s); playing without sound\n", SDL_GetError());
        // The subsystem goes too: left running, its device watch would wake and allocate every
        // second. Stopping it waits for that watch to wake (up to 100 ms), so it is left to
        // finishClosing, which the message loop calls once the game idles.
        closePending_ = true;
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SoundPlayer::finishClosing() {
    if (!closePending_) return;
    closePending_ = false;
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    initialised_ = false;
}

bool SoundPlayer::prepared(int number) const {
    auto it = sounds_.find(number);
    return it != sounds_.end() && it->second.ok;
}

std::span<const std::uint8_t> SoundPlayer::samples(int number) const {
    auto it = sounds_.find(number);
    if (it == sounds_.end() || !it->second.ok) return {};
    return it->second.samples;
}

bool SoundPlayer::prepare(int number, std::span<const std::uint8_t> wave) {
    if (device_ == 0) return false;
    if (auto it = sounds_.find(number); it != sounds_.end()) return it->second.ok;
    Sound& sound = sounds_[number]; // a bad file is remembered too, so it is reported once
    if (wave.empty() || wave.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;

    SDL_RWops* rw = SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size()));
    SDL_AudioSpec source{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &source, &data, &length)) {
        std::fprintf(stderr, "quillmoor: WAVE resource %d: %s\n", number, SDL_GetError());
        return false;
    }
    SDL_AudioCVT cvt;
    int built = SDL_BuildAudioCVT(&cvt, source.format, source.channels, source.freq, spec_.format,
                                  spec_.channels, spec_.freq);
    if (built < 0) {
        std::fprintf(stderr, "quillmoor: WAVE resource %d: %s\n", number, SDL_GetError());
        SDL_FreeWAV(data);
        return false;
    }
    // Whole sample frames only: a truncated last frame would shift every later sample.
    Uint32 frame = SDL_AUDIO_BITSIZE(source.format) / 8 * source.channels;
    if (frame > 0) length -= length % frame;
    std::vector<std::uint8_t> buffer(
        static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult) + 16);
    if (length > 0) std::memcpy(buffer.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (built > 0 && length > 0 && SDL_ConvertAudio(&cvt) != 0) {
        std::fprintf(stderr, "quillmoor: WAVE resource %d: %s\n", number, SDL_GetError());
        return false;
    }
    buffer.resize(built > 0 ? static_cast<std::size_t>(cvt.len_cvt) : length);
    buffer.shrink_to_fit();
    sound.samples = std::move(buffer);
    sound.ok = true;
    return true;
}

bool SoundPlayer::play(int number) {
    auto it = sounds_.find(number);
    if (device_ == 0 || it == sounds_.end() || !it->second.ok) return false;
    SDL_ClearQueuedAudio(device_);
    if (!it->second.samples.empty())
        SDL_QueueAudio(device_, it->second.samples.data(), static_cast<Uint32>(it->second.samples.size()));
    return true;
}

// ---- the backend's sounds ----------------------------------------------------------------------

bool SdlBackend::openSound() {
    if (options_.mute) return false;
    if (!sound_->open()) return false;
    // Every sound is converted now, while nothing is drawn or updated.
    if (pack_ && !soundsConverted_) {
        soundsConverted_ = true;
        for (const auto& e : pack_->entries())
            if (e.type == ResourceType::Wave) {
                int number = static_cast<int>(e.number);
                sound_->prepare(number, findResource(number, e.type));
            }
    }
    return true;
}

bool SdlBackend::playSound(int number) {
    auto bytes = findResource(number, ResourceType::Wave);
    if (bytes.empty()) return false;
    if (options_.mute || !openSound()) return true; // the game runs silent
    if (!sound_->prepare(number, bytes)) return false;
    return sound_->play(number);
}

} // namespace platform::sdl
