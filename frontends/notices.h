#pragma once
// What the player is told when something goes wrong: one sentence of the text catalogue for
// each kind of trouble, saying what happened to their progress and what they can do. The
// technical line (operation, path, byte offset) goes to the log only.
#include <exception>
#include <string>

#include "engine/engine.h"
#include "engine/runtime.h"

namespace estrellas {

// The sentence for an error the engine reports (null: an error without an exception), given
// what the save component knows about the file in place.
std::string noticeFor(const std::exception* error, Runtime& runtime);

// Saves that wait are told in the words of the strip that stands along the bottom of every
// screen for as long as they wait: a frontend shows such a notice in that strip alone (no toast
// beside it saying the same), and still gives it to the screen reader.
bool standingStripShows(const std::string& notice);

// Makes the engine tell the player noticeFor's sentences instead of technical lines.
void useCatalogueNotices(Engine& engine, Runtime& runtime);

// What a copy of the game that cannot take its data directory tells the player.
class NoDataDirectoryLock;
std::string noticeForNoLock(const NoDataDirectoryLock& error);

// After the first load of a process: a save file loaded with parts left out or unknown is
// worth a word to the player (nothing is lost; the file as it was is kept at the next save).
void tellAboutTheLoad(Engine& engine, Runtime& runtime);

}  // namespace estrellas
