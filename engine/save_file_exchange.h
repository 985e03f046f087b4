#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/result.h"

namespace estrellas {

// How the platform moves a save file between the game and the player: out as a file the player
// keeps, in as a file the player picks.
class SaveFileExchange {
 public:
  virtual ~SaveFileExchange() = default;

  // Gives the player bytes as a file called fileName (the desktop writes it into the download
  // folder, the browser downloads or shares it). Returns where it went as the player will find
  // it (a path, or the name of a download), or the problem.
  virtual Result<std::string> deliver(const std::vector<std::uint8_t>& bytes, const std::string& fileName) = 0;
  // Opens the platform's file chooser; the file chosen comes back as an offer to import
  // (persistence/traspaso_de_partida.h). False when the platform has none: the desktop takes a
  // file dropped on its window or named on its command line instead.
  virtual bool chooseFile() = 0;
};

}  // namespace estrellas
