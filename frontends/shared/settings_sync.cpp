#include "frontends/shared/settings_sync.h"

#include <array>
#include <utility>

#include "sound/sound_settings.h"
#include "engine/display_settings.h"
#include "engine/speech_settings.h"

namespace estrellas {

bool SettingsSync::follow(Runtime& runtime, Log& log) {
  const std::array<std::pair<Settings::Setting, bool*>, Settings::kCount> inGame = {{
      {Settings::Setting::Mute, &runtime.state<SoundSettings>().muted},
      {Settings::Setting::LargeText, &runtime.state<DisplaySettings>().largeText},
      {Settings::Setting::ReducedMotion, &runtime.state<DisplaySettings>().reducedMotion},
  }};
  if (&runtime != synced_) {
    synced_ = &runtime;
    for (const auto& [setting, value] : inGame) *value = file_.get(setting);
    runtime.state<SpeechSettings>().on = speech_;
  }
  if (const bool speech = runtime.state<SpeechSettings>().on; speech != speech_) {
    speech_ = speech;
    const Result<void> written = file_.setSpeech(speech);
    if (!written.ok()) log.warning("cannot remember the setting: " + written.problem().message);
  }
  bool soundChanged = false;
  for (const auto& [setting, value] : inGame) {
    if (*value == file_.get(setting)) continue;
    const Result<void> written = file_.set(setting, *value);
    if (!written.ok()) log.warning("cannot remember the setting: " + written.problem().message);
    soundChanged = soundChanged || setting == Settings::Setting::Mute;
  }
  return soundChanged;
}

}  // namespace estrellas
