// The sound synthesiser: the WAVE files it writes, how it encodes samples, that its oscillators,
// pitch paths, envelopes and filters do what a recipe says, that it is deterministic, and that
// broken recipes are refused with the line that is wrong.
#include "synth.h"

#include "model/resource_check.h"
#include "pack_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Reads a little-endian value with no bounds check, so the caller must know that four bytes exist
// at `at`. The top byte is widened to unsigned before the shift: as a promoted int, a byte of 0x80
// or more shifted by 24 would not fit.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::string tag(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::string(b.begin() + static_cast<std::ptrdiff_t>(at),
                       b.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

// The default name carries no sound number, so the result is 8-bit unless the recipe says `bits
// 16`. A refused recipe fails the test but still returns, so callers can receive bytes that are
// not a complete file.
std::vector<std::uint8_t> make(const std::string& recipe, const std::string& name = "test.sfx") {
    std::vector<std::uint8_t> wav;
    std::string error;
    EXPECT_TRUE(synth::synthesize(recipe, name, wav, &error)) << error;
    return wav;
}

// The samples of a file this synthesiser wrote, as signed values (8-bit ones centred on 0).
std::vector<int> samplesOf(const std::vector<std::uint8_t>& wav) {
    // Relies on the fixed 44-byte header: bit depth at offset 34, data size at 40. Anything
    // shorter yields no samples, so a failed `make` shows up as a wrong sample count instead of a
    // read past the end.
    std::vector<int> out;
    if (wav.size() < 44) return out;
    const int bits = le16(wav, 34);
    const std::uint32_t bytes = le32(wav, 40);
    // The end comes from the data size in the header, which leaves out the pad byte; otherwise an
    // odd 8-bit sound would gain a false last sample of -128.
    for (std::size_t i = 44; i + (bits / 8) <= 44 + bytes; i += bits / 8)
        out.push_back(bits == 16 ? static_cast<std::int16_t>(le16(wav, i)) : wav[i] - 128);
    return out;
}

