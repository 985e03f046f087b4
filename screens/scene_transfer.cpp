// The progress that travels: the panel with Exportar partida and Importar partida (opened from
// the main menu), the confirmation of an import and the notice that tells how either went.
#include "persistence/traspaso_de_partida.h"
#include "screens/scene_build.h"
#include "screens/scene_names.h"
#include "text/catalogue.h"

namespace estrellas {

using namespace ui;

namespace {

constexpr float kWideCardWidth = 1320;

// A card with a star, a title and a text, as the other message panels have.
Object& card(SceneBuild& scene, Object& panel, float height, float wideHeight, TextId title) {
  Object& c = modalCard(panel, height);
  c.wideLayout = Layout::centred(kWideCardWidth, wideHeight);
  placed(shape(c, panel.name() + "Icono", {}, colour::kGold, Shape::Star), {380, 40, 160, 160}, {590, 36, 140, 140});
  placed(boldLabel(scene.fonts, c, panel.name() + "Titulo", {}, say(title), 56, colour::kGold).object(),
         {20, 215, 880, 96}, {40, 186, 1240, 96});
  return c;
}

Object& control(SceneBuild& scene, Object& parent, const std::string& name, TextId caption, Style style,
                const Rect& upright, const Rect& wide) {
  Object& c = button(scene.fonts, parent, name, {}, say(caption), style, 48);
  placed(c, upright, wide);
  withClick(scene, c);
  return c;
}

}  // namespace

void buildProgressTransfer(SceneBuild& scene) {
  TraspasoDePartida& transfer = scene.gameObject.add<TraspasoDePartida>();
  Object& game = scene.gameObject;

  // The panel: the two controls, Deshacer while an import can be undone, and Cerrar.
  constexpr float kPanelHeight = 1080, kWidePanelHeight = 760;
  Object& panel = *scene.partida;
  Object& panelCard = card(scene, panel, kPanelHeight, kWidePanelHeight, TextId::TransferTitle);
  placed(label(panelCard, "PanelPartidaTexto", {}, say(TextId::TransferText), 40).object(), {60, 320, 800, 160},
         {100, 290, 1120, 110});
  control(scene, panelCard, "BotonExportarPartida", TextId::ExportButton, Style::Secondary, {110, 500, 700, kMinControlHeight},
          {80, 410, 570, kMinControlHeight})
      .require<Button>()
      .on(Binding::call(game, "ExportarPartida"));
  control(scene, panelCard, "BotonImportarPartida", TextId::ImportButton, Style::Secondary, {110, 640, 700, kMinControlHeight},
          {670, 410, 570, kMinControlHeight})
      .require<Button>()
      .on(Binding::call(game, "ImportarPartida"));
  Object& undo = control(scene, panelCard, "BotonDeshacerImportacion", TextId::UndoImportButton, Style::Danger,
                         {110, 780, 700, kMinControlHeight}, {80, 570, 570, kMinControlHeight});
  undo.require<Button>().on(Binding::call(game, "DeshacerImportacion"));
  undo.setActive(false);
  transfer.ControlesDeshacer.emplace_back(undo);
  Object& close = control(scene, panelCard, "BotonCerrarPartida", TextId::Close, Style::Primary,
                          {210, kPanelHeight - 160, 500, kMinControlHeight}, {670, 570, 570, kMinControlHeight});
  close.require<Button>().backControl = true;
  close.require<Button>().on(Binding::setActive(panel, false));

  // The confirmation: what the file holds against the player's own; Cancelar comes first.
  constexpr float kConfirmHeight = 900, kWideConfirmHeight = 680;
  Object& confirm = *scene.confirmarImportacion;
  Object& confirmCard = card(scene, confirm, kConfirmHeight, kWideConfirmHeight, TextId::ImportConfirmTitle);
  transfer.PanelConfirmarImportacion = confirm;
  transfer.TextoConfirmarImportacion =
      placed(label(confirmCard, "TextoConfirmarImportacion", {}, "", 40), {boxAt({60, 320, 800, 250}), boxAt({100, 290, 1120, 130})});
  transfer.TextoAdvertenciaImportacion = placed(label(confirmCard, "TextoAdvertenciaImportacion", {}, "", 34, colour::kMuted),
                                                {boxAt({60, 580, 800, 150}), boxAt({100, 420, 1120, 90})});
  Object& cancel = control(scene, confirmCard, "BotonCancelarImportacion", TextId::Cancel, Style::Secondary,
                           {40, kConfirmHeight - 160, 410, kMinControlHeight}, {180, kWideConfirmHeight - 160, 460, kMinControlHeight});
  cancel.require<Button>().backControl = true;
  cancel.require<Button>().on(Binding::call(game, "CancelarImportacion"));
  Object& replace = control(scene, confirmCard, "BotonSustituirPartida", TextId::ImportReplace, Style::Danger,
                            {470, kConfirmHeight - 160, 410, kMinControlHeight}, {680, kWideConfirmHeight - 160, 460, kMinControlHeight});
  replace.require<Button>().focusOnOpen = false;  // the keyboard lands on Cancelar: replacing takes a choice
  replace.require<Button>().on(Binding::call(game, "SustituirPartida"));

  // The notice: where an export went, why a file was refused, that an import was made (with
  // Deshacer beside Entendido).
  constexpr float kNoticeHeight = 800, kWideNoticeHeight = 680;
  Object& notice = *scene.avisoPartida;
  Object& noticeCard = card(scene, notice, kNoticeHeight, kWideNoticeHeight, TextId::TransferNoticeTitle);
  transfer.PanelAvisoPartida = notice;
  transfer.TextoAvisoPartida =
      placed(label(noticeCard, "TextoAvisoPartida", {}, "", 36), {boxAt({60, 320, 800, 170}), boxAt({100, 290, 1120, 200})});
  Object& undoNow = control(scene, noticeCard, "BotonDeshacerAviso", TextId::UndoImportButton, Style::Danger,
                            {210, kNoticeHeight - 300, 500, kMinControlHeight}, {180, kWideNoticeHeight - 160, 460, kMinControlHeight});
  undoNow.require<Button>().on(Binding::call(game, "DeshacerImportacion"));
  undoNow.setActive(false);
  transfer.DeshacerEnAviso = undoNow;
  Object& understood = control(scene, noticeCard, "BotonCerrarAvisoPartida", TextId::Understood, Style::Primary,
                               {210, kNoticeHeight - 160, 500, kMinControlHeight}, {680, kWideNoticeHeight - 160, 460, kMinControlHeight});
  understood.require<Button>().backControl = true;
  understood.require<Button>().on(Binding::call(game, "CerrarAvisoPartida"));
}

}  // namespace estrellas
