#include "platform/log.h"

#include <cstdio>

namespace estrellas {

void StderrLog::write(LogLevel level, std::string_view line) {
  if (level == LogLevel::Info && quietInfo_) return;
  const char* tag = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
  std::fprintf(stderr, "estrellas: %s: %.*s\n", tag, static_cast<int>(line.size()), line.data());
}

bool MemoryLog::contains(std::string_view fragment) const {
  for (const auto& l : lines)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace estrellas
