// A backend that draws with the game's own back buffer instead of being handed the frame.
#include "platform/web/web_backend.h"
#include "gfx/back_buffer.h"
