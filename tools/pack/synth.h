#pragma once
// The game's sound synthesiser: a sound recipe (a short text, see docs/sounds.md) becomes a RIFF
// WAVE file the game plays: mono PCM at 22,050 Hz, 8-bit unsigned samples, or 16-bit signed ones
// for the footstep.
//
// Up to four voices are mixed; each is an oscillator (square with a duty cycle, triangle, saw,
// sine, or noise from a seeded generator) with a pitch path or an arpeggio, vibrato, an envelope,
// and low- and high-pass filters. The mix is scaled so that its loudest sample sits at the
// recipe's peak level. Only exact IEEE arithmetic is used (no library sine or exponential), so a
// recipe gives the same bytes on every build.

#include <cstdint>
#include <string>
#include <vector>

namespace packbuild {
struct Build;
}

namespace synth {

inline constexpr std::uint32_t kSampleRate = 22050;
inline constexpr int kMaxVoices = 4;
inline constexpr double kMaxLengthMs = 3000;
inline constexpr const char* kRecipeExtension = "sfx";  // resources/sounds/<number>-<name>.sfx
inline constexpr std::uint32_t kSixteenBitSound = 7001; // the footstep; every other sound is 8-bit

enum class Waveform { Square, Triangle, Saw, Sine, Noise };

// A value that starts at `from` and then moves, segment after segment, to each `to` in its time;
// it holds the last value afterwards. Frequencies move evenly in pitch (exponentially).
struct Path {
    struct Segment {
        double to = 0;
        double ms = 0;
    };
    double from = 0;
    std::vector<Segment> segments;
};

struct Envelope {
    double attackMs = 0, decayMs = 0, sustain = 1, holdMs = 0, releaseMs = 0; // sustain 0..1
};

struct Voice {
    int line = 0; // of its `voice` line, for messages
    Waveform wave = Waveform::Square;
    double duty = 0.5;            // square only: the part of a period spent high
    double startMs = 0;           // after the start of the sound
    bool hasPitch = false;        // a pitch path or an arpeggio
    Path pitch;                   // Hz; for noise, how often a new random value is drawn
    std::vector<double> arpeggio; // Hz, one note per step, replaces the pitch path when not empty
    double arpeggioStepMs = 0;
    bool arpeggioLoops = false;
    double vibratoSemitones = 0, vibratoHz = 0;
    Envelope envelope;
    double level = 1; // 0..1, its share of the mix
    bool hasLowpass = false;
    Path lowpass;          // cutoff in Hz
    double highpassHz = 0; // 0: none
    std::uint32_t seed = 0;
};

struct Recipe {
    int bits = 8;        // 8: unsigned samples, 16: signed samples
    double peakDb = -3;  // of the loudest sample, below full scale
    double lengthMs = 0; // 0: until the last voice ends
    std::vector<Voice> voices;
};

// Reads a recipe. `fileName` names it in messages ("file:line: what is wrong") and, when it reads
// <number>[-name].<ext>, gives the bit depth the game needs for that sound number.
bool parseRecipe(const std::string& text, const std::string& fileName, Recipe& recipe, std::string* error);

// The complete WAVE file of a parsed recipe.
std::vector<std::uint8_t> renderWave(const Recipe& recipe);

// parseRecipe, then renderWave.
bool synthesize(const std::string& recipeText, const std::string& fileName, std::vector<std::uint8_t>& wav,
                std::string* error);

// The sound number of a file name <number>[-name].<ext> (folders allowed before it), or 0.
std::uint32_t soundNumberOf(const std::string& fileName);

} // namespace synth

// A build stage for `quillmoor-pack build` (defined with the synth command): every
// sounds/<number>[-name].sfx under build.root becomes WAVE <number>, checked as the pack checks
// .wav sounds. Register it with
//   static const packbuild::StageRegistration reg{"synth", addSynthSounds};
void addSynthSounds(packbuild::Build& build);
