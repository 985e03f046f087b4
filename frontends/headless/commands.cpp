#include "frontends/headless/commands.h"

namespace estrellas::headless {

const Command* findCommand(std::string_view name) {
  for (const Command& c : kCommands)
    if (c.name == name) return &c;
  return nullptr;
}

std::string markdownRow(const Command& command) {
  std::string usage(command.name);
  if (!command.arguments.empty()) usage.append(" ").append(command.arguments);
  return "| `" + usage + "` | " + std::string(command.meaning) + " |";
}

namespace {
// Markdown as plain text: no backticks, "\|" as "|".
std::string plain(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '`') continue;
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '|') continue;
    out += text[i];
  }
  return out;
}
}  // namespace

std::string helpText() {
  std::string out;
  for (const Command& c : kCommands) {
    std::string usage(c.name);
    if (!c.arguments.empty()) usage.append(" ").append(plain(c.arguments));
    if (usage.size() < 28) usage.resize(28, ' ');
    out += usage + "  " + plain(c.meaning) + "\n";
  }
  if (!out.empty()) out.pop_back();
  return out;
}

}  // namespace estrellas::headless
