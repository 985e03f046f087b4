#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace estrellas {

enum class LogLevel { Info, Warning, Error };

// Where the engine and the game write their log lines.
class Log {
 public:
  virtual ~Log() = default;
  virtual void write(LogLevel level, std::string_view line) = 0;

  void info(std::string_view line) { write(LogLevel::Info, line); }
  void warning(std::string_view line) { write(LogLevel::Warning, line); }
  void error(std::string_view line) { write(LogLevel::Error, line); }
};

// Writes "estrellas: <level>: <line>" to standard error.
class StderrLog final : public Log {
 public:
  explicit StderrLog(bool quietInfo = false) : quietInfo_(quietInfo) {}
  void write(LogLevel level, std::string_view line) override;

 private:
  bool quietInfo_;
};

// Keeps every line; used by tests and by the headless driver.
class MemoryLog final : public Log {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  void write(LogLevel level, std::string_view line) override { lines.push_back({level, std::string(line)}); }
  bool contains(std::string_view fragment) const;
  std::vector<Line> lines;
};

}  // namespace estrellas
