// The WAVE check of a resource pack: a chunk that claims more bytes than the file holds is refused,
// however little it overruns, so the sound code never reads past a resource's end.
#include "model/resource_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// A mono 8-bit PCM file of `samples` bytes whose data chunk says it holds `claimed` bytes.
std::vector<std::uint8_t> wave(std::uint32_t samples, std::uint32_t claimed) {
    std::vector<std::uint8_t> out{'R', 'I', 'F', 'F'};
    put32(out, 4 + 8 + 16 + 8 + samples);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, 22050);
    put32(out, 22050);
    put16(out, 1);
    put16(out, 8);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, claimed);
    out.insert(out.end(), samples, 0x80);
    return out;
}

TEST(WaveCheck, ADataChunkEndingAtTheFilesEndIsTakenAndOneRunningPastItIsNot) {
    std::string error;
    EXPECT_TRUE(checkWave(wave(64, 64), &error)) << error;
    for (std::uint32_t over : {1u, 2u, 7u, 8u, 9u, 1000u}) {
        SCOPED_TRACE(over);
        error.clear();
        EXPECT_FALSE(checkWave(wave(64, 64 + over), &error));
        EXPECT_EQ(error, "a WAVE chunk runs past the end");
    }
}

} // namespace
