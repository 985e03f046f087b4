#include "frontends/shared/screen_voice.h"

#include "engine/button.h"

namespace estrellas {

namespace {

// The label of the control the focus is on (shown or not: a voice follows it either way).
std::string focusedLabel(Engine& engine, const ScreenDescription& screen) {
  const Button* focused = engine.focus().current();
  if (focused == nullptr) return {};
  for (const ScreenItem& item : screen.items) {
    if (item.kind != ScreenItem::Kind::Button) continue;
    const auto object = screen.controls[static_cast<std::size_t>(item.control)].lock();
    if (object.get() == &focused->object()) return item.text;
  }
  return {};
}

// How many items differ between two screens of the same shape; -1 when their shapes differ.
int changedItems(const ScreenDescription& a, const ScreenDescription& b) {
  if (a.items.size() != b.items.size()) return -1;
  int changed = 0;
  for (std::size_t i = 0; i < a.items.size(); ++i) {
    if (a.items[i].kind != b.items[i].kind) return -1;
    if (a.items[i].text != b.items[i].text) ++changed;
  }
  return changed;
}

}  // namespace

void ScreenVoice::interrupt(SpeechSink& voice) {
  voice.stop();
  frames_ = kFramesBetweenLooks;
}

void ScreenVoice::update(Engine& engine, SpeechSink& voice) {
  if (started_ && ++frames_ < kFramesBetweenLooks) return;
  frames_ = 0;
  ScreenDescription now = describeScreen(engine);
  const std::vector<std::string> announced = announcer_.take(engine);
  const std::string focus = focusedLabel(engine, now);
  if (!started_ || !now.sameScreen(shown_)) {
    const bool oneLabelChanged = started_ && changedItems(now, shown_) == 1;
    voice.stop();
    if (!announced.empty()) {
      for (const std::string& text : announced) voice.say(text);
      if (!focus.empty()) voice.say(focus);
    } else if (oneLabelChanged) {
      // The same screen with a label changed on it (a count, a badge): the focused control.
      voice.say(focus);
    } else {
      for (const ScreenItem& item : now.items) voice.say(item.text);
      if (!focus.empty()) voice.say(focus);
    }
  } else if (focus != focusSaid_) {
    voice.stop();
    if (!focus.empty()) voice.say(focus);
    for (const std::string& text : announced) voice.say(text);
  } else {
    for (const std::string& text : announced) voice.say(text);
  }
  started_ = true;
  focusSaid_ = focus;
  shown_ = std::move(now);
}

}  // namespace estrellas
