#pragma once
// The pictures of the current level: tile pictures, animation sheets and overlay pictures.

struct GameApp;

// Frees the tile pictures (every slot of every tile type), the animation sheets and the overlay
// pictures, and leaves each set empty. Does nothing for a set that is already empty.
void releaseLevelPictures(GameApp& app);
