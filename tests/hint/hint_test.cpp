#include <gtest/gtest.h>

#include <string>

#include "engine/audio_source.h"
#include "engine/button.h"
#include "engine/image.h"
#include "hint/dar_respuesta_por_ver_anuncio.h"
#include "sound/destruir_sound_script.h"
#include "hint/pista_solucion_script.h"
#include "sound/sounds_manager.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

constexpr int kPanels = 8;
// Panel 1 is open itself but sits under a closed container: never "open" for the reveal.
constexpr int kHiddenPanel = 1;

std::string nameOf(const char* part, int panel) { return part + std::to_string(panel); }

// Eight hint panels, all closed. Children by index: 0 the tinted background, 1 the answer
// (hidden), 2 and 3 parts hidden on reveal, 4 the hint control, 5 the close control.
void buildScene(Object& root) {
  Object& templates = root.addChild("Templates");
  templates.setActive(false);
  Object& reward = templates.addChild("SonidoPista");
  reward.add<AudioSource>("pista", true);
  reward.add<DestruirSoundScript>().Sonido = reward;
  root.addChild("Sounds").add<SoundsManager>().SonidoPista = reward;

  Object& revealerObject = root.addChild("Revealer");
  auto& revealer = revealerObject.add<DarRespuestaPorVerAnuncio>();
  Object& recover = root.addChild("BotonRecuperarMonedas");
  recover.setActive(false);
  revealer.BotonRecuperarMonedas = recover;

  Object& closedContainer = root.addChild("Oculto");
  closedContainer.setActive(false);
  for (int i = 0; i < kPanels; ++i) {
    Object& panel = (i == kHiddenPanel ? closedContainer : root).addChild(nameOf("Panel", i));
    panel.setActive(i == kHiddenPanel);
    panel.add<Image>(Color::rgb(0x000000, 0.5f));
    auto& hint = panel.add<PistaSolucionScript>();
    Object& tint = panel.addChild(nameOf("Fondo", i));
    tint.add<Image>(Color::rgb(0x223344));
    hint.PanelPistaSolucion = tint;
    panel.addChild(nameOf("Respuesta", i)).setActive(false);
    panel.addChild(nameOf("ParteA", i));
    panel.addChild(nameOf("ParteB", i));
    Object& ask = panel.addChild(nameOf("Pedir", i), Layout::centred(400, 150));
    ask.add<Image>(Color::rgb(0xFFCC00));
    ask.add<Button>().on(Binding::call(panel, "MuestraAnuncio"));
    Object& close = panel.addChild(nameOf("Cerrar", i), Layout::box(0, 0, 100, 100));
    close.add<Image>(Color::rgb(0xFF0000));
    close.add<Button>().on(Binding::setActive(panel, false));
    hint.BotonCerrar = close;
    revealer.PanelPistaSolucion.push_back(panel);
  }
}

struct Hints : ::testing::Test {
  Hints() { world.loadScene("JuegoQuiz", buildScene); }

  void open(int panel) { world.object(nameOf("Panel", panel)).setActive(true); }
  void ask(int panel) {
    Object& target = world.object(nameOf("Panel", panel));
    world.engine->runEvent("MuestraAnuncio", &target, [&] { world.engine->call(target, "MuestraAnuncio"); });
  }
  bool active(const char* part, int panel) { return world.object(nameOf(part, panel)).activeSelf(); }
  bool revealed(int panel) { return active("Respuesta", panel); }
  int rewards() const { return world.audio.count("pista"); }
  DarRespuestaPorVerAnuncio& revealer() { return world.object("Revealer").require<DarRespuestaPorVerAnuncio>(); }
  Color tint(int panel) { return world.object(nameOf("Fondo", panel)).require<Image>().color; }

  TestWorld world;
};

