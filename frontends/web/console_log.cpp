#include "frontends/web/console_log.h"

#include <emscripten.h>

EM_JS(void, estrellas_console, (int level, const char* text, int length), {
  var line = 'estrellas: ' + UTF8ToString(text, length);
  if (level == 2) console.error(line);
  else if (level == 1) console.warn(line);
  else console.log(line);
});

namespace estrellas {

void ConsoleLog::write(LogLevel level, std::string_view line) {
  const int code = level == LogLevel::Error ? 2 : level == LogLevel::Warning ? 1 : 0;
  estrellas_console(code, line.data(), static_cast<int>(line.size()));
}

}  // namespace estrellas
