// The pack container: writing, opening, finding, and refusing malformed packs.
#include "platform/resource_pack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using platform::PackInput;
using platform::ResourcePack;
using platform::ResourceType;

namespace {

// Copies the characters without a terminating zero, so an empty string gives an empty resource.
std::vector<std::uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

// Three resources, given out of order, one of them empty.
std::vector<PackInput> sampleInputs() {
    return {
        {ResourceType::Wave, 7001, bytesOf("RIFF-ish")},
        {ResourceType::Bin, 5001, bytesOf("picture")},
        {ResourceType::String, 49, bytesOf(" ")},
        {ResourceType::Bin, 108, bytesOf("logo")},
        {ResourceType::String, 2, {}},
        {ResourceType::Icon, 135, bytesOf("png")},
    };
}

// Uses EXPECT because ASSERT returns without a value and so works only in void functions. If
// writing fails, the test is marked failed and the caller still gets whatever out holds.
std::vector<std::uint8_t> samplePack() {
    std::vector<std::uint8_t> out;
    std::string error;
    EXPECT_TRUE(platform::writePack(sampleInputs(), out, &error)) << error;
    return out;
}

// Stores v lowest byte first, over four bytes that must already exist: 20 is written as 14 00 00
// 00 in hex. Nothing is inserted, so the positions of the other fields stay put.
void putU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
// Start of table entry i: a 12-byte header, then 16 bytes for each entry, so entry 1 starts at
// byte 28. Within an entry the cases below use the type at +0, a reserved byte at +2, the number
// at +4, the data offset at +8 and the size at +12.
constexpr std::size_t entryAt(std::size_t i) {
    return 12 + 16 * i;
}

std::string asString(std::span<const std::uint8_t> s) {
    return {s.begin(), s.end()};
}

} // namespace

TEST(ResourcePack, WrittenPackOpensAndFindsEveryResource) {
    const auto bytes = samplePack();
    ResourcePack pack;
    std::string error;
    ASSERT_TRUE(pack.open(bytes, &error)) << error;
    // Stops the test on a wrong count, because the loop below indexes entries() without a check of
    // its own.
    ASSERT_EQ(pack.entries().size(), 6u);

    // Sorted by type, then number; the data follows the table in that order.
    const std::vector<std::pair<ResourceType, std::uint32_t>> order = {
        {ResourceType::Bin, 108},  {ResourceType::Bin, 5001},  {ResourceType::Wave, 7001},
        {ResourceType::String, 2}, {ResourceType::String, 49}, {ResourceType::Icon, 135}};
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(pack.entries()[i].type, order[i].first) << i;
        EXPECT_EQ(pack.entries()[i].number, order[i].second) << i;
    }
    // 12 + 96 = 108: the first resource's data starts right behind the table, with no gap.
    EXPECT_EQ(pack.entries()[0].offset, 12u + 16u * 6u);

    // Looks up in the unsorted input order. String 2 is stored empty and find also returns an
    // empty span for a missing resource, so for that one it is the table check above that proves
    // it is present.
    for (const PackInput& in : sampleInputs())
        EXPECT_EQ(asString(pack.find(in.type, in.number)), asString(in.bytes)) << in.number;

    // Falls between two stored numbers, 108 and 5001, where a search could settle on a neighbour.
    EXPECT_TRUE(pack.find(ResourceType::Bin, 109).empty());
    EXPECT_TRUE(pack.find(ResourceType::Wave, 108).empty()) << "same number, other type";
    EXPECT_TRUE(pack.find(ResourceType::Icon, 136).empty()) << "past the last entry";
    EXPECT_TRUE(pack.find(ResourceType::Bin, 0).empty()) << "before the first entry";
}

TEST(ResourcePack, EmptyPackIsValid) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(platform::writePack({}, bytes, &error)) << error;
    // The header alone, with no table and no data.
    EXPECT_EQ(bytes.size(), 12u);
    ResourcePack pack;
    ASSERT_TRUE(pack.open(bytes, &error)) << error;
    EXPECT_TRUE(pack.empty());
    EXPECT_TRUE(pack.find(ResourceType::Bin, 1).empty());
}

TEST(ResourcePack, WritePackRefusesDuplicates) {
    auto inputs = sampleInputs();
    // Same type and number as an earlier input but other bytes: the pair alone makes it a
    // duplicate, whatever the contents are.
    inputs.push_back({ResourceType::Bin, 5001, bytesOf("again")});
    std::vector<std::uint8_t> out;
    std::string error;
    EXPECT_FALSE(platform::writePack(inputs, out, &error));
    EXPECT_EQ(error, "duplicate resource BIN 5001");
}

TEST(ResourcePack, TypeNames) {
    EXPECT_STREQ(platform::resourceTypeName(ResourceType::Bin), "BIN");
    EXPECT_STREQ(platform::resourceTypeName(ResourceType::Wave), "WAVE");
    EXPECT_STREQ(platform::resourceTypeName(ResourceType::String), "STRING");
    EXPECT_STREQ(platform::resourceTypeName(ResourceType::Icon), "ICON");
}

