#include "frontends/headless/headless_driver.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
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

// Longest script line we take; a longer one is not a script written by hand or by a tool.
constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

enum class LineRead { Line, End, TooLong };

// Reads one line (without its end) from in.
LineRead readLine(std::FILE* in, std::string& line) {
  line.clear();
  int c = 0;
  bool any = false;
  while ((c = std::fgetc(in)) != EOF) {
    any = true;
    if (c == '\n') return LineRead::Line;
    if (line.size() == kMaxLineBytes) return LineRead::TooLong;
    line.push_back(static_cast<char>(c));
  }
  return any ? LineRead::Line : LineRead::End;
}

struct CloseFile {
  void operator()(std::FILE* f) const {
    if (f != stdin) std::fclose(f);
  }
};
using ScriptFile = std::unique_ptr<std::FILE, CloseFile>;

// Opens the script ("-" is standard input); null, with the reason printed, when it cannot.
ScriptFile openScript(const std::string& path) {
  ScriptFile in(path == "-" ? stdin : std::fopen(path.c_str(), "r"));
  if (!in) {
    std::fprintf(stderr, "estrellas: cannot open the script '%s': %s\n", path.c_str(), std::strerror(errno));
    return nullptr;
  }
  struct stat st {};
  if (::fstat(::fileno(in.get()), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fprintf(stderr, "estrellas: the script '%s' is a folder, not a file\n", path.c_str());
    return nullptr;
  }
  return in;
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
  const ScriptFile in = openScript(options.script);
  if (!in) return 2;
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
  for (int number = 1;; ++number) {
    const LineRead read = readLine(in.get(), text);
    if (read == LineRead::End) {
      if (std::ferror(in.get())) fail("cannot read the script after line " + std::to_string(number - 1));
      break;
    }
    if (read == LineRead::TooLong) {
      fail("line " + std::to_string(number) + ": longer than " + std::to_string(kMaxLineBytes) + " bytes");
      break;
    }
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
  return status;
}

}  // namespace estrellas
