// The sound synthesiser: the WAVE files it writes, how it encodes samples, that its oscillators,
// pitch paths, envelopes and filters do what a recipe says, that it is deterministic, and that
// broken recipes are refused with the line that is wrong.
#include "synth.h"

#include "app/resource_check.h"
#include "pack_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::string tag(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::string(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

std::vector<std::uint8_t> make(const std::string& recipe, const std::string& name = "test.sfx") {
    std::vector<std::uint8_t> wav;
    std::string error;
    EXPECT_TRUE(synth::synthesize(recipe, name, wav, &error)) << error;
    return wav;
}

// The samples of a file this synthesiser wrote, as signed values (8-bit ones centred on 0).
std::vector<int> samplesOf(const std::vector<std::uint8_t>& wav) {
    std::vector<int> out;
    if (wav.size() < 44) return out;
    const int bits = le16(wav, 34);
    const std::uint32_t bytes = le32(wav, 40);
    for (std::size_t i = 44; i + (bits / 8) <= 44 + bytes; i += bits / 8)
        out.push_back(bits == 16 ? static_cast<std::int16_t>(le16(wav, i)) : wav[i] - 128);
    return out;
}

// Rising zero crossings in samples [from, to): the number of periods of a clean tone.
int risingCrossings(const std::vector<int>& s, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = std::max<std::size_t>(from, 1); i < to && i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++n;
    return n;
}

int loudest(const std::vector<int>& s) {
    int m = 0;
    for (int v : s) m = std::max(m, std::abs(v));
    return m;
}

std::string tone(const std::string& wave, const std::string& pitch, const std::string& extra = "") {
    return "bits 16\nlength 1000\nvoice\n wave " + wave + "\n pitch " + pitch + "\n envelope hold 1000\n" + extra;
}

// ---- the file ---------------------------------------------------------------------------------------

struct HeaderCase {
    const char* name;
    const char* recipe;
    int bits;
    std::uint32_t samples;
};

class WaveHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(WaveHeader, IsExactlyTheGamesFormat) {
    const HeaderCase& c = GetParam();
    const auto wav = make(c.recipe);
    const std::uint32_t bytesPerSample = c.bits / 8;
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
    EXPECT_EQ(le32(wav, 40), data);
    if (pad) EXPECT_EQ(wav.back(), 0);

    std::string error;
    EXPECT_TRUE(checkWave(wav, &error)) << error;
    EXPECT_TRUE(packbuild::checkWave(wav, c.bits == 16 ? 7001 : 7002, &error)) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaveHeader,
    ::testing::Values(
        // 10 ms are 220.5 samples: rounded up, and odd, so the data chunk is padded.
        HeaderCase{"eight_bit_odd", "length 10\nvoice\n wave sine\n pitch 440\n envelope hold 50\n", 8, 221},
        HeaderCase{"eight_bit_even", "length 20\nvoice\n wave sine\n pitch 440\n envelope hold 50\n", 8, 441},
        HeaderCase{"sixteen_bit", "bits 16\nlength 10\nvoice\n wave sine\n pitch 440\n envelope hold 50\n", 16,
                   221},
        // Without a length the sound lasts until its last voice ends: 40 + 60 ms.
        HeaderCase{"length_of_the_voices",
                   "voice\n wave square\n pitch 440\n envelope hold 30\n"
                   "voice\n wave noise\n start 40\n envelope attack 10 decay 50 sustain 0\n",
                   8, 2205},
        HeaderCase{"one_sample", "length 0.05\nvoice\n wave saw\n pitch 440\n envelope hold 1\n", 8, 1}),
    [](const auto& info) { return info.param.name; });

