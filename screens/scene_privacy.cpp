// The privacy statement, shown by the game itself: the main menu's Privacidad opens it; a link
// to its web page is there only when the build names one.
#include "screens/scene_build.h"
#include "screens/scene_names.h"
#include "text/catalogue.h"

namespace estrellas {

using namespace ui;

void buildPrivacy(SceneBuild& scene) {
  // Room for the statement at 1.3 times its size above the controls: Cerrar, and the link
  // above it upright (beside it wide) when there is one.
  const bool linked = !scene.game.URLPrivacidad.empty();
  constexpr float kTextHeight = 620, kWideTextHeight = 440, kControlsHeight = 180, kLinkHeight = 156;
  const float height = kMessageTextTop + kTextHeight + kControlsHeight + (linked ? kLinkHeight : 0);
  constexpr float kWideHeight = kWideMessageTextTop + kWideTextHeight + kControlsHeight;
  Object& panel = *scene.privacidad;
  Object& card = messageCard(scene.fonts, panel, height, kWideHeight, {Shape::Lock, colour::kGreenLight, say(TextId::Privacy)});
  Text& statement = label(card, "PanelPrivacidadTexto", {}, say(TextId::PrivacyStatement), 40, colour::kText, HAlign::Left);
  statement.vAlign = VAlign::Top;
  placed(statement.object(), {60, kMessageTextTop, 800, kTextHeight}, {100, kWideMessageTextTop, 1120, kWideTextHeight});

  const ControlPair pair = controlPair(height, kWideHeight);
  if (linked) {
    Rect linkBox = middleControl(kMessageCardWidth, height);
    linkBox.y -= kLinkHeight;
    linkBox.x -= 100;
    linkBox.w += 200;
    withClick(scene, messageControl(scene.fonts, card, std::string(kBotonPrivacidadEnLaWeb), say(TextId::ReadPrivacyOnline),
                                    Style::Secondary, linkBox, pair.wideLeft))
        .require<Button>()
        .on(Binding::call(scene.gameObject, "AbrirUrl"));
  }
  Object& close = withClick(scene, messageControl(scene.fonts, card, std::string(kBotonCerrarPrivacidad), say(TextId::Close),
                                                  Style::Primary, middleControl(kMessageCardWidth, height),
                                                  linked ? pair.wideRight : wideMiddleControl(kWideMessageCardWidth, kWideHeight), 52));
  close.require<Button>().backControl = true;
  close.require<Button>().on(Binding::setActive(panel, false));
}

}  // namespace estrellas