TEST_F(Hints, RevealsTheOpenPanelOneSecondAfterTheControlIsTouched) {
  open(5);
  ASSERT_TRUE(world.tapObject("Pedir5"));
  world.advance(0.999);
  EXPECT_FALSE(revealed(5));
  EXPECT_EQ(rewards(), 0);

  world.advance(0.001);
  EXPECT_TRUE(revealed(5));
  EXPECT_FALSE(active("ParteA", 5));
  EXPECT_FALSE(active("ParteB", 5));
  EXPECT_FALSE(active("Cerrar", 5));
  EXPECT_TRUE(active("Pedir", 5)) << "child 4 is not touched";
  EXPECT_EQ(tint(5), (Color{1, 1, 1, 0}));
  EXPECT_FALSE(world.object("Panel5").require<Image>().catchesTouches);
  EXPECT_TRUE(world.object("BotonRecuperarMonedas").activeSelf());
  EXPECT_EQ(rewards(), 1);
  EXPECT_FALSE(revealed(kHiddenPanel)) << "a panel under a closed container is not open";
  EXPECT_TRUE(world.engine->takeNotices().empty());

  // Asking again on the revealed panel reveals it again, with another reward sound.
  ASSERT_TRUE(world.tapObject("Pedir5"));
  world.advance(1);
  EXPECT_TRUE(revealed(5));
  EXPECT_EQ(rewards(), 2);
}

TEST_F(Hints, TwoRequestsWithinTheSecondRevealOnce) {
  open(2);
  ASSERT_TRUE(world.tapObject("Pedir2"));
  world.advance(0.4);
  ASSERT_TRUE(world.tapObject("Pedir2"));
  world.advance(0.6);
  EXPECT_TRUE(revealed(2));
  EXPECT_EQ(rewards(), 1);
  world.advance(2);
  EXPECT_EQ(rewards(), 1) << "the reveal cancelled the second wait";
}

TEST_F(Hints, NoOpenPanelWhenTheWaitEndsChangesNothing) {
  // The request comes from a panel that is not listed, so its wait survives.
  Object& extra = world.engine->root().addChild("Extra");
  extra.add<PistaSolucionScript>();
  world.engine->runEvent("MuestraAnuncio", &extra, [&] { world.engine->call(extra, "MuestraAnuncio"); });
  world.advance(1);
  EXPECT_EQ(rewards(), 0);
  EXPECT_FALSE(world.object("BotonRecuperarMonedas").activeSelf());
  for (int i = 0; i < kPanels; ++i) EXPECT_FALSE(revealed(i)) << i;
  EXPECT_TRUE(world.engine->takeNotices().empty());
}

TEST_F(Hints, AnOpenPanelWithoutItsHintComponentIsReportedAndLeftTouchable) {
  Object& bare = world.engine->root().addChild("SinPista");
  bare.add<Image>(Color::rgb(0x000000, 0.5f));
  for (const char* part : {"Fondo", "Respuesta", "ParteA", "ParteB"}) bare.addChild(part);
  revealer().PanelPistaSolucion.insert(revealer().PanelPistaSolucion.begin(), Ref<Object>(bare));
  open(2);
  ask(2);
  world.advance(1);
  const std::vector<std::string> notices = world.engine->takeNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("no component on 'SinPista' has the operation 'DetenerCoroutines'"), std::string::npos)
      << notices[0];
  EXPECT_TRUE(bare.require<Image>().catchesTouches);  // the reveal stopped before it
  EXPECT_FALSE(revealed(2));
}

TEST_F(Hints, RevealsTheFirstOpenPanelAndCancelsOnlyItsWaits) {
  open(3);
  open(7);
  ASSERT_TRUE(world.tapObject("Pedir7"));  // panel 7 lies on top
  world.advance(0.1);
  ask(3);
  world.advance(0.2);
  ASSERT_TRUE(world.tapObject("Pedir7"));

  world.advance(0.7);  // panel 7's first wait ends
  EXPECT_TRUE(revealed(3));
  EXPECT_FALSE(revealed(7));
  EXPECT_FALSE(active("Cerrar", 3));
  EXPECT_TRUE(active("Cerrar", 7));
  EXPECT_EQ(rewards(), 1);

  world.advance(0.1);  // panel 3's own wait would end here: cancelled
  EXPECT_EQ(rewards(), 1);
  world.advance(0.2);  // panel 7's second wait is still pending
  EXPECT_EQ(rewards(), 2);
  EXPECT_FALSE(revealed(7));
}

TEST_F(Hints, TintsTheBackground) {
  struct Case {
    const char* operation;
    float alpha;
  };
  for (const Case& c : {Case{"Color100", 0.39215687f}, Case{"Color255", 0.0f}}) {
    SCOPED_TRACE(c.operation);
    Object& panel = world.object("Panel4");
    world.engine->runEvent(c.operation, &panel, [&] { world.engine->call(panel, c.operation); });
    EXPECT_EQ(tint(4), (Color{1, 1, 1, c.alpha}));
  }
}

}  // namespace
}  // namespace estrellas::testing
