#include "text/catalogue.h"

#include <stdexcept>

namespace estrellas {

namespace {

// A piece of a pattern: literal text, or a slot (with its two forms when it picks one).
struct Piece {
  bool slot = false;
  std::string_view text;  // the literal, or the slot's name
  std::vector<std::string_view> forms;
};

// Splits a pattern into pieces; problems go to `problems` when it is not null.
std::vector<Piece> pieces(std::string_view pattern, std::vector<std::string>* problems) {
  std::vector<Piece> out;
  std::size_t at = 0;
  while (at < pattern.size()) {
    const std::size_t open = pattern.find_first_of("{}", at);
    if (open == std::string_view::npos) {
      out.push_back({false, pattern.substr(at), {}});
      break;
    }
    if (open > at) out.push_back({false, pattern.substr(at, open - at), {}});
    if (pattern[open] == '}') {
      if (problems) problems->push_back("a '}' with no '{' at byte " + std::to_string(open));
      out.push_back({false, pattern.substr(open, 1), {}});
      at = open + 1;
      continue;
    }
    const std::size_t close = pattern.find_first_of("{}", open + 1);
    if (close == std::string_view::npos || pattern[close] == '{') {
      if (problems) problems->push_back("a '{' that is not closed at byte " + std::to_string(open));
      out.push_back({false, pattern.substr(open, close == std::string_view::npos ? std::string_view::npos : close - open), {}});
      at = close == std::string_view::npos ? pattern.size() : close;
      continue;
    }
    std::string_view inside = pattern.substr(open + 1, close - open - 1);
    Piece slot{true, inside, {}};
    if (const std::size_t bar = inside.find('|'); bar != std::string_view::npos) {
      slot.text = inside.substr(0, bar);
      std::string_view rest = inside.substr(bar + 1);
      for (;;) {
        const std::size_t next = rest.find('|');
        slot.forms.push_back(rest.substr(0, next));
        if (next == std::string_view::npos) break;
        rest = rest.substr(next + 1);
      }
      if (slot.forms.size() != 2 && problems)
        problems->push_back("slot '" + std::string(slot.text) + "' has " + std::to_string(slot.forms.size()) +
                            " forms instead of two (one|other)");
    }
    if (slot.text.empty() && problems) problems->push_back("a slot with no name at byte " + std::to_string(open));
    out.push_back(slot);
    at = close + 1;
  }
  return out;
}

template <typename Slots>
std::string fill(TextId id, const Slots& slots) {
  const CatalogueEntry& entry = catalogue().at(static_cast<std::size_t>(id));
  std::string out;
  for (const Piece& piece : pieces(entry.pattern, nullptr)) {
    if (!piece.slot) {
      out += piece.text;
      continue;
    }
    const Slot* given = nullptr;
    for (const Slot& s : slots)
      if (s.name == piece.text) given = &s;
    if (given == nullptr)
      throw std::logic_error("text " + std::string(entry.name) + ": no value for slot '" + std::string(piece.text) + "'");
    if (piece.forms.empty()) {
      out += given->value;
    } else if (!given->number || piece.forms.size() != 2) {
      throw std::logic_error("text " + std::string(entry.name) + ": slot '" + std::string(piece.text) +
                             "' picks a form but is not a number");
    } else {
      out += piece.forms[*given->number == 1 || *given->number == -1 ? 0 : 1];
    }
  }
  return out;
}

}  // namespace

std::string say(TextId id, std::initializer_list<Slot> slots) { return fill(id, slots); }
std::string say(TextId id, const std::vector<Slot>& slots) { return fill(id, slots); }

std::string listOf(const std::vector<std::string>& items) {
  if (items.empty()) return {};
  std::string list = items.back();
  for (std::size_t i = items.size() - 1; i-- > 0;)
    list = i + 2 == items.size() ? say(TextId::ListOfTwo, {{"first", items[i]}, {"last", list}})
                                 : say(TextId::ListOfMore, {{"first", items[i]}, {"rest", list}});
  return list;
}

const std::vector<CatalogueEntry>& catalogue() {
  // The patterns are kTextPatterns' own; the web build leaves the names out (they serve the
  // tests and the programming errors' messages, and every byte of it goes over the wire).
#ifdef __EMSCRIPTEN__
#define TEXT(name, pattern) {TextId::name, "", kTextPatterns[static_cast<std::size_t>(TextId::name)]},
#else
#define TEXT(name, pattern) {TextId::name, #name, kTextPatterns[static_cast<std::size_t>(TextId::name)]},
#endif
  static const std::vector<CatalogueEntry> entries = {
#include "text/texts.def"
  };
#undef TEXT
  return entries;
}

std::vector<std::string> slotsOf(std::string_view pattern) {
  std::vector<std::string> names;
  for (const Piece& piece : pieces(pattern, nullptr)) {
    if (!piece.slot) continue;
    bool seen = false;
    for (const std::string& n : names) seen = seen || n == piece.text;
    if (!seen) names.emplace_back(piece.text);
  }
  return names;
}

std::vector<std::string> patternProblems(std::string_view pattern) {
  std::vector<std::string> problems;
  pieces(pattern, &problems);
  return problems;
}

}  // namespace estrellas
