#pragma once
#include <chrono>

namespace estrellas {

// Paces the frame loop: sleeps (never spins) until the next frame is due at the given rate.
// After a stall (a slow frame, the machine suspended) it starts again from now instead of
// rushing through the frames it missed.
class FrameTimer {
 public:
  using Clock = std::chrono::steady_clock;
  void waitForNextFrame(int framesPerSecond);

 private:
  Clock::time_point next_ = Clock::now();
};

}  // namespace estrellas
