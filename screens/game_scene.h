#pragma once
#include <string_view>

#include "engine/engine.h"

namespace estrellas {

inline constexpr std::string_view kGameSceneName = "JuegoQuiz";

// Registers the game's scene "JuegoQuiz" (the builder that lays out every object).
void registerGameScenes(SceneRegistry& registry);

}  // namespace estrellas
