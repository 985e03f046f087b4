// The progress that travels: the panel with Exportar partida and Importar partida (opened from
// the main menu), the confirmation of an import and the notice that tells how either went.
#include "persistence/traspaso_de_partida.h"
#include "screens/scene_build.h"
#include "screens/scene_names.h"
#include "text/catalogue.h"

namespace estrellas {

using namespace ui;

namespace {

// A message card with the star, as the other message panels have.
Object& card(SceneBuild& scene, Object& panel, float height, float wideHeight, TextId title) {
  return messageCard(scene.fonts, panel, height, wideHeight, {Shape::Star, colour::kGold, say(title)});
}

Object& control(SceneBuild& scene, Object& parent, const std::string& name, TextId caption, Style style,
                const Rect& upright, const Rect& wide) {
  return withClick(scene, messageControl(scene.fonts, parent, name, say(caption), style, upright, wide));
}

}  // namespace

void buildProgressTransfer(SceneBuild& scene) {
  TraspasoDePartida& transfer = scene.gameObject.add<TraspasoDePartida>();
  Object& game = scene.gameObject;

  // The panel: the two controls, Deshacer while an import can be undone, and Cerrar.
  constexpr float kPanelHeight = 1120, kWidePanelHeight = 760;
  Object& panel = *scene.partida;
  Object& panelCard = card(scene, panel, kPanelHeight, kWidePanelHeight, TextId::TransferTitle);
  placed(label(panelCard, "PanelPartidaTexto", {}, say(TextId::TransferText), 40).object(), {60, 316, 800, 156},
         {100, 290, 1120, 110});
  control(scene, panelCard, "BotonExportarPartida", TextId::ExportButton, Style::Secondary, {110, 480, 700, kUprightControlHeight},
          {80, 410, 570, kMinControlHeight})
      .require<Button>()
      .on(Binding::call(game, "ExportarPartida"));
  control(scene, panelCard, "BotonImportarPartida", TextId::ImportButton, Style::Secondary, {110, 636, 700, kUprightControlHeight},
          {670, 410, 570, kMinControlHeight})
      .require<Button>()
      .on(Binding::call(game, "ImportarPartida"));
  Object& undo = control(scene, panelCard, "BotonDeshacerImportacion", TextId::UndoImportButton, Style::Danger,
                         {110, 792, 700, kUprightControlHeight}, {80, 570, 570, kMinControlHeight});
  undo.require<Button>().on(Binding::call(game, "DeshacerImportacion"));
  undo.setActive(false);
  transfer.ControlesDeshacer.emplace_back(undo);
  Object& close = control(scene, panelCard, "BotonCerrarPartida", TextId::Close, Style::Primary,
                          middleControl(kMessageCardWidth, kPanelHeight), {670, 570, 570, kMinControlHeight});
  close.require<Button>().backControl = true;
  close.require<Button>().on(Binding::setActive(panel, false));

  // The confirmation: what the file holds against the player's own; Cancelar comes first.
  constexpr float kConfirmHeight = 900, kWideConfirmHeight = 720;
  constexpr float kConfirmTextHeight = 250;  // layout units
  Object& confirm = *scene.confirmarImportacion;
  Object& confirmCard = card(scene, confirm, kConfirmHeight, kWideConfirmHeight, TextId::ImportConfirmTitle);
  transfer.PanelConfirmarImportacion = confirm;
  transfer.TextoConfirmarImportacion =
      placed(label(confirmCard, "TextoConfirmarImportacion", {}, "", 40), {boxAt({60, 320, 800, kConfirmTextHeight}), boxAt({100, 290, 1120, 130})});
  transfer.TextoAdvertenciaImportacion = placed(label(confirmCard, "TextoAdvertenciaImportacion", {}, "", kSmallestText, colour::kMuted),
                                                {boxAt({60, 580, 800, 150}), boxAt({100, 420, 1120, 130})});
  const ControlPair confirmPair = controlPair(kConfirmHeight, kWideConfirmHeight);
  Object& cancel = control(scene, confirmCard, "BotonCancelarImportacion", TextId::Cancel, Style::Secondary, confirmPair.left,
                           confirmPair.wideLeft);
  cancel.require<Button>().backControl = true;
  cancel.require<Button>().on(Binding::call(game, "CancelarImportacion"));
  Object& replace = control(scene, confirmCard, "BotonSustituirPartida", TextId::ImportReplace, Style::Danger, confirmPair.right,
                            confirmPair.wideRight);
  replace.require<Button>().focusOnOpen = false;  // the keyboard lands on Cancelar: replacing takes a choice
  replace.require<Button>().on(Binding::call(game, "SustituirPartida"));

  // The notice: where an export went, why a file was refused, that an import was made (with
  // Deshacer beside Entendido).
  constexpr float kNoticeHeight = 820, kWideNoticeHeight = 680;
  Object& notice = *scene.avisoPartida;
  Object& noticeCard = card(scene, notice, kNoticeHeight, kWideNoticeHeight, TextId::TransferNoticeTitle);
  transfer.PanelAvisoPartida = notice;
  transfer.TextoAvisoPartida =
      placed(label(noticeCard, "TextoAvisoPartida", {}, "", kSmallestText), {boxAt({60, 320, 800, 170}), boxAt({100, 290, 1120, 200})});
  // Upright Deshacer stands above Entendido; wide they are side by side.
  const ControlPair noticePair = controlPair(kNoticeHeight, kWideNoticeHeight);
  Rect undoBox = middleControl(kMessageCardWidth, kNoticeHeight);
  undoBox.y -= kUprightControlHeight + 12;
  Object& undoNow = control(scene, noticeCard, "BotonDeshacerAviso", TextId::UndoImportButton, Style::Danger, undoBox,
                            noticePair.wideLeft);
  undoNow.require<Button>().on(Binding::call(game, "DeshacerImportacion"));
  undoNow.setActive(false);
  transfer.DeshacerEnAviso = undoNow;
  Object& understood = control(scene, noticeCard, "BotonCerrarAvisoPartida", TextId::Understood, Style::Primary,
                               middleControl(kMessageCardWidth, kNoticeHeight), noticePair.wideRight);
  understood.require<Button>().backControl = true;
  understood.require<Button>().on(Binding::call(game, "CerrarAvisoPartida"));
}

}  // namespace estrellas
