#include <gtest/gtest.h>

#include <functional>

#include "engine/button.h"
#include "engine/image.h"
#include "tests/engine/probe.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

// Two rows of controls (the second row slightly lower on its right, as text baselines are),
// one control under an overlay-to-be, an inactive one, a non-interactable one, and a panel
// that opens over everything with its own close control.
struct FocusWorld : ::testing::Test {
  FocusWorld() {
    world.loadScene("s", [&](Object& root) {
      Object& target = root.addChild("target");
      target.add<Probe>(journal, "target");
      const auto control = [&](Object& parent, const std::string& name, Layout layout) -> Button& {
        Object& o = parent.addChild(name, layout);
        o.add<Image>(Color::rgb(0x334455));
        Button& b = o.add<Button>();
        b.on(Binding::call(target, "Echo", name));
        return b;
      };
      control(root, "right", Layout::box(600, 100, 300, 100));
      control(root, "left", Layout::box(100, 120, 300, 100));
      control(root, "below", Layout::box(100, 400, 300, 100)).choiceKey = 2;
      control(root, "inactive", Layout::box(100, 600, 300, 100)).object().setActive(false);
      control(root, "disabled", Layout::box(100, 800, 300, 100)).interactable = false;
      control(root, "hidden", Layout::box(100, 1000, 300, 100)).focusable = false;
      Object& opener = control(root, "opener", Layout::box(600, 400, 300, 100)).object();
      Object& panel = root.addChild("panel", Layout::fill());
      panel.add<Image>(Color{0, 0, 0, 0.5f});
      Button& close = control(panel, "close", Layout::box(400, 1500, 300, 100));
      close.backControl = true;
      close.on(Binding::setActive(panel, false));
      control(panel, "act", Layout::box(400, 1300, 300, 100));
      panel.setActive(false);
      opener.require<Button>().on(Binding::setActive(panel, true));
    });
    journal.clear();
  }
  std::string focused() {
    const Button* b = world.engine->focus().current();
    return b == nullptr ? "" : b->object().name();
  }
  std::vector<std::string> order() {
    std::vector<std::string> names;
    for (const Button* b : world.engine->focus().controls()) names.push_back(b->object().name());
    return names;
  }
  TestWorld world;
  std::vector<std::string> journal;
};

TEST_F(FocusWorld, ReachableControlsInReadingOrder) {
  EXPECT_EQ(order(), (std::vector<std::string>{"left", "right", "below", "opener"}));
  EXPECT_EQ(focused(), "left");
  Engine& e = *world.engine;
  e.key(Key::Next);
  EXPECT_EQ(focused(), "right");
  e.key(Key::Down);
  EXPECT_EQ(focused(), "opener");
  e.key(Key::Left);
  EXPECT_EQ(focused(), "below");
  e.key(Key::Next);
  e.key(Key::Next);  // wraps round
  EXPECT_EQ(focused(), "left");
  e.key(Key::Previous);
  EXPECT_EQ(focused(), "opener");
}

TEST_F(FocusWorld, LaterFocusGroupComesAfterTheRestWhereverItSits) {
  world.engine->find("left")->require<Button>().focusGroup = 1;
  EXPECT_EQ(order(), (std::vector<std::string>{"right", "below", "opener", "left"}));
}

TEST_F(FocusWorld, EnterPressesTheFocusedControlAndAChoiceKeyItsControl) {
  Engine& e = *world.engine;
  EXPECT_TRUE(e.key(Key::Press));
  EXPECT_TRUE(e.key(Key::Choice2));
  EXPECT_FALSE(e.key(Key::Choice3));
  EXPECT_EQ(journal, (std::vector<std::string>{"target:Echo(left)", "target:Echo(below)"}));
  EXPECT_EQ(focused(), "below");
}

TEST_F(FocusWorld, PanelTakesFocusAndGivesItBackToItsOpener) {
  Engine& e = *world.engine;
  focused();
  e.key(Key::Previous);
  ASSERT_EQ(focused(), "opener");
  e.key(Key::Press);
  // Only the panel's controls can be reached; the first that is not its back control has focus.
  EXPECT_EQ(order(), (std::vector<std::string>{"act", "close"}));
  EXPECT_EQ(focused(), "act");
  e.key(Key::Back);
  EXPECT_EQ(focused(), "opener");
}

// A control that takes the focus as it comes into reach (a minigame's end over the grub that
// can still be pressed) gets it from the focused control, which has it back once it goes.
TEST(FocusTaker, TakesTheFocusFromAReachableControlAndGivesItBack) {
  TestWorld world;
  world.loadScene("s", [&](Object& root) {
    const auto control = [&](const std::string& name, Layout layout) -> Button& {
      Object& o = root.addChild(name, layout);
      o.add<Image>(Color::rgb(0x334455));
      return o.add<Button>();
    };
    Button& grub = control("grub", Layout::box(100, 100, 300, 100));
    control("other", Layout::box(100, 400, 300, 100));
    Button& done = control("done", Layout::box(100, 700, 300, 100));
    done.takesFocus = true;
    done.on(Binding::setActive(done.object(), false));
    done.object().setActive(false);
    grub.on(Binding::setActive(done.object(), true));
  });
  Focus& focus = world.engine->focus();
  const auto focused = [&] { return focus.current()->object().name(); };
  ASSERT_EQ(focused(), "grub");
  world.engine->key(Key::Press);
  EXPECT_EQ(focused(), "done");
  world.engine->key(Key::Previous);
  EXPECT_EQ(focused(), "other");  // once taken, the focus moves freely
  world.engine->key(Key::Next);
  world.engine->key(Key::Press);
  EXPECT_EQ(focused(), "grub");
}

