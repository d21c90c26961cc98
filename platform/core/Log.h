#pragma once
#include <fmt/format.h>

#include <deque>
#include <string>

namespace sg {

enum class LogLevel { Info, Warning, Error };
const char* LogLevelName(LogLevel level);  // "info", "warning", "error"

struct LogEntry {
  LogLevel level;
  std::string text;
  long long frame;
};

// The engine's debug log. Tests read it back; the desktop build also prints it. It keeps the
// newest `maxEntries` lines, each cut to `maxLineBytes`, so a long game full of warnings (each
// quoting a long name) cannot eat the memory.
class Log {
 public:
  static constexpr size_t maxEntries = 10000;
  static constexpr size_t maxLineBytes = 2000;

  void Write(LogLevel level, std::string text);
  template <class... A>
  void Info(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  void Warning(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  void Error(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
  }

  const std::deque<LogEntry>& Entries() const { return entries; }
  // Lines written since the start, kept or not: line n (from 0) is Entries()[n - (Written() - size)].
  long long Written() const { return written; }
  int Count(LogLevel level) const;
  bool Contains(LogLevel level, const std::string& fragment) const;
  void Clear() { entries.clear(); }  // Written() goes on counting

  bool echo = false;    // also print each line to stderr
  long long frame = 0;  // stamped on new entries by the world

 private:
  std::deque<LogEntry> entries;
  long long written = 0;
};

}  // namespace sg
