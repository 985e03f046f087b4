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
// cannot be read. One command a line; blank lines and "#" comments are skipped:
//   tap NAME                  a press at the centre of NAME (it or its control must be reached)
//   press OPERATION [TEXT]    a press on a reachable control bound to OPERATION (with TEXT)
//   back                      what Esc does
//   key NAME                  a key: TAB, SHIFT+TAB, UP, DOWN, LEFT, RIGHT, ENTER, SPACE, ESC, 1-4, A-D
//   focused, expect-focused NAME   the control the keyboard focus is on
//   answer N co|in            goes to question N as a player would and taps a right/wrong answer
//   wait SECONDS, frames K    time passes at 120 frames per second
//   expect-active NAME, expect-inactive NAME   the object's own active flag
//   expect-visible NAME       the object and all its parents are active
//   expect-text NAME TEXT     a label's text
//   expect-progress MEMBER JSON   one of the saved values ("co", "", null, 20, true)
//   expect-absent NAME        no object has that name (destroyed)
//   expect-opened ADDRESS     the last web address the game asked to open
//   dump                      the progress record as JSON, as savetool dump prints a save file
//   screenshot FILE.png [WxH] what a 540x960 (or W x H) window shows
//   rect NAME                 the centre of NAME in 540x960 window pixels: "X Y"
//   restart                   a new process on the same data directory
//   quit                      stop here
// Every command that presses something is followed by one frame (1/120 s), as on a screen.
// Engine errors and warnings, sounds played and addresses opened are printed after the
// command's own line ("error: ...", "sounds: ...", "opened: ...").
int runHeadless(const AppOptions& options);

}  // namespace estrellas
