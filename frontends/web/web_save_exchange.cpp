// The browser's way for a save file in and out of the game: an exported save is shared (the Web
// Share API's file sharing, where the phone offers it) or downloaded as estrellas-AAAA-MM-DD.dat;
// Importar partida opens the page's file chooser, and the file chosen is offered for import.
#include <emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/save_file_exchange.h"
#include "frontends/web/web_game.h"
#include "persistence/nrbf_reader.h"
#include "persistence/traspaso_de_partida.h"

// Hands the bytes to the player; returns 2 when the phone's share sheet took them, 1 for a
// download, 0 when neither could start. A share the player cancels is not downloaded instead;
// a share that fails for another reason is.
EM_JS(int, estrellas_deliver_save, (const std::uint8_t* data, int size, const char* fileName), {
  try {
    var name = UTF8ToString(fileName);
    var file = new File([HEAPU8.slice(data, data + size)], name, {type: 'application/octet-stream'});
    var download = function() {
      var url = URL.createObjectURL(file);
      var link = document.createElement('a');
      link.href = url;
      link.download = name;
      link.style.display = 'none';
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
    };
    if (navigator.canShare && navigator.share && navigator.canShare({files: [file]})) {
      navigator.share({files: [file], title: name}).catch(function(e) {
        if (e && e.name === 'AbortError') return;
        console.warn('sharing the exported save failed (' + e + '); downloading it instead');
        download();
      });
      return 2;
    }
    download();
    return 1;
  } catch (e) {
    console.error('cannot export the save: ' + e);
    return 0;
  }
});

// Opens the file chooser. The file chosen is read, at most one byte over the save file's size
// limit (so a huge file costs nothing and is still refused as too large), into the buffer the
// game gives, and offered for import; a chooser closed without a file changes nothing.
EM_JS(void, estrellas_choose_save, (int limit), {
  var input = document.createElement('input');
  input.type = 'file';
  input.accept = '.dat,application/octet-stream';
  input.style.display = 'none';
  input.addEventListener('change', function() {
    var file = input.files && input.files[0];
    input.remove();
    if (!file) return;
    file.slice(0, limit + 1).arrayBuffer().then(function(buffer) {
      var bytes = new Uint8Array(buffer);
      var at = Module._estrellas_web_import_buffer(bytes.length);
      HEAPU8.set(bytes, at);
      Module._estrellas_web_offer_save(bytes.length);
    }, function(e) {
      console.error('cannot read the file chosen for import: ' + e);
      Module._estrellas_web_offer_save(-1);
    });
  });
  input.addEventListener('cancel', function() { input.remove(); });
  document.body.appendChild(input);
  input.click();
});

namespace estrellas {

namespace {

class BrowserSaveExchange final : public SaveFileExchange {
 public:
  Result<std::string> deliver(const std::vector<std::uint8_t>& bytes, const std::string& fileName) override {
    const int how = estrellas_deliver_save(bytes.data(), static_cast<int>(bytes.size()), fileName.c_str());
    if (how == 0) return Problem{"the browser could neither share nor download the file"};
    return fileName;
  }
  bool chooseFile() override {
    estrellas_choose_save(static_cast<int>(kMaxSaveFileBytes));
    return true;
  }
};

BrowserSaveExchange exchange;
std::vector<std::uint8_t> chosen;  // the bytes of the file chosen for import, until offered

}  // namespace

void installSaveExchange(App& app) { app.setExchange(&exchange); }

}  // namespace estrellas

extern "C" {

// Room for the bytes of the file chosen for import.
EMSCRIPTEN_KEEPALIVE std::uint8_t* estrellas_web_import_buffer(int size) {
  estrellas::chosen.assign(static_cast<std::size_t>(size > 0 ? size : 0), 0);
  return estrellas::chosen.data();
}

// The file chosen is in the buffer (size bytes), or could not be read (size < 0).
EMSCRIPTEN_KEEPALIVE void estrellas_web_offer_save(int size) {
  estrellas::WebGame* game = estrellas::pageGame();
  if (game == nullptr || !game->started()) return;
  game->input([size](estrellas::Engine& engine) {
    if (size < 0) {
      estrellas::offerUnreadSave(engine, "the browser could not read the file chosen");
    } else {
      estrellas::offerSaveBytes(engine, estrellas::chosen);
    }
  });
  estrellas::chosen.clear();
  estrellas::chosen.shrink_to_fit();
}

}  // extern "C"
