#pragma once
// A resource pack is checked whole before the game uses it: every picture, level and sound must
// be well-formed, so nothing later reads past a resource's end.

#include "platform/resource_pack.h"

#include <string>

bool checkResources(const platform::ResourcePack& pack, std::string* error);
// A WAVE resource the game can play: RIFF WAVE, PCM, mono.
bool checkWave(std::span<const std::uint8_t> bytes, std::string* error);
// A level resource that decodes whole; carriesMap for the resources of the first hero class.
bool checkLevelResource(std::span<const std::uint8_t> bytes, bool carriesMap, std::string* error);
