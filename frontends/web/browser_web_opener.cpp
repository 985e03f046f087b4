#include "frontends/web/browser_web_opener.h"

#include <emscripten.h>

// Runs inside the tap's event handler, so the browser treats it as the player's own action.
EM_JS(int, estrellas_open_tab, (const char* address), {
  try {
    var tab = window.open(UTF8ToString(address), '_blank');
    if (!tab) return 0;
    tab.opener = null;
    return 1;
  } catch (e) {
    return 0;
  }
});

namespace estrellas {

bool BrowserWebAddressOpener::launch(const std::string& address) { return estrellas_open_tab(address.c_str()) != 0; }

}  // namespace estrellas
