#pragma once
// A record of the model that reaches up into the renderer: the check must refuse it.
#include "render/frame.h"
