#include "frontends/sdl/desktop_voice.h"

#include <gio/gio.h>
#include <libspeechd.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace estrellas {

namespace {
SPDConnection* spd(void* connection) { return static_cast<SPDConnection*>(connection); }

// A server listens on the address's socket (libspeechd itself does not tidy up after finding none).
bool listening(const SPDConnectionAddress& address) {
  if (address.method != SPD_METHOD_UNIX_SOCKET || address.unix_socket_name == nullptr) return true;
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  const std::string path = address.unix_socket_name;
  if (path.size() >= sizeof(where.sun_path)) return true;
  path.copy(where.sun_path, sizeof(where.sun_path) - 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return true;
  const bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&where), sizeof(where)) == 0;
  close(fd);
  return ok;
}
}  // namespace

SpeechDispatcherVoice::SpeechDispatcherVoice(Log& log) {
  char* error = nullptr;
  // The default address, where the server is started if it is installed but not running (as the
  // desktop's screen reader would); or the one SPEECHD_ADDRESS names, as it is.
  const int autospawn = std::getenv("SPEECHD_ADDRESS") == nullptr ? 1 : 0;
  // The address is ours to free (libspeechd keeps what it finds by itself when connecting fails).
  SPDConnectionAddress* address = spd_get_default_address(&error);
  if (address != nullptr && autospawn == 0 && !listening(*address)) {
    log.info("no speech server at " + std::string(address->unix_socket_name) + ", playing without the voice");
    SPDConnectionAddress__free(address);
    std::free(error);
    return;
  }
  if (address != nullptr) {
    std::free(error);
    error = nullptr;
    connection_ = spd_open2("estrellas", "main", nullptr, SPD_MODE_SINGLE, address, autospawn, &error);
    SPDConnectionAddress__free(address);
  }
  if (connection_ == nullptr) {
    log.info(std::string("no speech server, playing without the voice (") + (error != nullptr ? error : "no reason given") +
             ")");
    std::free(error);
    return;
  }
  std::free(error);
  spd_set_language(spd(connection_), "es");
}

SpeechDispatcherVoice::~SpeechDispatcherVoice() {
  if (connection_ != nullptr) spd_close(spd(connection_));
}

void SpeechDispatcherVoice::say(const std::string& text) {
  if (connection_ != nullptr && !text.empty()) spd_say(spd(connection_), SPD_MESSAGE, text.c_str());
}

void SpeechDispatcherVoice::stop() {
  if (connection_ != nullptr) spd_cancel(spd(connection_));
}

bool screenReaderRunning() {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus == nullptr) {
    g_clear_error(&error);
    return false;
  }
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get",
      g_variant_new("(ss)", "org.a11y.Status", "ScreenReaderEnabled"), G_VARIANT_TYPE("(v)"),
      G_DBUS_CALL_FLAGS_NO_AUTO_START, 500, nullptr, &error);
  bool enabled = false;
  if (reply != nullptr) {
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    if (value != nullptr && g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN)) enabled = g_variant_get_boolean(value);
    if (value != nullptr) g_variant_unref(value);
    g_variant_unref(reply);
  }
  g_clear_error(&error);
  g_object_unref(bus);
  return enabled;
}

}  // namespace estrellas