// Rising zero crossings in samples [from, to): the number of periods of a clean tone.
int risingCrossings(const std::vector<int>& s, std::size_t from, std::size_t to) {
    // A tone that starts at 0 and rises has no negative sample before it, so its first period is
    // not counted. That is one reason why the tests allow a difference of 1.
    int n = 0;
    // Each sample is compared with the one before it, so the scan cannot start at 0. With a later
    // `from`, the sample just outside the range is still looked at, so neighbouring ranges neither
    // miss a crossing at their border nor count it twice.
    for (std::size_t i = std::max<std::size_t>(from, 1); i < to && i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++n;
    return n;
}

int loudest(const std::vector<int>& s) {
    int m = 0;
    for (int v : s)
        m = std::max(m, std::abs(v));
    return m;
}

// One voice sounding for one second, 16-bit.
std::string oneSecond(const std::string& wave, const std::string& pitchLine, const std::string& extra = "") {
    // `extra` lands after the envelope line, still inside the voice, and must bring its own line
    // ends, as in " vibrato 2 5\n". The fixed length makes 22050 samples, so a count of periods
    // over the whole sound is its frequency in Hz.
    return "bits 16\nlength 1000\nvoice\n wave " + wave + "\n " + pitchLine + "\n envelope hold 1000\n" +
           extra;
}
std::string tone(const std::string& wave, const std::string& pitch, const std::string& extra = "") {
    return oneSecond(wave, "pitch " + pitch, extra);
}

// ---- the file ---------------------------------------------------------------------------------------

struct HeaderCase {
    // Becomes part of the googletest name, so it may hold only letters, digits and underscores and
    // must be unique in its list.
    const char* name;
    const char* recipe;
    int bits;
    std::uint32_t samples;
};

class WaveHeader : public ::testing::TestWithParam<HeaderCase> {};

// Checks each header field at its byte offset, then passes the same bytes to both checkers, so
// that the synthesiser and the readers of its files cannot drift apart.
TEST_P(WaveHeader, IsExactlyTheGamesFormat) {
    const HeaderCase& c = GetParam();
    const auto wav = make(c.recipe);
    const std::uint32_t bytesPerSample = c.bits / 8;
    // RIFF chunks are aligned to two bytes, so an odd data size needs one more byte. For 221 8-bit
    // samples the data is 221 bytes, the file 44 + 221 + 1 = 266, and the RIFF size 258.
    const std::uint32_t data = c.samples * bytesPerSample, pad = data & 1;
    ASSERT_EQ(wav.size(), 44 + data + pad);
    EXPECT_EQ(tag(wav, 0), "RIFF");
    EXPECT_EQ(le32(wav, 4), wav.size() - 8); // the pad byte belongs to the RIFF chunk
    EXPECT_EQ(tag(wav, 8), "WAVE");
    EXPECT_EQ(tag(wav, 12), "fmt ");
    EXPECT_EQ(le32(wav, 16), 16u);
    EXPECT_EQ(le16(wav, 20), 1); // PCM
    EXPECT_EQ(le16(wav, 22), 1); // mono
    EXPECT_EQ(le32(wav, 24), 22050u);
    EXPECT_EQ(le32(wav, 28), 22050u * bytesPerSample);
    EXPECT_EQ(le16(wav, 32), bytesPerSample);
    EXPECT_EQ(le16(wav, 34), c.bits);
    EXPECT_EQ(tag(wav, 36), "data");
    // Unlike the RIFF size, the data size does not count the pad byte; readers would otherwise
    // play it as a sample.
    EXPECT_EQ(le32(wav, 40), data);
    if (pad) {
        EXPECT_EQ(wav.back(), 0);
    }

    std::string error;
    EXPECT_TRUE(checkWave(wav, &error)) << error;
    // This checker ties the bit depth to the sound number, so the number is picked to suit the
    // case: 7001 for 16-bit, 7002 for 8-bit.
    EXPECT_TRUE(packbuild::checkWave(wav, c.bits == 16 ? 7001 : 7002, &error)) << error;
}

// Lengths go to the nearest sample: 10 ms are 220.5 and give 221, while 1 ms is 22.05 and gives
// 22. The data sizes of 221, 441 and 2205 bytes are odd and need the pad byte; 442 (the 16-bit
// case) and 22 do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaveHeader,
    ::testing::Values(
        // 10 ms are 220.5 samples: rounded up, and odd, so the data chunk is padded.
        HeaderCase{"eight_bit_odd", "length 10\nvoice\n wave sine\n pitch 440\n envelope hold 50\n", 8, 221},
        HeaderCase{"eight_bit_even", "length 20\nvoice\n wave sine\n pitch 440\n envelope hold 50\n", 8, 441},
        HeaderCase{"sixteen_bit", "bits 16\nlength 10\nvoice\n wave sine\n pitch 440\n envelope hold 50\n",
                   16, 221},
        // Without a length the sound lasts until its last voice ends: 40 + 60 ms.
        HeaderCase{"length_of_the_voices",
                   "voice\n wave square\n pitch 440\n envelope hold 30\n"
                   "voice\n wave noise\n start 40\n envelope attack 10 decay 50 sustain 0\n",
                   8, 2205},
        HeaderCase{"one_millisecond", "length 1\nvoice\n wave saw\n pitch 440\n envelope hold 1\n", 8, 22}),
    [](const auto& info) { return info.param.name; });

TEST(SynthEncoding, EightBitIsUnsignedSixteenBitIsSignedSameShape) {
    const std::string body = "length 50\nvoice\n wave sine\n pitch 300\n envelope hold 50\n";
    const auto eight = make("bits 8\n" + body), sixteen = make("bits 16\n" + body);
    // Must be an ASSERT: the loop below indexes the 8-bit file by the sample count of the 16-bit
    // one.
    ASSERT_EQ(le32(eight, 40), le32(sixteen, 40) / 2); // 1103 samples each
    const auto s16 = samplesOf(sixteen);
    bool negative = false, positive = false;
    // These flags make sure that the sound swings both ways; without them, two files of pure
    // silence would pass the comparison.
    for (std::size_t i = 0; i < s16.size(); ++i) {
        negative = negative || s16[i] < 0;
        positive = positive || s16[i] > 0;
        // The same waveform: each 8-bit sample is the 16-bit one at 1/258 of the size, around 128.
        const double expected = 128 + s16[i] * 127.0 / 32767;
        // A 16-bit 32767 maps to 255 and -32767 to 1. The margin of one step allows for each depth
        // being rounded on its own.
        ASSERT_NEAR(eight[44 + i], expected, 1.0) << "sample " << i;
    }
    EXPECT_TRUE(negative && positive);
    EXPECT_EQ(eight[44], 128); // a sine starts at its centre: silence is 128
    EXPECT_EQ(s16[0], 0);
}

