#include "frontends/headless/headless_driver.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/headless/script_line.h"
#include "frontends/headless/session.h"

namespace estrellas {

namespace {

// What some editors put at the start of a UTF-8 file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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

// An error the game reported while a command ran; the next line may accept it with expect-error.
struct ReportedError {
  int line = 0;  // 0: while the game started
  std::string command;
  std::string message;
};

std::string describe(const ReportedError& e) {
  const std::string where = e.line == 0 ? "at start-up" : "line " + std::to_string(e.line) + ": " + e.command;
  return where + ": the game reported an error: " + e.message +
         " (an 'expect-error TEXT' line right after it accepts it)";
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
  std::vector<ReportedError> unclaimed;
  for (std::string& message : session.takeErrors()) unclaimed.push_back({0, "", std::move(message)});

  int status = 0;
  auto fail = [&](const std::string& what) {
    printLine("failed: " + what);
    status = 1;
  };
  std::string text;
  for (int number = 1; readLine(in, text); ++number) {
    if (number == 1 && text.rfind(kByteOrderMark, 0) == 0) text.erase(0, kByteOrderMark.size());
    if (text.find('\0') != std::string::npos) {
      fail("line " + std::to_string(number) + ": holds a NUL byte (is this a text file?)");
      break;
    }
    const auto line = headless::parseScriptLine(text, number);
    if (!line) continue;
    if (line->verb == "expect-error") {
      const auto match = std::find_if(unclaimed.begin(), unclaimed.end(), [&](const ReportedError& e) {
        return e.message.find(line->rest) != std::string::npos;
      });
      if (line->rest.empty() || match == unclaimed.end()) {
        fail("line " + std::to_string(number) + ": " + line->text + ": no error containing '" + line->rest +
             "' was reported by the command before it");
        break;
      }
      unclaimed.erase(match);
      printLine("ok: " + line->text);
      continue;
    }
    if (!unclaimed.empty()) break;
    try {
      printLine(session.run(*line));
      for (const std::string& event : session.takeEvents()) printLine(event);
    } catch (const std::exception& e) {  // CommandFailed, or anything the game let through
      for (const std::string& event : session.takeEvents()) printLine(event);
      fail("line " + std::to_string(number) + ": " + line->text + ": " + e.what());
      break;
    }
    for (std::string& message : session.takeErrors()) unclaimed.push_back({number, line->text, std::move(message)});
    if (session.quit()) break;
  }
  if (status == 0 && !unclaimed.empty()) fail(describe(unclaimed.front()));
  if (in != stdin) std::fclose(in);
  return status;
}

}  // namespace estrellas
