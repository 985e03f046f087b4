#pragma once
#include <functional>

#include "frontends/app.h"
#include "frontends/shared/settings.h"

namespace estrellas {

// The desktop frontend. What it implements of the engine's contract:
// - input: mouse and touch as one pointer (press and release); Esc and Backspace are back, F11
//   full screen, M the sound setting, Ctrl+Q quit;
// - drawing: the engine's draw list through SdlDrawBackend, letterboxed into the window;
// - audio: DesktopAudio (SDL audio) plays the synthesised clips; muting is remembered in
//   settings.txt (MuteSetting);
// - files: App's PosixFileSystem, reaching the data directory App locks through its lock (saves
//   and settings);
// - web addresses: XdgWebAddressOpener hands them to the desktop;
// - pacing: honours FramePacing (vSyncCount, targetFrameRate) with the frame timer, and slows
//   down while the window is hidden.
// What a test can do inside the running window: eachFrame runs once a loop iteration, after the
// window's events were handled (it may push more through SDL's event queue); false closes the window.
struct WindowHooks {
  std::function<bool(App&)> eachFrame;
};

// Whether the window speaks from the start: --speech or --no-speech; else the player's Lector de
// voz as remembered; else whether the desktop's screen reader runs.
bool speechAtStart(const AppOptions& options, const Settings& settings);

// Opens the game in a window and runs it until the window is closed; returns the exit code.
int runWindow(const AppOptions& options, const WindowHooks& hooks = {});

}  // namespace estrellas
