#include "screens/scene_style.h"

#include "text/catalogue.h"
#include "ui/pantalla.h"

namespace estrellas::ui {

Object& shape(Object& parent, const std::string& name, Layout layout, Color color, Shape form, float radius,
              bool catches) {
  Object& o = parent.addChild(name, layout);
  Image& image = o.add<Image>(color, form, radius);
  image.catchesTouches = catches;
  return o;
}

Text& label(Object& parent, const std::string& name, Layout layout, const std::string& text, float size, Color color,
            HAlign align) {
  Object& o = parent.addChild(name, layout);
  Text& t = o.add<Text>(text, size, color);
  t.hAlign = align;
  return t;
}

Text& boldLabel(Fonts& fonts, Object& parent, const std::string& name, Layout layout, const std::string& text,
                float size, Color color, HAlign align) {
  Text& t = label(parent, name, layout, text, size, color, align);
  fonts.bold.emplace_back(t);
  return t;
}

Object& button(Fonts& fonts, Object& parent, const std::string& name, Layout layout, const std::string& caption,
               Style style, float captionSize) {
  Color fill = colour::kCardRaised;
  Color ink = colour::kText;
  switch (style) {
    case Style::Primary:
      fill = colour::kGold;
      ink = colour::kInk;
      break;
    case Style::Secondary:
      break;
    case Style::Danger:
      fill = colour::kDanger;
      break;
    case Style::Quiet:
      fill = colour::kCard;
      ink = colour::kMuted;
      break;
  }
  Object& o = parent.addChild(name, layout);
  o.add<Image>(fill, Shape::RoundedRect, 36.0f);
  o.add<Button>();
  if (!caption.empty()) boldLabel(fonts, o, name + "Texto", Layout::fill(16), caption, captionSize, ink);
  return o;
}

Object& screen(Object& parent, const std::string& name, Layout layout, bool active) {
  Object& o = parent.addChild(name, layout);
  o.frame = kScreenFrame;
  o.frame->tallInset = 0;
  o.add<Image>(colour::kBackground);
  o.add<Pantalla>();
  o.setActive(active);
  return o;
}

Object& backButton(Fonts& fonts, Object& parent, const std::string& name) {
  constexpr float kBackButtonWidth = 254;  // layout units
  Object& b = button(fonts, parent, name, Layout::box(16, 18, kBackButtonWidth, kUprightControlHeight), "", Style::Quiet);
  boldLabel(fonts, b, name + "Texto", Layout::fill(10), say(TextId::Back), kSmallestText, colour::kMuted);
  b.require<Button>().backControl = true;
  return b;
}

Object& modal(Object& parent, const std::string& name) {
  Object& panel = parent.addChild(name, Layout::fill());
  panel.add<Image>(colour::kShade);
  panel.add<Pantalla>();
  panel.setActive(false);
  return panel;
}

Object& modalCard(Object& panel, float height) {
  return shape(panel, panel.name() + "Tarjeta", Layout::centred(920, height), colour::kCard, Shape::RoundedRect, 48);
}

Object& messageCard(Fonts& fonts, Object& panel, float height, float wideHeight, const MessageCardLook& look) {
  Object& card = modalCard(panel, height);
  card.wideLayout = Layout::centred(kWideMessageCardWidth, wideHeight);
  placed(shape(card, panel.name() + "Icono", {}, look.iconColour, look.icon), {380, 40, 160, 160}, {590, 36, 140, 140});
  placed(boldLabel(fonts, card, panel.name() + "Titulo", {}, look.title, 56, colour::kGold).object(), {20, 215, 880, 96},
         {40, 186, 1240, 96});
  return card;
}

namespace {
// From the card's bottom edge to its controls' top, upright and wide.
constexpr float kControlsFromBottom = 168;
constexpr float kWideControlsFromBottom = 160;
constexpr float kMiddleControlWidth = 500;
}  // namespace

Rect middleControl(float cardWidth, float cardHeight) {
  return {(cardWidth - kMiddleControlWidth) / 2, cardHeight - kControlsFromBottom, kMiddleControlWidth, kUprightControlHeight};
}

Rect wideMiddleControl(float cardWidth, float cardHeight) {
  return {(cardWidth - kMiddleControlWidth) / 2, cardHeight - kWideControlsFromBottom, kMiddleControlWidth, kMinControlHeight};
}

ControlPair controlPair(float cardHeight, float wideCardHeight) {
  const float y = cardHeight - kControlsFromBottom, wideY = wideCardHeight - kWideControlsFromBottom;
  return {{40, y, 410, kUprightControlHeight},
          {470, y, 410, kUprightControlHeight},
          {180, wideY, 460, kMinControlHeight},
          {680, wideY, 460, kMinControlHeight}};
}

Object& messageControl(Fonts& fonts, Object& card, const std::string& name, const std::string& caption, Style style,
                       const Rect& upright, const Rect& wide, float captionSize) {
  return placed(button(fonts, card, name, {}, caption, style, captionSize), upright, wide);
}

}  // namespace estrellas::ui
