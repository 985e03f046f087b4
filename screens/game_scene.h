#pragma once
#include <string>
#include <string_view>

#include "engine/engine.h"

namespace estrellas {

inline constexpr std::string_view kGameSceneName = "JuegoQuiz";

// The web addresses the game links to: the privacy statement's page (a link in the Privacidad
// panel) and the page where players rate the game (Valorar). Either may be empty, and then the
// game shows no control for it.
struct WebAddresses {
  std::string privacy;
  std::string rating;
};
// The addresses this build was configured with (the CMake cache variables
// ESTRELLAS_PRIVACY_ADDRESS and ESTRELLAS_RATING_ADDRESS; none by default).
WebAddresses configuredWebAddresses();

// Registers the game's scene "JuegoQuiz" (the builder that lays out every object).
void registerGameScenes(SceneRegistry& registry, WebAddresses addresses = configuredWebAddresses());

}  // namespace estrellas
