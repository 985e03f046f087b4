#pragma once
#include <string>
#include <string_view>

namespace estrellas::testing {

// A test name made from a row's description: letters and digits kept, everything else '_'.
inline std::string paramName(std::string_view description) {
  std::string name;
  for (const char c : description) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    name += keep ? c : '_';
  }
  return name;
}

}  // namespace estrellas::testing
