#include "ui/setting_toggle.h"

#include "sound/sound_settings.h"
#include "engine/display_settings.h"
#include "engine/speech_settings.h"
#include "engine/runtime.h"
#include "text/catalogue.h"

namespace estrellas {

void SettingToggle::describe(OperationsOf<SettingToggle>& ops) {
  ops.add("AlternarSonido", &SettingToggle::AlternarSonido)
      .add("AlternarTextoGrande", &SettingToggle::AlternarTextoGrande)
      .add("AlternarMovimiento", &SettingToggle::AlternarMovimiento)
      .add("AlternarLectorDeVoz", &SettingToggle::AlternarLectorDeVoz);
}

bool& SettingToggle::value() const {
  switch (setting) {
    case Setting::LargeText:
      return runtime().state<DisplaySettings>().largeText;
    case Setting::ReducedMotion:
      return runtime().state<DisplaySettings>().reducedMotion;
    case Setting::Speech:
      return runtime().state<SpeechSettings>().on;
    case Setting::Sound:
      break;
  }
  return runtime().state<SoundSettings>().muted;
}

void SettingToggle::AlternarSonido() {
  bool& muted = runtime().state<SoundSettings>().muted;
  muted = !muted;
  show();
}

void SettingToggle::AlternarTextoGrande() {
  bool& large = runtime().state<DisplaySettings>().largeText;
  large = !large;
  show();
}

void SettingToggle::AlternarMovimiento() {
  bool& still = runtime().state<DisplaySettings>().reducedMotion;
  still = !still;
  show();
}

void SettingToggle::AlternarLectorDeVoz() {
  bool& on = runtime().state<SpeechSettings>().on;
  on = !on;
  show();
}

void SettingToggle::closeUp(bool hidden) {
  const float shift = hidden ? -rowStep : rowStep;
  for (Ref<Object>& below : closeUpWhenHidden) {
    below->layout.offsetMin.y += shift;
    below->layout.offsetMax.y += shift;
  }
  if (column && column->frame) column->frame->tall.y += shift;
}

void SettingToggle::show() {
  const bool on = value();
  TextId id = TextId::SoundOn;
  switch (setting) {
    case Setting::Sound:
      id = on ? TextId::SoundOff : TextId::SoundOn;
      break;
    case Setting::LargeText:
      id = on ? TextId::LargeTextOn : TextId::LargeTextOff;
      break;
    case Setting::ReducedMotion:
      id = on ? TextId::MotionOff : TextId::MotionOn;
      break;
    case Setting::Speech:
      id = on ? TextId::SpeechOn : TextId::SpeechOff;
      // Only where there is a voice to turn on.
      if (const bool offered = runtime().state<SpeechSettings>().offered; object().activeSelf() != offered) {
        object().setActive(offered);
        closeUp(!offered);
      }
      break;
  }
  const std::string text = say(id);
  if (caption->text != text) caption->setText(text);
  if (setting == Setting::Sound) mutedMark->setActive(on);
}

}  // namespace estrellas
