#pragma once
// Loading a picture: the "BIN" resource of that number decoded into a new Image.

#include "gfx/image.h"

#include <memory>

// A new Image holding picture n; empty (no pixels) when the resource is missing or malformed.
std::unique_ptr<Image> loadPicture(int number);
// loadPicture, then the magenta colour key.
std::unique_ptr<Image> loadKeyedPicture(int number);
