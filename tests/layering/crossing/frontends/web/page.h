#pragma once
#include "frontends/sdl/window.h"
#include "high/top.h"
