#include "frontends/web/page_messages.h"

#include <emscripten.h>

EM_JS(void, estrellas_toast, (const char* text), { Module.estrellasPage.toast(UTF8ToString(text)); });
EM_JS(void, estrellas_warning, (const char* text), { Module.estrellasPage.warning(text ? UTF8ToString(text) : null); });

namespace estrellas {

void showToast(const std::string& text) { estrellas_toast(text.c_str()); }
void showWarning(const std::string& text) { estrellas_warning(text.c_str()); }
void clearWarning() { estrellas_warning(nullptr); }

}  // namespace estrellas
