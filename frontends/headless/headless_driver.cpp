#include "frontends/headless/headless_driver.h"

#include <cstdio>
#include <string>

#include "frontends/headless/script_line.h"
#include "frontends/headless/session.h"

namespace estrellas {

namespace {

void printLine(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Reads one line (without its end) from in; false at the end of the input.
bool readLine(std::FILE* in, std::string& line) {
  line.clear();
  int c = 0;
  bool any = false;
  while ((c = std::fgetc(in)) != EOF) {
    any = true;
    if (c == '\n') return true;
    line.push_back(static_cast<char>(c));
  }
  return any;
}

}  // namespace

int runHeadless(const AppOptions& options) {
  std::FILE* in = options.script == "-" ? stdin : std::fopen(options.script.c_str(), "r");
  if (in == nullptr) {
    std::fprintf(stderr, "estrellas: cannot open the script '%s'\n", options.script.c_str());
    return 2;
  }
  headless::Session session(options);
  for (const std::string& event : session.takeEvents()) printLine(event);

  int status = 0;
  std::string text;
  for (int number = 1; readLine(in, text); ++number) {
    const auto line = headless::parseScriptLine(text, number);
    if (!line) continue;
    try {
      printLine(session.run(*line));
      for (const std::string& event : session.takeEvents()) printLine(event);
    } catch (const headless::CommandFailed& e) {
      for (const std::string& event : session.takeEvents()) printLine(event);
      printLine("failed: line " + std::to_string(number) + ": " + line->text + ": " + e.what());
      status = 1;
      break;
    }
    if (session.quit()) break;
  }
  if (in != stdin) std::fclose(in);
  return status;
}

}  // namespace estrellas
