#include "content/refresh_achievements_when_shown.h"

#include "platform/engine.h"

namespace estrellas {

void RefreshAchievementsWhenShown::onStart() { engine().call(*panel, "ComprobarLosLogrosEnLAUI"); }

}  // namespace estrellas
