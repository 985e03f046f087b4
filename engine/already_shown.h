#pragma once

namespace estrellas {

// Marks an exception about a failure the player already sees on a standing notice (saves that
// wait, say). The engine counts and logs it like any other failure, so the operation stops and a
// control that confirms only what went well confirms nothing, but it shows no notice again.
class AlreadyShownToThePlayer {
 public:
  virtual ~AlreadyShownToThePlayer() = default;
};

}  // namespace estrellas