struct MalformedCase {
    // Becomes the last part of the test's name, so it must be unique and use only ASCII letters,
    // digits and underscores.
    const char* name;
    // Changes a valid pack in place, and may also shorten or empty it.
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char* message; // a part of the error
};

class MalformedPack : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedPack, IsRefusedWithAClearMessage) {
    // A new pack for each case, so one case's damage never reaches another.
    auto bytes = samplePack();
    GetParam().damage(bytes);
    ResourcePack pack;
    std::string error;
    EXPECT_FALSE(pack.open(bytes, &error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    // A refused pack must leave the object empty in every way it can be asked, not half filled
    // with the entries read before the fault.
    EXPECT_TRUE(pack.empty());
    EXPECT_TRUE(pack.bytes().empty());
    EXPECT_TRUE(pack.find(ResourceType::Bin, 108).empty());
}

// The damage relies on the sorted table: entries 0 and 1 are BIN 108 and 5001, 2 is WAVE 7001, 3
// and 4 are STRING 2 and 49, 5 is ICON 135. Changing sampleInputs shifts these indices and the
// messages. table_cut keeps 92 + 8 = 100 of the 108 bytes that header and table need.
// size_past_end gives the last resource, 3 bytes long, a size of 4. unsorted_types turns STRING 2
// into BIN 2, which then stands behind a WAVE.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedPack,
    ::testing::Values(
        MalformedCase{"empty", [](auto& b) { b.clear(); }, "too short for the header"},
        MalformedCase{"header_cut", [](auto& b) { b.resize(11); }, "too short for the header"},
        MalformedCase{"bad_magic", [](auto& b) { b[3] = 'X'; }, "does not start with \"QMPK\""},
        MalformedCase{"version", [](auto& b) { putU32(b, 4, 2); }, "version 2 is not supported"},
        MalformedCase{"table_cut", [](auto& b) { b.resize(entryAt(5) + 8); }, "truncated resource pack"},
        MalformedCase{"count_too_big", [](auto& b) { putU32(b, 8, 20); }, "table of 20 entries"},
        MalformedCase{"count_huge", [](auto& b) { putU32(b, 8, 0xFFFFFFFFu); }, "truncated resource pack"},
        MalformedCase{"unknown_type", [](auto& b) { b[entryAt(2)] = 9; }, "entry 2: unknown resource type 9"},
        MalformedCase{"type_zero", [](auto& b) { b[entryAt(0)] = 0; }, "unknown resource type 0"},
        MalformedCase{"reserved", [](auto& b) { b[entryAt(1) + 2] = 1; }, "entry 1: reserved bytes"},
        MalformedCase{"size_past_end", [](auto& b) { putU32(b, entryAt(5) + 12, 4); },
                      "outside the resource area"},
        MalformedCase{"offset_past_end", [](auto& b) { putU32(b, entryAt(0) + 8, 1u << 20); },
                      "entry 0 (BIN 108): data at offset 1048576"},
        MalformedCase{"offset_in_table", [](auto& b) { putU32(b, entryAt(1) + 8, 4); },
                      "outside the resource area"},
        MalformedCase{"offset_plus_size_wraps",
                      [](auto& b) {
                          // Together with the size below, the end is 0xFFFFFFF0 + 0x20, which in
                          // 32 bits wraps round to 0x10. A range check that added the two in 32
                          // bits would take this for a small end inside the pack.
                          putU32(b, entryAt(1) + 8, 0xFFFFFFF0u);
                          putU32(b, entryAt(1) + 12, 0x20);
                      },
                      "outside the resource area"},
        MalformedCase{"unsorted_numbers",
                      [](auto& b) { // swap BIN 108 and BIN 5001
                          // Swaps the whole 16-byte entries, offset and size included, so each
                          // still points at its own data and the order is the only thing wrong.
                          std::swap_ranges(b.begin() + entryAt(0), b.begin() + entryAt(1),
                                           b.begin() + entryAt(1));
                      },
                      "entry 1 (BIN 108): entries are not sorted"},
        MalformedCase{"unsorted_types", [](auto& b) { b[entryAt(3)] = 1; },
                      "entry 3 (BIN 2): entries are not sorted"},
        MalformedCase{"duplicate", [](auto& b) { putU32(b, entryAt(1) + 4, 108); },
                      "entry 1 (BIN 108): duplicate"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResourcePack, ReopeningReplacesThePreviousContents) {
    const auto good = samplePack();
    auto bad = good;
    // Spoils the first byte of the magic, so the second open fails at the header while the object
    // still holds the good pack.
    bad[0] = 'X';
    ResourcePack pack;
    std::string error;
    ASSERT_TRUE(pack.open(good, &error));
    EXPECT_FALSE(pack.open(bad, &error));
    EXPECT_TRUE(pack.find(ResourceType::Bin, 108).empty()) << "a failed open leaves nothing of the old pack";
}

TEST(ResourcePack, ErrorMayBeOmitted) {
    ResourcePack pack;
    // Too short for the 12-byte header, so open has an error to report and must cope with having
    // nowhere to put it.
    std::vector<std::uint8_t> bytes(3, 0);
    EXPECT_FALSE(pack.open(bytes, nullptr));
}
