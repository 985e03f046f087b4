#include "frontends/headless/script_line.h"

namespace estrellas::headless {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && isSpace(s[b])) ++b;
  while (e > b && isSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

}  // namespace

std::string takeWord(std::string& text) {
  std::size_t end = 0;
  while (end < text.size() && !isSpace(text[end])) ++end;
  std::string word = text.substr(0, end);
  text = trim(text.substr(end));
  return word;
}

std::optional<ScriptLine> parseScriptLine(const std::string& line, int number) {
  ScriptLine parsed;
  parsed.number = number;
  parsed.text = trim(line);
  if (parsed.text.empty() || parsed.text[0] == '#') return std::nullopt;
  parsed.rest = parsed.text;
  parsed.verb = takeWord(parsed.rest);
  return parsed;
}

}  // namespace estrellas::headless
