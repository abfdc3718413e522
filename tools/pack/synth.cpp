/*
 * Turns the text of a sound recipe into the bytes of a mono PCM WAVE file. Parsing goes line by
 * line into a Recipe: each setting is checked as it is read, each voice again once its last line
 * is known, and the whole recipe at the end. Rendering then adds every voice into one buffer of
 * doubles, fades the tail, scales the loudest sample to the peak level and quantises to 8 or 16
 * bits. The renderer divides by and takes logarithms of recipe values without testing them, so it
 * relies on the ranges the parser has enforced. All its mathematics goes through the local
 * functions below, so that the output does not depend on the C library.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <string_view>

// The same bytes on every build: no fused multiply-add, whatever the compiler would like.
#ifdef __clang__
#pragma clang fp contract(off)
#endif

namespace synth {

namespace {

// ---- arithmetic that gives the same result everywhere ----------------------------------------
// Library sine and exponentials may differ in their last bit between C libraries; these use only
// + - * / and exact scaling, which IEEE arithmetic rounds the same way on every machine.

constexpr double kPi = 3.14159265358979323846;
constexpr double kLn2 = 0.69314718055994530942;
// Turns a power of e into a power of 2, so that exp2d can serve for both: e^x is 2^(x * log2 e).
constexpr double kLog2E = 1.44269504088896340736;
constexpr double kLog2Of10 = 3.32192809488736234787;
// The square root of one half, the point at which log2d folds its mantissa so that it lies evenly
// around 1.
constexpr double kSqrtHalf = 0.70710678118654752440;

// 2 to the power x, for |x| well below a thousand.
double exp2d(double x) {
    // The whole part of x becomes an exact binary exponent and only the fraction needs a series.
    // For x = -1.5, n is -2 and f is half of ln 2; the series gives 1.41421 and ldexp scales it to
    // 0.35355. Floor, not truncation, keeps f from going negative.
    const double n = std::floor(x);
    const double f = (x - n) * kLn2; // 0 <= f < ln 2
    double term = 1, sum = 1;
    // The Taylor series of e^f. With f below 0.7 the first term left out is under 1e-21, far below
    // what a double near 1 can hold, so a fixed count is enough and no convergence test is needed.
    for (int k = 1; k < 20; ++k) {
        term = term * f / k;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(n));
}

// Base-2 logarithm of x > 0.
double log2d(double x) {
    int e = 0;
    double m = std::frexp(x, &e); // 0.5 <= m < 1
    // Moves m into the range from 0.707 to 1.414, which keeps z small and the series short. For x
    // = 8, frexp gives 0.5 and e = 4; doubling makes m = 1 and e = 3, so z is 0 and the result is
    // exactly 3.
    if (m < kSqrtHalf) {
        m *= 2;
        --e;
    }
    // Uses ln m = 2 * (z + z^3/3 + z^5/5 + ...), which holds only the odd powers; that is why k
    // steps by two and term is multiplied by z2.
    const double z = (m - 1) / (m + 1), z2 = z * z; // |z| < 0.172
    double term = z, sum = 0;
    for (int k = 1; k < 40; k += 2) {
        sum += term / k;
        term *= z2;
    }
    return e + 2 * sum / kLn2;
}

// sin(2 pi turns).
double sinTurns(double turns) {
    // Keeps the fraction of a turn. Floor also brings negative turns into 0 to 1: -0.25 becomes
    // 0.75.
    double p = turns - std::floor(turns);
    // For example, p = 0.6 becomes -0.1, and both have the sine -0.588. The folding keeps r within
    // half of pi either way, where the nine terms below are accurate.
    const double x = p < 0.25 ? p : p < 0.75 ? 0.5 - p : p - 1; // the same sine, within a quarter turn
    const double r = x * (2 * kPi), r2 = r * r;
    double term = r, sum = r;
    for (int k = 1; k <= 8; ++k) {
        term = -term * r2 / ((2 * k) * (2 * k + 1));
        sum += term;
    }
    return sum;
}

// Amplitude decibels: 10^(db/20), written as a power of 2. 0 dB gives 1 and -6 dB about 0.501.
double dbToGain(double db) {
    return exp2d(db / 20 * kLog2Of10);
}

// Rounds to the nearest sample, with halves going up: at 22050 Hz, 150 ms is 3307.5 samples and
// becomes 3308. Starts, voice lengths and the sound's length all use this rounding, so comparing
// their results is consistent.
std::size_t samplesFor(double ms) {
    return static_cast<std::size_t>(std::floor(ms * kSampleRate / 1000 + 0.5));
}

// ---- recipe text ---------------------------------------------------------------------------------

constexpr double kNyquist = kSampleRate / 2.0;

// Folds ASCII letters only, so the result does not depend on the locale; other bytes pass through
// unchanged.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string formatMs(double ms) {
    // Whole milliseconds read best; recipes rarely need fractions.
    const double r = std::floor(ms + 0.5);
    return std::to_string(static_cast<long long>(r)) + " ms";
}

// Reads one recipe. Its methods return false on the first error after writing the message, and
// callers pass that false straight up, so parsing stops there. The line counter and the maps of
// seen settings are not reset by parse, so a new Parser is needed for each text.
class Parser {
  public:
    Parser(const std::string& fileName, std::string* error) : fileName_(fileName), error_(error) {}

    bool parse(const std::string& text, Recipe& recipe);

  private:
    using Tokens = std::vector<std::string>;

    // A reference, not a copy: the string must outlive the parser.
    const std::string& fileName_;
    std::string* error_;
    int line_ = 0;
    // The caller's recipe, set by parse before any other method uses it.
    Recipe* recipe_ = nullptr;
    // Maps a setting to the line that first gave it, for the settings that come before the voices.
    std::map<std::string, int> globalSeen_;
    std::map<std::string, int> voiceSeen_; // of the voice being read
    // Line of the 'bits' setting, or 0 when the recipe has none; finishRecipe uses it to tell a
    // chosen depth from a default.
    int bitsLine_ = 0;

    // Returns false so that a caller can write 'return failAt(...)'. The error pointer may be
    // null, in which case only the result tells of the failure.
    bool failAt(int line, const std::string& what) {
        if (error_) *error_ = fileName_ + ":" + std::to_string(line) + ": " + what;
        return false;
    }
    bool fail(const std::string& what) { return failAt(line_, what); }
    bool failFile(const std::string& what) {
        if (error_) *error_ = fileName_ + ": " + what;
        return false;
    }

    bool line(const Tokens& tokens);
    bool voiceSetting(const std::string& key, const Tokens& tokens, Voice& voice);
    bool finishVoice();
    bool finishRecipe();

    // emplace leaves an existing entry alone, so the message can name the first line. The entries
    // in voiceSeen_ also tell finishVoice which settings were given and where.
    bool once(std::map<std::string, int>& seen, const std::string& key) {
        auto [it, fresh] = seen.emplace(key, line_);
        if (!fresh)
            return fail("'" + key + "' is given twice (first on line " + std::to_string(it->second) + ")");
        return true;
    }
    // The number of values excludes the keyword itself. Callers test this before touching
    // tokens[1], which would otherwise be out of bounds on a bare keyword.
    bool count(const Tokens& tokens, std::size_t values, const char* what) {
        if (tokens.size() - 1 == values) return true;
        return fail("'" + tokens[0] + "' takes " + what);
    }

    // Values. Each accepts a bare number or one glued to its unit ("150ms", "30%", "-3dB").
    bool number(const std::string& token, double& value, std::string& unit);
    bool quantity(const std::string& token, const char* unit, const char* what, double lo, double hi,
                  double& value);
    bool time(const std::string& token, double& ms) {
        return quantity(token, "ms", "a time", 0, kMaxLengthMs, ms);
    }
    // The limits are in percent but the result is a fraction: '30%' and '30' both store 0.3.
    bool percent(const std::string& token, double lo, double hi, double& fraction) {
        if (!quantity(token, "%", "a percentage", lo, hi, fraction)) return false;
        fraction /= 100;
        return true;
    }
    bool frequency(const std::string& token, double& hz);
    bool path(const Tokens& tokens, std::size_t from, Path& path);
};

// Splits a token into a decimal number and whatever follows it, as the lower-case unit. '-2.5dB'
// gives mantissa 25, one fraction digit, value -2.5 and unit 'db'. A second point ends the number,
// so '1.2.3' leaves '.2.3' as its unit, which quantity rejects. There is no exponent form.
bool Parser::number(const std::string& token, double& value, std::string& unit) {
    std::size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '-' || token[i] == '+')) negative = token[i++] == '-';
    std::uint64_t mantissa = 0;
    int digits = 0, fractionDigits = 0;
    bool point = false;
    for (; i < token.size(); ++i) {
        const char c = token[i];
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            // Fifteen digits stay below 2^53, so the mantissa converts to a double exactly and
            // cannot overflow the integer. Leading zeros count towards the limit.
            if (++digits > 15) return fail("'" + token + "': too many digits");
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            if (point) ++fractionDigits;
        } else {
            break;
        }
    }
    if (digits == 0) return fail("'" + token + "' is not a number");
    // One correctly rounded division by an exact power of ten: the same value on every machine.
    double scale = 1;
    // Powers of ten up to 10^15 are exact in a double, so this loop adds no rounding error of its
    // own.
    for (int k = 0; k < fractionDigits; ++k)
        scale *= 10;
    value = static_cast<double>(mantissa) / scale;
    if (negative) value = -value;
    unit = lower(std::string_view(token).substr(i));
    return true;
}

// The common check behind times, percentages, frequencies and levels; both limits are allowed
// values. An empty unit, as for the vibrato depth, accepts only a bare number. The value is stored
// before the checks, so after a false result it may hold a rejected number.
bool Parser::quantity(const std::string& token, const char* unit, const char* what, double lo, double hi,
                      double& value) {
    std::string got;
    if (!number(token, value, got)) return false;
    if (!got.empty() && got != lower(unit)) return fail("'" + token + "': expected " + what + " in " + unit);
    if (value < lo || value > hi) {
        auto show = [](double v) {
            std::string s = std::to_string(v);
            // to_string writes six decimals; this trims '0.100000' to '0.1'. The search stops at
            // the decimal point, so '300.000000' becomes '300.' and then '300', keeping its own
            // zeros.
            s.erase(s.find_last_not_of('0') + 1);
            if (s.back() == '.') s.pop_back();
            return s;
        };
        return fail("'" + token + "': " + what + " from " + show(lo) + " to " + show(hi) + " " + unit);
    }
    return true;
}

// "440", "440Hz", or a note: a letter A-G, then # or b, then the octave (A4 is 440 Hz).
bool Parser::frequency(const std::string& token, double& hz) {
    // Clearing bit 0x20 turns a lower-case letter into upper case. Digits and signs do not land in
    // A to G this way, so plain numbers go on to the quantity check below.
    const char first = token.empty() ? '\0' : static_cast<char>(token[0] & ~0x20);
    if (first >= 'A' && first <= 'G') {
        static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
        int semitone = kSemitone[first - 'A'];
        std::size_t i = 1;
        // Only a lower-case 'b' in second place is a flat, so 'Bb4' is B flat and 'b4' is the note
        // B.
        if (i < token.size() && (token[i] == '#' || token[i] == 'b')) semitone += token[i++] == '#' ? 1 : -1;
        if (i + 1 != token.size() || token[i] < '0' || token[i] > '9')
            return fail("'" + token +
                        "' is not a note (a letter A-G, maybe # or b, and an octave 0-9: C5, F#4)");
        // MIDI numbering, where C4 is 60 and A4 is 69. C5 gives 12 * 6 + 0 = 72, three semitones
        // above A4, so 440 * 2^(3/12) = 523.25 Hz. 'Cb4' gives 59, which is B3.
        const int midi = 12 * (token[i] - '0' + 1) + semitone;
        hz = 440 * exp2d((midi - 69) / 12.0);
        return true;
    }
    return quantity(token, "Hz", "a frequency", 1, kSampleRate, hz);
}

// FREQ [to FREQ in TIME]...
bool Parser::path(const Tokens& tokens, std::size_t from, Path& path) {
    if (tokens.size() <= from) return fail("'" + tokens[0] + "' needs a frequency");
    if (!frequency(tokens[from], path.from)) return false;
    path.segments.clear();
    // Each segment takes exactly four tokens: to, frequency, in, time. The length test comes first
    // in the condition below because it guards the reads at i + 2 and i + 3.
    for (std::size_t i = from + 1; i < tokens.size(); i += 4) {
        if (i + 4 > tokens.size() || lower(tokens[i]) != "to" || lower(tokens[i + 2]) != "in")
            return fail("'" + tokens[0] + "': expected 'to <frequency> in <time>' after '" + tokens[i - 1] +
                        "'");
        Path::Segment segment;
        if (!frequency(tokens[i + 1], segment.to) || !time(tokens[i + 3], segment.ms)) return false;
        path.segments.push_back(segment);
    }
    return true;
}

// Resets the recipe, then splits the text by hand so that line_ matches the numbers in an editor.
// The loop runs while at <= size, so empty text still counts as one line, and a carriage return is
// treated as a blank. After a failure the recipe may be partly filled.
bool Parser::parse(const std::string& text, Recipe& recipe) {
    recipe = Recipe{};
    recipe_ = &recipe;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string_view content(text.data() + at, end - at);
        ++line_;
        Tokens tokens;
        std::size_t i = 0;
        while (i < content.size()) {
            while (i < content.size() && (content[i] == ' ' || content[i] == '\t' || content[i] == '\r'))
                ++i;
            std::size_t j = i;
            while (j < content.size() && content[j] != ' ' && content[j] != '\t' && content[j] != '\r')
                ++j;
            if (j > i && content[i] == '#') break; // a comment, to the end of the line ("F#4" is a note)
            if (j > i) tokens.emplace_back(content.substr(i, j - i));
            i = j;
        }
        if (!tokens.empty() && !line(tokens)) return false;
        at = end + 1;
    }
    // A voice is checked when the next one begins, so the last voice has to be checked here.
    if (!recipe.voices.empty() && !finishVoice()) return false;
    return finishRecipe();
}

// Handles one non-empty line. A voice's settings apply to the latest 'voice' line, and the
// settings for the whole sound must come before the first one.
bool Parser::line(const Tokens& tokens) {
    Recipe& recipe = *recipe_;
    const std::string key = lower(tokens[0]);
    if (key == "bits" || key == "peak" || key == "length") {
        if (!recipe.voices.empty()) return fail("'" + key + "' belongs before the first voice");
        if (!once(globalSeen_, key) || !count(tokens, 1, "one value")) return false;
        if (key == "bits") {
            if (tokens[1] != "8" && tokens[1] != "16")
                return fail("'" + tokens[1] + "': bits must be 8 or 16");
            recipe.bits = tokens[1] == "8" ? 8 : 16;
            bitsLine_ = line_;
            return true;
        }
        if (key == "peak") return quantity(tokens[1], "dB", "a peak level", -40, 0, recipe.peakDb);
        return quantity(tokens[1], "ms", "a length", 1, kMaxLengthMs, recipe.lengthMs);
    }
    if (key == "voice") {
        // Must run before the new voice is added and voiceSeen_ is cleared, because finishVoice
        // reads the last voice together with that map.
        if (!recipe.voices.empty() && !finishVoice()) return false;
        if (static_cast<int>(recipe.voices.size()) == kMaxVoices)
            return fail("too many voices: a sound mixes at most " + std::to_string(kMaxVoices));
        Voice voice;
        voice.line = line_;
        // Gives every voice a different default seed, so that two noise voices do not play the
        // same values. The position in the recipe decides it, so moving a voice changes its noise
        // unless it has a 'seed' line.
        voice.seed = 0x9E3779B9u * static_cast<std::uint32_t>(recipe.voices.size() + 1);
        recipe.voices.push_back(voice);
        voiceSeen_.clear();
        return true; // the rest of the line is the voice's name
    }
    static const char* const kVoiceKeys[] = {"wave",     "start", "pitch",   "arpeggio", "vibrato",
                                             "envelope", "level", "lowpass", "highpass", "seed"};
    if (std::find(std::begin(kVoiceKeys), std::end(kVoiceKeys), key) == std::end(kVoiceKeys))
        return fail("unknown setting '" + tokens[0] + "'");
    if (recipe.voices.empty()) return fail("'" + key + "' belongs to a voice: start one with 'voice'");
    if (!once(voiceSeen_, key)) return false;
    return voiceSetting(key, tokens, recipe.voices.back());
}

// Stores one setting in the voice. It checks only what the line itself can show; limits that
// depend on the waveform or on other lines wait for finishVoice, since settings may come in any
// order.
bool Parser::voiceSetting(const std::string& key, const Tokens& tokens, Voice& voice) {
    if (key == "wave") {
        if (tokens.size() < 2) return fail("'wave' needs one of square, triangle, saw, sine, noise");
        const std::string name = lower(tokens[1]);
        if (name == "square") {
            voice.wave = Waveform::Square;
            if (tokens.size() > 3) return fail("'wave square' takes at most a duty cycle");
            return tokens.size() < 3 || percent(tokens[2], 1, 99, voice.duty);
        }
        if (name == "triangle")
            voice.wave = Waveform::Triangle;
        else if (name == "saw")
            voice.wave = Waveform::Saw;
        else if (name == "sine")
            voice.wave = Waveform::Sine;
        else if (name == "noise")
            voice.wave = Waveform::Noise;
        else
            return fail("unknown wave '" + tokens[1] + "' (square, triangle, saw, sine, noise)");
        if (tokens.size() > 2) return fail("'wave " + name + "' takes no other value");
        return true;
    }
    if (key == "start") return count(tokens, 1, "one time") && time(tokens[1], voice.startMs);
    if (key == "pitch" || key == "arpeggio") {
        // The caller has already recorded the current key, so finding both here means that the
        // other one was given on an earlier line.
        if (voiceSeen_.count("pitch") && voiceSeen_.count("arpeggio"))
            return fail("a voice has a pitch or an arpeggio, not both");
        voice.hasPitch = true;
        if (key == "pitch") return path(tokens, 1, voice.pitch);
        // arpeggio STEP NOTE... [loop]
        Tokens notes(tokens.begin() + 1, tokens.end());
        if (!notes.empty() && lower(notes.back()) == "loop") {
            voice.arpeggioLoops = true;
            notes.pop_back();
        }
        if (notes.size() < 2) return fail("'arpeggio' takes a step time and at least one note");
        if (!time(notes[0], voice.arpeggioStepMs)) return false;
        // frequencyAt divides by the step time, so zero must not get through.
        if (voice.arpeggioStepMs < 1) return fail("'" + notes[0] + "': an arpeggio step lasts at least 1 ms");
        for (std::size_t i = 1; i < notes.size(); ++i) {
            double hz = 0;
            if (!frequency(notes[i], hz)) return false;
            voice.arpeggio.push_back(hz);
        }
        return true;
    }
    if (key == "vibrato") {
        return count(tokens, 2, "a depth in semitones and a rate in Hz") &&
               quantity(tokens[1], "", "a depth in semitones", 0, 12, voice.vibratoSemitones) &&
               quantity(tokens[2], "Hz", "a vibrato rate", 0.1, 50, voice.vibratoHz);
    }
    if (key == "envelope") {
        // The keyword plus whole pairs makes an odd count of at least three: 'envelope attack 5ms'
        // is 3 tokens.
        if (tokens.size() < 3 || tokens.size() % 2 == 0)
            return fail("'envelope' takes pairs: attack, decay, hold, release TIME; sustain PERCENT");
        std::map<std::string, int> parts;
        for (std::size_t i = 1; i < tokens.size(); i += 2) {
            const std::string part = lower(tokens[i]);
            if (!parts.emplace(part, 0).second) return fail("envelope: '" + part + "' is given twice");
            bool ok = true;
            if (part == "attack")
                ok = time(tokens[i + 1], voice.envelope.attackMs);
            else if (part == "decay")
                ok = time(tokens[i + 1], voice.envelope.decayMs);
            else if (part == "hold")
                ok = time(tokens[i + 1], voice.envelope.holdMs);
            else if (part == "release")
                ok = time(tokens[i + 1], voice.envelope.releaseMs);
            else if (part == "sustain")
                ok = percent(tokens[i + 1], 0, 100, voice.envelope.sustain);
            else
                return fail("unknown envelope part '" + tokens[i] +
                            "' (attack, decay, sustain, hold, release)");
            if (!ok) return false;
        }
        return true;
    }
    if (key == "level") return count(tokens, 1, "one percentage") && percent(tokens[1], 0, 100, voice.level);
    if (key == "lowpass") {
        voice.hasLowpass = true;
        return path(tokens, 1, voice.lowpass);
    }
    if (key == "highpass") return count(tokens, 1, "one frequency") && frequency(tokens[1], voice.highpassHz);
    // seed
    if (!count(tokens, 1, "one whole number")) return false;
    std::uint64_t seed = 0;
    for (char c : tokens[1]) {
        if (c < '0' || c > '9') return fail("'" + tokens[1] + "': a seed is a whole number");
        seed = seed * 10 + static_cast<std::uint64_t>(c - '0');
        // Tested after every digit, so the 64-bit value never gets near overflow however long the
        // token is.
        if (seed > 0xFFFFFFFFu) return fail("'" + tokens[1] + "': a seed is at most 4294967295");
    }
    voice.seed = static_cast<std::uint32_t>(seed);
    return true;
}

// Checks what needs the whole voice: pitch ranges that depend on the waveform, settings that do
// not fit together, and the total length. Errors point at the setting's own line where it was
// given, otherwise at the voice's line.
bool Parser::finishVoice() {
    const Voice& voice = recipe_->voices.back();
    auto lineOf = [&](const char* key) {
        auto it = voiceSeen_.find(key);
        return it == voiceSeen_.end() ? voice.line : it->second;
    };
    const bool noise = voice.wave == Waveform::Noise;
    if (!voice.hasPitch && !noise)
        return failAt(voice.line, "the voice has no pitch: give it a 'pitch' or an 'arpeggio'");
    if (voiceSeen_.count("seed") && !noise) return failAt(lineOf("seed"), "'seed' is for noise voices only");
    // A tone above half the sample rate cannot be played; noise may be drawn up to every sample.
    const double top = noise ? kSampleRate : kNyquist, bottom = noise ? 1 : 20;
    auto inRange = [&](double hz) { return hz >= bottom && hz <= top; };
    const std::string range = noise ? "a noise rate is 1 to 22050 Hz" : "a tone is 20 to 11025 Hz";
    bool pitchOk = inRange(voice.pitch.from);
    for (const auto& s : voice.pitch.segments)
        pitchOk = pitchOk && inRange(s.to);
    // Only a pitch that was given is judged; otherwise the path still holds its defaults, which
    // are not used for the sound.
    if (voiceSeen_.count("pitch") && !pitchOk) return failAt(lineOf("pitch"), "pitch out of range: " + range);
    for (double hz : voice.arpeggio)
        if (!inRange(hz)) return failAt(lineOf("arpeggio"), "arpeggio note out of range: " + range);
    if (voice.hasLowpass) {
        bool ok = voice.lowpass.from >= 20 && voice.lowpass.from <= kNyquist;
        for (const auto& s : voice.lowpass.segments)
            ok = ok && s.to >= 20 && s.to <= kNyquist;
        if (!ok) return failAt(lineOf("lowpass"), "a low-pass cutoff is 20 to 11025 Hz");
    }
    if (voice.highpassHz > kNyquist) return failAt(lineOf("highpass"), "a high-pass cutoff is 1 to 11025 Hz");
    const Envelope& e = voice.envelope;
    // Sustain is a level and adds no time; 'hold' says how long it lasts.
    const double length = e.attackMs + e.decayMs + e.holdMs + e.releaseMs;
    if (length <= 0) return failAt(voice.line, "the voice has no length: give it an 'envelope'");
    if (voice.startMs + length > kMaxLengthMs)
        return failAt(voice.line, "the voice ends at " + formatMs(voice.startMs + length) +
                                      "; a sound lasts at most " + formatMs(kMaxLengthMs));
    return true;
}

// Checks the recipe as a whole and settles the sample depth from the sound number in the file
// name.
bool Parser::finishRecipe() {
    Recipe& recipe = *recipe_;
    if (recipe.voices.empty()) return failFile("the recipe has no voice");
    // A length of 0 means none was given, and renderWave then works it out from the voices.
    if (recipe.lengthMs > 0)
        for (const Voice& v : recipe.voices)
            if (samplesFor(v.startMs) >= samplesFor(recipe.lengthMs))
                return failAt(v.line, "the voice starts at " + formatMs(v.startMs) + ", when the sound (" +
                                          formatMs(recipe.lengthMs) + ") is over");
    bool audible = false;
    for (const Voice& v : recipe.voices)
        audible = audible || v.level > 0;
    if (!audible) return failFile("every voice is at level 0: the sound would be silent");
    const std::uint32_t number = soundNumberOf(fileName_);
    // A numbered sound gets the depth the game needs: only a 'bits' line that contradicts it is an
    // error, and a missing one is filled in. Names without a number keep the recipe's own depth.
    if (number != 0) {
        const int needed = number == kSixteenBitSound ? 16 : 8;
        if (bitsLine_ && recipe.bits != needed)
            return failAt(bitsLine_, "sound " + std::to_string(number) + " plays with " +
                                         std::to_string(needed) + "-bit samples in the game, not " +
                                         std::to_string(recipe.bits));
        recipe.bits = needed;
    }
    return true;
}

// ---- rendering -------------------------------------------------------------------------------------

double pathAt(const Path& path, double ms) {
    double value = path.from, start = 0;
    for (const auto& s : path.segments) {
        if (ms < start + s.ms) {
            // A segment of 0 ms fails the test above and acts as a jump, so this never divides by
            // zero.
            const double u = (ms - start) / s.ms;
            // Glides by ratio, not by difference, so equal times cover equal musical intervals:
            // halfway from 440 to 880 Hz it gives 622.25, not 660. Both ends must be above zero,
            // which the parser's ranges ensure.
            return value * exp2d(log2d(s.to / value) * u);
        }
        value = s.to;
        start += s.ms;
    }
    return value;
}

// Level from 0 to 1 at a time counted from the voice's start. Each stage subtracts its length
// before the next is tested, and a stage of 0 ms is skipped before its division. With sustain 0.5,
// halfway through the decay gives 0.5 + 0.5 * 0.25 = 0.625.
double envelopeAt(const Envelope& e, double ms) {
    if (ms < e.attackMs) return ms / e.attackMs;
    ms -= e.attackMs;
    if (ms < e.decayMs) {
        const double u = 1 - ms / e.decayMs; // falls fast, then eases: a struck sound
        return e.sustain + (1 - e.sustain) * u * u;
    }
    ms -= e.decayMs;
    if (ms < e.holdMs) return e.sustain;
    ms -= e.holdMs;
    if (ms < e.releaseMs) {
        const double u = 1 - ms / e.releaseMs;
        return e.sustain * u * u;
    }
    return 0;
}

// The coefficient of a one-pole low-pass filter with this cutoff.
double onePole(double hz) {
    // Equals 1 - e^(-2 pi hz / rate), the share of the distance to the input that the filter
    // covers in each sample; a higher cutoff brings it closer to 1.
    return 1 - exp2d(-2 * kPi * hz / kSampleRate * kLog2E);
}

double frequencyAt(const Voice& v, double ms) {
    double hz;
    if (!v.arpeggio.empty()) {
        std::size_t step = static_cast<std::size_t>(std::floor(ms / v.arpeggioStepMs));
        // With three notes of 100 ms, 350 ms falls in step 3: a looping arpeggio returns to note
        // 0, any other stays on its last note, 2.
        step = v.arpeggioLoops ? step % v.arpeggio.size() : std::min(step, v.arpeggio.size() - 1);
        hz = v.arpeggio[step];
    } else if (v.hasPitch) {
        hz = pathAt(v.pitch, ms);
    } else {
        hz = kSampleRate; // plain noise: a new value every sample
    }
    // The depth swings both ways in semitones: 12 reaches an octave above and an octave below.
    if (v.vibratoSemitones > 0) hz *= exp2d(v.vibratoSemitones / 12 * sinTurns(v.vibratoHz * ms / 1000));
    return hz;
}

// Adds one voice to the mix without clearing it, so voices sum in any number. Samples past the end
// of the buffer are dropped, which is how a set length cuts a voice short.
void renderVoice(const Voice& v, std::vector<double>& mix) {
    const Envelope& e = v.envelope;
    const std::size_t first = samplesFor(v.startMs);
    const std::size_t length = samplesFor(e.attackMs + e.decayMs + e.holdMs + e.releaseMs);
    const double highpass = v.highpassHz > 0 ? onePole(v.highpassHz) : 0;
    std::uint32_t random = v.seed;
    auto nextRandom = [&random] {
        random = random * 1664525u + 1013904223u; // the classic 32-bit LCG; its high bits are the good ones
        return static_cast<double>(random >> 16) / 32768.0 - 1;
    };
    // The oscillator phase, the current noise value and the filter memories last across samples;
    // all but the noise value start at zero.
    double phase = 0, held = nextRandom(), low1 = 0, low2 = 0, highLow = 0;
    for (std::size_t k = 0; k < length && first + k < mix.size(); ++k) {
        const double ms = static_cast<double>(k) * 1000 / kSampleRate;
        double x = 0;
        switch (v.wave) {
        case Waveform::Square:
            x = phase < v.duty ? 1 : -1;
            break;
        case Waveform::Triangle:
            x = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
            break;
        case Waveform::Saw:
            x = 2 * phase - 1;
            break;
        case Waveform::Sine:
            x = sinTurns(phase);
            break;
        case Waveform::Noise:
            x = held;
            break;
        }
        // The phase is accumulated instead of computed from the time, so a change of frequency
        // bends the wave without a jump. It advances after the sample is taken, so each voice
        // begins at phase 0.
        phase += frequencyAt(v, ms) / kSampleRate;
        if (phase >= 1) {
            // Floor removes every whole turn, since vibrato can push the frequency above the
            // sample rate and the step above 1.
            phase -= std::floor(phase);
            // Noise holds its value for a whole cycle, so its pitch is the rate of new values: at
            // 11025 Hz each one lasts two samples.
            if (v.wave == Waveform::Noise) held = nextRandom();
        }
        if (v.hasLowpass) { // two poles: steep enough to shape noise
            const double a = onePole(pathAt(v.lowpass, ms));
            low1 += a * (x - low1);
            low2 += a * (low1 - low2);
            x = low2;
        }
        if (highpass > 0) {
            // The high-pass is the input minus its own low-passed copy, which takes away the slow
            // part.
            highLow += highpass * (x - highLow);
            x -= highLow;
        }
        // The envelope comes after the filters, so filter memory cannot ring on past the end of
        // the release.
        mix[first + k] += x * envelopeAt(e, ms) * v.level;
    }
}

// Low byte first, as RIFF requires; put32 builds on the same order.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    // Byte by byte: GCC 12 sees a range insert after reserve as writing past the end.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

} // namespace

bool parseRecipe(const std::string& text, const std::string& fileName, Recipe& recipe, std::string* error) {
    Parser parser(fileName, error);
    return parser.parse(text, recipe);
}

// Expects a recipe that parseRecipe accepted. The mix is scaled to the peak level whatever its
// sum, so voice levels matter only relative to each other.
std::vector<std::uint8_t> renderWave(const Recipe& recipe) {
    double lengthMs = recipe.lengthMs;
    if (lengthMs <= 0)
        for (const Voice& v : recipe.voices) {
            const Envelope& e = v.envelope;
            lengthMs = std::max(lengthMs, v.startMs + e.attackMs + e.decayMs + e.holdMs + e.releaseMs);
        }
    // Keeps at least one sample, so the fade and the data chunk are never empty.
    std::vector<double> mix(std::max<std::size_t>(1, samplesFor(lengthMs)), 0.0);
    for (const Voice& v : recipe.voices)
        renderVoice(v, mix);

    // A sound cut short by its length would end in a click: fade out over its last millisecond.
    const std::size_t fade = std::min<std::size_t>(mix.size(), kSampleRate / 1000);
    for (std::size_t i = 0; i < fade; ++i)
        mix[mix.size() - 1 - i] *= static_cast<double>(i) / fade;

    double loudest = 0;
    for (double x : mix)
        loudest = std::max(loudest, std::fabs(x));
    const double gain = loudest > 0 ? dbToGain(recipe.peakDb) / loudest : 0;

    const std::uint32_t bytesPerSample = recipe.bits / 8;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(mix.size()) * bytesPerSample;
    const std::uint32_t pad = dataBytes & 1; // chunks are padded to even sizes
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes + pad);
    putTag(out, "RIFF");
    put32(out, 4 + (8 + 16) + (8 + dataBytes + pad));
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, kSampleRate);
    put32(out, kSampleRate * bytesPerSample);
    put16(out, bytesPerSample);
    put16(out, static_cast<std::uint32_t>(recipe.bits));
    putTag(out, "data");
    put32(out, dataBytes);
    for (double x : mix) {
        x *= gain;
        if (recipe.bits == 16) {
            const double s = std::clamp(std::floor(x * 32767 + 0.5), -32767.0, 32767.0);
            put16(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(s)) & 0xFFFF);
        } else {
            const double s = std::clamp(std::floor(128 + x * 127 + 0.5), 1.0, 255.0);
            out.push_back(static_cast<std::uint8_t>(s));
        }
    }
    if (pad) out.push_back(0);
    return out;
}

bool synthesize(const std::string& recipeText, const std::string& fileName, std::vector<std::uint8_t>& wav,
                std::string* error) {
    Recipe recipe;
    if (!parseRecipe(recipeText, fileName, recipe, error)) return false;
    wav = renderWave(recipe);
    return true;
}

std::uint32_t soundNumberOf(const std::string& fileName) {
    const std::size_t slash = fileName.find_last_of("/\\");
    const std::string_view name =
        std::string_view(fileName).substr(slash == std::string::npos ? 0 : slash + 1);
    std::uint32_t number = 0;
    std::size_t i = 0;
    for (; i < name.size() && i < 9 && name[i] >= '0' && name[i] <= '9'; ++i)
        number = number * 10 + static_cast<std::uint32_t>(name[i] - '0');
    if (i == 0 || (i < name.size() && name[i] != '-' && name[i] != '.')) return 0;
    return number;
}

} // namespace synth