// A control that stays on every screen (the stars bar's), a grid of two cells, and each cell's
// view over the grid with an answer, a back control and, in the first, a control that goes on
// to the second view. Each case is a few steps and the control the focus must end on.
TEST(FocusOnAChangeOfScreen, LandsOnTheScreenThePlayerIsOn) {
  struct Case {
    const char* name;
    std::function<void(TestWorld&)> steps;
    const char* focused;
  };
  const auto key = [](TestWorld& w, Key k) { w.engine->key(k); };
  const Case cases[] = {
      {"a tap opens a view while the keyboard is on the control that stays",
       [&](TestWorld& w) {
         key(w, Key::Previous);  // from the first cell to the bar
         ASSERT_EQ(w.engine->focus().current()->object().name(), "bar");
         w.tapObject("cell2");
       },
       "answer2"},
      {"back from a view reached from another lands on the cell that shows it",
       [&](TestWorld& w) {
         key(w, Key::Press);  // cell1 opens its view
         key(w, Key::Next);   // to its control that goes on
         ASSERT_EQ(w.engine->focus().current()->object().name(), "next1");
         key(w, Key::Press);
         key(w, Key::Back);
       },
       "cell2"},
      {"back from a view opened by a tap lands on its cell",
       [&](TestWorld& w) {
         key(w, Key::Previous);
         w.tapObject("cell2");
         key(w, Key::Back);
       },
       "cell2"},
      {"back from a view opened by its cell lands on that cell",
       [&](TestWorld& w) {
         key(w, Key::Press);
         key(w, Key::Back);
       },
       "cell1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld world;
    world.loadScene("s", [&](Object& root) {
      const auto control = [&](Object& parent, const std::string& name, Layout layout) -> Button& {
        Object& o = parent.addChild(name, layout);
        o.add<Image>(Color::rgb(0x334455));
        return o.add<Button>();
      };
      control(root, "bar", Layout::box(100, 50, 300, 100)).focusOnOpen = false;  // as the stars bar's
      Object& grid = root.addChild("grid", Layout::box(0, 200, 1080, 1700));
      std::vector<Button*> cells;
      for (int k = 1; k <= 2; ++k)
        cells.push_back(&control(grid, "cell" + std::to_string(k), Layout::box(100.0f + 400 * static_cast<float>(k - 1), 100, 300, 300)));
      std::vector<Object*> views;
      for (int k = 1; k <= 2; ++k) {
        Object& view = grid.addChild("view" + std::to_string(k), Layout::fill());
        view.add<Image>(Color::rgb(0x111111));
        control(view, "answer" + std::to_string(k), Layout::box(100, 100, 800, 100));
        Button& back = control(view, "back" + std::to_string(k), Layout::box(100, 1500, 300, 100));
        back.backControl = true;
        back.on(Binding::setActive(view, false));
        view.setActive(false);
        cells[static_cast<std::size_t>(k - 1)]->on(Binding::setActive(view, true));
        views.push_back(&view);
      }
      control(*views[0], "next1", Layout::box(100, 1300, 300, 100))
          .on(Binding::setActive(*views[0], false))
          .on(Binding::setActive(*views[1], true));
    });
    ASSERT_EQ(world.engine->focus().current()->object().name(), "cell1");
    c.steps(world);
    const Button* now = world.engine->focus().current();
    EXPECT_EQ(now == nullptr ? "" : now->object().name(), c.focused);
  }
}

TEST_F(FocusWorld, RingIsDrawnAfterAKeyUntilThePointerIsUsed) {
  Engine& e = *world.engine;
  const std::size_t plain = e.draw().commands.size();
  e.key(Key::Next);
  const DrawList withRing = e.draw();
  ASSERT_GT(withRing.commands.size(), plain);
  // The ring surrounds the focused control ("right", 600,100 300x100).
  const Rect outer = withRing.commands[plain].rect;
  EXPECT_LT(outer.x, 600);
  EXPECT_LT(outer.y, 100);
  e.pointerDown({10, 1900});
  e.pointerUp({10, 1900});
  EXPECT_EQ(e.draw().commands.size(), plain);
}

TEST(FocusKeys, NamesScriptsUse) {
  const std::pair<const char*, Key> cases[] = {{"TAB", Key::Next},   {"SHIFT+TAB", Key::Previous}, {"ENTER", Key::Press},
                                               {"SPACE", Key::Press}, {"ESC", Key::Back},          {"4", Key::Choice4},
                                               {"C", Key::Choice3}};
  for (const auto& [name, want] : cases) {
    Key k{};
    ASSERT_TRUE(keyFromName(name, k)) << name;
    EXPECT_EQ(k, want) << name;
  }
  Key k{};
  EXPECT_FALSE(keyFromName("5", k));
  EXPECT_FALSE(keyFromName("tab", k));
}

}  // namespace
}  // namespace estrellas::testing
