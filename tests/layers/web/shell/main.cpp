// The desktop entry point reaching for the browser's backend.
#include "platform/web/web_backend.h"