TEST(SynthEncoding, LoudestSampleSitsAtThePeakLevel) {
    // 0 dB is the edge case: the loudest sample must reach 32767 or 127 exactly, without wrapping
    // past it. `std::to_string` writes six decimals, so the recipe reads "peak -3.000000".
    for (const double db : {-3.0, -6.0, -14.0, -0.5, 0.0}) {
        SCOPED_TRACE(db);
        const double gain = std::pow(10.0, db / 20); // the loudest sample, away from the centre
        // Two voices adding up to more than full scale: the mix is scaled down, never clipped.
        const std::string body = "peak " + std::to_string(db) +
                                 "\nlength 100\nvoice\n wave square\n pitch 200\n envelope hold 100\n"
                                 "voice\n wave saw\n pitch 310\n envelope hold 100\n";
        // The margin is half a step of rounding plus a little slack. At -6 dB the gain is 0.5012,
        // which asks for 16422.4 in 16 bits and 63.65 in 8 bits, so the nearest whole samples are
        // 16422 and 64.
        EXPECT_NEAR(loudest(samplesOf(make("bits 16\n" + body))), gain * 32767, 0.51);
        EXPECT_NEAR(loudest(samplesOf(make("bits 8\n" + body))), gain * 127, 0.51);
    }
}

// The number is taken from the file name, whatever folders come before it, and 7001 is the one
// tried here that gives 16 bits. A name without a number gives 8. A `bits` line may choose for an
// unnumbered file or agree with the number; contradicting it is an error, covered by the broken
// recipes below.
TEST(SynthEncoding, BitDepthFollowsTheSoundNumber) {
    const std::string body = "voice\n wave sine\n pitch 440\n envelope hold 20\n";
    EXPECT_EQ(le16(make(body, "resources/sounds/7001-footstep.sfx"), 34), 16);
    EXPECT_EQ(le16(make(body, "7001.sfx"), 34), 16);
    EXPECT_EQ(le16(make(body, "sounds/7002-hit.sfx"), 34), 8);
    EXPECT_EQ(le16(make(body, "sketch.sfx"), 34), 8);
    EXPECT_EQ(le16(make("bits 16\n" + body, "sketch.sfx"), 34), 16);
    EXPECT_EQ(le16(make("bits 16\n" + body, "7001-footstep.sfx"), 34), 16);
}

// ---- what the recipe says is what sounds ------------------------------------------------------------

struct ToneCase {
    const char* name;
    const char* wave;
    const char* pitch;
    // Rounded to whole periods for notes: C5 is 523.25 Hz, F#3 is 185.00 Hz and Bb2 is 116.54 Hz,
    // in equal temperament with A4 at 440.
    int periods; // in the one second
};

// Serves only the parameterised test. Those cases run under the prefix "Cases/", so the plain
// tests that share the name form a separate suite.
class SynthTone : public ::testing::TestWithParam<ToneCase> {};

