#pragma once
#include "frontends/app.h"

namespace estrellas {

// Runs the game without a window, executing the script named in options; returns the exit code.
int runHeadless(const AppOptions& options);

}  // namespace estrellas
