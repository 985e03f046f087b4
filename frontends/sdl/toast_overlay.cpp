#include "frontends/sdl/toast_overlay.h"

#include <algorithm>

namespace estrellas {

namespace {

constexpr std::size_t kMaxMessageBytes = 200;
constexpr float kMargin = 40;
constexpr float kHeight = 120;
constexpr float kGap = 16;
constexpr Micros kFadeFor = 400'000;

// Cuts a message to at most kMaxMessageBytes without splitting a UTF-8 sequence.
std::string shortened(std::string message) {
  if (message.size() <= kMaxMessageBytes) return message;
  std::size_t cut = kMaxMessageBytes;
  while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80) --cut;
  message.resize(cut);
  return message + "\xE2\x80\xA6";  // an ellipsis
}

}  // namespace

void ToastOverlay::show(std::string message, Micros now) {
  toasts_.push_back({shortened(std::move(message)), now});
  while (toasts_.size() > kMaxShown) toasts_.pop_front();
}

void ToastOverlay::appendTo(DrawList& list, Micros now) {
  while (!toasts_.empty() && now - toasts_.front().shownAt >= kShowFor) toasts_.pop_front();
  float bottom = list.canvas.y - kMargin;
  for (auto it = toasts_.rbegin(); it != toasts_.rend(); ++it) {
    const Micros left = kShowFor - (now - it->shownAt);
    const float fade = std::clamp(static_cast<float>(left) / static_cast<float>(kFadeFor), 0.0f, 1.0f);
    DrawCommand box;
    box.kind = DrawCommand::Kind::RoundedRect;
    box.rect = {kMargin, bottom - kHeight, list.canvas.x - 2 * kMargin, kHeight};
    box.color = Color::rgb(0x3A1218, 0.94f * fade);
    box.radius = 24;
    DrawCommand text;
    text.kind = DrawCommand::Kind::Text;
    text.rect = {box.rect.x + 28, box.rect.y + 12, box.rect.w - 56, box.rect.h - 24};
    text.color = Color::rgb(0xFFFFFF, fade);
    text.text = it->message;
    text.fontSize = 34;
    list.commands.push_back(std::move(box));
    list.commands.push_back(std::move(text));
    bottom -= kHeight + kGap;
  }
}

}  // namespace estrellas