TEST(SynthEncoding, EightBitIsUnsignedSixteenBitIsSignedSameShape) {
    const std::string body = "length 50\nvoice\n wave sine\n pitch 300\n envelope hold 50\n";
    const auto eight = make("bits 8\n" + body), sixteen = make("bits 16\n" + body);
    ASSERT_EQ(eight.size() - 44, (sixteen.size() - 44) / 2);
    const auto s16 = samplesOf(sixteen);
    bool negative = false, positive = false;
    for (std::size_t i = 0; i < s16.size(); ++i) {
        negative = negative || s16[i] < 0;
        positive = positive || s16[i] > 0;
        // The same waveform: each 8-bit sample is the 16-bit one at 1/258 of the size, around 128.
        const double expected = 128 + s16[i] * 127.0 / 32767;
        ASSERT_NEAR(eight[44 + i], expected, 1.0) << "sample " << i;
    }
    EXPECT_TRUE(negative && positive);
    EXPECT_EQ(eight[44], 128); // a sine starts at its centre: silence is 128
    EXPECT_EQ(s16[0], 0);
}

TEST(SynthEncoding, LoudestSampleSitsAtThePeakLevel) {
    struct Case {
        double db;
        int sixteen, eight; // the loudest sample, away from the centre
    };
    for (const Case c : {Case{-3, 23197, 90}, Case{-6, 16423, 64}, Case{-14, 6522, 25}, Case{0, 32767, 127}}) {
        SCOPED_TRACE(c.db);
        // Two voices adding up to more than full scale: the mix is scaled down, never clipped.
        const std::string body = "peak " + std::to_string(c.db) +
                                 "\nlength 100\nvoice\n wave square\n pitch 200\n envelope hold 100\n"
                                 "voice\n wave saw\n pitch 310\n envelope hold 100\n";
        EXPECT_EQ(loudest(samplesOf(make("bits 16\n" + body))), c.sixteen);
        EXPECT_EQ(loudest(samplesOf(make("bits 8\n" + body))), c.eight);
    }
}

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
    int periods; // in the one second
};

class SynthTone : public ::testing::TestWithParam<ToneCase> {};

TEST_P(SynthTone, HasThePitchAsked) {
    const auto s = samplesOf(make(tone(GetParam().wave, GetParam().pitch)));
    ASSERT_EQ(s.size(), 22050u);
    EXPECT_NEAR(risingCrossings(s, 0, s.size()), GetParam().periods, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SynthTone,
                         ::testing::Values(ToneCase{"sine", "sine", "441", 441},
                                           ToneCase{"square", "square", "300Hz", 300},
                                           ToneCase{"narrow_square", "square 10%", "150", 150},
                                           ToneCase{"triangle", "triangle", "1000", 1000},
                                           ToneCase{"saw", "saw", "90", 90},
                                           ToneCase{"note_a4", "sine", "A4", 440},
                                           ToneCase{"note_c5", "sine", "C5", 523},
                                           ToneCase{"note_sharp", "sine", "F#3", 185},
                                           ToneCase{"note_flat", "sine", "Bb2", 117}),
                         [](const auto& info) { return info.param.name; });

TEST(SynthTone, SquareDutyIsThePartSpentHigh) {
    for (int duty : {10, 25, 50, 75}) {
        const auto s = samplesOf(make(tone("square " + std::to_string(duty) + "%", "100")));
        int high = 0;
        for (int v : s) high += v > 0;
        EXPECT_NEAR(100.0 * high / s.size(), duty, 0.5) << duty;
    }
}

TEST(SynthTone, PitchSlidesEvenlyInPitchThenHolds) {
    // 400 Hz doubling over half a second: 400 * 0.5 / ln 2 = 288.5 periods, then 800 a second.
    const auto s = samplesOf(make(tone("sine", "400 to 800 in 500ms")));
    EXPECT_NEAR(risingCrossings(s, 0, 11025), 288.5, 1.5);
    EXPECT_NEAR(risingCrossings(s, 11025, 22050), 400, 1);
    // Halfway through an even slide in pitch the tone is the geometric mean, 566 Hz.
    EXPECT_NEAR(risingCrossings(s, 5513 - 1103, 5513 + 1103), 566 * 0.1, 2);
}

TEST(SynthTone, ArpeggioStepsThroughItsNotes) {
    auto periods = [](const std::vector<int>& s, int quarter) {
        return risingCrossings(s, quarter * 5512u, (quarter + 1) * 5512u);
    };
    // 200 Hz then 400 Hz, each for a quarter second; looped, the run starts again.
    const auto looped = samplesOf(make(tone("sine", "200", "").replace(
        tone("sine", "200", "").find("pitch 200"), 9, "arpeggio 250ms 200 400 loop")));
    const auto held = samplesOf(make(tone("sine", "200", "").replace(
        tone("sine", "200", "").find("pitch 200"), 9, "arpeggio 250ms 200 400")));
    const int loopedExpected[] = {50, 100, 50, 100}, heldExpected[] = {50, 100, 100, 100};
    for (int q = 0; q < 4; ++q) {
        EXPECT_NEAR(periods(looped, q), loopedExpected[q], 1) << "looped, quarter " << q;
        EXPECT_NEAR(periods(held, q), heldExpected[q], 1) << "held, quarter " << q;
    }
}

TEST(SynthTone, VibratoWobblesAroundThePitch) {
    const auto plain = samplesOf(make(tone("sine", "1000")));
    const auto wobbly = samplesOf(make(tone("sine", "1000", " vibrato 1 5\n")));
    // Over whole vibrato cycles the pitch averages out; within a half cycle it is sharp, then flat.
    EXPECT_NEAR(risingCrossings(wobbly, 0, 22050), 1000, 3);
    EXPECT_GT(risingCrossings(wobbly, 0, 2205), risingCrossings(plain, 0, 2205) + 3);
    EXPECT_LT(risingCrossings(wobbly, 2205, 4410), risingCrossings(plain, 2205, 4410) - 3);
}

TEST(SynthEnvelope, VoiceSoundsOnlyFromItsStartWhileItsEnvelopeIsOpen) {
    const auto s = samplesOf(make("bits 16\nlength 300\nvoice\n wave square\n pitch 500\n start 100ms\n"
                                  " envelope hold 100\n"));
    ASSERT_EQ(s.size(), 6615u);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool open = i >= 2205 && i < 4410;
        ASSERT_EQ(s[i] != 0, open) << "sample " << i;
    }
}

