#pragma once
#include <fmt/format.h>

#include <string>
#include <vector>

namespace sg {

enum class LogLevel { Info, Warning, Error };
const char* LogLevelName(LogLevel level);  // "info", "warning", "error"

struct LogEntry {
  LogLevel level;
  std::string text;
  long long frame;
};

// The engine's debug log. Tests read it back; the desktop build also prints it.
class Log {
 public:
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

  const std::vector<LogEntry>& Entries() const { return entries; }
  int Count(LogLevel level) const;
  bool Contains(LogLevel level, const std::string& fragment) const;
  void Clear() { entries.clear(); }

  bool echo = false;    // also print each line to stderr
  long long frame = 0;  // stamped on new entries by the world

 private:
  std::vector<LogEntry> entries;
};

}  // namespace sg
