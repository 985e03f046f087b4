#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace estrellas {

// How a clip's progress (0 to 1) is shaped in time.
enum class Ease {
  Linear,
  OutCubic,  // fast, then slowing to a stop
  OutBack,   // overshoots a little and settles
  InOutCubic,  // slow at both ends
};

// A procedural animation played by an Animator: while it runs it scales, moves and fades the
// target. Before its delay has passed it holds its starting values.
struct AnimationClip {
  std::string parameter;  // trigger or boolean name
  bool whileTrue = false; // false: plays once when the trigger fires; true: plays and holds while the boolean is set
  float duration = 0.2f;  // seconds
  float delay = 0;        // seconds from the trigger to the start (clips played once)
  Ease ease = Ease::Linear;
  Vec2 scaleFrom{1, 1};
  Vec2 scaleTo{1, 1};
  float opacityFrom = 1;
  float opacityTo = 1;
  bool pingPong = false;  // go to the end values and back within the duration
  // A move in reference-canvas units. With shakes > 0 the target swings between +offsetTo and
  // -offsetTo that many times, dying away, and comes to rest where it was.
  Vec2 offsetFrom{0, 0};
  Vec2 offsetTo{0, 0};
  int shakes = 0;
  // Moves the target's centre from the centre of the Animator's pathFrom to the centre of its
  // pathTo (objects chosen when the animation is played), lifted by arc units at the middle
  // (never above the higher of the two centres);
  // without pathTo it stays at pathFrom's centre (plus the clip's offset).
  bool followsPath = false;
  float arc = 0;
  // The target's Text counts from its previous value to its new one: the old number leaves
  // upwards as the new one comes in.
  bool rollsText = false;
};

// Named triggers and booleans, as an animation controller has them, driving simple clips on a
// target object. Tests read triggerCount() and getBool(). Nothing here waits: the clips only
// change how objects are drawn, never where they catch a press. With reduced motion a clip
// played once is not played at all.
class Animator final : public Behaviour<Animator> {
 public:
  static constexpr std::string_view kKind = "Animator";

  void setTrigger(const std::string& name);
  void setBool(const std::string& name, bool value);
  bool getBool(const std::string& name) const;
  int triggerCount(const std::string& name) const;
  // Whether a clip played once is still running (or waiting for its delay).
  bool playing() const;

  bool wantsFrames() const override { return true; }
  void remapReferences(const SpawnRemap& remap) override {
    remap(target);
    remap(pathFrom);
    remap(pathTo);
  }

  Ref<Object> target;  // the object the clips move; its own object when unset
  Ref<Object> pathFrom, pathTo;
  std::vector<AnimationClip> clips;
  // Not drawn while no clip played once is running (a star that only exists while it flies).
  bool hiddenWhenIdle = false;

 protected:
  void onFrame() override;

 private:
  struct Parameter {
    bool value = false;
    int fired = 0;
    double since = -1e9;  // engine seconds of the last trigger or change to true
  };
  std::map<std::string, Parameter> parameters_;
  Object* lastMoved_ = nullptr;
  Ref<Object> lastMovedRef_;
};

// Progress t (0 to 1) shaped by ease.
float eased(Ease ease, float t);

}  // namespace estrellas
