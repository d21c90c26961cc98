/*
 * Stores log lines in a bounded queue, shortening long ones first, and answers queries over the
 * lines still held.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace sg {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string text) {
  if (text.size() > maxLineBytes) {
    size_t cut = maxLineBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;  // not inside a UTF-8 letter
    const size_t dropped = text.size() - cut;
    text.resize(cut);
    // Added after the cut, so a stored line can slightly exceed the limit: 2500 ASCII bytes keep
    // 2000 plus "... (500 more bytes)".
    text += "... (" + std::to_string(dropped) + " more bytes)";
  }
  if (echo) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
  if (entries.size() == maxEntries) entries.pop_front();
  entries.push_back({level, std::move(text), frame});
  // Counts evicted lines too, which keeps line numbers steady as the queue drops its oldest.
  ++written;
}

int Log::Count(LogLevel level) const {
  int n = 0;
  for (auto& e : entries) n += e.level == level;
  return n;
}

bool Log::Contains(LogLevel level, const std::string& fragment) const {
  for (auto& e : entries)
    if (e.level == level && e.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace sg
