#include "frontends/sdl/frame_timer.h"

#include <algorithm>
#include <thread>

namespace estrellas {

void FrameTimer::waitForNextFrame(int framesPerSecond) {
  const auto period = std::chrono::microseconds(1'000'000 / std::clamp(framesPerSecond, 1, 1000));
  next_ += period;
  const auto now = Clock::now();
  if (next_ + period < now) next_ = now;
  std::this_thread::sleep_until(next_);
}

}  // namespace estrellas
