// A rule that talks to the desktop backend directly instead of through the platform's services.
#include "platform/sdl/sdl_backend.h"
