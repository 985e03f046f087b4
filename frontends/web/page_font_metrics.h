#pragma once

namespace estrellas {

// The faces the page draws with (DejaVu Sans and its bold): 2048 units per em; ascender 1901,
// descender -483, line gap 0.
constexpr int kUnitsPerEm = 2048;
constexpr int kAscender = 1901;
constexpr int kLineUnits = 2384;

}  // namespace estrellas