TEST_P(SynthTone, HasThePitchAsked) {
    const auto s = samplesOf(make(tone(GetParam().wave, GetParam().pitch)));
    ASSERT_EQ(s.size(), 22050u);
    EXPECT_NEAR(risingCrossings(s, 0, s.size()), GetParam().periods, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SynthTone,
    ::testing::Values(ToneCase{"sine", "sine", "441", 441}, ToneCase{"square", "square", "300Hz", 300},
                      ToneCase{"narrow_square", "square 10%", "150", 150},
                      ToneCase{"triangle", "triangle", "1000", 1000}, ToneCase{"saw", "saw", "90", 90},
                      ToneCase{"note_a4", "sine", "A4", 440}, ToneCase{"note_c5", "sine", "C5", 523},
                      ToneCase{"note_sharp", "sine", "F#3", 185}, ToneCase{"note_flat", "sine", "Bb2", 117}),
    [](const auto& info) { return info.param.name; });

TEST(SynthTone, SquareDutyIsThePartSpentHigh) {
    for (int duty : {10, 25, 50, 75}) {
        const auto s = samplesOf(make(tone("square " + std::to_string(duty) + "%", "100")));
        int high = 0;
        for (int v : s)
            high += v > 0;
        EXPECT_NEAR(100.0 * high / s.size(), duty, 0.5) << duty;
    }
}

// The ranges are in samples at 22050 a second: 11025 is the half second where the slide ends. The
// last check takes a tenth of a second centred on 250 ms, the middle of the slide, where about 57
// periods are expected. A slide linear in Hz would pass through 600 there and give about 60.
TEST(SynthTone, PitchSlidesEvenlyInPitchThenHolds) {
    // 400 Hz doubling over half a second: 400 * 0.5 / ln 2 = 288.5 periods, then 800 a second.
    const auto s = samplesOf(make(tone("sine", "400 to 800 in 500ms")));
    EXPECT_NEAR(risingCrossings(s, 0, 11025), 288.5, 1.5);
    EXPECT_NEAR(risingCrossings(s, 11025, 22050), 400, 1);
    // Halfway through an even slide in pitch the tone is the geometric mean, 566 Hz.
    EXPECT_NEAR(risingCrossings(s, 5513 - 1103, 5513 + 1103), 566 * 0.1, 2);
}

TEST(SynthTone, ArpeggioStepsThroughItsNotes) {
    // A quarter second is 5512.5 samples; rounding down shifts the last window by only 1.5
    // samples, well inside the margin of one period.
    auto periods = [](const std::vector<int>& s, int quarter) {
        return risingCrossings(s, quarter * 5512u, (quarter + 1) * 5512u);
    };
    // 200 Hz then 400 Hz, each for a quarter second; looped, the run starts again.
    const auto looped = samplesOf(make(oneSecond("sine", "arpeggio 250ms 200 400 loop")));
    const auto held = samplesOf(make(oneSecond("sine", "arpeggio 250ms 200 400")));
    // Periods per quarter second: 200 Hz gives 50 and 400 Hz gives 100. Without `loop` the last
    // note holds, so the two rows differ only in the third quarter, where the looped run is back
    // at its first note.
    const int loopedExpected[] = {50, 100, 50, 100}, heldExpected[] = {50, 100, 100, 100};
    for (int q = 0; q < 4; ++q) {
        EXPECT_NEAR(periods(looped, q), loopedExpected[q], 1) << "looped, quarter " << q;
        EXPECT_NEAR(periods(held, q), heldExpected[q], 1) << "held, quarter " << q;
    }
}

// A rate of 5 Hz makes a cycle of 200 ms, or 4410 samples, so the first 2205 samples are the sharp
// half and the next 2205 the flat half. The plain tone has about 100 periods in each, and the
// wobble must move the count by more than 3 in each direction. This also fixes the phase: vibrato
// begins by going up.
TEST(SynthTone, VibratoWobblesAroundThePitch) {
    const auto plain = samplesOf(make(tone("sine", "1000")));
    const auto wobbly = samplesOf(make(tone("sine", "1000", " vibrato 2 5\n")));
    // Over whole vibrato cycles the pitch averages out; within a half cycle it is sharp, then flat.
    EXPECT_NEAR(risingCrossings(wobbly, 0, 22050), 1000, 3);
    EXPECT_GT(risingCrossings(wobbly, 0, 2205), risingCrossings(plain, 0, 2205) + 3);
    EXPECT_LT(risingCrossings(wobbly, 2205, 4410), risingCrossings(plain, 2205, 4410) - 3);
}

// 100 ms is sample 2205 and 200 ms is sample 4410. The wave is a square because it never passes
// through 0 while it sounds, so a sample differs from 0 exactly when the voice is open. With no
// attack or release, both edges must fall on the exact sample.
TEST(SynthEnvelope, VoiceSoundsOnlyFromItsStartWhileItsEnvelopeIsOpen) {
    const auto s = samplesOf(make("bits 16\nlength 300\nvoice\n wave square\n pitch 500\n start 100ms\n"
                                  " envelope hold 100\n"));
    ASSERT_EQ(s.size(), 6615u);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool open = i >= 2205 && i < 4410;
        ASSERT_EQ(s[i] != 0, open) << "sample " << i;
    }
}

// The stages end at 10, 30, 60 and 100 ms, and without a `length` the sound ends with the voice,
// at 2205 samples. A square of full swing at 0 dB makes the size of each sample equal to the
// envelope at that moment.
TEST(SynthEnvelope, RisesDecaysToSustainHoldsAndReleases) {
    // attack 10 ms, decay 20 ms to 50 %, hold 30 ms, release 40 ms: 100 ms, on a square of full swing.
    const auto s = samplesOf(make("bits 16\npeak 0\nvoice\n wave square\n pitch 50\n"
                                  " envelope attack 10 decay 20 sustain 50% hold 30 release 40\n"));
    ASSERT_EQ(s.size(), 2205u);
    // Turns a time into a sample index, rounding down: 5 ms is sample 110. The sign is dropped
    // because the square may be in either half of its period.
    auto at = [&](double ms) { return std::abs(s[static_cast<std::size_t>(ms * 22.05)]) / 32767.0; };
    EXPECT_NEAR(at(0), 0, 0.001);
    EXPECT_NEAR(at(5), 0.5, 0.01);    // halfway up the attack
    EXPECT_NEAR(at(10), 1.0, 0.01);   // the top
    EXPECT_NEAR(at(20), 0.625, 0.01); // decay eases: 0.5 + 0.5 * (1/2)^2
    EXPECT_NEAR(at(35), 0.5, 0.01);   // sustain
    EXPECT_NEAR(at(80), 0.125, 0.01); // release: 0.5 * (1/2)^2
    EXPECT_LT(at(99.9), 0.01);
}

