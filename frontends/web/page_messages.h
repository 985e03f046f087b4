#pragma once
#include <string>

namespace estrellas {

// Short messages for the player in the page, over the canvas.
// A toast disappears by itself after a few seconds.
void showToast(const std::string& text);
// A warning stays until it is cleared.
void showWarning(const std::string& text);
void clearWarning();

}  // namespace estrellas
