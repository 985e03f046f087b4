#pragma once
#include <optional>
#include <string>

namespace estrellas::headless {

// One command of a script: its verb and the rest of the line after it (trimmed).
struct ScriptLine {
  int number = 0;     // 1-based line number in the script
  std::string text;   // the whole command as written (trimmed)
  std::string verb;
  std::string rest;
};

// The command on a line, or nothing for a blank line or a "#" comment.
std::optional<ScriptLine> parseScriptLine(const std::string& line, int number);

// Splits off the first word of text; text keeps what follows it (trimmed).
std::string takeWord(std::string& text);

}  // namespace estrellas::headless
