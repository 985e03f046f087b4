// The sound templates, the stars bar, the main menu and the difficulty selector.
#include <algorithm>
#include <cmath>

#include "screens/scene_build.h"
#include "text/tier_texts.h"
#include "progress/boton_recuperar.h"
#include "progress/progreso_del_selector.h"
#include "ui/confirmacion_guardado.h"
#include "screens/scene_names.h"
#include "screens/tall_edges.h"
#include "screens/tier_card_grid.h"
#include "ui/setting_toggle.h"
#include "sound/sound_clip.h"
#include "engine/audio_source.h"
#include "sound/destruir_sound_script.h"
#include "sound/sounds_manager.h"

namespace estrellas {

using namespace ui;

namespace {

// Seconds a spawned sound object lives: its clip's length and a little more.
float soundLifetime(std::string_view id) {
  return static_cast<float>(soundSampleCount(id)) / static_cast<float>(kSoundSampleRate) + 0.2f;
}

// A template that plays its sound when a copy of it starts and then removes the copy.
Object& soundTemplate(Object& holder, const std::string& name, std::string_view id) {
  Object& o = holder.addChild(name);
  o.add<AudioSource>(std::string(id), true);
  DestruirSoundScript& remover = o.add<DestruirSoundScript>();
  remover.Sonido = o;
  remover.TiempoParaDestruir = soundLifetime(id);
  return o;
}

}  // namespace

Object& withClick(SceneBuild& scene, Object& control) {
  control.require<Button>().on(Binding::call(scene.soundsObject, "IniciarSonidoBoton"));
  return control;
}

void buildSoundTemplates(SceneBuild& scene) {
  Object& holder = scene.root.addChild(std::string(kSoundTemplates));
  holder.setActive(false);
  scene.sonidoCorrecto = &soundTemplate(holder, "SonidoCorrecto", "correcto");
  scene.sonidoIncorrecto = &soundTemplate(holder, "SonidoIncorrecto", "incorrecto");
  scene.sonidoToque = &soundTemplate(holder, "SonidoToque", "toque");
  SoundsManager& sounds = scene.soundsObject.add<SoundsManager>();
  sounds.SonidoBoton = soundTemplate(holder, "SonidoBoton", "boton");
  sounds.SonidoPremio = soundTemplate(holder, "SonidoPremio", "premio");
  sounds.SonidoPista = soundTemplate(holder, "SonidoPista", "pista");
}

namespace {

// One counter of the stars bar: a card with its star, the number and what it counts.
struct StarChip {
  const char* name;
  const char* icon;
  const char* number;
  const char* caption;
  TextId captionText;
  float x;
  float width;
  float wideX;  // wide: a little wider, with room for the caption at 1.3 times its size
  float wideWidth;
  Color iconColour;
  Shape iconShape;
  Color numberColour;
};

Text& starChip(SceneBuild& scene, Object& bar, const StarChip& c) {
  Object& chip = shape(bar, c.name, Layout::box(c.x, 8, c.width, 154), colour::kCard, Shape::RoundedRect, 32);
  chip.wideLayout = Layout::box(c.wideX, 8, c.wideWidth, 154);
  shape(chip, c.icon, Layout::box(20, 10, 80, 80), c.iconColour, c.iconShape);
  // The number and the caption reach to the chip's right edge, whichever its width.
  const auto rightOfIcon = [](float y, float h, float rightMargin) {
    return Layout{{0, 0}, {1, 0}, {116, y}, {-rightMargin, y + h}};
  };
  Text& number = boldLabel(scene.fonts, chip, c.number, rightOfIcon(0, 90, 14), "0", 56, c.numberColour, HAlign::Left);
  // The caption below the icon and the number, across the chip: room for it at 1.3 times its size.
  label(chip, c.caption, Layout{{0, 0}, {1, 0}, {22, 86}, {-8, 150}}, say(c.captionText), kSmallestText, colour::kMuted,
        HAlign::Left);
  return number;
}

}  // namespace

void buildStarsBar(SceneBuild& scene) {
  Object& bar = *scene.bar;
  bar.add<Image>(colour::kBar);

  scene.game.EstrellasGanadasText =
      starChip(scene, bar, {"ChipGanadas", "IconoGanadas", "EstrellasGanadasText", "TextoGanadas", TextId::StarsWonCaption, 24, 320, 24,
                            340, colour::kGold, Shape::Star, colour::kGold});
  scene.game.EstrellasPerdidasText =
      starChip(scene, bar, {"ChipPerdidas", "IconoPerdidas", "EstrellasPerdidasText", "TextoPerdidas", TextId::StarsLostCaption, 360,
                            300, 384, 340, colour::kRed, Shape::CrossedStar, colour::kRedLight});

  // The way to win the stars lost back: beside them upright; at the bar's other end in the wide arrangement.
  Object& minigame = button(scene.fonts, bar, std::string(kBotonMinijuego), boxAt(kRecuperarBox), say(TextId::Recover),
                            Style::Secondary, 44);
  minigame.wideLayout = boxAt(kWideRecuperarBox);
  // It says how many stars it can win back, and looks idle with none lost.
  BotonRecuperar& status = minigame.add<BotonRecuperar>();
  Text& caption = minigame.find(std::string(kBotonMinijuego) + "Texto")->require<Text>();
  status.caption = caption;
  status.captionAlone = caption.object().layout;
  status.captionAbove = Layout{{0, 0}, {1, 0}, {16, 6}, {-16, 78}};
  constexpr float kRecuperarAmountBottom = 146;  // layout units
  status.amount = boldLabel(scene.fonts, minigame, std::string(kBotonMinijuego) + "Estrellas",
                            Layout{{0, 0}, {1, 0}, {16, 78}, {-16, kRecuperarAmountBottom}}, "", 40, colour::kInk);
  status.fill = minigame.require<Image>();
  status.activeFill = colour::kGold;
  status.activeInk = colour::kInk;
  status.idleFill = colour::kCard;
  status.idleInk = colour::kMuted;
  withClick(scene, minigame);
  minigame.require<Button>().focusOnOpen = false;  // on every screen: never the first control of one
  // Every opening starts from a full count, whatever was left from an unfinished game. Pressed
  // over Logros (the bar stays in reach there), it puts Logros away first: what it opens, the
  // minigame or its message, is then in front.
  minigame.require<Button>()
      .on(Binding::setActive(*scene.listaLogros, false))
      .on(Binding::call(*scene.miniJuego, "IniciaMiniJuego"))
      .on(Binding::call(scene.gameObject, "IniciarMinijuego"));
}

void buildMainMenu(SceneBuild& scene) {
  Object& menu = *scene.menu;
  menu.frame = kScreenFrame;  // the title screen stays centred on a tall phone
  GameManager& game = scene.game;
  game.MenuPrincipal = menu;

  // Upright everything stands in one column. In the wide arrangement the title, its star and the
  // subtitle take the left half (centred on x 470), with the links and the save notice below
  // them; the controls stand on the right (x 960 to 1900): Jugar and Logros side by side, then
  // one control a row, each wide enough for its caption at 1.3 times its size.
  // A few faint stars behind the title.
  const struct {
    float x, y, size, alpha;
    float wideX, wideY;
  } sparkles[] = {{90, 70, 60, 0.35f, 60, 60},    {930, 110, 44, 0.3f, 860, 100}, {50, 330, 36, 0.25f, 20, 330},
                  {970, 300, 60, 0.3f, 690, 50}, {60, 1500, 50, 0.2f, 70, 640},  {960, 1420, 40, 0.2f, 840, 620}};
  for (const auto& s : sparkles)
    placedWide(shape(menu, "Destello", Layout::box(s.x, s.y, s.size, s.size), Color::rgb(0xF6C445, s.alpha), Shape::Star),
           Layout::box(s.wideX, s.wideY, s.size, s.size));

  // Upright the title block is low, so that nine rows of controls at least 48 CSS pixels tall
  // fit under it on a 9:16 canvas.
  placedWide(shape(menu, "EstrellaTitulo", Layout::box(502, 0, 76, 76), colour::kGold, Shape::Star),
         Layout::box(390, 30, 160, 160));

  // Tapping the title twenty times is the hidden unlock-all shortcut.
  Object& title = placedWide(menu.addChild(std::string(kTituloJuego), Layout::box(100, 60, 880, 146)),
                         Layout::box(30, 195, 880, 200));
  title.add<Image>(colour::kClear);
  Button& shortcut = title.add<Button>();
  shortcut.showsPress = false;  // hidden: it looks like the title, never like a control
  shortcut.focusable = false;
  shortcut.on(Binding::call(scene.gameObject, "DesbloquearTodasLasEstrellas"));
  boldLabel(scene.fonts, title, "TituloJuegoTexto", Layout::fill(), say(TextId::GameTitle), 96, colour::kGold);
  placedWide(label(menu, "Subtitulo", Layout::box(90, 206, 900, 62), say(TextId::MenuSubtitle), kSmallestText, colour::kMuted)
             .object(),
         Layout::box(20, 405, 900, 70));

  // The controls, one under another, each at least 48 CSS pixels tall on a phone 360 pixels wide:
  // room for every caption at 1.3 times its size. Row 0 is Logros's, Jugar's is above it.
  constexpr float kRow = kUprightControlHeight;
  // A step whose half is a whole number of pixels at 360, 540 and 720 pixels wide: where the
  // column closes up around a hidden row (see below) it moves by whole pixels.
  constexpr float kStep = kRow + 12;
  constexpr float kFirstRow = 430;
  const auto rowAt = [](int i) { return Layout::box(190, kFirstRow + static_cast<float>(i) * kStep, 700, kRow); };
  // Wide: row 0 is Jugar's (140 tall, Logros beside it); rows 1 to 5 below it, 16 apart.
  constexpr float kWideRow = kMinControlHeight;
  constexpr float kWideLeft = 960;
  constexpr float kWideWidth = 940;
  constexpr float kWideTop = 30;
  constexpr float kWideFirstRow = kWideTop + 140 + 16;
  const auto wideRowAt = [](int i) {
    return Layout::box(kWideLeft, kWideFirstRow + static_cast<float>(i - 1) * (kWideRow + 16), kWideWidth, kWideRow);
  };

  Object& play = placedWide(button(scene.fonts, menu, std::string(kBotonJugar), Layout::box(190, kFirstRow - kStep, 700, kRow), say(TextId::Play),
                               Style::Primary, 72),
                        Layout::box(kWideLeft, kWideTop, 600, 140));
  withClick(scene, play);
  play.require<Button>()
      .on(Binding::setActive(*scene.selector, true))
      .on(Binding::setActive(menu, false));

  // Upright Logros shares its row with Partida (export and import); wide, Partida shares
  // Guardar partida's row.
  constexpr float kHalfRow = 340;
  Object& achievements =
      placedWide(button(scene.fonts, menu, std::string(kBotonLogros), Layout::box(190, kFirstRow, kHalfRow, kRow),
                        say(TextId::Achievements), Style::Secondary),
             Layout::box(kWideLeft + 620, kWideTop, kWideWidth - 620, 140));
  withClick(scene, achievements);
  achievements.require<Button>()
      .on(Binding::setActive(*scene.listaLogros, true))
      .on(Binding::call(*scene.logros, "ComprobarLosLogrosEnLAUI"));

  constexpr float kWidePartidaWidth = 320;
  Object& save = placedWide(button(scene.fonts, menu, "BotonGuardarPartida", rowAt(1), say(TextId::SaveGame), Style::Secondary),
                        Layout::box(kWideLeft, kWideFirstRow, kWideWidth - kWidePartidaWidth - 16, kWideRow));
  withClick(scene, save);
  ConfirmacionGuardado& confirmation = save.add<ConfirmacionGuardado>();
  save.require<Button>()
      .on(Binding::call(save, "AntesDeGuardar"))
      .on(Binding::call(scene.gameObject, "GuardadoManual"))
      .on(Binding::call(save, "ConfirmarGuardado"));

  Object& partida = placedWide(button(scene.fonts, menu, "BotonPartida", Layout::box(190 + 700 - kHalfRow, kFirstRow, kHalfRow, kRow),
                                      say(TextId::TransferMenuButton), Style::Secondary),
                               Layout::box(kWideLeft + kWideWidth - kWidePartidaWidth, kWideFirstRow, kWidePartidaWidth, kWideRow));
  withClick(scene, partida);
  partida.require<Button>().on(Binding::setActive(*scene.partida, true));

  Object& erase = placedWide(
      button(scene.fonts, menu, std::string(kBotonBorrarPartida), rowAt(2), say(TextId::EraseGame), Style::Danger),
      wideRowAt(2));
  withClick(scene, erase);
  erase.require<Button>().on(Binding::setActive(*scene.confirmarBorrado, true));

  Object& sound = placedWide(button(scene.fonts, menu, "BotonSonido", rowAt(3), "", Style::Quiet), wideRowAt(3));
  // The icon and the caption centred on the row's height upright.
  const auto middleOfRow = [](float x, float w, float h) { return Layout{{0, 0.5f}, {0, 0.5f}, {x, -h / 2}, {x + w, h / 2}}; };
  placedWide(shape(sound, "IconoSonido", middleOfRow(40, 80, 80), colour::kMuted, Shape::Speaker), Layout::box(40, 18, 80, 80));
  Object& mutedMark = placedWide(shape(sound, "IconoSilencio", middleOfRow(56, 48, 48), colour::kRed, Shape::Cross),
                                 Layout::box(56, 34, 48, 48));
  mutedMark.setActive(false);
  SettingToggle& toggle = sound.add<SettingToggle>();
  // The caption centred on the control, clear of the icon.
  Text& soundCaption = boldLabel(scene.fonts, sound, "BotonSonidoTexto", middleOfRow(130, 440, kRow - 16), say(TextId::SoundOn),
                                 46, colour::kMuted);
  soundCaption.object().wideLayout = Layout::box(130, 8, kWideWidth - 260, 100);
  toggle.caption = soundCaption;
  toggle.mutedMark = mutedMark;
  withClick(scene, sound);
  sound.require<Button>().on(Binding::call(sound, "AlternarSonido"));

  const auto displayControl = [&](const std::string& name, int row, SettingToggle::Setting setting,
                                  const char* operation) {
    Object& control = placedWide(button(scene.fonts, menu, name, rowAt(row), "", Style::Quiet), wideRowAt(row));
    SettingToggle& shown = control.add<SettingToggle>();
    shown.setting = setting;
    shown.caption = boldLabel(scene.fonts, control, name + "Texto", Layout::fill(8), "", 46, colour::kMuted);
    withClick(scene, control);
    control.require<Button>().on(Binding::call(control, operation));
  };
  displayControl("BotonTextoGrande", 4, SettingToggle::Setting::LargeText, "AlternarTextoGrande");
  displayControl("BotonAnimaciones", 5, SettingToggle::Setting::ReducedMotion, "AlternarMovimiento");
  // Wide: below the title, level with the last row of controls.
  const float wideLastRow = kWideFirstRow + 4 * (kWideRow + 16);
  // Lector de voz (the desktop's only: its SettingToggle hides it elsewhere): the last of the
  // settings upright; wide, in the title's column over the links, with them after the other
  // controls for the keyboard.
  Object& speech = placedWide(button(scene.fonts, menu, "BotonLectorDeVoz", rowAt(6), "", Style::Quiet),
                              Layout::box(120, wideLastRow - kWideRow - 16, 700, kWideRow));
  SettingToggle& voice = speech.add<SettingToggle>();
  voice.setting = SettingToggle::Setting::Speech;
  voice.caption = boldLabel(scene.fonts, speech, "BotonLectorDeVozTexto", Layout::fill(8), "", 46, colour::kMuted);
  withClick(scene, speech);
  speech.require<Button>().on(Binding::call(speech, "AlternarLectorDeVoz"));
  speech.require<Button>().focusGroup = 1;

  const float lastRow = kFirstRow + 7 * kStep;
  // Privacidad shows the privacy statement; Valorar, only where the build names a rating page,
  // opens it. Privacidad stands alone in the middle without it.
  const bool rated = !game.URLPlayStore.empty();
  Object& privacy = placedWide(button(scene.fonts, menu, std::string(kBotonPrivacidad),
                                      Layout::box(rated ? 190 : 370, lastRow, 340, kRow), say(TextId::Privacy), Style::Quiet, 40),
                               Layout::box(rated ? 120 : 300, wideLastRow, 340, kWideRow));
  withClick(scene, privacy);
  privacy.require<Button>().on(Binding::setActive(*scene.privacidad, true));
  Object& rate = placedWide(button(scene.fonts, menu, std::string(kBotonValorar), Layout::box(550, lastRow, 340, kRow),
                                   say(TextId::Rate), Style::Quiet, 40),
                            Layout::box(480, wideLastRow, 340, kWideRow));
  withClick(scene, rate);
  rate.require<Button>().on(Binding::call(scene.gameObject, "AbrirUrlPlayStore"));
  rate.setActive(rated);
  // The two links come last for the keyboard, also where they sit beside the other controls.
  privacy.require<Button>().focusGroup = 1;
  rate.require<Button>().focusGroup = 1;

  // Upright across nearly the whole width: room for it on one line at 1.3 times its size.
  Object& footer = label(menu, "Pie", Layout::box(10, lastRow + kRow + 10, 1060, 64), say(TextId::MenuFooter, {{"questions", kQuestionCount}, {"tiers", kTierCount}, {"achievements", kAchievementCount}}), kSmallestText,
        colour::kMuted)
      .object();
  footer.wideLayout = Layout::box(10, 490, 920, 60);

  // "Partida guardada" shows over the footer (drawn after it), wide enough to cover it.
  // Its tick and words are centred on it, whichever its width.
  // Its tick and words are centred on it, whichever its size.
  Object& saved = placedWide(shape(menu, std::string(kAvisoPartidaGuardada), Layout::box(40, lastRow + kRow + 4, 1000, 70),
                                   colour::kGreenDeep, Shape::RoundedRect, 45),
                             Layout::box(15, 475, 910, 90));
  constexpr float kSavedTickLeft = 250;  // layout units left of the centre
  shape(saved, "AvisoPartidaGuardadaIcono", Layout{{0.5f, 0.5f}, {0.5f, 0.5f}, {-kSavedTickLeft, -28}, {-kSavedTickLeft + 56, 28}}, colour::kGreenLight, Shape::Tick);
  boldLabel(scene.fonts, saved, "AvisoPartidaGuardadaTexto", Layout{{0.5f, 0}, {0.5f, 1}, {-180, 0}, {260, 0}}, say(TextId::SaveDone), 40,
            colour::kGreenLight);
  saved.setActive(false);
  confirmation.notice = saved;
  // Where there is no voice to offer, what sits under its row moves up into it.
  voice.closeUpWhenHidden = {privacy, rate, footer, saved};
  voice.rowStep = kStep;
  voice.column = menu;
}

void buildSelector(SceneBuild& scene) {
  Object& selector = *scene.selector;
  GameManager& game = scene.game;
  game.SelectorDeDificultad = selector;

  Object& back = backButton(scene.fonts, selector, "BotonVolverSelector");
  withClick(scene, back);
  back.require<Button>().on(Binding::setActive(selector, false)).on(Binding::setActive(*scene.menu, true));
  // Wide: the title centred over the cards.
  boldLabel(scene.fonts, selector, "TituloSelector", kTitleArea, say(TextId::SelectorTitle), kTitleSize, colour::kGold)
      .object()
      .wideLayout = kWideCentredTitleArea;
  // Upright room for two lines of the subtitle with large text.
  label(selector, "SubtituloSelector", Layout::box(60, 140, 960, 124), say(TextId::SelectorSubtitle),
        kSmallestText, colour::kMuted)
      .object()
      .wideLayout = Layout::box(260, 144, 1400, 60);

  // Where each tier's card and its parts go in each arrangement (screens/tier_card_grid.h). The
  // type shrinks with the smaller of the two arrangements' cards, for the text is one in both.
  const TierCardGrid upright = uprightTierCards(kTiers.size()), wide = wideTierCards(kTiers.size());
  const float typeScale = std::min(upright.scale, wide.scale);
  const auto partAt = [&](Rect TierCardParts::*part, bool fromTheRight = false) {
    return Place{boxAt(tierCardPart(upright, upright.parts.*part, fromTheRight)),
                 boxAt(tierCardPart(wide, wide.parts.*part, fromTheRight))};
  };
  const Place titleAt = partAt(&TierCardParts::title), rangeAt = partAt(&TierCardParts::range),
              trackAt = partAt(&TierCardParts::track), answeredAt = partAt(&TierCardParts::answered),
              doneAt = partAt(&TierCardParts::done), badgeAt = partAt(&TierCardParts::badge, true);
  // Inside the badge (220 x 200 at full size): the icon above its words, which start at
  // kBadgeWordsTop (a coordinate, not a count).
  constexpr float kBadgeWordsTop = 125;
  const auto inBadge = [&](const Rect& r) {
    const auto scaled = [&](float s) { return boxAt({r.x * s, r.y * s, r.w * s, r.h * s}); };
    return Place{scaled(upright.scale), scaled(wide.scale)};
  };
  const Place badgeIconAt = inBadge({55, 10, 110, 110}), badgeTextAt = inBadge({0, kBadgeWordsTop, 220, 66});
  const auto typeSize = [&](float size) { return size * typeScale; };

  ProgresoDelSelector& progress = selector.add<ProgresoDelSelector>();
  for (std::size_t t = 0; t < kTiers.size(); ++t) {
    const Tier& tier = kTiers[t];
    const std::string rowName(tier.button);
    // Upright the cards spread down to the overall count on a tall phone.
    Object& row = placed(button(scene.fonts, selector, rowName, {}, "", Style::Secondary),
                         {spreadRow(boxAt(upright.card(t)), t, kTiers.size()), boxAt(wide.card(t))});
    placed(boldLabel(scene.fonts, row, rowName + "Texto", {}, std::string(tierTitle(t)), typeSize(64), colour::kText,
                     HAlign::Left)
               .object(),
           titleAt);
    placed(label(row, rowName + "Rango", {}, tierRange(static_cast<int>(t)), typeSize(kSmallestText), colour::kMuted, HAlign::Left)
               .object(),
           rangeAt);
    // Right answers: a bar and a count (the wrong ones apart), and a tick once the whole tier is right.
    Object& bar = placed(shape(row, rowName + "Progreso", {}, colour::kCard, Shape::RoundedRect, 10), trackAt);
    Object& fill = shape(bar, rowName + "ProgresoRelleno", frac(0, 0, 0, 1), colour::kGold, Shape::RoundedRect, 10);
    Text& count = label(row, rowName + "Respondidas", {}, say(TextId::TierRight, {{"right", 0}, {"total", kQuestionsPerTier}}),
                        typeSize(kSmallestText), colour::kMuted, HAlign::Left);
    placed(count.object(), answeredAt);
    Object& completed = placed(shape(row, rowName + "Completado", {}, colour::kGreen, Shape::Circle), doneAt);
    shape(completed, rowName + "CompletadoSimbolo", Layout::fill(12), colour::kText, Shape::Tick);
    completed.setActive(false);
    progress.rows[t] = {Ref<Text>(count), Ref<Object>(fill), Ref<Object>(completed), {}, {}};
    withClick(scene, row);

    // The badge: open (a gold star) or locked (a lock and the stars it needs).
    const auto openBadge = [&](const std::string& name) -> Object& {
      Object& shown = placed(row.addChild(name), badgeAt);
      placed(shape(shown, name + "Icono", {}, colour::kGold, Shape::Star), badgeIconAt);
      placed(label(shown, name + "Texto", {}, say(TextId::TierOpenBadge), typeSize(kSmallestText), colour::kGold), badgeTextAt);
      return shown;
    };
    if (t == 0) {
      openBadge(std::string(tier.openBadge));
      row.require<Button>().on(Binding::setActive(*scene.tierPanels[0], true));
      continue;
    }
    Object& open = openBadge(std::string(tier.openBadge));
    open.setActive(false);
    const std::string lockedName(tier.lockedBadge);
    Object& locked = placed(row.addChild(lockedName), badgeAt);
    placed(shape(locked, lockedName + "Icono", {}, colour::kLocked, Shape::Lock), badgeIconAt);
    placed(label(locked, lockedName + "Texto", {}, say(TextId::TierLockedBadge, {{"stars", tier.threshold}}), typeSize(kSmallestText),
                 colour::kMuted),
           badgeTextAt);
    game.Desbloqueado[t] = open;
    game.Bloqueado[t] = locked;
    progress.rows[t].open = open;
    progress.rows[t].locked = locked;
    row.require<Button>()
        .on(Binding::call(*scene.faltanEstrellas, "PrepararAviso", std::to_string(t)))
        .on(Binding::call(scene.gameObject, std::string(tier.gate)));
  }
  // The whole game's right answers: below the cards upright, at the top right wide.
  Text& overall = label(selector, "AciertosTotales", movedDown(Layout::box(60, 1666, 960, 70), 1),
                        say(TextId::OverallRight, {{"right", 0}, {"total", kQuestionCount}}), 40, colour::kText);
  overall.object().wideLayout = Layout::box(1440, 40, 460, 70);
  progress.overall = overall;
}

}  // namespace estrellas
