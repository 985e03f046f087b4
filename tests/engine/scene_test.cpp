#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/runtime.h"
#include "tests/engine/probe.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

struct Counter {
  int value = 0;
};

TEST(Scenes, ReloadRecreatesObjectsButKeepsProcessState) {
  TestWorld world;
  std::vector<std::string> journal;
  world.loadScene("s", [&](Object& root) {
    Object& o = root.addChild("o");
    o.add<Probe>(journal, "p");
    o.setActive(true);
  });
  world.runtime->state<Counter>().value = 7;
  world.object("o").setActive(false);
  Ref<Object> old(world.object("o"));
  journal.clear();

  world.engine->runEvent("reload", nullptr, [&] {
    world.engine->loadScene("s");
    EXPECT_TRUE(old) << "the load waits for the end of the event";
  });
  EXPECT_FALSE(old);
  EXPECT_TRUE(world.object("o").activeSelf()) << "the new scene is as its builder makes it";
  EXPECT_EQ(journal, (std::vector<std::string>{"p:create", "p:start"}));
  EXPECT_EQ(world.runtime->state<Counter>().value, 7);
  EXPECT_EQ(world.engine->sceneLoads(), 2u);
}

// find gives the first object of a name in tree order, as a walk of the tree would, whatever order
// the objects were added in, and follows spawns, destroys and scene loads.
TEST(Scenes, FindGivesTheFirstObjectOfANameInTreeOrder) {
  TestWorld world;
  world.loadScene("s", [&](Object& root) {
    Object& a = root.addChild("a");
    Object& b = root.addChild("b");
    b.addChild("twin");  // added first, but after a's in tree order
    Object& deep = a.addChild("inner");
    deep.addChild("twin");
    a.addChild("twin");
    Object& holder = root.addChild("holder");
    holder.addChild("template").addChild("part");
  });
  Engine& engine = *world.engine;
  const auto walk = [&](std::string_view name) { return engine.root().find(name); };
  for (std::string_view name : {"a", "b", "twin", "inner", "template", "part", "", "none"})
    EXPECT_EQ(engine.find(name), walk(name)) << name;
  EXPECT_EQ(engine.find("twin")->parent()->name(), "inner");

  Object& copy = engine.spawn(*engine.find("template"));
  EXPECT_EQ(engine.find("template"), walk("template")) << "the template comes before its copy";
  engine.destroy(*engine.find("holder"));
  EXPECT_EQ(engine.find("template"), &copy);
  EXPECT_EQ(engine.find("part"), &copy.child(0));
  engine.destroy(*engine.find("inner"));
  EXPECT_EQ(engine.find("twin"), walk("twin"));
  EXPECT_EQ(engine.find("twin")->parent()->name(), "a");
  engine.destroy(copy);
  EXPECT_EQ(engine.find("part"), nullptr);

  world.loadScene("t", [&](Object& root) { root.addChild("t"); });
  EXPECT_EQ(engine.find("a"), nullptr);
  EXPECT_EQ(engine.find("t"), walk("t"));
}

TEST(Scenes, RestartGivesFreshProcessState) {
  TestWorld world;
  world.runtime->state<Counter>().value = 7;
  world.restart();
  EXPECT_EQ(world.runtime->state<Counter>().value, 0);
}

TEST(Scenes, UnknownSceneIsReportedAndTheCurrentOneStays) {
  TestWorld world;
  world.loadScene("s", [&](Object& root) { root.addChild("o"); });
  world.engine->loadScene("nope");
  EXPECT_TRUE(world.log.contains("unknown scene 'nope'"));
  EXPECT_EQ(world.engine->sceneName(), "s");
  EXPECT_NE(world.engine->find("o"), nullptr);
}

TEST(Scenes, SceneThatReloadsItselfAtEveryStartIsStoppedAndReported) {
  TestWorld world;
  std::vector<std::string> journal;
  world.loadScene("loop", [&](Object& root) {
    root.addChild("o").add<Probe>(journal, "p");
    world.engine->loadScene("loop");  // as a start step asking for a reload each time would
  });
  EXPECT_TRUE(world.log.contains("scene 'loop' keeps reloading itself; stopped"));
  EXPECT_LE(world.engine->sceneLoads(), 9u);
  world.advance(1);  // and the game goes on
  EXPECT_NE(world.engine->find("o"), nullptr);
}

TEST(Scenes, BuilderThatThrowsIsReportedWithTheSceneName) {
  TestWorld world;
  world.loadScene("broken", [&](Object& root) {
    root.addChild("made before the fault");
    throw std::runtime_error("no such question file");
  });
  EXPECT_TRUE(world.log.contains("building scene 'broken'"));
  EXPECT_TRUE(world.log.contains("no such question file"));
  EXPECT_NE(world.engine->find("made before the fault"), nullptr);
  world.advance(1);
}

TEST(Scenes, DeferredStepsOfTheOldSceneDoNotSurviveALoad) {
  TestWorld world;
  std::vector<std::string> journal;
  world.loadScene("s", [&](Object& root) { root.addChild("o").add<Probe>(journal, "p"); });
  world.object("o").require<Probe>().after(1.0, [&] { journal.push_back("old step"); });
  world.engine->loadScene("s");
  world.advance(2);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "old step"), 0);
}

}  // namespace
}  // namespace estrellas::testing
