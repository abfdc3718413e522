/*
 * Passes each tick to drawFrame; menu keys have no effect.
 */
#include "app/flow.h"

#include "app/game_app.h"
#include "render/frame.h"

void tick(GameApp& app) { drawFrame(app); }

void handleMenuKey(GameApp&, std::int32_t) {}
