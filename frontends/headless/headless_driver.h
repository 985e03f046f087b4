#pragma once
#include "frontends/app.h"

namespace estrellas {

// The headless frontend, for scripts and screenshots. What it implements of the engine's contract:
// - input: the script's commands, turned into presses and releases at a control's centre and
//   into back (Esc);
// - drawing: nothing on screen; "screenshot" renders the draw list as the desktop window would;
// - audio: RecordingAudio notes the sounds played and prints them;
// - files: the real file system on the data directory, locked as on the desktop;
// - web addresses: RecordingWebAddressOpener notes and prints them;
// - pacing: a virtual clock at 120 frames per second, as fast as the machine goes; FramePacing
//   is not consulted.
// Runs the game without a window, executing the script named in options (a file, or "-" for
// standard input); returns the exit code: 0 when every command did what it says, 1 at the first
// command that did not (after printing "failed: line N: COMMAND: why"), 2 when the script
// cannot be read. One command a line (the commands are listed in headless/commands.h, which
// `help` prints); blank lines and "#" comments are skipped.
// Every command that presses something is followed by one frame (1/120 s), as on a screen.
// Engine errors and warnings, sounds played and addresses opened are printed after the
// command's own line ("error: ...", "sounds: ...", "opened: ...").
int runHeadless(const AppOptions& options);

}  // namespace estrellas
