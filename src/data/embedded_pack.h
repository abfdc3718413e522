#pragma once
#include <cstdint>
#include <span>

// The resource pack compiled from resources/ and embedded in the executable.
std::span<const std::uint8_t> embeddedPack();
