#pragma once
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/text.h"

namespace estrellas {

// A main-menu control for one of the player's settings: AlternarSonido flips
// SoundSettings::muted, AlternarTextoGrande and AlternarMovimiento the DisplaySettings,
// AlternarLectorDeVoz SpeechSettings::on. The caption (and, for the sound, the "muted" mark)
// follows the setting every frame: it can also change from the keyboard, the settings file or
// the browser's preference. The voice's control shows only where the frontend offers a voice;
// where it is hidden, the objects under it in the upright column move up into its row, and the
// column's frame loses the row's height so that what is left stays centred on the screen.
class SettingToggle final : public Behaviour<SettingToggle, LiveView> {
 public:
  static constexpr std::string_view kKind = "SettingToggle";
  static void describe(OperationsOf<SettingToggle>& ops);

  enum class Setting { Sound, LargeText, ReducedMotion, Speech };
  Setting setting = Setting::Sound;
  Ref<Text> caption;
  Ref<Object> mutedMark;  // the sound's only
  std::vector<Ref<Object>> closeUpWhenHidden;  // the voice's only: what sits under its row
  float rowStep = 0;                           // how far they move up
  Ref<Object> column;                          // the screen whose upright frame holds the rows

  void AlternarSonido();
  void AlternarTextoGrande();
  void AlternarMovimiento();
  void AlternarLectorDeVoz();

 private:
  bool& value() const;
  void closeUp(bool hidden);
  void show() override;
};

}  // namespace estrellas