// Both tones are in one file because the peak level scales the whole mix: a filtered tone in a
// file of its own would be brought back up to full level, hiding what the filter took away.
TEST(SynthFilter, LowPassAndHighPassKeepTheirSideOfTheCutoff) {
    struct Case {
        const char* filter;
        int hz;
        double lo, hi; // the filtered tone's level against the plain one
    };
    // The bounds are wide because they describe the side of the cutoff and not an exact curve. A
    // low-pass at 400 Hz must remove nearly all of a 6000 Hz tone, yet may already weaken one at
    // 200 Hz. The last case slides its cutoff for 100 ms, so it has reached 400 before measuring
    // starts and gets the same bounds as a fixed one.
    for (const Case c : {Case{"lowpass 400", 6000, 0, 0.02}, Case{"lowpass 400", 200, 0.6, 0.95},
                         Case{"highpass 3000", 200, 0, 0.15}, Case{"highpass 300", 6000, 0.8, 1.05},
                         Case{"lowpass 6000 to 400 in 100", 6000, 0, 0.02}}) {
        SCOPED_TRACE(c.filter);
        // The plain tone for half a second, then the filtered one: the mix keeps their levels apart.
        const std::string pitch = " pitch " + std::to_string(c.hz) + "\n envelope hold 500\n";
        // `pitch` also holds the envelope line and ends with a newline, so the filter line
        // appended to it belongs to the second voice. That voice starts at 500 ms, just as the
        // first one ends, so the two never overlap.
        const auto s = samplesOf(make("bits 16\nvoice\n wave sine\n" + pitch +
                                      "voice\n wave sine\n start 500\n" + pitch + " " + c.filter + "\n"));
        // Two halves of 500 ms make 22050 samples. The loop below indexes up to the last of them,
        // so the size must be certain first.
        ASSERT_EQ(s.size(), 22050u);
        // Past the first 200 ms of each half, once the filter has settled.
        auto peak = [&](std::size_t from) {
            int m = 0;
            for (std::size_t i = from + 4410; i < from + 11025; ++i)
                m = std::max(m, std::abs(s[i]));
            return m;
        };
        // The filtered half over the plain half, which cancels the scaling of the mix: 1 means
        // that the filter let the tone through untouched.
        const double ratio = static_cast<double>(peak(11025)) / peak(0);
        EXPECT_GE(ratio, c.lo);
        EXPECT_LE(ratio, c.hi);
    }
}

// If each sample is drawn on its own, a quarter of neighbouring pairs go from negative to
// positive, which is about 5500 in a second; 4500 leaves room for chance. By the same count, 500
// values a second give about 125 crossings, hence the lower limit of 90.
TEST(SynthFilter, LowPassedNoiseIsDarker) {
    const std::string noise = "bits 16\nlength 1000\nvoice\n wave noise\n envelope hold 1000\n";
    const auto white = samplesOf(make(noise)), dark = samplesOf(make(noise + " lowpass 300\n"));
    // Plain noise changes sign about every other sample; through the filter, far more rarely.
    EXPECT_GT(risingCrossings(white, 0, white.size()), 4500);
    EXPECT_LT(risingCrossings(dark, 0, dark.size()), 1000);
    // Noise drawn 500 times a second holds each value for 44 samples: at most 250 rising crossings,
    // about half that as every other new value changes sign.
    const auto coarse = samplesOf(make(noise + " pitch 500\n"));
    EXPECT_LE(risingCrossings(coarse, 0, coarse.size()), 250);
    EXPECT_GT(risingCrossings(coarse, 0, coarse.size()), 90);
}

// ---- determinism ----------------------------------------------------------------------------------

// Every feature at once: four voices, each oscillator, slides, arpeggio, vibrato, filters, noise.
const char* const kEverything = R"(
bits 8
peak -4dB
length 400ms
voice a
  wave square 30%
  pitch 300Hz to 90Hz in 120ms to 200Hz in 80ms
  vibrato 0.5 7Hz
  lowpass 5000Hz to 600Hz in 300ms
  envelope attack 3ms decay 80ms sustain 40% hold 100ms release 120ms
voice b
  wave triangle
  arpeggio 30ms C5 E5 G5 loop
  highpass 200Hz
  start 50ms
  envelope attack 20ms hold 200ms release 100ms
  level 60%
