#pragma once
// A resource pack is checked whole before the game uses it: every picture, level and sound must
// be well-formed, so nothing later reads past a resource's end.

#include "platform/resource_pack.h"

#include <cstdint>
#include <string>

// The sounds the game plays, as WAVE numbers: its cues and the menu's two. The pack tool takes
// exactly these, so a sound the game plays cannot be left out of the pack.
inline constexpr std::uint32_t kGameSounds[] = {7001, 7002, 7003, 7004, 7005, 7006, 7007,
                                                7008, 7010, 7011, 7013, 7015, 7016};

bool checkResources(const platform::ResourcePack& pack, std::string* error);
// A WAVE resource the game can play: RIFF WAVE, PCM, mono.
bool checkWave(std::span<const std::uint8_t> bytes, std::string* error);
// A level resource that decodes whole; carriesMap for the resources of the first hero class.
bool checkLevelResource(std::span<const std::uint8_t> bytes, bool carriesMap, std::string* error);
