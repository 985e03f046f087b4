// The modal panels (stars missing, nothing to recover, reset confirmation, game completed) and
// the achievements: the list view with badges and placeholders, and the nine announcements.
#include "achievements/logros_script.h"
#include <algorithm>
#include <cmath>

#include "results/celebracion.h"
#include "sound/sonido_inmediato.h"
#include "progress/aviso_faltan_estrellas.h"
#include "screens/scene_build.h"
#include "text/tier_texts.h"
#include "screens/scene_names.h"
#include "screens/tall_edges.h"

namespace estrellas {

using namespace ui;

namespace {

// Message cards are lower in the wide arrangement, with room for the text at 1.3 times its size.
constexpr float kWideCardHeight = 680;

// Fills a modal panel's card with an icon, a title and a text; returns the card.
Object& messageCard(SceneBuild& scene, Object& panel, float height, const MessageCardLook& look, const std::string& text) {
  Object& card = ui::messageCard(scene.fonts, panel, height, kWideCardHeight, look);
  placed(label(card, panel.name() + "Texto", {}, text, 40).object(), {60, kMessageTextTop, 800, height - 480},
         {100, kWideMessageTextTop, 1120, kWideCardHeight - 490});
  return card;
}

// A control at the bottom of a modal card that closes the panel; it is the panel's back control.
Object& closeControl(SceneBuild& scene, Object& card, Object& panel, const std::string& name, const std::string& caption,
                     float cardHeight) {
  Object& close = withClick(scene, messageControl(scene.fonts, card, name, caption, Style::Primary,
                                                  middleControl(kMessageCardWidth, cardHeight),
                                                  wideMiddleControl(kWideMessageCardWidth, kWideCardHeight), 52));
  close.require<Button>().backControl = true;
  close.require<Button>().on(Binding::setActive(panel, false));
  return close;
}

// "Normal se abre con 20, Difícil con 40, Muy difícil con 60 y Fanático con 100", from the table.
std::string thresholdsList() {
  std::vector<std::string> items;
  for (std::size_t t = 1; t < kTiers.size(); ++t)
    items.push_back(say(t == 1 ? TextId::FirstThreshold : TextId::NextThreshold,
                        {{"tier", tierTitle(t)}, {"stars", kTiers[t].threshold}}));
  return listOf(items);
}

// The reward sound and a burst of stars around the card each time the announcement shows: on a
// circle around the upright card, on an ellipse around the wide one.
Celebracion& celebrate(SceneBuild& scene, Object& shown, Object& card) {
  Celebracion& party = shown.add<Celebracion>();
  party.sounds = scene.soundsObject;
  party.card = card;
  constexpr int kSparkles = 10;
  constexpr float kPi = 3.14159265f;
  const auto around = [](float dx, float dy, float size) {
    return Layout{{0.5f, 0.5f}, {0.5f, 0.5f}, {dx - size / 2, dy - size / 2}, {dx + size / 2, dy + size / 2}};
  };
  for (int i = 0; i < kSparkles; ++i) {
    const float angle = 2 * kPi * static_cast<float>(i) / kSparkles;
    const float size = i % 2 == 0 ? 90.0f : 60.0f;
    Object& sparkle = shape(shown, shown.name() + "Destello" + std::to_string(i + 1),
                            around(480 * std::cos(angle), 480 * std::sin(angle), size),
                            i % 3 == 0 ? colour::kGreenLight : colour::kGold, Shape::Star);
    sparkle.wideLayout = around(820 * std::cos(angle), 400 * std::sin(angle), size);
    sparkle.setActive(false);
    party.sparkles.emplace_back(sparkle);
  }
  return party;
}

}  // namespace

void buildModals(SceneBuild& scene) {
  GameManager& game = scene.game;

  constexpr float kMessageHeight = 800;  // room for the text at 1.3 times its size
  Object& missing = *scene.faltanEstrellas;
  Object& missingCard = messageCard(scene, missing, kMessageHeight, {Shape::Lock, colour::kLocked, say(TextId::StarsMissingTitle)},
                                    say(TextId::StarsMissingText, {{"thresholds", thresholdsList()}}));
  closeControl(scene, missingCard, missing, "BotonCerrarFaltanEstrellas", say(TextId::Understood), kMessageHeight);
  missing.add<AvisoFaltanEstrellas>().text = missingCard.find("PanelFaltanEstrellasTexto")->require<Text>();
  game.PanelFaltanEstrellas = missing;

  Object& nothing = *scene.noHayEstrellas;
  Object& nothingCard = messageCard(scene, nothing, kMessageHeight, {Shape::Star, colour::kGold, say(TextId::NothingToRecoverTitle)},
                                    say(TextId::NothingToRecoverText));
  closeControl(scene, nothingCard, nothing, "BotonCerrarNoHayEstrellas", say(TextId::Understood), kMessageHeight);
  game.PanelNoHayEstrellasParaRecuperar = nothing;

  Object& confirm = *scene.confirmarBorrado;
  Object& confirmCard = messageCard(scene, confirm, kMessageHeight, {Shape::Cross, colour::kRed, say(TextId::EraseQuestion)},
                                    say(TextId::EraseWarning));
  const ControlPair pair = controlPair(kMessageHeight, kWideCardHeight);
  Object& yes = messageControl(scene.fonts, confirmCard, std::string(kBotonConfirmarBorrado), say(TextId::EraseYes), Style::Danger,
                               pair.left, pair.wideLeft);
  // Erasing reloads the scene at once: its click cannot wait for a spawned sound to start.
  yes.add<SonidoInmediato>();
  yes.require<Button>().on(Binding::call(yes, "Sonar")).on(Binding::call(scene.gameObject, "BorrarPartida"));
  yes.require<Button>().focusOnOpen = false;  // the keyboard lands on "Cancelar"; erasing takes a choice
  Object& no = withClick(scene, messageControl(scene.fonts, confirmCard, "BotonCancelarBorrado", say(TextId::Cancel),
                                               Style::Secondary, pair.right, pair.wideRight));
  no.require<Button>().backControl = true;
  no.require<Button>().on(Binding::setActive(confirm, false));

  constexpr float kCompletedHeight = 720;
  Object& done = *scene.juegoCompletado;
  Object& doneCard = messageCard(scene, done, kCompletedHeight, {Shape::Trophy, colour::kGold, say(TextId::GameCompletedTitle)},
                                 say(TextId::GameCompletedText, {{"stars", kStarsToCompleteGame}}));
  Object& close = withClick(scene, messageControl(scene.fonts, doneCard, "BotonCerrarJuegoCompletado", say(TextId::Understood),
                                                  Style::Primary, middleControl(kMessageCardWidth, kCompletedHeight),
                                                  wideMiddleControl(kWideMessageCardWidth, kWideCardHeight), 52));
  close.require<Button>().backControl = true;
  close.require<Button>().on(Binding::call(scene.gameObject, "DestruirPantallaJuegoCompletado"));
  game.PanelJuegoCompletado = done;
  // At start-up the panel shows as it is; when the last right answer completes the game it
  // comes with the celebration (FinDelJuego arms it), after the achievements it brings.
  Celebracion& party = celebrate(scene, done, doneCard);
  party.armed = false;
  scene.juegoCompletadoParty = &party;
}

void buildAchievements(SceneBuild& scene) {
  // The panel stays active for the whole game so that its per-frame check sees every
  // achievement the moment it is earned; the player opens and closes only its list view.
  Object& panel = *scene.logros;
  LogrosScript& logros = panel.add<LogrosScript>();
  scene.game.PanelLogros = panel;

  Object& list = *scene.listaLogros;
  Object& back = backButton(scene.fonts, list, "BotonVolverLogros");
  withClick(scene, back);
  back.require<Button>().on(Binding::setActive(list, false));
  // Wide: the title centred over the grid.
  boldLabel(scene.fonts, list, "TituloLogros", kTitleArea, say(TextId::Achievements), kTitleSize, colour::kGold).object().wideLayout =
      kWideCentredTitleArea;
  // Upright room for two lines of the subtitle with large text.
  placed(label(list, "SubtituloLogros", {}, say(TextId::AchievementsSubtitle), kSmallestText, colour::kMuted).object(),
        {60, 140, 960, 124}, {60, 146, 1800, 60});

  // Upright, one row an achievement: its badge and its caption beside it, wide enough for the
  // caption at 1.3 times its size; wide, a grid of three columns of low slots with the caption
  // beside the badge. When the rows do not fit the screen the whole arrangement (slots, badges,
  // captions and their type) shrinks and stays centred.
  struct Grid {
    std::size_t columns;
    Rect first;
    Vec2 pitch;
    float bottom;
  };
  const Grid upright{1, {60, 270, 960, 148}, {0, 160}, kScreenHeight - 30};
  const Grid wide{3, {75, 222, 570, 200}, {600, 224}, kWideScreenHeight - 10};
  const auto rows = [](const Grid& g) { return static_cast<float>((kAchievementCount + g.columns - 1) / g.columns); };
  const auto fitScale = [&](const Grid& g) {
    return std::min(1.0f, (g.bottom - g.first.y) / ((rows(g) - 1) * g.pitch.y + g.first.h));
  };
  const float scale = fitScale(upright), wideScale = fitScale(wide);
  const auto scaled = [](const Rect& r, float s) { return Rect{r.x * s, r.y * s, r.w * s, r.h * s}; };
  const auto slotAt = [&](const Grid& g, float s, std::size_t a) {
    const float across = static_cast<float>(g.columns - 1) * g.pitch.x + g.first.w;
    return Rect{g.first.x + across * (1 - s) / 2 + static_cast<float>(a % g.columns) * g.pitch.x * s,
                g.first.y + static_cast<float>(a / g.columns) * g.pitch.y * s, g.first.w * s, g.first.h * s};
  };
  const Rect badgeBox = scaled({20, 10, 128, 128}, scale), wideBadgeBox = scaled({25, 20, 160, 160}, wideScale);
  const Rect captionBox = scaled({156, -2, 760, 132}, scale), wideCaptionBox = scaled({175, -20, 350, 200}, wideScale);
  const float captionSize = kSmallestText * std::min(scale, wideScale);
  for (std::size_t a = 0; a < kAchievementCount; ++a) {
    const std::string number = std::to_string(a + 1);
    Object& slot = shape(list, logroSlotName(static_cast<int>(a) + 1), {}, colour::kCard, Shape::RoundedRect, 40);
    // Upright the rows spread down the whole height of a tall phone.
    placed(slot, {spreadRow(boxAt(slotAt(upright, scale, a)), a, kAchievementCount), boxAt(slotAt(wide, wideScale, a))});

    Object& placeholder = placed(slot.addChild("BloqueadoLogro" + number), badgeBox, wideBadgeBox);
    shape(placeholder, "BloqueadoLogro" + number + "Fondo", Layout::fill(), colour::kCardRaised, Shape::Circle);
    // The ring, the lock and the trophy in proportion to the badge, whose size differs by arrangement.
    shape(placeholder, "BloqueadoLogro" + number + "Icono", frac(0.24f, 0.24f, 0.76f, 0.76f), colour::kLocked, Shape::Lock);

    Object& badge = placed(slot.addChild(logroName(static_cast<int>(a) + 1)), badgeBox, wideBadgeBox);
    shape(badge, "Logro" + number + "Aro", Layout::fill(), colour::kGold, Shape::Circle);
    shape(badge, "Logro" + number + "Fondo", frac(0.06f, 0.06f, 0.94f, 0.94f), colour::kCardRaised, Shape::Circle);
    shape(badge, "Logro" + number + "Icono", frac(0.2f, 0.2f, 0.8f, 0.8f), colour::kGold, Shape::Trophy);
    badge.setActive(false);

    // The caption belongs to the badge and to the placeholder: gold once earned.
    // The tier's name and what was done go on a line each.
    const std::string caption = achievementCaption(a);
    placed(label(placeholder, pendingCaptionName(a), {}, caption, captionSize, colour::kMuted, HAlign::Left).object(), captionBox,
           wideCaptionBox);
    placed(label(badge, earnedCaptionName(a), {}, caption, captionSize, colour::kGold, HAlign::Left).object(), captionBox,
           wideCaptionBox);
    logros.Logro[a] = badge;
    logros.BloqueadoLogro[a] = placeholder;
  }

  // Upright the badge sits above the words; wide, at the left of a lower card, the words and
  // Entendido beside it.
  constexpr float kHeight = 790;
  constexpr float kWideWidth = 1400;
  constexpr float kWideHeight = 600;
  std::vector<Ref<Celebracion>> queue;
  for (std::size_t a = 0; a < kAchievementCount; ++a) {
    Object& shown = modal(panel, std::string(achievement(a).announcement));
    Object& card = modalCard(shown, kHeight);
    card.wideLayout = Layout::centred(kWideWidth, kWideHeight);
    placed(shape(card, shown.name() + "Aro", {}, colour::kGold, Shape::Circle), {340, 36, 240, 240}, {80, 160, 280, 280});
    placed(shape(card, shown.name() + "Fondo", {}, colour::kCardRaised, Shape::Circle), {354, 50, 212, 212},
          {96, 176, 248, 248});
    placed(shape(card, shown.name() + "Icono", {}, colour::kGold, Shape::Trophy), {385, 81, 150, 150},
          {132, 212, 176, 176});
    placed(boldLabel(scene.fonts, card, shown.name() + "Titulo", {}, say(TextId::AchievementEarned), 60, colour::kGold).object(),
          {40, 300, 840, 90}, {420, 50, 920, 100});
    placed(boldLabel(scene.fonts, card, shown.name() + "Nombre", {}, achievementTitle(a), 46).object(), {40, 395, 840, 70},
          {420, 155, 920, 76});
    placed(label(card, shown.name() + "Texto", {}, achievementText(a), kSmallestText, colour::kMuted).object(), {50, 465, 820, 150},
          {420, 235, 920, 170});
    // Until the player acknowledges it, the achievements check announces, records and saves the
    // achievement again on every frame; acknowledging refreshes the panel's flags and hides it.
    Object& ok = button(scene.fonts, card, "Boton" + shown.name(), {}, say(TextId::Understood), Style::Primary);
    placed(ok, middleControl(kMessageCardWidth, kHeight), {630, kWideHeight - 160, 500, kMinControlHeight});
    ok.require<Button>().backControl = true;
    // A tap anywhere on the announcement acknowledges it as Entendido does.
    Button& anywhere = shown.add<Button>();
    anywhere.showsPress = false;
    anywhere.focusable = false;  // the keys reach Entendido
    anywhere.focusOnOpen = false;
    for (Button* acknowledge : {&ok.require<Button>(), &anywhere}) {
      acknowledge->on(Binding::call(scene.soundsObject, "IniciarSonidoBoton"))
          .on(Binding::call(panel, "ComprobarLosLogrosEnLAUI"))
          .on(Binding::setActive(shown, false));
    }
    // One at a time, in the table's order.
    Celebracion& party = celebrate(scene, shown, card);
    queue.emplace_back(party);
    logros.Anuncio[a] = shown;
  }
  // The game completed comes after the achievements its answer brings.
  if (scene.juegoCompletadoParty != nullptr) queue.emplace_back(*scene.juegoCompletadoParty);
  for (const Ref<Celebracion>& party : queue) party->queue = queue;
}

}  // namespace estrellas
