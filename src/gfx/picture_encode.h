#pragma once
// Encodes an RGBA picture into the game's run-length picture format (see image.h).

#include "base/png.h"

#include <cstdint>
#include <vector>

// Pixels go in file order (bottom row first); every stretch of two or more equal colours becomes a
// run record, every other pixel a literal. Pixels with alpha below 128 become magenta (255, 0, 255),
// the colour the game keys out. Channel fields are stored sign-extended, as in the game's own
// pictures. The same picture always gives the same bytes, so decoding a picture made here and
// encoding it again gives it back byte for byte. Empty for an empty or inconsistent picture.
std::vector<std::uint8_t> encodePicture(const RgbaPicture& picture);
