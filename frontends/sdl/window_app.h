#pragma once
#include "frontends/app.h"

namespace estrellas {

// Opens the game in a window and runs it until the window is closed; returns the exit code.
int runWindow(const AppOptions& options);

}  // namespace estrellas
