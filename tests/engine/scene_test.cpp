#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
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

// Content built later: a scene of two holders whose content is made by a counted fill, keyed 1
// and 2 by the first digit of a name ("1a" belongs to holder 1).
struct LaterScene {
  TestWorld world;
  std::vector<std::string> journal;
  std::array<int, 3> fills{};

  explicit LaterScene(bool holdersActive = false) {
    world.loadScene("later", [this, holdersActive](Object& root) {
      root.engine().setLaterKeys([](std::string_view name) { return name.empty() ? 0 : name[0] - '0'; });
      root.addChild("x").addChild("1a");  // a name of key 1 built with the scene, before holder 1 in tree order
      for (int key : {1, 2}) {
        Object& holder = root.addChild("holder" + std::to_string(key));
        holder.setActive(false);
        root.engine().buildLater(holder, key, [this, key](Object& h) {
          ++fills[static_cast<std::size_t>(key)];
          Object& part = h.addChild(std::to_string(key) + "b");
          part.add<Probe>(journal, std::to_string(key) + "b");
          part.addChild(std::to_string(key) + "a");
        });
        if (holdersActive && key == 2) holder.setActive(true);  // shown by the scene's builder itself
      }
    });
  }
  Engine& engine() { return *world.engine; }
};

TEST(LaterContent, NothingIsBuiltWithTheSceneButWhatItShows) {
  LaterScene scene(true);
  EXPECT_EQ(scene.fills, (std::array<int, 3>{0, 0, 1}));
  EXPECT_EQ(scene.journal, (std::vector<std::string>{"2b:create", "2b:start"})) << "built in the scene's own steps";
  EXPECT_EQ(scene.engine().waitingToBeBuilt(), 1u);
  EXPECT_EQ(scene.engine().find("holder1")->childCount(), 0u);
}

// Each way in builds the content once, with its creation step at once and its start step once it
// is shown; none builds it again.
TEST(LaterContent, EachWayInBuildsItOnceAndStartsItWhenShown) {
  const std::pair<const char*, std::function<void(LaterScene&)>> ways[] = {
      {"shown", [](LaterScene& s) { s.engine().find("holder1")->setActive(true); }},
      {"a name of its key looked up", [](LaterScene& s) { EXPECT_NE(s.engine().find("1b"), nullptr); }},
      {"the next one built later", [](LaterScene& s) { EXPECT_TRUE(s.engine().buildNextLater()); }},
      {"all built", [](LaterScene& s) { s.engine().buildAllLater(); }},
  };
  for (const auto& [way, enter] : ways) {
    SCOPED_TRACE(way);
    LaterScene scene;
    enter(scene);
    EXPECT_EQ(scene.fills[1], 1);
    EXPECT_EQ(scene.journal.front(), "1b:create");
    Object& holder = *scene.engine().find("holder1");
    holder.setActive(false);
    holder.setActive(true);
    scene.world.frames(1);
    scene.engine().find("1b");
    scene.engine().buildAllLater();
    EXPECT_EQ(scene.fills[1], 1) << "built once";
    EXPECT_EQ(holder.childCount(), 1u);
    EXPECT_EQ(std::count(scene.journal.begin(), scene.journal.end(), "1b:create"), 1);
    EXPECT_EQ(std::count(scene.journal.begin(), scene.journal.end(), "1b:start"), 1);
  }
}

// A lookup finds what it would find had everything been built with the scene; a name of no key,
// or of a key whose content is built, builds nothing.
TEST(LaterContent, LookupsFindWhatAnEagerBuildWouldHave) {
  LaterScene scene;
  EXPECT_EQ(scene.engine().find("1a")->parent()->name(), "x") << "first in tree order";
  EXPECT_EQ(scene.fills, (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(scene.engine().find("none"), nullptr);
  EXPECT_EQ(scene.engine().find("2zz"), nullptr) << "a name of its key that it does not give";
  EXPECT_EQ(scene.fills, (std::array<int, 3>{0, 0, 1}));
  EXPECT_EQ(scene.engine().find("2a"), &scene.engine().find("2b")->child(0));
  EXPECT_EQ(scene.engine().find("1b")->parent()->name(), "holder1");
  EXPECT_EQ(scene.engine().waitingToBeBuilt(), 0u);
  EXPECT_FALSE(scene.engine().buildNextLater());
}

// Gone before it was built, or replaced by a new scene: its content is never made.
TEST(LaterContent, AHolderGoneOrASceneReplacedBuildsNothing) {
  LaterScene scene;
  scene.engine().destroy(*scene.engine().find("holder1"));
  EXPECT_EQ(scene.engine().find("1b"), nullptr);
  EXPECT_TRUE(scene.engine().buildNextLater()) << "holder 2";
  EXPECT_EQ(scene.fills, (std::array<int, 3>{0, 0, 1}));
  scene.world.loadScene("plain", [](Object& root) { root.addChild("o"); });
  EXPECT_EQ(scene.engine().find("1b"), nullptr);
  EXPECT_FALSE(scene.engine().buildNextLater());
}

// A copy of a template holding content not built yet copies it built.
TEST(LaterContent, ASpawnedCopyHasTheContent) {
  LaterScene scene;
  Object& copy = scene.engine().spawn(*scene.engine().find("holder2"));
  EXPECT_EQ(scene.fills[2], 1);
  ASSERT_EQ(copy.childCount(), 1u);
  EXPECT_EQ(copy.child(0).name(), "2b");
}

}  // namespace
}  // namespace estrellas::testing
