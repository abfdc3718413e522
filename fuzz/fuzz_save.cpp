// Save files from outside, applied to the village as a continued game binds it: a refused file
// changes nothing of the world; an accepted one is saved by the game so that the save loads again
// and, saved once more, gives the same bytes; and the world it leaves plays on for a few updates.
#include "data/embedded_pack.h"
#include "model/entity.h"
#include "model/game_world.h"
#include "model/level_data.h"
#include "platform/headless/headless_backend.h"
#include "rules/save_file.h"
#include "rules/world_update.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr int kVillage = 6000;

struct Bench {
    platform::ResourcePack pack;
    platform::HeadlessBackend backend;
    LevelData pristine, level; // the village as decoded, and the one the world is bound to
    GameWorld world;
    Bench() {
        if (!pack.open(embeddedPack(), nullptr)) std::abort();
        backend.setResourcePack(&pack);
        platform::setBackend(&backend);
        const auto bytes = pack.find(platform::ResourceType::Bin, kVillage);
        std::vector<std::uint16_t> pictureIds;
        if (!decodeLevel(bytes, true, pristine, pictureIds, nullptr)) std::abort();
        if (!decodeLevel(bytes, true, level, pictureIds, nullptr)) std::abort();
        initWorld(world, 1);
        configureWorld(world, {.seed = 1234});
    }
};

Bench& bench() {
    static Bench* b = new Bench; // kept for the whole run
    return *b;
}

// The village as the level loader leaves it for a continued game: what a save changes (the rows,
// the map's occupants, the texts) put back as decoded, and bound afresh.
LevelData& bindVillage(Bench& b) {
    unbindLevel(b.world);
    b.level.entities.values = b.pristine.entities.values;
    b.level.mapCells.values = b.pristine.mapCells.values;
    for (std::size_t i = 0; i < b.level.texts.size(); ++i) {
        const char16_t* text = b.pristine.texts[i].get();
        std::size_t n = 0;
        while (text && text[n])
            ++n;
        b.level.texts[i] = std::make_unique<char16_t[]>(n + 1);
        std::copy_n(text ? text : u"", n + 1, b.level.texts[i].get());
    }
    b.world.levelsUnlocked = 1;
    if (!bindLevel(b.world, b.level)) std::abort();
    return b.level;
}

// What a refused save must leave alone.
struct Snapshot {
    std::vector<std::int16_t> entities, cells;
    std::vector<std::u16string> texts;
    std::int32_t counters[5];
    explicit Snapshot(const LevelData& level, const GameWorld& w)
        : entities(level.entities.values),
          cells(level.mapCells.values), counters{w.levelsUnlocked, w.nextItemId, w.itemIdsLeft,
                                                 w.nextNameSlot, w.nameSlotsLeft} {
        for (const auto& t : level.texts)
            texts.emplace_back(t ? t.get() : u"");
    }
    bool operator==(const Snapshot& o) const {
        return entities == o.entities && cells == o.cells && texts == o.texts &&
               std::equal(std::begin(counters), std::end(counters), std::begin(o.counters));
    }
};

bool loads(SaveApplied result) {
    return result == SaveApplied::Whole || result == SaveApplied::Stopped;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bench& b = bench();
    std::span<const std::uint8_t> image(data, size);

    LevelData& level = bindVillage(b);
    const Snapshot before(level, b.world);
    std::string problem;
    const SaveApplied result = applySaveImage(b.world, image, &problem);
    if (!loads(result)) {
        if (problem.empty() || !(Snapshot(level, b.world) == before))
            std::abort(); // refused whole, and says why
        return 0;
    }

    // The game's own save of what it loaded loads again, and settles: saved again, the same bytes.
    std::vector<std::uint8_t> first, second, third;
    if (!buildSaveImage(b.world, first, &problem)) std::abort();
    // It plays on: the hero walks and swings for a few updates.
    const std::int32_t commands[] = {38, 40, 39, 37, 13, 'Z', 'X', -1};
    for (std::int16_t clock = 1; clock <= 8; ++clock) {
        b.world.pendingCommand = commands[(size + clock) % 8];
        updateWorld(b.world, clock);
        b.world.textBox = nullptr;
        b.world.currentMenu = nullptr;
    }
    bindVillage(b);
    if (!loads(applySaveImage(b.world, first, &problem))) std::abort();
    if (!buildSaveImage(b.world, second, &problem)) std::abort();
    bindVillage(b);
    if (!loads(applySaveImage(b.world, second, &problem))) std::abort();
    if (!buildSaveImage(b.world, third, &problem)) std::abort();
    if (third != second) std::abort();
    return 0;
}
