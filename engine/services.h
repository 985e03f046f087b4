#pragma once
#include <memory>
#include <string>
#include <utility>

#include "engine/audio.h"
#include "engine/file_system.h"
#include "engine/log.h"
#include "engine/save_file_exchange.h"
#include "engine/web_address.h"

namespace estrellas {

// Frame pacing the game asks for; the frontend honours it as far as its platform lets it.
struct FramePacing {
  int vSyncCount = 1;         // 0 = vertical sync off
  int targetFrameRate = 60;   // frames per second
};

// What the frontend hands the engine. Pointers other than exchange are never null once a Runtime
// exists: the frontend (or a test) owns the objects and keeps them alive longer than the Runtime.
struct Services {
  FileSystem* files = nullptr;
  Log* log = nullptr;
  WebAddressOpener* web = nullptr;
  AudioSink* audio = nullptr;
  SaveFileExchange* exchange = nullptr;  // null where progress cannot leave or enter (tests)
  std::string dataDirectory;  // the application's private data directory, no trailing slash
  FramePacing pacing;

  static Services of(FileSystem& files, Log& log, WebAddressOpener& web, AudioSink& audio, std::string dataDirectory) {
    Services s;
    s.files = &files;
    s.log = &log;
    s.web = &web;
    s.audio = &audio;
    s.dataDirectory = std::move(dataDirectory);
    return s;
  }
};

// The private data directory: $XDG_DATA_HOME/estrellas, else $HOME/.local/share/estrellas,
// else ./estrellas-data when neither variable is set.
std::string defaultDataDirectory();

}  // namespace estrellas
