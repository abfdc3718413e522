// The browser's entry point: the one file that may reach the web backend.
#include "platform/web/web_backend.h"
