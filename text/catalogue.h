#pragma once
// The text catalogue: every sentence a player sees or hears comes from here, in Spanish.
//
// To add a text, add one line to text/texts.def:
//     TEXT(SaveDone, "Partida guardada")
//     TEXT(StarsMissing, "Te faltan {n} {n|estrella|estrellas} para abrir {tier}.")
// and use it where it is shown:
//     say(TextId::SaveDone)
//     say(TextId::StarsMissing, {{"n", missing}, {"tier", tierTitle(t)}})
// A text is a whole sentence or caption, never put together from pieces: {name} is replaced by
// the value given for that slot; {name|one|other} is the singular form when the slot's number is
// 1 and the plural form otherwise ("0 estrellas", "1 estrella", "2 estrellas"). Keep a name and
// its title together with non-breaking spaces (\u00A0) where the layout must not split them.
// catalogue_tests checks every text's slots and forms; the web page's own strings are generated
// from the same file at build time (text/page_texts.py).
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace estrellas {

enum class TextId {
#define TEXT(name, pattern) name,
#include "text/texts.def"
#undef TEXT
};

// Each text's pattern, in the order of texts.def.
inline constexpr std::string_view kTextPatterns[] = {
#define TEXT(name, pattern) pattern,
#include "text/texts.def"
#undef TEXT
};
// A text as the catalogue holds it, at compile time: for constants of texts without slots.
constexpr std::string_view textPattern(TextId id) { return kTextPatterns[static_cast<std::size_t>(id)]; }

// Each text's name, in the order of texts.def: for finding a text by name at compile time
// (nothing of it reaches the program unless it is used while the program runs).
inline constexpr std::string_view kTextNames[] = {
#define TEXT(name, pattern) #name,
#include "text/texts.def"
#undef TEXT
};
// The text named prefix followed by key ("TierTitle" and "Normal": TierTitleNormal), or none.
constexpr std::optional<TextId> textNamed(std::string_view prefix, std::string_view key) {
  for (std::size_t i = 0; i < std::size(kTextNames); ++i) {
    const std::string_view name = kTextNames[i];
    if (name.size() == prefix.size() + key.size() && name.substr(0, prefix.size()) == prefix &&
        name.substr(prefix.size()) == key)
      return static_cast<TextId>(i);
  }
  return std::nullopt;
}

// One slot's value: a number (which also picks plural forms) or a text.
struct Slot {
  template <typename N>
    requires std::is_integral_v<N>
  Slot(std::string_view slotName, N n) : name(slotName), value(std::to_string(n)), number(static_cast<long long>(n)) {}
  Slot(std::string_view slotName, std::string_view text) : name(slotName), value(text) {}
  Slot(std::string_view slotName, const char* text) : name(slotName), value(text) {}
  Slot(std::string_view slotName, const std::string& text) : name(slotName), value(text) {}

  std::string_view name;
  std::string value;
  std::optional<long long> number;
};

// The text with its slots filled. A slot the text names but the call does not give, or a
// plural form picked by a slot that is not a number, is a programming error (std::logic_error).
std::string say(TextId id, std::initializer_list<Slot> slots = {});
std::string say(TextId id, const std::vector<Slot>& slots);

// "a, b, c y d": items joined as a list, with the catalogue's own separators.
std::string listOf(const std::vector<std::string>& items);

// The catalogue as data: each text's name and its pattern, in the order of texts.def.
struct CatalogueEntry {
  TextId id;
  std::string_view name;
  std::string_view pattern;
};
const std::vector<CatalogueEntry>& catalogue();

// The slot names a pattern uses, each once, in order of first use.
std::vector<std::string> slotsOf(std::string_view pattern);
// What is wrong with a pattern: an unclosed or stray brace, an empty slot name, a choice of
// forms that is not exactly two. Empty when it is fine.
std::vector<std::string> patternProblems(std::string_view pattern);

}  // namespace estrellas