voice c
  wave noise
  pitch 8000Hz to 900Hz in 250ms
  seed 12345
  envelope decay 300ms sustain 0%
  level 50%
voice d
  wave saw
  pitch 55Hz
  envelope hold 390ms
  level 30%
)";

// 64-bit FNV-1a: each byte is mixed in before the multiplication, so the order of the bytes counts
// as well as their values. The product is meant to wrap around, which is well defined for unsigned
// integers.
std::uint64_t fnv1a(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (std::uint8_t b : bytes)
        h = (h ^ b) * 1099511628211ull;
    return h;
}

// Comparing two runs catches state carried over from one call to the next, which a single hash
// could not tell from a changed synthesiser. The hash covers header and samples, and it depends on
// the recipe text above: editing a setting there needs a new value too.
TEST(SynthDeterminism, SameRecipeSameBytesOnEveryBuild) {
    const auto first = make(kEverything), second = make(kEverything);
    EXPECT_EQ(first, second);
    // The bytes themselves, so that another compiler, optimisation level or C library that changed
    // a single sample is caught. Change this value only when the synthesiser is meant to change.
    EXPECT_EQ(fnv1a(first), 0x54b1cf6810a8ac5eull) << std::hex << fnv1a(first);
}

TEST(SynthDeterminism, SeedChoosesTheNoise) {
    std::string other = kEverything;
    // Both seeds have five digits, so ten characters are replaced by ten. Only voice c is noise,
    // so the length stays the same and the bytes differ through its samples alone.
    other.replace(other.find("seed 12345"), 10, "seed 54321");
    const auto a = make(kEverything), b = make(other);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_NE(a, b);
    // Voices without a seed of their own still differ from each other.
    const auto two = samplesOf(make("bits 16\nvoice\n wave noise\n envelope hold 10\n"
                                    "voice\n wave noise\n start 10\n envelope hold 10\n"));
    // Each voice lasts 10 ms, or 220.5 samples, so the border lies around sample 220. Leaving that
    // one out compares 220 samples of the first voice with 220 of the second.
    EXPECT_NE(std::vector<int>(two.begin(), two.begin() + 220),
              std::vector<int>(two.begin() + 221, two.begin() + 441));
}

// The two recipes must give the same bytes, so each decoration has to be ignored: upper case,
// optional units, tabs and spaces, blank lines, comments after a setting, a name after `voice`,
// carriage returns and a last line without a newline. If one of them leaked into a value, the
// sound would change or be refused.
TEST(SynthRecipe, ReadsCommentsCaseUnitsAndWindowsLineEnds) {
    const std::string plain =
        "peak -3\nvoice\nwave square 25\npitch 440\nenvelope attack 2 hold 50 release 20\n";
    const std::string decorated = "# a comment line\r\n"
                                  "PEAK -3dB   # the level\r\n"
                                  "\r\n"
                                  "Voice the first one   # voices may have names\r\n"
                                  "\tWave Square 25%\r\n"
                                  "    pitch 440hz\r\n"
                                  "    envelope ATTACK 2ms hold 50MS release 20ms"; // no newline at the end
    EXPECT_EQ(make(plain), make(decorated));
    EXPECT_EQ(make(tone("sine", "A4")), make(tone("sine", "440")));
}

// ---- broken recipes ------------------------------------------------------------------------------

struct BrokenCase {
    const char* name;
    const char* recipe;
    // Compared in full, so rewording a message in the synthesiser means changing its case here.
    const char* error; // the whole message
    // Most cases use a name without a number. The two that set their own need one, because the
    // clash between `bits` and the sound number exists only for a numbered file.
    const char* file = "bad.sfx";
};

class SynthBrokenRecipe : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(SynthBrokenRecipe, IsRefusedNamingFileAndLine) {
    // Starts out non-empty, as when a caller reuses its buffer. Only the return value and the
    // message are checked; what the buffer holds after a refusal is left open.
    std::vector<std::uint8_t> wav{1, 2, 3};
    std::string error;
    EXPECT_FALSE(synth::synthesize(GetParam().recipe, GetParam().file, wav, &error));
    EXPECT_EQ(error, GetParam().error);
}

#define GOOD_VOICE "voice\n wave sine\n pitch 440\n envelope hold 50\n"