TEST(SynthEnvelope, RisesDecaysToSustainHoldsAndReleases) {
    // attack 10 ms, decay 20 ms to 50 %, hold 30 ms, release 40 ms: 100 ms, on a square of full swing.
    const auto s = samplesOf(make("bits 16\npeak 0\nvoice\n wave square\n pitch 50\n"
                                  " envelope attack 10 decay 20 sustain 50% hold 30 release 40\n"));
    ASSERT_EQ(s.size(), 2205u);
    auto at = [&](double ms) { return std::abs(s[static_cast<std::size_t>(ms * 22.05)]) / 32767.0; };
    EXPECT_NEAR(at(0), 0, 0.001);
    EXPECT_NEAR(at(5), 0.5, 0.01);   // halfway up the attack
    EXPECT_NEAR(at(10), 1.0, 0.01);  // the top
    EXPECT_NEAR(at(20), 0.625, 0.01); // decay eases: 0.5 + 0.5 * (1/2)^2
    EXPECT_NEAR(at(35), 0.5, 0.01);  // sustain
    EXPECT_NEAR(at(80), 0.125, 0.01); // release: 0.5 * (1/2)^2
    EXPECT_LT(at(99.9), 0.01);
}

TEST(SynthFilter, LowPassAndHighPassKeepTheirSideOfTheCutoff) {
    // A low tone under a high one at a tenth of its level: the crossings tell which one dominates.
    auto crossings = [](const std::string& lowFilter, const std::string& highFilter) {
        const auto s = samplesOf(make("bits 16\nlength 1000\n"
                                      "voice\n wave sine\n pitch 200\n envelope hold 1000\n" + lowFilter +
                                      "voice\n wave sine\n pitch 6000\n envelope hold 1000\n level 30%\n" +
                                      highFilter));
        return risingCrossings(s, 0, s.size());
    };
    EXPECT_NEAR(crossings("", ""), 200, 2);                           // the low tone leads
    EXPECT_GT(crossings(" highpass 3000\n", ""), 5000);               // the low tone is cut
    EXPECT_NEAR(crossings("", " lowpass 400\n level 100%\n"), 200, 2); // wait: level given twice
}

} // namespace
