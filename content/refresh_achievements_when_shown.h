#pragma once
#include <string_view>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace estrellas {

// On an achievement announcement: when it is first shown, the achievements panel refreshes its
// flags from the progress record (ComprobarLosLogrosEnLAUI), so the achievement is announced
// and saved once instead of on every frame until the player acknowledges it.
class RefreshAchievementsWhenShown final : public Behaviour<RefreshAchievementsWhenShown> {
 public:
  static constexpr std::string_view kKind = "RefreshAchievementsWhenShown";

  Ref<Object> panel;  // the object carrying the achievements panel

 protected:
  void onStart() override;
};

}  // namespace estrellas