// Many of these recipes are also incomplete, such as the unknown wave with neither pitch nor
// envelope, so a bad line must be reported before the voice is checked as a whole. Faults of a
// whole voice name the line of its `voice`; a bad value names its own line. Several cases sit just
// past a limit: 4294967296 is one more than the largest seed, a duty of 100 % one more than 99,
// and C0, at 16.35 Hz, lies below 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, SynthBrokenRecipe,
    ::testing::Values(
        // The recipe as a whole.
        BrokenCase{"empty", "", "bad.sfx: the recipe has no voice"},
        BrokenCase{"only_comments", "# nothing\n   # here\n", "bad.sfx: the recipe has no voice"},
        BrokenCase{"silent", "voice\n wave sine\n pitch 440\n envelope hold 50\n level 0\n",
                   "bad.sfx: every voice is at level 0: the sound would be silent"},
        BrokenCase{"unknown_setting", "peak -3\nvolume 3\n", "bad.sfx:2: unknown setting 'volume'"},
        BrokenCase{"setting_outside_voice", "pitch 440\n",
                   "bad.sfx:1: 'pitch' belongs to a voice: start one with 'voice'"},
        BrokenCase{"global_after_voice", GOOD_VOICE "peak -3\n",
                   "bad.sfx:5: 'peak' belongs before the first voice"},
        BrokenCase{"given_twice", "peak -3\n\npeak -4\n" GOOD_VOICE,
                   "bad.sfx:3: 'peak' is given twice (first on line 1)"},
        BrokenCase{"bits", "bits 12\n" GOOD_VOICE, "bad.sfx:1: '12': bits must be 8 or 16"},
        BrokenCase{"bits_for_the_footstep", "# footstep\nbits 8\n" GOOD_VOICE,
                   "7001-step.sfx:2: sound 7001 plays with 16-bit samples in the game, not 8",
                   "7001-step.sfx"},
        BrokenCase{"bits_for_a_blow", "bits 16\n" GOOD_VOICE,
                   "sounds/7002-hit.sfx:1: sound 7002 plays with 8-bit samples in the game, not 16",
                   "sounds/7002-hit.sfx"},
        BrokenCase{"peak_above_full_scale", "peak 3dB\n" GOOD_VOICE,
                   "bad.sfx:1: '3dB': a peak level from -40 to 0 dB"},
        BrokenCase{"wrong_unit", "length 100Hz\n" GOOD_VOICE, "bad.sfx:1: '100Hz': expected a length in ms"},
        BrokenCase{"not_a_number", "length soon\n" GOOD_VOICE, "bad.sfx:1: 'soon' is not a number"},
        BrokenCase{"exponent", "length 1e3\n" GOOD_VOICE, "bad.sfx:1: '1e3': expected a length in ms"},
        BrokenCase{"missing_value", "length\n" GOOD_VOICE, "bad.sfx:1: 'length' takes one value"},
        BrokenCase{"too_many_voices", GOOD_VOICE GOOD_VOICE GOOD_VOICE GOOD_VOICE GOOD_VOICE,
                   "bad.sfx:17: too many voices: a sound mixes at most 4"},
        BrokenCase{"too_long", "voice\n wave sine\n pitch 440\n start 2000\n envelope hold 1500\n",
                   "bad.sfx:1: the voice ends at 3500 ms; a sound lasts at most 3000 ms"},
        BrokenCase{"starts_after_the_end",
                   "length 100\n" GOOD_VOICE "voice\n wave saw\n pitch 80\n start 100\n"
                   " envelope hold 20\n",
                   "bad.sfx:6: the voice starts at 100 ms, when the sound (100 ms) is over"},
        // A voice.
        BrokenCase{"no_pitch", "\nvoice\n wave sine\n envelope hold 50\n",
                   "bad.sfx:2: the voice has no pitch: give it a 'pitch' or an 'arpeggio'"},
        BrokenCase{"no_envelope", "voice\n wave sine\n pitch 440\n" GOOD_VOICE,
                   "bad.sfx:1: the voice has no length: give it an 'envelope'"},
        BrokenCase{"unknown_wave", "voice\n wave sqare\n",
                   "bad.sfx:2: unknown wave 'sqare' (square, triangle, saw, sine, noise)"},
        BrokenCase{"duty", "voice\n wave square 100%\n", "bad.sfx:2: '100%': a percentage from 1 to 99 %"},
        BrokenCase{"duty_for_a_sine", "voice\n wave sine 50\n",
                   "bad.sfx:2: 'wave sine' takes no other value"},
        BrokenCase{"pitch_path", "voice\n pitch 440 to 220\n",
                   "bad.sfx:2: 'pitch': expected 'to <frequency> in <time>' after '440'"},
        BrokenCase{"pitch_path_words", "voice\n pitch 440 up 220 in 50\n",
                   "bad.sfx:2: 'pitch': expected 'to <frequency> in <time>' after '440'"},
        BrokenCase{"pitch_unit", "voice\n pitch 440ms\n", "bad.sfx:2: '440ms': expected a frequency in Hz"},
        BrokenCase{"not_a_note", "voice\n pitch C#\n",
                   "bad.sfx:2: 'C#' is not a note (a letter A-G, maybe # or b, and an octave 0-9: C5, F#4)"},
        BrokenCase{"tone_too_high", "voice\n wave triangle\n pitch 440 to 12000 in 10\n envelope hold 50\n",
                   "bad.sfx:3: pitch out of range: a tone is 20 to 11025 Hz"},
        BrokenCase{"note_too_low", "voice\n arpeggio 50 C5 C0\n envelope hold 50\n",
                   "bad.sfx:2: arpeggio note out of range: a tone is 20 to 11025 Hz"},
        BrokenCase{"pitch_and_arpeggio", "voice\n pitch 440\n arpeggio 50 C5\n",
                   "bad.sfx:3: a voice has a pitch or an arpeggio, not both"},
        BrokenCase{"arpeggio_without_notes", "voice\n arpeggio 50ms loop\n",
                   "bad.sfx:2: 'arpeggio' takes a step time and at least one note"},
        BrokenCase{"arpeggio_step", "voice\n arpeggio 0 C5\n",
                   "bad.sfx:2: '0': an arpeggio step lasts at least 1 ms"},
        BrokenCase{"vibrato", "voice\n vibrato 0.5\n",
                   "bad.sfx:2: 'vibrato' takes a depth in semitones and a rate in Hz"},
        BrokenCase{"envelope_odd", "voice\n envelope attack\n",
                   "bad.sfx:2: 'envelope' takes pairs: attack, decay, hold, release TIME; sustain PERCENT"},
        BrokenCase{"envelope_part", "voice\n envelope attack 5 sustian 50\n",
                   "bad.sfx:2: unknown envelope part 'sustian' (attack, decay, sustain, hold, release)"},
        BrokenCase{"envelope_twice", "voice\n envelope hold 5 hold 6\n",
                   "bad.sfx:2: envelope: 'hold' is given twice"},
        BrokenCase{"sustain", "voice\n envelope sustain 150\n",
                   "bad.sfx:2: '150': a percentage from 0 to 100 %"},
        BrokenCase{"hold_too_long", "voice\n envelope hold 5000\n",
                   "bad.sfx:2: '5000': a time from 0 to 3000 ms"},
        BrokenCase{"level", "voice\n level -5%\n", "bad.sfx:2: '-5%': a percentage from 0 to 100 %"},
        BrokenCase{"lowpass_range", "voice\n wave noise\n lowpass 15000\n envelope hold 5\n",
                   "bad.sfx:3: a low-pass cutoff is 20 to 11025 Hz"},
        BrokenCase{"seed_on_a_tone", "voice\n wave sine\n pitch 440\n seed 5\n envelope hold 5\n",
                   "bad.sfx:4: 'seed' is for noise voices only"},
        BrokenCase{"seed_negative", "voice\n wave noise\n seed -1\n",
                   "bad.sfx:3: '-1': a seed is a whole number"},
        BrokenCase{"seed_too_big", "voice\n wave noise\n seed 4294967296\n",
                   "bad.sfx:3: '4294967296': a seed is at most 4294967295"},
        BrokenCase{"voice_setting_twice", "voice\n wave sine\n wave saw\n",
                   "bad.sfx:3: 'wave' is given twice (first on line 2)"},
        BrokenCase{"digits", "length 1234567890123456\n" GOOD_VOICE,
                   "bad.sfx:1: '1234567890123456': too many digits"}),
    [](const auto& info) { return info.param.name; });

TEST(SynthRecipe, SettingsOfOneVoiceDoNotCarryToTheNext) {
    // Each voice states its own pitch: the second one has none of the first's.
    std::string error;
    // Shared by both calls, so the second one also shows that a refused recipe does not spoil the
    // next synthesis.
    std::vector<std::uint8_t> wav;
    EXPECT_FALSE(
        synth::synthesize(GOOD_VOICE "voice\n wave sine\n envelope hold 50\n", "x.sfx", wav, &error));
    EXPECT_EQ(error, "x.sfx:5: the voice has no pitch: give it a 'pitch' or an 'arpeggio'");
    // And may give the settings the first one gave.
    EXPECT_TRUE(synth::synthesize(GOOD_VOICE GOOD_VOICE, "x.sfx", wav, &error)) << error;
}

} // namespace
